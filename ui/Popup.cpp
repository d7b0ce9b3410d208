#include "Popup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <utility>

#include "Cp1250.h"
#include "DropDownKeys.h"
#include "FileTypes.h"
#include "FlatControls.h"
#include "FocusMark.h"
#include "LangCtrl.h"
#include "LangText.h"
#include "PageFocus.h"
#include "PictureNames.h"
#include "Shape.h"
#include "UiData.h"
#include "pages/PageText.h"

namespace {

// Half-way positions are taken to the even neighbour, as the frame's centring asks.
int HalfToEven(double v) { return int(std::nearbyint(v)); }

// Over the game window a tool window of the program; alone (the language page of the
// first start) an ordinary window, which window managers give the keyboard focus.
Qt::WindowFlags OwnWindowFlags(const QWidget* parent) {
    return (parent ? Qt::Tool : Qt::Window) | Qt::FramelessWindowHint;
}

// What a modal page keeps from the rest of the game window.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

}  // namespace

// ---- TPopupPage ----------------------------------------------------------------------

TPopupPage::TPopupPage(TfrmPopup& popup, TPageId id, TPageCaption caption)
    : QWidget(&popup), popup_(popup), id_(id), caption_(caption) {
    setObjectName(QStringLiteral("Page%1").arg(int(id)));
    setGeometry(0, 0, 400, 241);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

TUiText TPopupPage::Caption() const {
    const std::string key = caption_.key;
    // Before a language file is applied the built-in caption shows; afterwards the
    // language's text does, even when the file leaves it empty.
    if (key.empty() || LanguageLines().empty()) return TUiText::FromUtf8(caption_.builtIn);
    return LanguageText(key);
}

void TPopupPage::OkClicked() { popup_.CloseModal(mrOk); }

void TPopupPage::EnterPressed() {
    if (popup_.OkButton()->isVisible()) popup_.btOKClick();
}

void TPopupPage::EscapePressed() {
    popup_.Host().PlayClickSound();
    popup_.CloseModal(mrCancel);
}

// ---- TfrmPopup -----------------------------------------------------------------------

TPopupPlacement PlatformPopupPlacement() {
    // A Wayland client can not place its own windows.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
               ? TPopupPlacement::InsideMain
               : TPopupPlacement::OwnWindow;
}

TfrmPopup::TfrmPopup(IPopupHost& host, QWidget* parent, TPopupPlacement placement)
    : QWidget(parent, placement == TPopupPlacement::InsideMain && parent
                          ? Qt::WindowFlags(Qt::Widget)
                          : OwnWindowFlags(parent)),
      host_(host),
      placement_(placement),
      main_(parent) {
    setObjectName(QStringLiteral("frmPopup"));
    // As a window of its own, what lies outside the shape stays see-through also where the
    // window system draws windows whole (Wayland); inside the main window that shows
    // through.
    setAttribute(Qt::WA_TranslucentBackground);
    hide();  // inside the main window too, it shows only when a page is shown
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(QuorvelFont());
    setFixedSize(400, 287);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    // The pages' labels take the window's text colour (the skin may change it).
    pal.setColor(QPalette::WindowText, WinColor(FFontColor));
    setPalette(pal);
    setWindowModality(Qt::ApplicationModal);
    reshow_.setSingleShot(true);
    connect(&reshow_, &QTimer::timeout, this, &TfrmPopup::Reshow);

    networkLogo_ = new QLabel(this);
    networkLogo_->setObjectName(QStringLiteral("imNetLogo"));
    networkLogo_->setTextFormat(Qt::PlainText);
    networkLogo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QImage logo = UiPicture(pic::kNetworkLogo);
    if (!logo.isNull()) {
        networkLogo_->setPixmap(MagentaKeyed(logo));
        networkLogo_->setGeometry(QRect(QPoint(50, 100), UiPictureSize(logo)));
    }
    networkLogo_->hide();

    for (int i = 0; i < kPageCount; ++i) {
        TPopupPage* page = CreatePopupPage(*this, TPageId(i));
        page->setGeometry(0, 0, 400, 241);
        page->hide();
        pages_[size_t(i)] = page;
    }

    btOK_ = new TFlatButton(this);
    btOK_->setObjectName(QStringLiteral("btOK"));
    btOK_->setGeometry(275, 247, 109, 25);
    btOK_->setText(QStringLiteral("&OK"));
    btOK_->setFocusPolicy(Qt::TabFocus);  // the last stop of Tab on every page
    connect(btOK_, &QAbstractButton::clicked, this, &TfrmPopup::btOKClick);

    LoadPageIcons();
    qApp->installEventFilter(this);
    // After the preview above, so that it sees the keys first.
    new TDropDownKeys(this);
    new TFocusMark(this, [this] { return WinColor(FSelectColor); });
    new TTabbedButtonEnter(*this);

    // Select page 1, then page 0, so that both pages exist.
    current_ = TPageId::Host;
    PageChanged();
    current_ = TPageId::NewGame;
    PageChanged();
}

TfrmPopup::~TfrmPopup() { qApp->removeEventFilter(this); }

void TfrmPopup::LoadPageIcons() {
    for (int i = 0; i < kPageCount; ++i) {
        const QImage icon = UiPictureFrame(pic::kPageIcons, i);
        icons_[size_t(i)] = icon.isNull() ? QPixmap() : MagentaKeyed(icon);
    }
}

void TfrmPopup::SetPage(TPageId id) {
    current_ = id;
    PageChanged();
}

void TfrmPopup::PageChanged() {
    // Hidden while switching (a window waiting to show again counts as shown).
    const bool wasVisible = isVisible() || reshow_.isActive();
    reshow_.stop();
    if (wasVisible) hide();
    // Only the current page shows above the shared background.
    for (TPopupPage* p : pages_) p->setVisible(p->Id() == current_);
    TPopupPage* page = Page(current_);
    // The network logo moves onto the host, join and lookup pages.
    if (page->ShowsNetworkLogo()) {
        const QRect g = networkLogo_->geometry();
        networkLogo_->setParent(page);
        networkLogo_->setGeometry(g);
        networkLogo_->lower();
        networkLogo_->setVisible(!networkLogo_->pixmap().isNull());
    } else {
        networkLogo_->hide();
    }
    // The window text is the page caption; OK shows on all but host and join.
    setWindowTitle(QText(page->Caption()));
    btOK_->setVisible(page->OkVisible());
    OrderPageFocus(*page, btOK_, QText(page->Caption()));
    page->Activated();
    // A window that was on screen shows again after a short pause, with the new page
    // already laid out; the event loop goes on meanwhile.
    if (wasVisible) {
        if (pageChangeDelay_ > 0) reshow_.start(pageChangeDelay_);
        else Reshow();
    } else {
        update();
    }
}

void TfrmPopup::Reshow() {
    show();
    raise();
    TakeFocus();
}

void TfrmPopup::SettleParent() {
    if (placement_ != TPopupPlacement::InsideMain || !main_) return;
    // Inside the main window while that is on screen; a window of its own before (a
    // language page during loading). Moving between the two recreates the window.
    const bool inside = main_->isVisible();
    if (inside == InsideMain()) return;
    if (inside) setParent(main_, Qt::WindowFlags(Qt::Widget));
    else setParent(nullptr, OwnWindowFlags(nullptr));
}

void TfrmPopup::TakeFocus() {
    // As a window's activation would: the field that had the focus on the page last time,
    // else the first field that takes Tab, else the page itself (its keys still reach the
    // popup's key handling). A button gets the focus only from the player's Tab, so that
    // Enter stays OK until then.
    auto field = [this](QWidget* w) {
        return w && w != this && isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
               !qobject_cast<QAbstractButton*>(w);
    };
    QWidget* focus = QApplication::focusWidget();
    if (!field(focus)) {
        QWidget* last = focusWidget();
        if (field(last)) {
            last->setFocus(Qt::ActiveWindowFocusReason);
        } else {
            QWidget* first = nullptr;
            for (QWidget* w = nextInFocusChain(); w != this && !first; w = w->nextInFocusChain())
                if (field(w) && (w->focusPolicy() & Qt::TabFocus)) first = w;
            (first ? first : this)->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    if (isWindow()) activateWindow();
}

void TfrmPopup::Open(std::function<void(int)> then) {
    if (open_) return;  // the page changed within the running showing
    open_ = true;
    modalResult_ = mrNone;
    then_ = std::move(then);
    SettleParent();
    if (InsideMain()) focusBefore_ = QApplication::focusWidget();
    show();
    raise();
    TakeFocus();
}

void TfrmPopup::CloseModal(int result) {
    modalResult_ = result;
    if (!open_) return;
    open_ = false;
    reshow_.stop();
    hide();
    // Inside the main window the focus goes back where it was, as it does to a window
    // when a modal window closes.
    if (InsideMain() && focusBefore_ && focusBefore_->isVisible())
        focusBefore_->setFocus(Qt::ActiveWindowFocusReason);
    else if (InsideMain() && main_) main_->setFocus(Qt::ActiveWindowFocusReason);
    focusBefore_ = nullptr;
    const std::function<void(int)> then = std::exchange(then_, nullptr);
    emit modalFinished(result);
    if (then) then(result);
}

void TfrmPopup::btOKClick() {
    host_.PlayClickSound();
    Page(current_)->OkClicked();
}

// ---- Show operations -----------------------------------------------------------------

void TfrmPopup::ShowNewGame(const TNewGameChoice& choice,
                            std::function<void(int, const TNewGameChoice&)> then) {
    auto* page = PageAs<TNewGamePageBase>(TPageId::NewGame);
    if (page) page->SetChoice(choice);
    ShowPage(TPageId::NewGame, [page, choice, then = std::move(then)](int result) {
        if (!then) return;
        if (result == mrOk && page) then(result, page->Choice());
        else then(result, choice);
    });
}

void TfrmPopup::ShowWarning(const TUiText& text, std::function<void(int)> then) {
    if (auto* page = PageAs<TWarningPageBase>(TPageId::Warning)) page->SetMessage(text);
    SetPage(TPageId::Warning);
    host_.PlayClickSound();
    if (!isVisible() && !open_) Open(std::move(then));
}

void TfrmPopup::ShowGameOver(TSide winner, std::function<void(int)> then) {
    // The page is current before it is filled (and before the applause).
    SetPage(TPageId::GameOver);
    if (auto* page = PageAs<TGameOverPageBase>(TPageId::GameOver)) page->SetResult(winner);
    Open(std::move(then));
}

void TfrmPopup::ShowPage(TPageId id, std::function<void(int)> then) {
    SetPage(id);
    Open(std::move(then));
}

void TfrmPopup::ShowConfig(bool inGame, std::function<void(int)> then) {
    auto* page = PageAs<TConfigPageBase>(TPageId::Config);
    SetPage(TPageId::Config);
    if (page) page->Prepare(inGame);
    Open([page, then = std::move(then)](int result) {
        if (page) page->TakeOver();
        if (then) then(result);
    });
}

void TfrmPopup::ShowHelp(std::function<void(int)> then) {
    // The viewer is made when help first shows; when it can not be, there is no help.
    auto* page = PageAs<THelpPageBase>(TPageId::Help);
    if (page && !page->PrepareViewer()) {
        HelpUnavailable();
        if (then) then(mrCancel);
        return;
    }
    SetPage(TPageId::Help);
    Open(std::move(then));
}

void TfrmPopup::ShowHelpDocument(const std::string& name, std::function<void(int)> then) {
    // The topic goes into the content frame as the program's own load (no click).
    auto* page = PageAs<THelpPageBase>(TPageId::Help);
    if (FHelpAvailable && page && !page->LoadTopic(HelpTopicPath(name))) HelpUnavailable();
    if (FHelpAvailable && !isVisible()) ShowHelp(std::move(then));
    else if (then) then(mrNone);
}

void TfrmPopup::HelpUnavailable() {
    FHelpAvailable = false;
    host_.HelpAvailabilityChanged();
}

void TfrmPopup::ShowJoin(std::function<void(int)> then) {
    ShowPage(TPageId::Join, std::move(then));
}

void TfrmPopup::ShowChat(std::function<void(int)> then) {
    SetStartAction(TStartAction::TypeMessage);
    SetPage(TPageId::Chat);
    Open(std::move(then));
}

void TfrmPopup::ShowLangSelect(std::function<void(int)> then) {
    auto* page = PageAs<TLangSelectPageBase>(TPageId::LangSelect);
    SetPage(TPageId::LangSelect);
    if (page) page->FillLanguageList();
    Open([page, then = std::move(then)](int result) {
        if (page) page->TakeChoice(result);
        // After every showing: the add-on file types, the action in the chosen language.
        SetupFilesExt();
        if (then) then(result);
    });
}

// ---- texts, shape, placement ---------------------------------------------------------

void TfrmPopup::ApplyTexts() {
    btOK_->setText(QText(LanguageText("BTOK")));
    for (TPopupPage* page : pages_) page->ApplyTexts();
    setWindowTitle(QText(Page(current_)->Caption()));
    // The names the labels give, in the new language at once (the settings change it).
    OrderPageFocus(*Page(current_), btOK_, QText(Page(current_)->Caption()));
    update();
}

void TfrmPopup::UpdateShape() { ShapeWindow(*this, host_.PopupBackground()); }

void TfrmPopup::CenterOverMain() {
    if (InsideMain()) {
        const QWidget* main = parentWidget();
        move(HalfToEven((main->width() - width()) / 2.0),
             HalfToEven((main->height() - height()) / 2.0));
        return;
    }
    QRect outer;
    if (QWidget* main = host_.MainWindow()) outer = main->geometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen()) outer = screen->geometry();
    else return;
    move(outer.left() + HalfToEven((outer.width() - width()) / 2.0),
         outer.top() + HalfToEven((outer.height() - height()) / 2.0));
}

// ---- events --------------------------------------------------------------------------

void TfrmPopup::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    CenterOverMain();
    UpdateShape();
    Page(current_)->Shown(std::exchange(startAction_, TStartAction::None));
}

void TfrmPopup::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) UpdateShape();
    QWidget::changeEvent(e);
}

void TfrmPopup::closeEvent(QCloseEvent* e) {
    // The window manager's close: the same as Cancel.
    if (open_) {
        e->ignore();
        CloseModal(mrCancel);
        return;
    }
    QWidget::closeEvent(e);
}

void TfrmPopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The key colour's pixels lie outside the shape: nothing is drawn there.
    const QImage back = ScreenBackground(host_.PopupBackground(), host_.ScaledPopupBackground(),
                                         devicePixelRatioF());
    if (!back.isNull()) p.drawImage(0, 0, back);
    else p.fillRect(rect(), palette().color(QPalette::Window));
    const QPixmap& icon = icons_[PageSlot(current_)];
    if (!icon.isNull()) p.drawPixmap(10, height() - 26, icon);
    p.setFont(font());
    p.setPen(WinColor(FFontColor));
    const QFontMetrics fm(font());
    p.drawText(29, height() - 25 + fm.ascent(), windowTitle());
}

QWidget& TfrmPopup::DragTarget() { return InsideMain() ? *window() : *this; }

void TfrmPopup::mousePressEvent(QMouseEvent* e) { drag_.Press(DragTarget(), e); }

void TfrmPopup::mouseMoveEvent(QMouseEvent* e) { drag_.Move(DragTarget(), e); }

void TfrmPopup::mouseReleaseEvent(QMouseEvent*) { drag_.Release(); }

void TfrmPopup::keyPressEvent(QKeyEvent* e) {
    // Inside the main window a key that the page leaves goes no further: the main
    // window's keys do not act while a page is open.
    if (InsideMain()) e->accept();
    else QWidget::keyPressEvent(e);
}

bool TfrmPopup::focusNextPrevChild(bool next) {
    if (isWindow()) return QWidget::focusNextPrevChild(next);
    // Tab goes round the controls of the page, never out to the main window's.
    QWidget* start = QApplication::focusWidget();
    if (!start || (start != this && !isAncestorOf(start))) start = this;
    for (QWidget* w = next ? start->nextInFocusChain() : start->previousInFocusChain(); w != start;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w != this && isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

bool TfrmPopup::BlockedByModalPage(QWidget* target, QEvent* event) const {
    if (!open_ || !InsideMain() || !isVisible() || !IsUserInput(event->type())) return false;
    return target->window() == window() && target != this && !isAncestorOf(target);
}

bool TfrmPopup::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && BlockedByModalPage(w, event)) return true;
    // Key preview: Enter and Escape reach the page before any of its controls.
    if (event->type() != QEvent::KeyPress || !isVisible()) return false;
    if (!w || (w != this && !isAncestorOf(w))) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    TPopupPage* page = Page(current_);
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            page->EnterPressed();
            return true;
        case Qt::Key_Escape:
            page->EscapePressed();
            return true;
        default:
            return false;
    }
}
