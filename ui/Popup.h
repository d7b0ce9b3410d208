#pragma once
// The popup window: one frameless, shaped window whose pages are all the dialogs
// of the program. This file holds the frame (shape, painting, dragging, centring, page
// change, the common OK button, the keyboard) and the interface that every page
// implements. The pages themselves live in pages/.
//
// Texts handed in and out are Windows-1250 text (TCp1250Text), like every text inside
// the program.
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Bitmap32.h"
#include "G32ImageList.h"
#include "Palette.h"
#include "ScaledArt.h"
#include "TurnCtrl.h"  // TNewGameChoice
#include "UiText.h"
#include "WindowDrag.h"

class IAnalysisSource;
class QLabel;
class TFlatButton;
class TfrmPopup;

// The pages, in the order of the page table (the order of the page icons).
enum class TPageId : int {
    NewGame,
    Host,
    GameOver,
    Config,
    Help,
    Join,
    LangSelect,
    Chat,
    Warning,
    SaveGame,
    Lookup,
    SavedGames,
    Transcript,
    Analysis,
    PositionEditor,
};
inline constexpr int kPageCount = int(TPageId::PositionEditor) + 1;
// The position of a page in the page table (and its icon in the page icons).
constexpr std::size_t PageSlot(TPageId id) { return std::size_t(id); }

// Where the popup lives. Where the platform lets a program place its windows (X11) it is a
// window of its own, centred over the game window; where it can not (Wayland, where the
// compositor places every window) it is drawn inside the game window, so that it stays
// at its place over the board, follows the game window when that is dragged and never
// moves between pages. Without a game window on screen (the language page at the first
// start) it is always a window of its own.
enum class TPopupPlacement { OwnWindow, InsideMain };
// The placement that suits the running platform.
TPopupPlacement PlatformPopupPlacement();

// What a page does by itself as soon as the popup shows it. Set before the showing and
// used up by it: a page change that hides and shows the window again does not repeat it.
enum class TStartAction {
    None,
    ConnectAtOnce,  // the join page presses Connect (a host chosen in the search, "/join")
    LookupAtOnce,   // the lookup page sends its search once the window is on screen
    TypeMessage,    // the chat page's message field takes the keyboard (chat button, F8)
};

// How a showing of the popup ended, as its continuation hears it.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

// What the popup needs of the rest of the program. The main window implements it (a
// small stand-in does before the main window exists, and in tests).
class IPopupHost {
public:
    virtual ~IPopupHost() = default;
    // The main window's click sound (silent without sound output).
    virtual void PlayClickSound() = 0;
    // The popup background of the current skin (magenta = outside the window).
    virtual const TBitmap32& PopupBackground() const = 0;
    // The popup background drawn for higher screen scales, where there is one.
    virtual const TScaledBackground* ScaledPopupBackground() const { return nullptr; }
    // The 16 x 16 icon of a kind of player (0 local, 1 computer, 2 remote).
    virtual QPixmap PlayerKindIcon(int kind) const = 0;
    // The game state; null before the game exists (language page at the very start).
    virtual TGame* Game() = 0;
    // The window to centre over; null centres on the screen.
    virtual QWidget* MainWindow() = 0;
    // The applause of the result page (silent without sound output).
    virtual void PlayClapSound() {}
    // The board graphics ("graphics.dat": the cups of the result page); null when the
    // renderer is not there (only the language page shows then).
    virtual const TG32ImageList* Graphics() const { return nullptr; }
    // Help turned out not to be available after all (its viewer could not be created
    // when first needed): the main window hides its help button.
    virtual void HelpAvailabilityChanged() {}
    // Game analysis and move values; null where there is none (the analysis page says so).
    virtual IAnalysisSource* Analysis() { return nullptr; }
};

// The caption of a page: the language key and the built-in text (UTF-8 in the source)
// shown before a language is applied. An empty key keeps the built-in text always.
struct TPageCaption {
    const char* key;
    const char* builtIn;
};

// One page of the popup. A page is a transparent 400 x 241 widget on top of the frame
// (the frame paints the shared background behind it). Its labels and pictures pass mouse
// presses through to the frame, which then drags the window. What the frame's OK button,
// Enter and Escape do on a page, and what shows around it, is the page's own: the frame
// only calls these hooks.
class TPopupPage : public QWidget {
    Q_OBJECT
public:
    TPopupPage(TfrmPopup& popup, TPageId id, TPageCaption caption);

    TPageId Id() const { return id_; }
    TfrmPopup& Popup() const { return popup_; }

    // The caption shown now: the language text of the caption key once a language is
    // applied (even when the language leaves it empty), the built-in caption before.
    TUiText Caption() const;

    // Whether the common OK button shows on this page. Default: it does.
    virtual bool OkVisible() const { return true; }
    // Whether the shared network logo shows on this page. Default: it does not.
    virtual bool ShowsNetworkLogo() const { return false; }

    // OK was pressed on this page (the click sound has played). Default: close with OK.
    virtual void OkClicked();
    // Enter and Escape, seen before any control of the page. Defaults: Enter presses OK
    // when it is visible; Escape plays the click sound and closes with Cancel.
    virtual void EnterPressed();
    virtual void EscapePressed();

    // The page became the current page (after the page-change step).
    virtual void Activated() {}
    // The popup was shown with this page current (after centring), with the start
    // action set for this showing.
    virtual void Shown(TStartAction action) { (void)action; }
    // Put the language texts on the page's controls.
    virtual void ApplyTexts() {}

private:
    TfrmPopup& popup_;
    TPageId id_;
    TPageCaption caption_;
};

// The new-game page, as the game flow fills and reads it.
class TNewGamePageBase : public TPopupPage {
    Q_OBJECT
public:
    using TPopupPage::TPopupPage;
    // Fill the boxes (names, levels, kinds) and run both kind boxes' click step.
    virtual void SetChoice(const TNewGameChoice& choice) = 0;
    virtual TNewGameChoice Choice() const = 0;
    // Enable or disable both kind boxes / both name boxes; show or hide the level boxes.
    virtual void SetKindsEnabled(bool on) = 0;
    virtual void SetNamesEnabled(bool on) = 0;
    // Each side's name box on its own (the joiner edits only its own side's name).
    virtual void SetNamesEnabled(bool black, bool white) = 0;
    virtual void SetLevelsVisible(bool on) = 0;

signals:
    // OK with a remote person on one side: host the game. `blackRemote`: the joiner plays
    // black. FAnnouncedName holds the local side's name by now.
    void hostRequested(bool blackRemote);
};

// The warning page: a word-wrapped message beside a warning picture.
class TWarningPageBase : public TPopupPage {
    Q_OBJECT
public:
    using TPopupPage::TPopupPage;
    virtual void SetMessage(const TUiText& text) = 0;
};

// The game-over page: the result of the game that just ended.
class TGameOverPageBase : public TPopupPage {
    Q_OBJECT
public:
    using TPopupPage::TPopupPage;
    // winner 0 draw, 1 black, 2 white.
    virtual void SetResult(TSide winner) = 0;
};

// The language page: fills its list before showing and takes the choice over after.
class TLangSelectPageBase : public TPopupPage {
    Q_OBJECT
public:
    using TPopupPage::TPopupPage;
    virtual void FillLanguageList() = 0;
    // The page closed with `result`: store and load the chosen language.
    virtual void TakeChoice(int result) = 0;
};

// The configuration page: filled from the game before it shows, its values taken over
// when it closes (with OK or Escape alike).
class TConfigPageBase : public TPopupPage {
    Q_OBJECT
public:
    using TPopupPage::TPopupPage;
    // Makes the page current and fills it; `inGame` locks the AI module box.
    virtual void Prepare(bool inGame) = 0;
    virtual void TakeOver() = 0;
};

// The help page: the HTML viewer of the help documents, created the first time it is
// needed (the web engine starts then, not with the program).
class THelpPageBase : public TPopupPage {
    Q_OBJECT
public:
    using TPopupPage::TPopupPage;
    // The frame document of the language, set at start-up; the viewer loads it first.
    virtual void SetFrameDocument(const std::string& path) = 0;
    // Creates the viewer (once) and lets it load the frame document. False when the viewer
    // can not be created.
    virtual bool PrepareViewer() = 0;
    // Loads a topic document into the frame document's content frame, silently (the
    // program's own load plays no click). False when the viewer can not be created.
    virtual bool LoadTopic(const std::string& path) = 0;
};

// The pages of the popup, made by pages/: one for each page of the table.
TPopupPage* CreatePopupPage(TfrmPopup& popup, TPageId id);

class TfrmPopup : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPopup(IPopupHost& host, QWidget* parent = nullptr,
                       TPopupPlacement placement = PlatformPopupPlacement());
    ~TfrmPopup() override;

    IPopupHost& Host() const { return host_; }

    // ---- the Show operations ----------------------------------------------------------
    // Each fills its page, shows it modally and returns at once; `then` (may be empty) hears
    // how the showing ended (mrOk or mrCancel) once the window is hidden. Inside a running
    // showing the page just changes within it, and `then` is dropped: the running showing's
    // own continuation hears the end.
    //
    // Page 0 with the boxes filled from `choice`; `then` gets the page's choice after OK,
    // `choice` as it was otherwise.
    void ShowNewGame(const TNewGameChoice& choice,
                     std::function<void(int, const TNewGameChoice&)> then = nullptr);
    // The warning replaces the current page (inside a running showing, whose OK then ends
    // it with Cancel), or opens the popup on its own.
    void ShowWarning(const TUiText& text, std::function<void(int)> then = nullptr);
    // The result page; `then` hears how it closed (the save and analysis pages it leads to
    // run within its showing).
    void ShowGameOver(TSide winner, std::function<void(int)> then = nullptr);
    // The configuration's changes are taken over before `then` runs.
    void ShowConfig(bool inGame, std::function<void(int)> then = nullptr);
    void ShowHelp(std::function<void(int)> then = nullptr);
    // The topic `name` in the help page, which opens unless the popup shows already.
    void ShowHelpDocument(const std::string& name, std::function<void(int)> then = nullptr);
    void ShowJoin(std::function<void(int)> then = nullptr);
    // The language list filled; the choice taken over before `then` runs.
    void ShowLangSelect(std::function<void(int)> then = nullptr);
    void ShowChat(std::function<void(int)> then = nullptr);

    // ---- the frame -----------------------------------------------------------------
    TPageId CurrentPage() const { return current_; }
    // Selects a page and runs the page-change step (also when the page is unchanged).
    void SetPage(TPageId id);
    TPopupPage* Page(TPageId id) const { return pages_[PageSlot(id)]; }
    template <typename T>
    T* PageAs(TPageId id) const {
        return dynamic_cast<T*>(Page(id));
    }

    // Shows the window modally with the current page and returns at once; `then` (may be
    // empty) runs with the modal result when the showing ends. During a showing the page
    // just changes within it, and `then` is dropped. The main window's controls take no
    // input meanwhile, but everything else (timer ticks, packets, the module's answers)
    // goes on in the program's own event loop: there is no waiting loop of the popup's
    // own, so whatever must come after the user's answer goes into `then`.
    void Open(std::function<void(int)> then = {});
    // Ends the showing with `result` (mrOk or mrCancel): the window hides, then
    // modalFinished and the showing's continuation run.
    void CloseModal(int result);
    bool IsModal() const { return open_; }
    int ModalResult() const { return modalResult_; }

    // The common OK button and its action (the click sound, then the page's OkClicked).
    TFlatButton* OkButton() const { return btOK_; }
    void btOKClick();

    // The language texts on the frame and on every page; captions follow.
    void ApplyTexts();
    // The window shape from the popup background (magenta cut out).
    void UpdateShape();
    // Centres the window over the main window (or the screen), halves to even; inside the
    // main window, at the same place within it.
    void CenterOverMain();
    // Drawn inside the main window now (rather than as a window of its own).
    bool InsideMain() const { return !isWindow(); }

signals:
    // A modal showing has ended (after the window was hidden).
    void modalFinished(int result);

public:
    // What the page does as soon as the popup next shows (used up by that showing).
    void SetStartAction(TStartAction action) { startAction_ = action; }
    TStartAction PendingStartAction() const { return startAction_; }

    // Milliseconds the page change keeps the window hidden before showing it again (100);
    // the event loop runs meanwhile.
    void SetPageChangeDelay(int ms) { pageChangeDelay_ = ms; }

    // Set during start-up when the help document exists and the viewer was created.
    bool FHelpAvailable = false;
    // Selection colour of the owner-drawn lists (0x00BBGGRR); the skin replaces it.
    uint32_t FSelectColor = kSelectBlue;
    // Text colour of the frame and the pages (0x00BBGGRR); the skin replaces it.
    uint32_t FFontColor = kInkGrey;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;
    void changeEvent(QEvent*) override;
    void closeEvent(QCloseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent*) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Inside the main window while that is on screen (InsideMain placement), a window of
    // its own otherwise; called before each showing.
    void SettleParent();
    // The keyboard focus onto the page (inside the main window there is no window to
    // activate).
    void TakeFocus();
    // Inside the main window the modal page blocks the main window's own controls, as a
    // modal window would.
    bool BlockedByModalPage(QWidget* target, QEvent* event) const;
    // The window that a drag moves: the popup's own, or the main window it is drawn in.
    QWidget& DragTarget();
    // Selects the page and opens the window with it.
    void ShowPage(TPageId id, std::function<void(int)> then);
    // The help viewer could not be made: no help for the rest of the run.
    void HelpUnavailable();
    void PageChanged();
    // Shows the window again after a page change.
    void Reshow();
    void LoadPageIcons();

    IPopupHost& host_;
    TPopupPlacement placement_;
    QWidget* main_ = nullptr;        // the parent given at creation (the game window)
    QPointer<QWidget> focusBefore_;  // the focus before a modal showing inside the main window
    std::array<TPopupPage*, kPageCount> pages_{};
    std::array<QPixmap, kPageCount> icons_{};
    TFlatButton* btOK_ = nullptr;
    QLabel* networkLogo_ = nullptr;
    TPageId current_ = TPageId::NewGame;
    int modalResult_ = mrNone;
    bool open_ = false;              // a showing runs
    std::function<void(int)> then_;  // what follows the running showing
    int pageChangeDelay_ = 100;
    TStartAction startAction_ = TStartAction::None;
    QTimer reshow_;  // the pause of a page change, single shot
    TWindowDrag drag_;
};
