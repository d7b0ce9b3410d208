// The program entry: command-line steps, settings, the first-run language page, then the
// splash window, which loads everything and shows the game window.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FlatControls.h"
#include "InstallView.h"
#include "MainWindow.h"
#include "ModuleThread.h"
#include "RegCtrl.h"
#include "Splash.h"

namespace {
constexpr std::chrono::milliseconds kModuleExitWait{3000};
}

int main(int argc, char** argv) {
    // The application.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setFont(QuorvelFont());

    TProgram program;
    program.ReportStartup = std::getenv("QUORVEL_REPORT_STARTUP") != nullptr;

    // The steps that do their work without the game window.
    bool runMain = true;
    const char* first = argc > 1 ? argv[1] : "";
    if (std::strcmp(first, "/setlanguage") == 0) {
        SelectLanguageOnly(program);
        runMain = false;
    } else if (std::strcmp(first, "/install_ai") == 0 || std::strcmp(first, "/install_skin") == 0) {
        // Argument 2 names the add-on file; a missing one installs nothing.
        const std::string file = argc > 2 ? argv[2] : "";
        TInstallMessages messages;
        runMain = std::strcmp(first, "/install_ai") == 0
                      ? InstallAIModule(file, program.Settings, messages)
                      : InstallSkin(file, program.Settings, messages);
    }
    if (!runMain) return 0;

    // 6a. Settings; 6b. a language first; 6c. the splash and the event loop.
    LoadSettings(program.Settings, program.Game.FBlack, program.Game.FWhite);
    if (program.Settings.FLanguage.empty()) ShowStartupLanguagePage(program);
    int result = 0;
    {
        TfrmSplash splash(program);
        splash.show();
        result = app.exec();
    }
    // Windows first, then the single instances.
    program.Main.reset();
    program.AI.UnloadModule();
    // A module still searching (the player left during its move) gets a moment to finish;
    // one that does not is left behind rather than having its library torn down under it.
    if (!TModuleThread::WaitForAllIdle(kModuleExitWait)) {
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}
