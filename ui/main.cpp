// The program entry: command-line steps, settings, the first-run language page, then the
// splash window, which loads everything and shows the game window.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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

    // The steps that do their work without the game window: the program ends once their
    // last window is closed (at once when none shows).
    bool ended = false;
    const auto end = [&ended] {
        ended = true;
        QCoreApplication::exit(0);
    };
    const char* first = argc > 1 ? argv[1] : "";
    bool runMain = true;
    std::unique_ptr<TStartupLanguagePage> language;
    TInstallMessages messages;
    if (std::strcmp(first, "/setlanguage") == 0) {
        language = std::make_unique<TStartupLanguagePage>(program);
        language->SelectLanguageOnly(end);
        runMain = false;
    } else if (std::strcmp(first, "/install_ai") == 0 || std::strcmp(first, "/install_skin") == 0) {
        // Argument 2 names the add-on file; a missing one installs nothing.
        const std::string file = argc > 2 ? argv[2] : "";
        runMain = std::strcmp(first, "/install_ai") == 0
                      ? InstallAIModule(file, program.Settings, messages, end)
                      : InstallSkin(file, program.Settings, messages, end);
    }

    // Settings, a language first (the language page at the first start), then the splash,
    // which loads everything and shows the game window.
    std::unique_ptr<TfrmSplash> splash;
    const auto startSplash = [&splash, &program] {
        splash = std::make_unique<TfrmSplash>(program);
        splash->show();
    };
    if (runMain) {
        LoadSettings(program.Settings, program.Settings.FBlackPlayer,
                     program.Settings.FWhitePlayer);
        if (program.Settings.FLanguage.empty()) {
            language = std::make_unique<TStartupLanguagePage>(program);
            language->Open(startSplash);
        } else {
            startSplash();
        }
    }
    const int result = ended ? 0 : app.exec();
    splash.reset();
    language.reset();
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
