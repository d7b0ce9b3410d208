#include "MainWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "AddOnFiles.h"
#include "BoardAccessible.h"
#include "BoardValues.h"
#include "ContinueOffer.h"
#include "Cp1250.h"
#include "FlatControls.h"
#include "Folders.h"
#include "G32ImageList.h"
#include "GameAnalysis.h"
#include "GameAnnouncer.h"
#include "GameAssist.h"
#include "GameKeeper.h"
#include "GameTimeText.h"
#include "LangCtrl.h"
#include "LangText.h"
#include "NetUi.h"
#include "OpeningLabel.h"
#include "Palette.h"
#include "PictureNames.h"
#include "ProgramVersion.h"
#include "RegCtrl.h"
#include "ReplayPanel.h"
#include "Shape.h"
#include "UDPServer.h"
#include "UiData.h"
#include "WindowAccessibleNames.h"
#include "pages/PageText.h"

namespace {

// Built-in captions and hints, replaced by the language texts.
struct TButtonText {
    const char* name;
    const char* caption;
    const char* hint;
};

// The plate behind the two player names on the game page: light under black's dark name,
// dark under white's light name, blending between the labels, raised, with a thin edge.
const QRectF kNamePlate(383.5, 102.5, 164.0, 21.0);
constexpr qreal kNamePlateRadius = 6.0;

float SmoothStep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

QColor MixColor(const QColor& a, const QColor& b, float t) {
    auto m = [t](int u, int v) { return int(std::lround(u + (v - u) * t)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

// The plate's surface: each half a soft vertical gradient, the halves blended over the gap
// between the labels (x 461..465 in the window).
const QImage& NamePlateSurface() {
    static const QImage surface = [] {
        const int w = int(std::ceil(kNamePlate.width())) + 1,
                  h = int(std::ceil(kNamePlate.height())) + 1;
        QImage img(w, h, QImage::Format_RGB32);
        const QColor lightTop(0xfb, 0xfa, 0xf4), lightBottom(0xd6, 0xd3, 0xc6);
        const QColor darkTop(0x3e, 0x41, 0x47), darkBottom(0x17, 0x18, 0x1b);
        const float mid = float(463 - kNamePlate.left());
        for (int y = 0; y < h; ++y) {
            const float ty = float(y) / float(h - 1);
            const QColor light = MixColor(lightTop, lightBottom, ty);
            const QColor dark = MixColor(darkTop, darkBottom, ty);
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] =
                    MixColor(light, dark, SmoothStep(mid - 6, mid + 6, float(x) + 0.5f)).rgb();
        }
        return img;
    }();
    return surface;
}

void PaintNamePlate(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(kNamePlate, kNamePlateRadius, kNamePlateRadius);
    // A soft shadow below and to the right, then the surface.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawPath(plate.translated(0.8, 1.2));
    QBrush surface(NamePlateSurface());
    surface.setTransform(QTransform::fromTranslate(kNamePlate.left(), kNamePlate.top()));
    p.setBrush(surface);
    p.drawPath(plate);
    // Raised: a lit top rim and a shaded bottom rim inside the edge.
    p.setClipPath(plate);
    QLinearGradient rim(0, kNamePlate.top(), 0, kNamePlate.bottom());
    rim.setColorAt(0.0, QColor(255, 255, 255, 110));
    rim.setColorAt(0.16, QColor(255, 255, 255, 0));
    rim.setColorAt(0.80, QColor(0, 0, 0, 0));
    rim.setColorAt(1.0, QColor(0, 0, 0, 70));
    p.setBrush(rim);
    p.drawPath(plate);
    p.setClipping(false);
    // The thin dark edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 150), 1.0));
    p.drawRoundedRect(kNamePlate, kNamePlateRadius, kNamePlateRadius);
    p.restore();
}

}  // namespace

void QuorvelMessage(QWidget* parent, const TUiText& text, bool error) {
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Warning, QStringLiteral("Quorvel"),
                    QText(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    if (error) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

// ---- TDisplay32 ----------------------------------------------------------------------

TDisplay32::TDisplay32(TfrmMain& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setObjectName(QStringLiteral("Display32"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    buffer_.Clear(Color32(0, 0, 0));
}

void TDisplay32::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    // At 125 % and 150 % the board drawn at scale 2 is scaled down smoothly; a board the
    // renderer has not drawn finer is enlarged smoothly.
    if (dpr != 1.0) p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int scale = ArtScaleFor(dpr);
    if (scale > 1 && screenBuffer_.Width() == buffer_.Width() * scale &&
        screenBuffer_.Height() == buffer_.Height() * scale) {
        QImage fine = BitmapView(screenBuffer_);
        fine.setDevicePixelRatio(scale);
        p.drawImage(0, 0, fine);
    } else {
        p.drawImage(QRect(0, 0, buffer_.Width(), buffer_.Height()), BitmapView(buffer_));
    }
}

void TDisplay32::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    owner_.Display32MouseDown(pos.x(), pos.y(), e->button() == Qt::LeftButton);
}

void TDisplay32::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    owner_.Display32MouseMove(pos.x(), pos.y());
}

// ---- TAIViewRelay --------------------------------------------------------------------

void TAIViewRelay::ShowWarning(const TUiText& text) {
    if (target_) target_->ShowWarning(text);
    else QuorvelMessage(nullptr, text, false);
}
void TAIViewRelay::SetBusyCursor() {
    if (target_) target_->SetBusyCursor();
}
void TAIViewRelay::SetNormalCursor() {
    if (target_) target_->SetNormalCursor();
}
void TAIViewRelay::ClearModuleList() {
    if (target_) target_->ClearModuleList();
}
void TAIViewRelay::AddModuleItem(const std::string& f) {
    if (target_) target_->AddModuleItem(f);
}
void TAIViewRelay::SelectModuleItem(int i) {
    if (target_) target_->SelectModuleItem(i);
}
void TAIViewRelay::SetModuleLabels(const TUiText& n, const TUiText& a, const TUiText& v,
                                   const TUiText& c, const TUiText& m) {
    if (target_) target_->SetModuleLabels(n, a, v, c, m);
}
void TAIViewRelay::SetEmailButton(const TCp1250Text& h, bool v) {
    if (target_) target_->SetEmailButton(h, v);
}
void TAIViewRelay::SetWWWButton(const TCp1250Text& h, bool v) {
    if (target_) target_->SetWWWButton(h, v);
}
TCp1250Text TAIViewRelay::EmailButtonHint() const {
    return target_ ? target_->EmailButtonHint() : TCp1250Text();
}
TCp1250Text TAIViewRelay::WWWButtonHint() const {
    return target_ ? target_->WWWButtonHint() : TCp1250Text();
}
void TAIViewRelay::PlayClickSound() {
    if (target_) target_->PlayClickSound();
}
void TAIViewRelay::OpenDocument(const std::string& a) {
    if (target_) target_->OpenDocument(a);
}
bool TAIViewRelay::HasEventLoop() const { return QCoreApplication::instance() != nullptr; }
bool TAIViewRelay::Post(std::function<void()> fn, int delayMs) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return false;
    if (delayMs <= 0) QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
    else QTimer::singleShot(delayMs, app, std::move(fn));
    return true;
}

// ---- TfrmMain: creation --------------------------------------------------------------

TfrmMain::TfrmMain(TGame& game, TDisplay& display, TAIUnit& ai, TAIViewRelay& aiView)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      game_(game),
      display_(display),
      ai_(ai),
      aiView_(aiView) {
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

    CreateControls();
    LoadWindowPictures();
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
    RegisterAccessibleBoard(Display32, game_, [this] { return assist_->Cursor(); });
    announcer_ = new TGameAnnouncer(game_, this, Display32);
    keeper_ =
        std::make_unique<TGameKeeper>(game_, [this] { return presenter_->GameClockReading(); });
    continue_ = new TContinueOffer(*this, game_, *keeper_);
    display_.SetBoardControl(this);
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
    while (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

TFlatButton* TfrmMain::MakeButton(const char* name, int x, int y, int w, int h, const char* caption,
                                  const char* hint) {
    auto* b = new TFlatButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    b->setText(QString::fromUtf8(caption));
    b->setToolTip(QString::fromUtf8(hint));
    b->SetColor(QColor(0x80, 0x80, 0x80));
    b->SetColorFocused(WinColor(kSelectBlue));
    b->SetColorDown(WinColor(0xAA8888));
    b->SetColorBorder(Qt::black);
    b->SetColorHighLight(Qt::black);
    b->SetColorShadow(Qt::black);
    b->SetFade(10, 10);
    return b;
}

QLabel* TfrmMain::MakeLabel(const char* name, int x, int y, int w, int h, uint32_t color,
                            Qt::Alignment align) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(x, y, w, h);
    l->setAlignment(align);
    l->setFont(font());
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, WinColor(color));
    l->setPalette(p);
    return l;
}

QLabel* TfrmMain::MakeImage(const char* name, int x, int y, int w, int h, const QImage& picture,
                            bool sizeToPicture) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    if (!picture.isNull()) {
        l->setPixmap(MagentaKeyed(picture));
        if (sizeToPicture) {
            w = picture.width();
            h = picture.height();
        }
    }
    l->setGeometry(x, y, w, h);
    return l;
}

void TfrmMain::CreateControls() {
    Display32 = new TDisplay32(*this, this);
    Display32->setGeometry(19, 19, 344, 344);

    btNewGame =
        MakeButton("btNewGame", 395, 35, 136, 25, "Nowa Gra", "Rozpoczęcie nowej partii Quorvel");
    btJoinGame = MakeButton("btJoinGame", 395, 70, 136, 25, "Dołącz do Gry",
                            "Dołączenie do istniejącej gry poprzez sieć LAN lub Internet");
    btHelp = MakeButton("btHelp", 395, 145, 136, 25, "Pomoc", "Wyświetlenie systemu Pomocy");
    btHelp->SetColor(QColor(0x7E, 0x7E, 0x7E));
    btConfig = MakeButton("btConfig", 395, 180, 136, 25, "Konfiguracja", "Konfiguracja Gry");
    btClose = MakeButton("btClose", 395, 270, 136, 25, "Zamknij", "Zamknij program");
    btMenu = MakeButton("btMenu", 395, 270, 136, 25, "Menu", "Powrót do Menu");
    btChat = MakeButton("btChat", 395, 230, 135, 25, "Rozmowa", "Rozmowa z przeciwnikiem");
    btSavedGames = MakeButton("btSavedGames", 395, 105, 136, 25, "Zapisane gry",
                              "Odtwarzanie, eksport i usuwanie gier zapisanych w archiwum (F3)");
    connect(btSavedGames, &QAbstractButton::clicked, this, &TfrmMain::btSavedGamesClick);
    connect(btNewGame, &QAbstractButton::clicked, this, &TfrmMain::btNewGameClick);
    connect(btJoinGame, &QAbstractButton::clicked, this, &TfrmMain::btJoinGameClick);
    connect(btHelp, &QAbstractButton::clicked, this, &TfrmMain::btHelpClick);
    connect(btConfig, &QAbstractButton::clicked, this, &TfrmMain::btConfigClick);
    connect(btClose, &QAbstractButton::clicked, this, &TfrmMain::btCloseClick);
    connect(btMenu, &QAbstractButton::clicked, this, &TfrmMain::btMenuClick);
    connect(btChat, &QAbstractButton::clicked, this, &TfrmMain::btChatClick);

    imActivePlayer = MakeImage("imActivePlayer", 399, 23, 50, 49, {}, false);
    imResult = MakeImage("imResult", 408, 30, 111, 35, {}, true);
    QFont points = QuorvelFont(13);
    lbPointsBlack =
        MakeLabel("lbPointsBlack", 410, 40, 31, 15, kCream, Qt::AlignHCenter | Qt::AlignTop);
    lbPointsBlack->setFont(points);
    lbPointsBlack->setText(QStringLiteral("02"));
    lbPointsWhite =
        MakeLabel("lbPointsWhite", 487, 40, 31, 15, kCharcoal, Qt::AlignHCenter | Qt::AlignTop);
    lbPointsWhite->setFont(points);
    lbPointsWhite->setText(QStringLiteral("02"));
    imPlayerBlack = MakeImage("imPlayerBlack", 405, 85, 16, 16, {}, false);
    imPlayerWhite = MakeImage("imPlayerWhite", 505, 85, 16, 16, {}, false);
    lbPlayerBlackName =
        MakeLabel("lbPlayerBlackName", 385, 105, 76, 16, kCharcoal, Qt::AlignLeft | Qt::AlignTop);
    lbPlayerWhiteName =
        MakeLabel("lbPlayerWhiteName", 465, 105, 76, 16, kCream, Qt::AlignRight | Qt::AlignTop);

    Gauge = new TFlatProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setGeometry(395, 125, 136, 11);
    Gauge->SetRange(0, 100);
    Gauge->SetBackColor(WinColor(0xF4F2AE));
    Gauge->SetColor(WinColor(kCharcoal));
    Gauge->SetContrast(255);
    Gauge->SetPosition(50);
    Gauge->SetAnimated(true);

    lbGameTime =
        MakeLabel("lbGameTime", 385, 170, 161, 16, 0x575757, Qt::AlignHCenter | Qt::AlignTop);
    lbGameTurn =
        MakeLabel("lbGameTurn", 385, 186, 161, 14, 0x575757, Qt::AlignHCenter | Qt::AlignTop);
    lbHint = MakeLabel("lbHint", 395, 296, 136, 55, 0x575757, Qt::AlignHCenter | Qt::AlignBottom);
    lbHint->setWordWrap(true);
    lbCurPos = MakeLabel("lbCurPos", 280, 365, 85, 13, 0x575757, Qt::AlignRight | Qt::AlignTop);
    lbOpening =
        MakeLabel("lbOpening", 385, 201, 161, 14, 0x575757, Qt::AlignHCenter | Qt::AlignTop);
    opening_ = std::make_unique<TOpeningLabel>(game_, *lbOpening);
    imQuorvelLogo = MakeImage("imQuorvelLogo", 15, 369, 116, 29, {}, true);
    imKMBSoftwareLogo = MakeImage("imKMBSoftwareLogo", 410, 360, 140, 36, {}, true);
    imKMBSoftwareLogo->setMouseTracking(true);
    imKMBSoftwareLogo->setCursor(Qt::PointingHandCursor);
    imKMBSoftwareLogo->installEventFilter(this);
}

void TfrmMain::LoadWindowPictures() {
    auto put = [](QLabel* label, const QImage& img, bool size) {
        if (img.isNull()) return;
        label->setPixmap(MagentaKeyed(img));
        if (size) label->resize(img.size());
    };
    put(imActivePlayer, UiPicture(pic::kActivePlayer), false);
    put(imResult, UiPicture(pic::kScoreBack), true);
    put(imQuorvelLogo, UiPicture(pic::kLogoQuorvel), true);
    put(imKMBSoftwareLogo, UiPicture(pic::kLogoMaker), true);
    for (int i = 0; i < 3; ++i) {
        const QImage icon = UiPictureFrame(pic::kPlayerKinds, i);
        playerTypeIcons_[size_t(i)] = icon.isNull() ? QPixmap() : MagentaKeyed(icon);
    }
    btChat->SetGlyph(UiPicture(pic::kChatGlyph));
    const QImage icon = UiPicture(pic::kAppIcon);
    if (!icon.isNull()) setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

bool TfrmMain::PrepareForm() {
    // The data files (pictures and sounds), the board reset, and black to move on the
    // empty board (FTurn stays 0).
    if (!display_.LoadData() || !sound_.LoadGameSounds(DataFolder())) return false;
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
    static const TButtonText kButtons[] = {
        {"btNewGame", "BTNEWGAME", "BTNEWGAMEHINT"}, {"btJoinGame", "BTJOINGAME", "BTJOINGAMEHINT"},
        {"btHelp", "BTHELP", "BTHELPHINT"},          {"btConfig", "BTCONFIG", "BTCONFIGHINT"},
        {"btClose", "BTCLOSE", "BTCLOSEHINT"},       {"btMenu", "BTMENU", "BTMENUHINT"},
        {"btChat", "BTCHAT", "BTCHATHINT"},
    };
    for (const TButtonText& t : kButtons) {
        auto* b = findChild<TFlatButton*>(QString::fromLatin1(t.name));
        b->setText(QText(LanguageText(t.caption)));
        b->setToolTip(QText(LanguageText(t.hint)));
    }
    // The help button only when the help document of the language exists.
    const std::string helpPath = HelpFramePath();
    const bool helpFile = !helpPath.empty() && QFileInfo::exists(QString::fromStdString(helpPath));
    btHelp->setVisible(FPage == 0 && helpFile && popup_ && popup_->FHelpAvailable);
    btSavedGames->setText(QText(LanguageText("BTSAVEDGAMES")));
    btSavedGames->setToolTip(QText(LanguageText("BTSAVEDGAMESHINT")));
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
    const bool menu = page == 0;
    const bool gamePage = page == 1;
    const bool replayPage = page == 2;  // a saved game replayed: the game's status controls
    for (QWidget* w :
         std::initializer_list<QWidget*>{btClose, btNewGame, btJoinGame, btConfig, btSavedGames})
        w->setVisible(menu);
    btHelp->setVisible(menu && popup_ && popup_->FHelpAvailable);
    for (QWidget* w :
         std::initializer_list<QWidget*>{btMenu, Gauge, imResult, imActivePlayer, lbPointsBlack,
                                         lbPointsWhite, lbPlayerBlackName, lbPlayerWhiteName,
                                         imPlayerWhite, imPlayerBlack, lbGameTime, lbGameTurn})
        w->setVisible(gamePage || replayPage);
    lbGameTime->setText(QText(GameTimeText(0)));
    // The menu's board is empty: no square named below it.
    if (menu) lbCurPos->clear();
    btChat->setVisible(gamePage && game_.IsNetworkGame());
    assist_->ShowFor(gamePage && !game_.IsNetworkGame());
    replay_->ShowFor(replayPage);
    analysis_->ShowFor(page);
    values_->ShowFor(page);
    if (continue_) continue_->ShowFor(page);
    // The name plate belongs to the game page.
    update(kNamePlate.toAlignedRect().adjusted(-2, -2, 3, 3));
}

void TfrmMain::UpdatePixelScale() {
    const int scale = ArtScaleFor(devicePixelRatioF());
    // Asked once per scale: a board that cannot be built finer stays at scale 1.
    if (scale == pixelScale_) return;
    pixelScale_ = scale;
    display_.SetPixelScale(scale);
    display_.DrawBoard();
}

void TfrmMain::UpdateShape() {
    UpdatePixelScale();
    // The picture first: shaping may draw the window anew (see ShapeWindow).
    background_ = ScreenBackground(display_.MainBackground(), &display_.ScaledMainBackground(),
                                   devicePixelRatioF());
    ShapeWindow(*this, display_.MainBackground());
    update();
}

void TfrmMain::FormActivate() {
    UpdateShape();
    display_.DrawBoard();
}

// ---- painting, dragging, window events -----------------------------------------------

void TfrmMain::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Made again when the skin or the screen's scale changed.
    const qreal dpr = devicePixelRatioF();
    // Moved to a screen of another scale: the board follows once this paint is done.
    if (ArtScaleFor(dpr) != pixelScale_)
        QTimer::singleShot(0, this, [this] { UpdatePixelScale(); });
    if (background_.deviceIndependentSize().toSize() !=
            QSize(display_.MainBackground().Width(), display_.MainBackground().Height()) ||
        background_.devicePixelRatio() != std::max<qreal>(dpr, 1.0))
        background_ =
            ScreenBackground(display_.MainBackground(), &display_.ScaledMainBackground(), dpr);
    if (!background_.isNull()) p.drawImage(0, 0, background_);
    else p.fillRect(rect(), palette().color(QPalette::Window));
    if (FPage >= 1) PaintNamePlate(p);
}

void TfrmMain::mousePressEvent(QMouseEvent* e) { drag_.Press(*this, e); }

void TfrmMain::mouseMoveEvent(QMouseEvent* e) {
    if (drag_.Move(*this, e)) return;
    // The mouse over the window's background: no square.
    lbCurPos->clear();
    FLastHoverSquare = TSquare{-1, -1};
}

void TfrmMain::mouseReleaseEvent(QMouseEvent*) { drag_.Release(); }

void TfrmMain::contextMenuEvent(QContextMenuEvent* e) {
    // The window menu's "&About..." item, on the frameless window's background.
    QMenu menu(this);
    menu.addAction(QStringLiteral("&About..."), this, &TfrmMain::ShowAbout);
    menu.exec(e->globalPos());
}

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
    sound_.Stop();
    QWidget::closeEvent(e);
    QCoreApplication::quit();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip:
            return true;  // hints show in lbHint, never as a tooltip
        case QEvent::Enter: {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->isWindow()) break;
            if (w && !w->toolTip().isEmpty()) lbHint->setText(w->toolTip());
            else if (w) lbHint->clear();
            if (watched == imKMBSoftwareLogo && QApplication::overrideCursor() == nullptr)
                imKMBSoftwareLogo->setCursor(Qt::PointingHandCursor);
            break;
        }
        case QEvent::Leave: {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && !w->isWindow() && !w->toolTip().isEmpty()) lbHint->clear();
            break;
        }
        case QEvent::MouseButtonPress:
            if (watched == imKMBSoftwareLogo) {
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                    imKMBSoftwareLogoClick();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            // Key preview: the shortcuts act whenever the game window has the keyboard.
            auto* w = qobject_cast<QWidget*>(watched);
            if (!w || w->window() != this) break;
            // A page drawn inside the window has the keyboard to itself.
            if (popup_ && (w == popup_.get() || popup_->isAncestorOf(w))) break;
            auto* key = static_cast<QKeyEvent*>(event);
            if (FormKeyDown(key->key(), key->modifiers())) return true;
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- keyboard ------------------------------------------------------------------------

bool TfrmMain::FormKeyDown(int key) { return FormKeyDown(key, Qt::NoModifier); }

bool TfrmMain::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // The replay's keys and the game page's own (undo, hint, keyboard play, analysis, move
    // values) come first.
    if ((FPage == 1 || FPage == 2) &&
        (values_->KeyDown(key, modifiers) || analysis_->KeyDown(key, modifiers)))
        return true;
    if (FPage == 2 && replay_->KeyDown(key, modifiers)) return true;
    if (FPage == 1 && assist_->KeyDown(key, modifiers)) return true;
    if (continue_->KeyDown(key)) return true;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!btNewGame->isHidden()) btNewGameClick();
            return true;
        case Qt::Key_Escape:
            // During a game: leave it, and then (on the menu page) end the program.
            if (!btMenu->isHidden()) btMenuClick();
            if (!btClose->isHidden()) btCloseClick();
            return true;
        case Qt::Key_F1:
            if (popup_ && popup_->FHelpAvailable && !popup_->isVisible()) btHelpClick();
            return true;
        case Qt::Key_F3:
            if (!btSavedGames->isHidden()) btSavedGamesClick();
            return true;
        case Qt::Key_F4:
            btConfigClick();
            return true;
        case Qt::Key_F8:
            if (!btChat->isHidden()) btChatClick();
            return true;
        case Qt::Key_F9:
            if (game_.Settings().FSoundVolume > 0) {
                game_.Settings().FSoundVolume =
                    uint8_t(std::max(0, game_.Settings().FSoundVolume - 10));
                PlayClick();
            }
            return true;
        case Qt::Key_F10:
            if (game_.Settings().FSoundVolume < 100)
                game_.Settings().FSoundVolume =
                    uint8_t(std::min(100, game_.Settings().FSoundVolume + 10));
            PlayClick();
            return true;
        default:
            return false;
    }
}

// ---- buttons -------------------------------------------------------------------------

TfrmPopup* TfrmMain::ClickForPopup() {
    PlayClick();
    return popup_.get();
}

void TfrmMain::btNewGameClick() {
    // A click sound, and nothing more without the popup window.
    if (!ClickForPopup()) return;
    // The page's boxes show the player's own choices (those of the last game from this
    // page; a network game leaves them alone).
    TNewGameChoice choice = TNewGameChoice::Of(game_.Settings());
    if (auto* page = popup_->PageAs<TNewGamePageBase>(TPageId::NewGame)) {
        page->SetKindsEnabled(true);
        page->SetNamesEnabled(true);
        page->SetLevelsVisible(true);  // a joined game's form hid them
    }
    // Start the game when the page is confirmed (a hosted game once the peer joined).
    const int result = popup_->ShowNewGame(choice);
    const bool started = result == mrOk && Turn().StartFromNewGame(choice);
    if (net_) net_->NewGameFinished(result, started);
}

void TfrmMain::btJoinGameClick() {
    if (!ClickForPopup()) return;
    if (net_) net_->JoinGame();
}

void TfrmMain::btMenuClick() {
    if (FPage == 2) {
        PlayClick();
        replay_->Leave();
        return;
    }
    keeper_->Keep();  // left unfinished, it can be continued
    Turn().LeaveGame();
}

void TfrmMain::btSavedGamesClick() { replay_->OpenSavedGames(); }

void TfrmMain::btHelpClick() {
    if (TfrmPopup* popup = ClickForPopup()) popup->ShowHelp();
}

void TfrmMain::btConfigClick() {
    if (TfrmPopup* popup = ClickForPopup()) popup->ShowConfig(FPage == 1);
}

void TfrmMain::btCloseClick() {
    // The click is heard to its end before the window closes; the window stays alive
    // meanwhile (a timer, not a wait).
    const int ms = PlayClick();
    if (ms > 0) QTimer::singleShot(ms, this, &QWidget::close);
    else close();
}

void TfrmMain::btChatClick() {
    if (TfrmPopup* popup = ClickForPopup()) popup->ShowChat();
}

void TfrmMain::imKMBSoftwareLogoClick() {
    PlayClick();
    // The box's language and licence follow the help's language.
    const bool polish = LanguageText("HELPPREFIX") == "pl";
    KMBAbout1.Lang = polish ? 1 : 0;
    KMBAbout1.License = QString::fromLatin1(polish ? "licencja.htm" : "license.htm");
    ShowAbout();
    PlayClick();
}

void TfrmMain::ShowAbout() { KMBAbout1.Execute(this); }

// ---- board mouse ---------------------------------------------------------------------

bool TfrmMain::PointerOverBoard() const {
    return QApplication::widgetAt(QCursor::pos()) == Display32;
}

void TfrmMain::Display32MouseMove(int x, int y) {
    // Covered, or the pointer is elsewhere: no square.
    if (!PointerOverBoard()) {
        lbCurPos->clear();
        display_.FHoverPos = TSquare{-1, -1};
        return;
    }
    // A new square under the mouse (positions left of or above the board are none).
    if (x >= 0 && y >= 0) {
        const int col = x / kSquareSize, row = y / kSquareSize;
        if (col != FLastHoverSquare.Col || row != FLastHoverSquare.Row) {
            lbCurPos->setText(QStringLiteral("%1%2").arg(QChar(char16_t('A' + col))).arg(row + 1));
            assist_->MouseOnBoard();  // the mouse takes over from the keyboard cursor
            if (presenter_->AnimationTimerRunning()) return;
            TPlayer* p = game_.CurrentPlayer();
            if (p && FPage != 2) {  // a replay shows no square to play
                const bool legal =
                    p->Kind == kLocal && game_.Position().IsLegal(TSquare(col, row), p->Side);
                display_.FHoverPos = legal ? TSquare{col, row} : TSquare{-1, -1};
                display_.DrawBoard();
            }
            FLastHoverSquare = TSquare{col, row};
        }
    }
    // Off the board: no hover square.
    if (x < 0 || y < 0) {
        display_.FHoverPos = TSquare{-1, -1};
        display_.DrawBoard();
    }
    // The hourglass while the computer or the peer is to move during a game.
    const TPlayer* p = game_.CurrentPlayer();
    const Qt::CursorShape shape =
        p && presenter_->GameClockRunning() && p->Kind != kLocal ? Qt::WaitCursor : Qt::ArrowCursor;
    if (Display32->cursor().shape() != shape) Display32->setCursor(shape);
}

void TfrmMain::Display32MouseDown(int x, int y, bool leftButton) {
    if (FPage == 2) return;  // a replayed game is watched, not played
    assist_->MouseOnBoard();
    // A press of another button, or outside the board, plays nothing.
    if (!leftButton || x < 0 || y < 0 || x >= kBoardPixels || y >= kBoardPixels) return;
    presenter_->LocalMove(TSquare{x / kSquareSize, y / kSquareSize});
}

// ---- timers --------------------------------------------------------------------------

void TfrmMain::ShowGameTime(uint32_t ms) { lbGameTime->setText(QText(GameTimeText(ms))); }

void TfrmMain::ShowHint(const QString& text) { lbHint->setText(text); }

void TfrmMain::ShowSquareName(const QString& text) { lbCurPos->setText(text); }

void TfrmMain::ShowGameDate(const QString& text) { lbGameTime->setText(text); }

QWidget* TfrmMain::BoardWidget() const { return Display32; }

// ---- ITurnListener -------------------------------------------------------------------

void TfrmMain::SetGauge(int percent) { Gauge->SetPosition(percent); }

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
    btHelp->setVisible(FPage == 0 && popup_ && popup_->FHelpAvailable);
}

// ---- IStatusView ---------------------------------------------------------------------

void TfrmMain::SetPlayerName(TSide side, const TUiText& text) {
    (side == kBlack ? lbPlayerBlackName : lbPlayerWhiteName)->setText(QText(text));
}

void TfrmMain::SetPlayerKindIcon(TSide side, TPlayerKind kind) {
    QLabel* l = side == kBlack ? imPlayerBlack : imPlayerWhite;
    l->clear();
    // A saved game keeps the players' names, not who played: a replay shows no kind
    // rather than a person for the computer.
    if (replay_ && replay_->Active()) return;
    const QPixmap icon = PlayerKindIcon(PlayerKindByte(kind));
    if (!icon.isNull()) l->setPixmap(icon);
    l->setAccessibleName(PlayerKindAccessibleName(kind));
}

void TfrmMain::SetActivePlayerLeft(int x) {
    imActivePlayer->move(x, imActivePlayer->y());
    // Left 400 over black's count, 477 over white's.
    imActivePlayer->setAccessibleName(TurnMarkAccessibleName(x > 438 ? kWhite : kBlack));
}

void TfrmMain::SetPoints(TSide side, const TUiText& text) {
    (side == kBlack ? lbPointsBlack : lbPointsWhite)->setText(QText(text));
}

void TfrmMain::SetGameTurn(const TUiText& text) { lbGameTurn->setText(QText(text)); }

void TfrmMain::SetClientSize(int w, int h) { setFixedSize(w, h); }

TBitmap32& TfrmMain::BoardBuffer() { return Display32->Buffer(); }

TBitmap32* TfrmMain::ScreenBoardBuffer() { return &Display32->ScreenBuffer(); }

void TfrmMain::RepaintBoard() {
    if (Display32->isVisible()) Display32->repaint();
    else Display32->update();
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

QPixmap TfrmMain::PlayerKindIcon(int kind) const {
    return kind >= 0 && kind < 3 ? playerTypeIcons_[size_t(kind)] : QPixmap();
}

// ---- sounds --------------------------------------------------------------------------

bool TfrmMain::SoundReady() const {
    return sound_.Started() && game_.FSoundAvailable && game_.Settings().FSoundVolume > 0;
}

int TfrmMain::SoundIndex(const char* name) const {
    const int i = sound_.IndexOf(name);
    if (i < 0)
        QuorvelMessage(const_cast<TfrmMain*>(this),
                       FormatText("Sound '%s' not found", {Utf8ToCp1250Text(name)}), true);
    return i;
}

int TfrmMain::PlayClick() {
    if (!SoundReady()) return 0;
    const int i = SoundIndex("Click");
    if (i < 0) return 0;
    return sound_.Play(i, VolumeHundredthsDb(game_.Settings().FSoundVolume), 0) >= 0
               ? sound_.LengthMs(i)
               : 0;
}

void TfrmMain::PlayDiskSound(int column) {
    if (!SoundReady() || sound_.DiskSoundIndex() < 0) return;
    sound_.Play(sound_.DiskSoundIndex(), VolumeHundredthsDb(game_.Settings().FSoundVolume),
                DiskSoundPan(column));
}

void TfrmMain::PlayClapSound() {
    if (!SoundReady()) return;
    const int i = SoundIndex("Clap");
    if (i >= 0) sound_.Play(i, VolumeHundredthsDb(game_.Settings().FSoundVolume), 0);
}
