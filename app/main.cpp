// The program: the main window on the register in data/ of the working directory, and the
// campaign window whenever the main window opens it.
#include <QApplication>
#include <QPointer>
#include <memory>

#include "ui/main/Program.h"
#include "view/Fonts.h"
#include "view/QtServices.h"
#include "view/ViewStyle.h"
#include "view/WindowMirror.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vadem"));
    // One style everywhere, the one the window was checked in.
    QApplication::setStyle(new vadem::view::ViewStyle);
    vadem::view::installFontSubstitutions();

    vadem::view::QtServices services;
    vadem::ui::Program program(services);
    QPointer<vadem::view::WindowMirror> campaign;

    program.onWindowOpened = [&](vadem::ui::Window& window) {
        campaign = new vadem::view::WindowMirror(window, services);
        campaign->onUserClose = [&program] { program.closeCampaign(); };
        campaign->show();
    };
    program.onWindowClosing = [&](vadem::ui::Window& window) {
        if (campaign && campaign->model() == &window) {
            campaign->detach();
            campaign->hide();
            campaign->deleteLater();
            campaign = nullptr;
        }
    };

    // A register that cannot be read has been reported by a message box already.
    if (!program.start("data")) return 1;

    vadem::view::WindowMirror mainWindow(program.mainWindow(), services);
    mainWindow.show();
    const int status = QApplication::exec();
    delete campaign.data();  // before the window model it shows goes with the program
    return status;
}
