#pragma once
// The start of the program: the single instances that live for the whole run, the
// first-run language page, and the splash window that loads everything in a fixed order
// and then shows the game window.
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "AI.h"
#include "GameCtrl.h"
#include "GraphCtrl.h"
#include "MainWindow.h"
#include "Popup.h"
#include "UDPServer.h"

class TFlatProgressBar;

// The single instances, created before any window and freed at the end of the run.
struct TProgram {
    TSettings Settings;  // loaded at the start, saved when the game window closes
    TGame Game{Settings};
    TDisplay Display{Game};
    TAIViewRelay AIView;
    TAIUnit AI{Game, AIView};
    TUDPServer UDPServer{Game};      // the LAN search
    std::unique_ptr<TfrmMain> Main;  // created by the splash's loading
    // Set by the start-up benchmark: print the start-up figures when the game window
    // shows, then end the program.
    bool ReportStartup = false;
};

// The popup's needs before the game window exists (the language page at the start).
class TStartupPopupHost : public IPopupHost {
public:
    explicit TStartupPopupHost(TProgram& program) : program_(program) {}
    void PlayClickSound() override {}
    const TBitmap32& PopupBackground() const override { return program_.Display.PopupBackground(); }
    QPixmap PlayerKindIcon(int) const override { return {}; }
    TGame* Game() override { return &program_.Game; }
    QWidget* MainWindow() override { return nullptr; }

private:
    TProgram& program_;
};

// Reads "popup" of Data/quorvel.dat into the renderer's popup background.
void PreparePopupBackground(TProgram& program);
// The language page on its own, before the game window exists.
void ShowStartupLanguagePage(TProgram& program);
// "/setlanguage": the language page, its choice saved; nothing else runs.
void SelectLanguageOnly(TProgram& program);

// "v major.minor" of the program version.
QString VersionText();

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(TProgram& program);
    ~TfrmSplash() override;

    // The loading steps 1..11; runs once.
    void LoadGame();
    // The step text and bar (for tests).
    QLabel* lbProgress = nullptr;
    QLabel* lbVersion = nullptr;
    QLabel* imSplash = nullptr;
    TFlatProgressBar* pbLoading = nullptr;

protected:
    void showEvent(QShowEvent*) override;

private:
    void Step(int position);
    void ShowProgress();
    void Timer1Timer();
    void ReportStartup();

    TProgram& program_;
    QTimer timer1_;
    QElapsedTimer waitClock_;
    qint64 waitedNs_ = 0;
    bool loaded_ = false;
};
