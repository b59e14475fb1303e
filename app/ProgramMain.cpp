#include "ProgramMain.h"

#include <QApplication>

#include "ui/program/Program.h"
#include "view/Fonts.h"
#include "view/ProgramWindows.h"
#include "view/QtServices.h"
#include "view/ViewStyle.h"

namespace vadem::app {

int runProgram(int argc, char** argv, const std::function<void(QWidget&)>& onMainWindowShown) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vadem"));
    // One style everywhere, the one the windows were checked in.
    QApplication::setStyle(new vadem::view::ViewStyle);
    vadem::view::installFontSubstitutions();

    vadem::view::QtServices services;
    vadem::ui::Program program(services);
    // A register that cannot be read has been reported by a message box already.
    if (!program.start("data")) return 1;

    vadem::view::ProgramWindows windows(program, services);
    windows.mainWindow().show();
    if (onMainWindowShown) onMainWindowShown(windows.mainWindow());
    return QApplication::exec();
}

}  // namespace vadem::app
