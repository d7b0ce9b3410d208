#pragma once
// The game window: a frameless, skinned 566 x 410 window with the board on the left and
// the menu or game controls on the right. It turns mouse movement and clicks on the board
// into squares for the presenter, shows the pages and texts the presenter and the game's
// helpers ask for, and shows hints in a label instead of tooltips. Its parts live in files
// of their own: the board control (BoardControl.h), the status column (StatusPanel.h), its
// buttons (MenuButtons.h), the name plate (NamePlate.h), the sounds (WindowSounds.h), the
// game's helpers and the presenter, which it owns and hands out (GameHelpers.h); the keys
// (MainWindowKeys.cpp), the buttons' actions (MainWindowMenu.cpp), the look
// (MainWindowLook.cpp), the board's mouse (MainWindowMouse.cpp) and the configuration
// page's share (MainWindowConfig.cpp).
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <memory>
#include <string>

#include "AIViewRelay.h"
#include "BoardControl.h"
#include "BusyCursor.h"
#include "DesktopDocument.h"
#include "GameHelpers.h"
#include "GamePresenter.h"
#include "KMBAbout.h"
#include "MenuButtons.h"
#include "Popup.h"
#include "ProgramAbout.h"
#include "StatusPanel.h"
#include "WindowDrag.h"
#include "WindowSounds.h"
#include "pages/ConfigHost.h"

class TFlatButton;
struct TSkinColors;
class TNetUi;
class TUDPServer;

class TfrmMain : public QWidget,
                 public IGameView,
                 public IAIView,
                 public IPopupHost,
                 public IConfigHost {
    Q_OBJECT
public:
    // The single instances live for the whole run and outlive the window.
    TfrmMain(TGame& game, TDisplay& display, TAIUnit& ai, TAIViewRelay& aiView);
    ~TfrmMain() override;

    // ---- start-up ------------------------------------------------------------------
    // The game window's part of the loading: data files, board reset. False when the data
    // could not be loaded (the caller reports it and ends the program).
    bool PrepareForm();
    // The popup window, created after the main window, and network play with it, which
    // uses the LAN search object of the run (without one it makes its own).
    void CreatePopup(TUDPServer* discovery = nullptr);
    TfrmPopup* Popup() const { return popup_.get(); }
    TNetUi* Net() const { return helpers_ ? helpers_->Net() : nullptr; }
    TSoundOutput& Sound() { return sounds_.Output(); }
    // The turn sequence and the clocks of a game.
    TGamePresenter& Presenter() { return helpers_->Presenter(); }
    TTurnControl& Turn() { return Presenter().Turn(); }
    // The status column, which the renderer and the replay fill.
    TStatusPanel& Status() { return status_; }
    // The language texts on the window's controls (and the popup's).
    void ApplyTexts();

    // ---- pages ---------------------------------------------------------------------
    void ChangeMPage(int page);  // 0 menu, 1 game, 2 replay of a saved game
    int FPage = 0;
    TSquare FLastHoverSquare;  // (-1, -1) when none
    // Shape from the skin's main picture, then DrawBoard (also on every activation).
    void FormActivate();
    void UpdateShape();
    // The renderer draws the board at the pixels of the screen the window is on.
    void UpdatePixelScale();

    // ---- the buttons' actions (MainWindowMenu.cpp) -----------------------------------
    void btNewGameClick();
    void btJoinGameClick();
    void btMenuClick();
    void btHelpClick();
    void btConfigClick();
    void btCloseClick();
    void btChatClick();
    void btSavedGamesClick();
    void imKMBSoftwareLogoClick();
    // The about box; `then` hears its closing.
    void ShowAbout(std::function<void(int)> then = {});
    // The about box's data (the logo click sets its language and licence).
    TKMBAbout KMBAbout1 = ProgramAbout();

    // ---- input ---------------------------------------------------------------------
    // Mouse on the board at pixel (x, y); (-1, -1) clears the hover square.
    void Display32MouseMove(int x, int y);
    void Display32MouseDown(int x, int y, bool leftButton);
    // The board's mouse-move handling with position (-1, -1).
    void ClearHoverSquare() { Display32MouseMove(-1, -1); }
    // A key as the window's key preview sees it; true when it was a shortcut
    // (MainWindowKeys.cpp).
    bool FormKeyDown(int key);
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

    // ---- the game's helpers and the texts they show ----------------------------------
    // Undo and hint, the replay, the openings, analysis, play-on, the editor, the keeper.
    TGameHelpers& Helpers() { return *helpers_; }
    // A flat button of the window's own look, its hint shown in lbHint.
    TFlatButton* MakeButton(const char* name, int x, int y, int w, int h, const char* caption,
                            const char* hint);
    // The hint line under the board (the hint's and the values' messages).
    void ShowHint(const QString& text);
    // The square name beside the board (the mouse's or the keyboard cursor's square).
    void ShowSquareName(const QString& text);
    // The date of a replayed game where a game shows its clock.
    void ShowGameDate(const QString& text);
    void SetGauge(int percent) { status_.SetGauge(percent); }

    // ---- sounds --------------------------------------------------------------------
    // Returns how long the click lasts (ms), 0 when none plays.
    int PlayClick() { return sounds_.Click(); }
    void PlayDiskSound(int column) override { sounds_.Disk(column); }
    void PlayClapSound() override { sounds_.Clap(); }
    void PlayClickSound() override { PlayClick(); }

    // ---- IGameView: the pages the presenter asks for ---------------------------------
    void ShowGamePage() override;
    void ShowMenuPage() override;
    void ShowRules(std::function<void()> closed) override;
    void ShowResult(const TGameOutcome& outcome) override;
    void ShowGameTime(uint32_t ms) override;
    // The taskbar entry asks for attention (the peer's move, a chat line).
    void FlashTaskbar() override;

    // ---- IAIView (the main window's share: warnings and the cursor) ----------------
    void ShowWarning(const TUiText& text) override;
    void SetBusyCursor() override { busy_.Show(); }
    void SetNormalCursor() override { busy_.Hide(); }
    void OpenDocument(const std::string& address) override { OpenDesktopDocument(address); }

    // ---- IPopupHost ----------------------------------------------------------------
    const TBitmap32& PopupBackground() const override { return display_.PopupBackground(); }
    const TScaledBackground* ScaledPopupBackground() const override {
        return &display_.ScaledPopupBackground();
    }
    QPixmap PlayerKindIcon(int kind) const override { return status_.PlayerKindIcon(kind); }
    TGame* Game() override { return &game_; }
    const TG32ImageList* Graphics() const override { return &display_.Graphics(); }
    QWidget* MainWindow() override { return this; }
    void HelpAvailabilityChanged() override;
    IAnalysisSource* Analysis() override;

    // ---- IConfigHost (MainWindowConfig.cpp) -----------------------------------------
    TDisplay& Display() override { return display_; }
    TAIUnit& AI() override { return ai_; }
    IAIView* RouteAIView(IAIView* view) override;
    const TBitmap32& BoardPicture() override;
    // Loads a skin file (Data/ first, then the skin folders): both backgrounds and the
    // eight colours on both windows. False when the file is missing or unreadable
    // (nothing changes then).
    bool LoadSkin(const std::string& name) override;
    // The skin on the buttons that its control table does not name.
    void ApplySkinToOwnButtons(const TSkinColors& colors);
    // Both windows take the shapes of their new backgrounds and repaint; the board is
    // drawn again.
    void SkinChanged() override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void changeEvent(QEvent*) override;
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;
    // Hints into lbHint, the maker's logo as a link, and the key preview.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateLabels();
    // Each menu button to its action (MainWindowMenu.cpp).
    void ConnectMenuButtons();
    bool PointerOverBoard() const;
    // A menu button's first step: the click sound; then the popup (null before it exists).
    TfrmPopup* ClickForPopup();

    TGame& game_;
    TDisplay& display_;
    TAIUnit& ai_;
    TAIViewRelay& aiView_;
    // The controls, in the window's tab order; tests find them by name.
    TDisplay32* board_;
    TMenuButtons buttons_;
    TStatusPanel status_;
    QLabel* lbHint_ = nullptr;
    QLabel* lbCurPos_ = nullptr;
    QLabel* lbOpening_ = nullptr;  // the named opening reached
    QLabel* lbDrill_ = nullptr;    // the balanced opening or the line practised
    QLabel* imKMBSoftwareLogo_ = nullptr;
    TWindowSounds sounds_;
    std::unique_ptr<TGameHelpers> helpers_;
    std::unique_ptr<TfrmPopup> popup_;
    bool shownOnce_ = false;  // "/host" and "/join" act on the first showing only
    TWindowDrag drag_;
    TBusyCursor busy_;
    // The skin's main picture as drawn: the key colour see-through (made with the shape).
    QImage background_;
    int pixelScale_ = 1;  // the board's pixel scale last asked of the renderer
};
