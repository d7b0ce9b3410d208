#include "MainWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include "FlatControls.h"
#include "Folders.h"
#include "GameAnalysis.h"
#include "GameTimeText.h"
#include "LangCtrl.h"
#include "NamePlate.h"
#include "NetUi.h"
#include "PictureNames.h"
#include "QuorvelMessage.h"
#include "RegCtrl.h"
#include "ReplayPanel.h"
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
      status_(*this, *board_, [this] { return !(helpers_ && helpers_->Replay().Active()); }),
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
    CentreOnScreen(*this);
    helpers_ = std::make_unique<TGameHelpers>(*this, *board_, game_, display_, ai_, *lbOpening_,
                                              *lbDrill_);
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
    helpers_.reset();  // network play, then the presenter: they hold the turn control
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
    lbOpening_ = MakeWindowLabel(*this, "lbOpening", 385, 198, 161, 13, 0x575757,
                                 Qt::AlignHCenter | Qt::AlignTop);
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

void TfrmMain::CreatePopup(TUDPServer* discovery) {
    popup_ = std::make_unique<TfrmPopup>(*this, this);
    helpers_->StartNetwork(*popup_, discovery);
}

void TfrmMain::ApplyTexts() {
    buttons_.ApplyTexts();
    // The help button only when the help document of the language exists.
    const std::string helpPath = HelpFramePath();
    const bool helpFile = !helpPath.empty() && QFileInfo::exists(QString::fromStdString(helpPath));
    buttons_.SetHelpShown(FPage == 0 && helpFile && popup_ && popup_->FHelpAvailable);
    helpers_->ApplyTexts();
    DescribeWindowControls(this);
    if (popup_) popup_->ApplyTexts();
}

// ---- pages ---------------------------------------------------------------------------

void TfrmMain::ChangeMPage(int page) {
    FPage = page;
    buttons_.ShowPage(page, popup_ && popup_->FHelpAvailable, game_.IsNetworkGame());
    // A saved game replayed shows the game's status controls.
    status_.ShowFor(page != 0);
    status_.ShowTime(QText(GameTimeText(0)));
    // The menu's board is empty: no square named below it.
    if (page == 0) lbCurPos_->clear();
    helpers_->ShowFor(page);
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
    // Qt sends this event both on gaining and on losing activation; the second test keeps just the
    // gain.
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
            if (TNetUi* net = Net()) net->RunCommandLine(TNetUi::ProgramArguments());
        });
    }
}

void TfrmMain::closeEvent(QCloseEvent* e) {
    helpers_->Close(FPage);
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
        QTimer::singleShot(0, this, [this] { helpers_->GameAnalysis().FollowJump(); });
    });
}

void TfrmMain::ShowMenuPage() {
    SetGauge(50);
    PlayClickSound();
    SetNormalCursor();
    ChangeMPage(0);
}

// A duration of 0 keeps the alert going until the window is activated; an active window gets none.
void TfrmMain::FlashTaskbar() { QApplication::alert(this, 0); }

void TfrmMain::HelpAvailabilityChanged() {
    buttons_.SetHelpShown(FPage == 0 && popup_ && popup_->FHelpAvailable);
}

// ---- IAIView, IPopupHost -------------------------------------------------------------

void TfrmMain::ShowWarning(const TUiText& text) {
    OpenQuorvelMessage(this, QText(text), TMessageKind::Warning);
}

IAnalysisSource* TfrmMain::Analysis() { return helpers_->GameAnalysis().Source(); }
