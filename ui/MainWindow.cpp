#include "MainWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include "BoardAccessible.h"
#include "BoardValues.h"
#include "ContinueOffer.h"
#include "FlatControls.h"
#include "Folders.h"
#include "GameAnalysis.h"
#include "GameAnnouncer.h"
#include "GameAssist.h"
#include "GameKeeper.h"
#include "GameTimeText.h"
#include "LangCtrl.h"
#include "LangText.h"
#include "ModuleAnalysis.h"
#include "NamePlate.h"
#include "NetUi.h"
#include "OpeningCoach.h"
#include "OpeningLabel.h"
#include "PictureNames.h"
#include "PlayOn.h"
#include "PositionEditor.h"
#include "QuorvelMessage.h"
#include "RegCtrl.h"
#include "ReplayPanel.h"
#include "UDPServer.h"
#include "UiData.h"
#include "WindowAccessibleNames.h"
#include "WindowControls.h"
#include "pages/PageText.h"

// ---- creation ------------------------------------------------------------------------

TfrmMain::TfrmMain(TGame& game, TDisplay& display, TAIUnit& ai, TAIViewRelay& aiView)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      game_(game),
      display_(display),
      ai_(ai),
      aiView_(aiView),
      board_(new TDisplay32(
          this, [this](int x, int y) { Display32MouseMove(x, y); },
          [this](int x, int y, bool left) { Display32MouseDown(x, y, left); })),
      buttons_(*this),
      status_(*this, *board_, [this] { return !(replay_ && replay_->Active()); }),
      sounds_(*this, game) {
    // Black, the board control as the renderer's drawing surface.
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quorvel"));
    setFont(QuorvelFont());
    setFixedSize(566, 410);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, WinColor(0x575757));
    setPalette(pal);
    // What lies outside the skin's shape stays see-through, also where the window system
    // draws the whole window (Wayland): the background is painted without the key colour.
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);

    board_->setGeometry(19, 19, 344, 344);
    ConnectMenuButtons();
    CreateLabels();
    assist_ = new TGameAssist(*this, *board_, game_, display_, ai_);
    replay_ = new TReplayPanel(*this, game_, display_);
    analysis_ = new TGameAnalysis(*this);
    playOn_ = new TPlayOn(*this);
    editor_ = new TPositionEditor(*this);
    values_ = new TBoardValues(*this, *board_, game_);
    CentreOnScreen(*this);

    drillValues_ = std::make_unique<TModuleAnalysis>(ai_, "master.qai");
    coach_ = std::make_unique<TOpeningCoach>(game_, ai_, *drillValues_, *lbDrill_);
    presenter_ = new TGamePresenter(game_, display_, *coach_, *this, this);
    // The board's cells and the game's news for screen readers.
    RegisterAccessibleBoard(board_, game_, [this] { return assist_->Cursor(); });
    announcer_ = new TGameAnnouncer(game_, this, board_);
    keeper_ =
        std::make_unique<TGameKeeper>(game_, [this] { return presenter_->GameClockReading(); });
    continue_ = new TContinueOffer(*this, game_, *keeper_);
    display_.SetBoardControl(&status_);
    aiView_.SetTarget(this);

    // The menu page.
    ChangeMPage(0);
    // Hints go to lbHint, never to a tooltip, and the keyboard passes the window first.
    qApp->installEventFilter(this);
}

TfrmMain::~TfrmMain() {
    qApp->removeEventFilter(this);
    if (aiView_.Target() == this) aiView_.SetTarget(nullptr);
    display_.SetBoardControl(nullptr);
    net_.reset();
    delete presenter_;  // before the window's other children: it holds the turn control
    presenter_ = nullptr;
    popup_.reset();
    busy_.Hide();
}

TFlatButton* TfrmMain::MakeButton(const char* name, int x, int y, int w, int h, const char* caption,
                                  const char* hint) {
    return MakeWindowButton(*this, name, x, y, w, h, caption, hint);
}

void TfrmMain::CreateLabels() {
    lbHint_ = MakeWindowLabel(*this, "lbHint", 395, 296, 136, 55, 0x575757,
                              Qt::AlignHCenter | Qt::AlignBottom);
    lbHint_->setWordWrap(true);
    lbCurPos_ = MakeWindowLabel(*this, "lbCurPos", 280, 365, 85, 13, 0x575757,
                                Qt::AlignRight | Qt::AlignTop);
    // The named opening reached.
    QLabel* opening = MakeWindowLabel(*this, "lbOpening", 385, 201, 161, 14, 0x575757,
                                      Qt::AlignHCenter | Qt::AlignTop);
    opening_ = std::make_unique<TOpeningLabel>(game_, *opening);
    // The balanced opening or the line practised (TOpeningCoach).
    lbDrill_ = MakeWindowLabel(*this, "lbDrill", 385, 296, 161, 42, 0x575757,
                               Qt::AlignHCenter | Qt::AlignTop);
    lbDrill_->setWordWrap(true);
    lbDrill_->hide();
    MakeWindowImage(*this, "imQuorvelLogo", 15, 369, 116, 29, UiPicture(pic::kLogoQuorvel), true);
    imKMBSoftwareLogo_ = MakeWindowImage(*this, "imKMBSoftwareLogo", 410, 360, 140, 36,
                                         UiPicture(pic::kLogoMaker), true);
    imKMBSoftwareLogo_->setMouseTracking(true);
    imKMBSoftwareLogo_->setCursor(Qt::PointingHandCursor);
    imKMBSoftwareLogo_->installEventFilter(this);
    status_.LoadPictures();
    buttons_.SetChatGlyph(UiPicture(pic::kChatGlyph));
    const QImage icon = UiPicture(pic::kAppIcon);
    if (!icon.isNull()) setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

bool TfrmMain::PrepareForm() {
    // The data files (pictures and sounds), the board reset, and black to move on the
    // empty board (FTurn stays 0).
    if (!display_.LoadData() || !sounds_.Output().LoadGameSounds(DataFolder())) return false;
    game_.ResetGame();
    display_.DrawBoard();
    game_.NextPlayer();
    return true;
}

void TfrmMain::CreatePopup() {
    popup_ = std::make_unique<TfrmPopup>(*this, this);
    if (!discovery_) {
        ownDiscovery_ = std::make_unique<TUDPServer>(game_);
        discovery_ = ownDiscovery_.get();
    }
    net_ = std::make_unique<TNetUi>(*this, *popup_, game_, Turn(), ai_, *discovery_);
}

void TfrmMain::ApplyTexts() {
    buttons_.ApplyTexts();
    // The help button only when the help document of the language exists.
    const std::string helpPath = HelpFramePath();
    const bool helpFile = !helpPath.empty() && QFileInfo::exists(QString::fromStdString(helpPath));
    buttons_.SetHelpShown(FPage == 0 && helpFile && popup_ && popup_->FHelpAvailable);
    assist_->ApplyTexts();
    replay_->ApplyTexts();
    analysis_->ApplyTexts();
    playOn_->ApplyTexts();
    editor_->ApplyTexts();
    values_->ApplyTexts();
    continue_->ApplyTexts();
    DescribeWindowControls(this);
    if (opening_) opening_->Show();
    if (coach_) coach_->Show();
    if (popup_) popup_->ApplyTexts();
}

// ---- pages ---------------------------------------------------------------------------

void TfrmMain::ChangeMPage(int page) {
    FPage = page;
    const bool gamePage = page == 1;
    buttons_.ShowPage(page, popup_ && popup_->FHelpAvailable, game_.IsNetworkGame());
    // A saved game replayed shows the game's status controls.
    status_.ShowFor(page != 0);
    status_.ShowTime(QText(GameTimeText(0)));
    // The menu's board is empty: no square named below it.
    if (page == 0) lbCurPos_->clear();
    assist_->ShowFor(gamePage && !game_.IsNetworkGame());
    replay_->ShowFor(page == 2);
    analysis_->ShowFor(page);
    playOn_->ShowFor(page);
    editor_->ShowFor(page);
    values_->ShowFor(page);
    if (continue_) continue_->ShowFor(page);
    // The name plate belongs to the game page.
    update(NamePlateArea());
}

// ---- dragging, window events ----------------------------------------------------------

void TfrmMain::mousePressEvent(QMouseEvent* e) { drag_.Press(*this, e); }

void TfrmMain::mouseMoveEvent(QMouseEvent* e) {
    if (drag_.Move(*this, e)) return;
    // The mouse over the window's background: no square.
    lbCurPos_->clear();
    FLastHoverSquare = TSquare{-1, -1};
}

void TfrmMain::mouseReleaseEvent(QMouseEvent*) { drag_.Release(); }

void TfrmMain::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    QWidget::changeEvent(e);
}

void TfrmMain::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    UpdateShape();
    // "/host" and "/join" once the window is on screen (their pages open over it).
    if (!shownOnce_) {
        shownOnce_ = true;
        QTimer::singleShot(0, this, [this] {
            if (net_) net_->RunCommandLine(TNetUi::ProgramArguments());
        });
    }
}

void TfrmMain::closeEvent(QCloseEvent* e) {
    if (FPage == 1) keeper_->Keep();  // closed during a game: it can be continued
    keeper_->Flush();
    presenter_->StopClocks();
    if (replay_->Active()) replay_->Leave();
    // Settings reach the store only at normal exit, with the player's own choices (not
    // the players of a network game).
    TSettings& settings = game_.Settings();
    SaveSettings(settings, settings.FBlackPlayer, settings.FWhitePlayer);
    sounds_.Output().Stop();
    QWidget::closeEvent(e);
    QCoreApplication::quit();
}

// ---- what the presenter and the helpers show ------------------------------------------

void TfrmMain::ShowGameTime(uint32_t ms) { status_.ShowTime(QText(GameTimeText(ms))); }

void TfrmMain::ShowHint(const QString& text) { lbHint_->setText(text); }

void TfrmMain::ShowSquareName(const QString& text) { lbCurPos_->setText(text); }

void TfrmMain::ShowGameDate(const QString& text) { status_.ShowTime(text); }

void TfrmMain::ShowGamePage() {
    ChangeMPage(1);
    ClearHoverSquare();
}

void TfrmMain::ShowRules(std::function<void()> closed) {
    if (popup_ && popup_->FHelpAvailable)
        popup_->ShowHelpDocument("rules", [closed = std::move(closed)](int) { closed(); });
    else closed();
}

void TfrmMain::ShowResult(const TGameOutcome& outcome) {
    if (!popup_) return;
    // A position chosen on the analysis page of the game is shown once the page has closed
    // and the click that closed it is done.
    popup_->ShowGameOver(outcome.Winner, [this](int) {
        QTimer::singleShot(0, this, [this] { analysis_->FollowJump(); });
    });
}

void TfrmMain::ShowMenuPage() {
    SetGauge(50);
    PlayClickSound();
    SetNormalCursor();
    ChangeMPage(0);
}

void TfrmMain::FlashTaskbar() { QApplication::alert(this, 0); }

void TfrmMain::HelpAvailabilityChanged() {
    buttons_.SetHelpShown(FPage == 0 && popup_ && popup_->FHelpAvailable);
}

// ---- IAIView, IPopupHost -------------------------------------------------------------

void TfrmMain::ShowWarning(const TUiText& text) {
    OpenQuorvelMessage(this, QText(text), TMessageKind::Warning);
}

IAnalysisSource* TfrmMain::Analysis() { return analysis_->Source(); }
