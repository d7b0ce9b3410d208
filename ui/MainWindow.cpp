#include "MainWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <vector>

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
#include "NamePlate.h"
#include "NetUi.h"
#include "OpeningLabel.h"
#include "PictureNames.h"
#include "ProgramVersion.h"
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
    buttons_.OnClick(TMenuButton::SavedGames, [this] { btSavedGamesClick(); });
    buttons_.OnClick(TMenuButton::NewGame, [this] { btNewGameClick(); });
    buttons_.OnClick(TMenuButton::JoinGame, [this] { btJoinGameClick(); });
    buttons_.OnClick(TMenuButton::Help, [this] { btHelpClick(); });
    buttons_.OnClick(TMenuButton::Config, [this] { btConfigClick(); });
    buttons_.OnClick(TMenuButton::Close, [this] { btCloseClick(); });
    buttons_.OnClick(TMenuButton::Menu, [this] { btMenuClick(); });
    buttons_.OnClick(TMenuButton::Chat, [this] { btChatClick(); });
    CreateLabels();
    // The about box: this program's name, picture and years.
    KMBAbout1.AppName = QString::fromUtf8("Quorvel™");
    KMBAbout1.AppLogo = UiPicture(pic::kAboutAppLogo);
    KMBAbout1.CopyYears = QStringLiteral("2026");
    {
        const TFileVersion v = ProgramFileVersion();
        KMBAbout1.Email = TKMBAbout::BuiltInEmail() +
                          QStringLiteral("?subject=Quorvel %1.%2").arg(v.Major).arg(v.Minor);
    }
    assist_ = new TGameAssist(*this, game_, display_, ai_);
    replay_ = new TReplayPanel(*this, game_, display_);
    analysis_ = new TGameAnalysis(*this);
    values_ = new TBoardValues(*this, game_);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect sg = screen->geometry();
        move(sg.left() + (sg.width() - width()) / 2, sg.top() + (sg.height() - height()) / 2);
    }

    presenter_ = new TGamePresenter(game_, display_, ai_, *this, this);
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
    SetNormalCursor();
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
    values_->ApplyTexts();
    continue_->ApplyTexts();
    DescribeWindowControls(this);
    if (opening_) opening_->Show();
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
    // "/host" and "/join" once the window is on screen (their pages run modal loops).
    if (!shownOnce_) {
        shownOnce_ = true;
        QTimer::singleShot(0, this, [this] {
            std::vector<std::string> args;
            const QStringList all = QCoreApplication::arguments();
            for (int i = 1; i < all.size(); ++i) args.push_back(all[i].toStdString());
            if (net_) net_->RunCommandLine(args);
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

void TfrmMain::SetNormalCursor() {
    while (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

void TfrmMain::SetBusyCursor() {
    if (busyDepth_ == 0) {
        // The window goes on answering while the module thinks: the cursor that says so.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        ++busyDepth_;
    }
}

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

void TfrmMain::ShowWarning(const TUiText& text) { QuorvelMessage(this, text, false); }

void TfrmMain::OpenDocument(const std::string& address) {
    const QString a = QString::fromStdString(address);
    if (QFileInfo::exists(a)) QDesktopServices::openUrl(QUrl::fromLocalFile(a));
    else QDesktopServices::openUrl(QUrl(a, QUrl::StrictMode));
}

IAnalysisSource* TfrmMain::Analysis() { return analysis_->Source(); }

const TG32ImageList* TfrmMain::Graphics() const { return &display_.Graphics(); }

const TBitmap32& TfrmMain::PopupBackground() const { return display_.PopupBackground(); }

const TScaledBackground* TfrmMain::ScaledPopupBackground() const {
    return &display_.ScaledPopupBackground();
}
