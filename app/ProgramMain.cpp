#include "ProgramMain.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "catalogue/DrugTableLoader.h"
#include "files/RegisterHome.h"
#include "ui/program/Program.h"
#include "ui/program/Usage.h"
#include "view/Fonts.h"
#include "view/ProgramWindows.h"
#include "view/QtServices.h"
#include "view/SingleInstance.h"
#include "view/ViewStyle.h"

namespace vadem::app {
namespace {

using ui::kUsage;

// Answers --help and --version before anything needs a display. Returns the exit status,
// or -1 when the program is to start.
int answerOptions(int argc, char** argv) {
    if (argc < 2) return -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vadem %s\n", VADEM_VERSION);
            return 0;
        }
    }
    // Anything else that looks like an option is ours to refuse; Qt's own (-platform,
    // -style, ...) start with a single dash and go through.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0) {
            std::fprintf(stderr, "vadem: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }
    return -1;
}

}  // namespace

int runProgram(int argc, char** argv, const std::function<void(QWidget&)>& onMainWindowShown) {
    if (int status = answerOptions(argc, argv); status >= 0) return status;
    const vadem::files::RegisterPlaces places = vadem::files::registerPlaces();
    const vadem::files::RegisterChoice choice = vadem::files::chooseRegister(places);
    // The disk brings the register in while Qt starts; it is read into the table on a
    // thread of its own once Qt has started, while the widgets are made. Qt's start keeps
    // two cores busy (its connection to the display, and the display server), the making of
    // the widgets one: read alongside Qt's start, the register slowed it by about as much
    // as reading it costs.
    vadem::readAheadRegister(choice.dir);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vadem"));
    // One style everywhere, the one the windows were checked in.
    QApplication::setStyle(new vadem::view::ViewStyle);
    vadem::view::installFontSubstitutions();
    // A second start shows the running program rather than a second window on top of it.
    vadem::view::SingleInstance instance;
    if (!instance.first()) return 0;

    vadem::ui::RegisterReading reading(choice.dir);
    vadem::view::QtServices services;
    vadem::ui::Program program(services);
    if (choice.firstStart)
        program.setFirstStart(choice.dir, vadem::files::importCommand(places, choice.dir),
                              places.sample);
    // The widgets are made while the register is still being read; the window shows only
    // once the start-up has been applied to them.
    vadem::view::ProgramWindows windows(program, services);
    // A register that cannot be read is reported by a message box; people start programs
    // from a terminal too, so the start-up's messages go to standard error as well.
    services.setEchoMessages(true);
    const bool started = program.start(reading).ok();
    services.setEchoMessages(false);
    if (!started) return 1;
    services.flushWindows();
    instance.onAsked([&windows] {
        QWidget& main = windows.mainWindow();
        main.setWindowState(main.windowState() & ~Qt::WindowMinimized);
        main.show();
        main.raise();
        main.activateWindow();
    });
    windows.mainWindow().show();
    // The first start's user chose to bring their register in: the file is asked for once
    // the window shows.
    if (program.takeOpenFileAtStart())
        QTimer::singleShot(0, &windows.mainWindow(), [&program] { program.openRegisterFile(); });
    if (onMainWindowShown) onMainWindowShown(windows.mainWindow());
    return QApplication::exec();
}

}  // namespace vadem::app
