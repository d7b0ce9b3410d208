#pragma once
// The game window: a frameless, skinned 566 x 410 window with the board on the left and
// the menu or game controls on the right. It turns mouse movement and clicks on the
// board into squares, owns the animation timer and the game clock, plays the sounds,
// handles the shortcuts and shows hints in a label instead of tooltips.
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "AI.h"
#include "GameCtrl.h"
#include "GamePresenter.h"
#include "GraphCtrl.h"
#include "KMBAbout.h"
#include "Popup.h"
#include "Sound.h"
#include "TurnCtrl.h"
#include "UiText.h"
#include "WindowDrag.h"
#include "pages/ConfigHost.h"

class TFlatButton;
class TFlatProgressBar;
class TfrmMain;
struct TSkinColors;
class TNetUi;
class TUDPServer;
class TGameAssist;
class TReplayPanel;
class TGameAnalysis;
class TBoardValues;
class TOpeningLabel;
class TGameAnnouncer;
class TGameKeeper;
class TContinueOffer;

// The board control: paints the renderer's 344 x 344 buffer, or on a screen whose device
// pixel ratio is above 1 the board the renderer drew at the screen's pixels, and passes the
// mouse on.
class TDisplay32 : public QWidget {
    Q_OBJECT
public:
    explicit TDisplay32(TfrmMain& owner, QWidget* parent);
    TBitmap32& Buffer() { return buffer_; }
    TBitmap32& ScreenBuffer() { return screenBuffer_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    TfrmMain& owner_;
    TBitmap32 buffer_{344, 344};
    TBitmap32 screenBuffer_;  // (344 x the renderer's pixel scale) square
};

// The AI host's view, handed on to whichever window shows it now (the main window, or
// the configuration page while it lists modules). The host is created before any window.
class TAIViewRelay : public IAIView {
public:
    void SetTarget(IAIView* target) { target_ = target; }
    IAIView* Target() const { return target_; }
    void ShowWarning(const TUiText& text) override;
    void SetBusyCursor() override;
    void SetNormalCursor() override;
    void ClearModuleList() override;
    void AddModuleItem(const std::string& fileName) override;
    void SelectModuleItem(int index) override;
    void SetModuleLabels(const TUiText& name, const TUiText& author, const TUiText& version,
                         const TUiText& copyrights, const TUiText& comment) override;
    void SetEmailButton(const TCp1250Text& hint, bool visible) override;
    void SetWWWButton(const TCp1250Text& hint, bool visible) override;
    TCp1250Text EmailButtonHint() const override;
    TCp1250Text WWWButtonHint() const override;
    void PlayClickSound() override;
    void OpenDocument(const std::string& address) override;
    // Through the application's event loop, whichever window shows the view.
    bool Post(std::function<void()> fn, int delayMs) override;
    bool HasEventLoop() const override;

private:
    IAIView* target_ = nullptr;
};

// A message box with the caption "Quorvel", the text shown as plain text.
void QuorvelMessage(QWidget* parent, const TUiText& text, bool error);

class TfrmMain : public QWidget,
                 public IGameView,
                 public IStatusView,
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
    // The popup window, created after the main window.
    void CreatePopup();
    TfrmPopup* Popup() const { return popup_.get(); }
    // The LAN search object of the run (set before CreatePopup; without it the window
    // makes its own) and network play, which exists with the popup.
    void SetDiscovery(TUDPServer* discovery) { discovery_ = discovery; }
    TNetUi* Net() const { return net_.get(); }
    TSoundOutput& Sound() { return sound_; }
    // The turn sequence and the clocks of a game.
    TGamePresenter& Presenter() { return *presenter_; }
    TTurnControl& Turn() { return presenter_->Turn(); }
    // The language texts on the window's controls (and the popup's).
    void ApplyTexts();
    // ---- pages and controls --------------------------------------------------------
    void ChangeMPage(int page);  // 0 menu, 1 game, 2 replay of a saved game
    int FPage = 0;
    TSquare FLastHoverSquare;  // (-1, -1) when none
    // Shape from the skin's main picture, then DrawBoard (also on every activation).
    void FormActivate();
    void UpdateShape();
    // The renderer draws the board at the pixels of the screen the window is on.
    void UpdatePixelScale();

    // ---- handlers ------------------------------------------------------------------
    void btNewGameClick();
    void btJoinGameClick();
    void btMenuClick();
    void btHelpClick();
    void btConfigClick();
    void btCloseClick();
    void btChatClick();
    void imKMBSoftwareLogoClick();
    void ShowAbout();
    // Mouse on the board at pixel (x, y); (-1, -1) clears the hover square.
    void Display32MouseMove(int x, int y);
    void Display32MouseDown(int x, int y, bool leftButton);
    // A key as the window's key preview sees it; true when it was a shortcut.
    bool FormKeyDown(int key);
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The saved games (menu page): the list, and a chosen game replayed (page 2).
    void btSavedGamesClick();
    // Undo, hint and keyboard play on the game page; the replay of a saved game.
    TGameAssist& Assist() { return *assist_; }
    TReplayPanel& Replay() { return *replay_; }
    TOpeningLabel& Opening() { return *opening_; }
    // Game analysis (from the result page, the saved games and the replay) and the values
    // of the moves on the board.
    TGameAnalysis& GameAnalysis() { return *analysis_; }
    TBoardValues& Values() { return *values_; }
    // The unfinished game kept and the menu's offer to continue it.
    TGameKeeper& Keeper() { return *keeper_; }
    TContinueOffer& ContinueOffer() { return *continue_; }
    // A flat button of the window's own look, hidden hints shown in lbHint.
    TFlatButton* MakeButton(const char* name, int x, int y, int w, int h, const char* caption,
                            const char* hint);

    // ---- sounds --------------------------------------------------------------------
    // Returns how long the click lasts (ms), 0 when none plays.
    int PlayClick();
    void PlayDiskSound(int column) override;
    void PlayClapSound() override;

    // ---- IGameView: the pages and sounds the presenter asks for ---------------------
    void ShowGamePage() override;
    void ShowMenuPage() override;
    void ShowRules(std::function<void()> closed) override;
    void ShowResult(const TGameOutcome& outcome) override;
    void ShowGameTime(uint32_t ms) override;

    void SetGauge(int percent) override;
    void PlayClickSound() override { PlayClick(); }
    void SetNormalCursor() override;
    // The board's mouse-move handling with position (-1, -1).
    void ClearHoverSquare() { Display32MouseMove(-1, -1); }
    // The taskbar entry asks for attention (the peer's move, a chat line).
    void FlashTaskbar() override;

    // ---- IStatusView ---------------------------------------------------------------
    void SetPlayerName(TSide side, const TUiText& text) override;
    void SetPlayerKindIcon(TSide side, TPlayerKind kind) override;
    void SetActivePlayerLeft(int x) override;
    void SetPoints(TSide side, const TUiText& text) override;
    void SetGameTurn(const TUiText& text) override;
    void SetClientSize(int w, int h) override;
    TBitmap32& BoardBuffer() override;
    TBitmap32* ScreenBoardBuffer() override;
    void RepaintBoard() override;

    // ---- IAIView (the main window's share: warnings and the cursor) ----------------
    void ShowWarning(const TUiText& text) override;
    void SetBusyCursor() override;
    void OpenDocument(const std::string& address) override;

    // ---- IPopupHost ----------------------------------------------------------------
    const TBitmap32& PopupBackground() const override;
    const TScaledBackground* ScaledPopupBackground() const override;
    QPixmap PlayerKindIcon(int kind) const override;
    TGame* Game() override { return &game_; }
    const TG32ImageList* Graphics() const override;
    QWidget* MainWindow() override { return this; }
    void HelpAvailabilityChanged() override;
    IAnalysisSource* Analysis() override;

    // ---- texts on the window for the game's helpers ----------------------------------
    // The hint line under the board (the hint's and the values' messages).
    void ShowHint(const QString& text);
    // The square name beside the board (the mouse's or the keyboard cursor's square).
    void ShowSquareName(const QString& text);
    // The date of a replayed game where a game shows its clock.
    void ShowGameDate(const QString& text);
    // The board control, for what is drawn over it (the move values).
    QWidget* BoardWidget() const;
    // The about box's data (the logo click sets its language and licence).
    TKMBAbout KMBAbout1;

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- controls (object names as the game calls them; tests find them by name) ----
    TDisplay32* Display32 = nullptr;
    TFlatButton* btNewGame = nullptr;
    TFlatButton* btJoinGame = nullptr;
    TFlatButton* btSavedGames = nullptr;
    TFlatButton* btHelp = nullptr;
    TFlatButton* btConfig = nullptr;
    TFlatButton* btClose = nullptr;
    TFlatButton* btMenu = nullptr;
    TFlatButton* btChat = nullptr;
    QLabel* imActivePlayer = nullptr;
    QLabel* imResult = nullptr;
    QLabel* lbPointsBlack = nullptr;
    QLabel* lbPointsWhite = nullptr;
    QLabel* imPlayerBlack = nullptr;
    QLabel* imPlayerWhite = nullptr;
    QLabel* lbPlayerBlackName = nullptr;
    QLabel* lbPlayerWhiteName = nullptr;
    TFlatProgressBar* Gauge = nullptr;
    QLabel* lbGameTime = nullptr;
    QLabel* lbGameTurn = nullptr;
    QLabel* lbHint = nullptr;
    QLabel* lbCurPos = nullptr;
    QLabel* lbOpening = nullptr;  // the named opening reached (TOpeningLabel)
    QLabel* imQuorvelLogo = nullptr;
    QLabel* imKMBSoftwareLogo = nullptr;

    void CreateControls();
    QLabel* MakeLabel(const char* name, int x, int y, int w, int h, uint32_t color,
                      Qt::Alignment align);
    QLabel* MakeImage(const char* name, int x, int y, int w, int h, const QImage& picture,
                      bool sizeToPicture);
    void LoadWindowPictures();
    bool PointerOverBoard() const;
    bool SoundReady() const;
    int SoundIndex(const char* name) const;
    // A menu button's first step: pending messages, the click sound; then the popup
    // (null before it exists).
    TfrmPopup* ClickForPopup();

    TGame& game_;
    TDisplay& display_;
    TAIUnit& ai_;
    TAIViewRelay& aiView_;
    TGamePresenter* presenter_ = nullptr;  // a child of the window
    std::unique_ptr<TfrmPopup> popup_;
    TUDPServer* discovery_ = nullptr;
    std::unique_ptr<TUDPServer> ownDiscovery_;
    std::unique_ptr<TNetUi> net_;
    std::unique_ptr<TOpeningLabel> opening_;
    bool shownOnce_ = false;         // "/host" and "/join" act on the first showing only
    TGameAssist* assist_ = nullptr;  // children of the window
    TReplayPanel* replay_ = nullptr;
    TGameAnalysis* analysis_ = nullptr;
    TBoardValues* values_ = nullptr;
    TGameAnnouncer* announcer_ = nullptr;  // a child of the window
    std::unique_ptr<TGameKeeper> keeper_;
    TContinueOffer* continue_ = nullptr;  // a child of the window
    TSoundOutput sound_;
    std::array<QPixmap, 3> playerTypeIcons_;  // imPlayerType: 0 local, 1 computer, 2 remote

    TWindowDrag drag_;
    int busyDepth_ = 0;
    // The skin's main picture as drawn: the key colour see-through (made with the shape).
    QImage background_;
    int pixelScale_ = 1;  // the board's pixel scale last asked of the renderer
};
