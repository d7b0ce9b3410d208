#pragma once
// The start of the program: the single instances that live for the whole run, the
// first-run language page, and the splash window that loads everything in a fixed order
// and then shows the game window.
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>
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

// The language page on its own, before the game window exists (a first start, and
// "/setlanguage"); its popup lives as long as this object.
class TStartupLanguagePage {
public:
    explicit TStartupLanguagePage(TProgram& program);
    // Opens the page and returns at once; `then` runs once the choice is taken over.
    void Open(std::function<void()> then);
    // "/setlanguage": the page, then its choice saved (the stored hosts as they were);
    // nothing else runs. `then` runs once the choice is saved.
    void SelectLanguageOnly(std::function<void()> then);
    TfrmPopup& Popup() { return *popup_; }

private:
    TProgram& program_;
    TStartupPopupHost host_;
    std::unique_ptr<TfrmPopup> popup_;
};

// "v major.minor" of the program version.
QString VersionText();

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(TProgram& program);
    ~TfrmSplash() override;

    // The loading steps, in their fixed order; runs once. It returns when a step waits for
    // the user (the language page while no language loads, the colour depth warning) and
    // goes on once the page is closed.
    void LoadGame();
    // All steps ran: the game window replaced the splash.
    bool LoadingDone() const { return done_; }
    // The step text and bar (for tests).
    QLabel* lbProgress = nullptr;
    QLabel* lbVersion = nullptr;
    QLabel* imSplash = nullptr;
    TFlatProgressBar* pbLoading = nullptr;

protected:
    void showEvent(QShowEvent*) override;

private:
    // The steps after the game window and its popup exist: a language first, then help.
    void LoadLanguageFirst();
    void LoadWithLanguage();
    // The steps after the colour depth check: skins, sound, the game window on screen.
    void LoadSkinsAndShow();
    void Step(int position);
    void ShowProgress();
    void Timer1Timer();
    void ReportStartup();

    TProgram& program_;
    QTimer timer1_;
    QElapsedTimer waitClock_;
    qint64 waitedNs_ = 0;
    bool loaded_ = false;
    bool done_ = false;
};
