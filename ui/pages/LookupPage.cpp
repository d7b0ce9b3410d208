/*
 * Searches the local network for hosted games and hands the chosen one to the join page. Prepare
 * opens the listener, Shown queues StartSearch, which broadcasts and starts the timer, and
 * LookupTimerTimer ends the wait and unlocks the list. Answers arrive in between through the
 * discovery object's OnResult callback. OK, Skip or an empty result closes the dialog, and Finish
 * then resets the shared state. active_ and done_ together decide whether the popup's common OK
 * button shows.
 */
#include "LookupPage.h"

#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>

#include "FlatControls.h"
#include "GameCtrl.h"
#include "JoinPage.h"
#include "LangText.h"
#include "PageText.h"
#include "PictureNames.h"
#include "UDPServer.h"
#include "UiData.h"

namespace {

constexpr int kItemHeight = 20;
const QColor kSearchingGrey(173, 173, 175);

// Draws one answer as icon, name and right-aligned address. Colours and font are read from the
// list and popup at each paint, so the searching grey and later colours need no call here.
class TLookupDelegate : public QStyledItemDelegate {
public:
    TLookupDelegate(TLookupPage& page, QListWidget& list)
        : QStyledItemDelegate(&list), page_(page), list_(list) {
        const QImage icon = UiPictureFrame(pic::kPageIcons, 2);
        if (!icon.isNull()) icon_ = MagentaKeyed(icon);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(r, selected ? WinColor(page_.Popup().FSelectColor)
                                : list_.palette().color(QPalette::Base));
        if (!icon_.isNull()) p->drawPixmap(r.left() + 1, r.top() + 2, icon_);
        p->setFont(list_.font());
        p->setPen(list_.palette().color(QPalette::Text));
        const QFontMetrics fm(list_.font());
        const int baseline = r.top() + 3 + fm.ascent();
        // Plain text: a name from the network is never read as markup.
        const QString address = index.data(Qt::UserRole).toString();
        // The address is placed first and the name gets what remains. With a row from 0 to 179 and
        // an address 80 wide, the address starts at 95 and the name is clipped to 69 pixels from
        // 22, which leaves a gap of 4.
        const int addressLeft = r.right() - 4 - fm.horizontalAdvance(address);
        p->save();
        // An address too wide for the row would make the width negative; max() turns that into an
        // empty clip, so the name vanishes instead of running under the address.
        p->setClipRect(QRect(r.left() + 22, r.top(), std::max(0, addressLeft - 4 - r.left() - 22),
                             r.height()));
        p->drawText(r.left() + 22, baseline, index.data(Qt::DisplayRole).toString());
        p->restore();
        p->drawText(addressLeft, baseline, address);
        if (option.state & QStyle::State_HasFocus) {
            QPen pen(list_.palette().color(QPalette::Text));
            pen.setStyle(Qt::DotLine);
            p->setPen(pen);
            p->setBrush(Qt::NoBrush);
            // A one-pixel outline covers one pixel more than the rectangle's width and height, so
            // both are reduced to stay inside the row.
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), kItemHeight};
    }

private:
    TLookupPage& page_;
    QListWidget& list_;
    QPixmap icon_;
};

}  // namespace

TLookupPage::TLookupPage(TfrmPopup& popup)
    : TPopupPage(popup, TPageId::Lookup, {"POPUPLOOKUP", "Poszukiwanie gry"}) {
    lbLookupStatus = MakePlainLabel(this, "lbLookupStatus");
    lbLookupStatus->setGeometry(20, 55, 356, 13);
    lbLookupStatus->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    lbLookupResult = new QListWidget(this);
    lbLookupResult->setObjectName(QStringLiteral("lbLookupResult"));
    lbLookupResult->setGeometry(110, 75, 181, 121);
    lbLookupResult->setUniformItemSizes(true);
    lbLookupResult->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbLookupResult->setItemDelegate(new TLookupDelegate(*this, *lbLookupResult));
    lbLookupResult->setFrameShape(QFrame::Box);
    lbLookupResult->setFocusPolicy(Qt::NoFocus);
    connect(lbLookupResult, &QListWidget::itemClicked, this, [this] {
        Popup().Host().PlayClickSound();
        UpdateOk();
    });
    connect(lbLookupResult, &QListWidget::itemDoubleClicked, this, [this] {
        // OK hidden means no answer may be taken yet, so a double click must not get round it.
        if (Popup().OkButton()->isVisible()) Popup().btOKClick();
    });
    // Covers row changes made by code as well, such as setCurrentRow at the end of the wait.
    connect(lbLookupResult, &QListWidget::currentRowChanged, this, [this] { UpdateOk(); });

    btSkip = new TFlatButton(this);
    btSkip->setObjectName(QStringLiteral("btSkip"));
    btSkip->setGeometry(145, 215, 110, 25);
    btSkip->setText(QStringLiteral("&Skip"));
    connect(btSkip, &QAbstractButton::clicked, this, &TLookupPage::btSkipClick);

    lookupTimer_.setSingleShot(true);
    connect(&lookupTimer_, &QTimer::timeout, this, &TLookupPage::LookupTimerTimer);
}

void TLookupPage::SetDiscovery(TUDPServer* discovery) {
    // The old callback captures this page, so it is removed before the pointer is replaced. The
    // previous object must therefore still exist here; null detaches the page.
    if (discovery_) discovery_->OnResult = nullptr;
    discovery_ = discovery;
    if (discovery_) discovery_->OnResult = [this](int i) { AddResult(i); };
}

void TLookupPage::SetListColor(const QColor& c) {
    listColor_ = c;
    // During a search the list keeps its grey; LookupTimerTimer then gives it the OK button's
    // pressed colour.
    if (done_) {
        QPalette pal = lbLookupResult->palette();
        pal.setColor(QPalette::Base, c);
        lbLookupResult->setPalette(pal);
    }
}

void TLookupPage::SetBusyCursor(bool on) {
    // Override cursors form a stack in QApplication, so each push needs exactly one pop. This test
    // lets the timer, Skip and Finish all switch the cursor off without popping one that belongs
    // to other code.
    if (on == busyCursor_) return;
    busyCursor_ = on;
    if (on) QApplication::setOverrideCursor(Qt::BusyCursor);
    else QApplication::restoreOverrideCursor();
}

bool TLookupPage::OkVisible() const {
    // During a search only for a chosen answer; outside one as on every page.
    return !active_ || (done_ && lbLookupResult->currentRow() >= 0);
}

void TLookupPage::UpdateOk() {
    // The OK button is shared by the popup's pages, so it is left alone while another page is
    // current.
    if (Popup().CurrentPage() == Id()) Popup().OkButton()->setVisible(OkVisible());
}

bool TLookupPage::Prepare(std::function<void(int)> afterWarning) {
    // The page, OK hidden until an answer is chosen, Skip, the busy cursor.
    done_ = false;
    // Set before SetPage, so that OkVisible() already answers false if it is asked during the
    // switch.
    active_ = true;
    ShowSearching();
    Popup().SetPage(Id());
    btSkip->setVisible(true);
    SetBusyCursor(true);
    // Listening; without it there is no search.
    std::string error;
    if (!discovery_ || !discovery_->Listen(true, &error)) {
        // Undone before the warning opens, so that OkVisible() is true again and the cursor is
        // normal while it is read.
        active_ = false;
        SetBusyCursor(false);
        Popup().ShowWarning(FormatText(LanguageText("NETERROR"), {Utf8ToCp1250Text(error)}),
                            std::move(afterWarning));
        return false;
    }
    // The status; the search itself starts once the window is on screen.
    lbLookupStatus->setText(QText(FormatText("%s...", {LanguageText("SEARCHGAMES")})));
    return true;
}

void TLookupPage::Shown(TStartAction action) {
    // Once the window is on screen, as a posted message would start it.
    if (action == TStartAction::LookupAtOnce)
        QTimer::singleShot(0, this, &TLookupPage::StartSearch);
}

void TLookupPage::ShowSearching() {
    lbLookupResult->clear();
    lbLookupResult->setEnabled(false);
    QPalette pal = lbLookupResult->palette();
    pal.setColor(QPalette::Base, kSearchingGrey);
    lbLookupResult->setPalette(pal);
}

void TLookupPage::StartSearch() {
    ShowSearching();
    std::string error;
    // On failure the timer is not started and done_ stays false, so OK remains hidden and the page
    // waits for the user.
    if (discovery_ && !discovery_->Broadcast(&error)) {
        // Sent on no interface: said here, and Skip goes on to the join page.
        discovery_->Listen(false);
        SetBusyCursor(false);
        lbLookupStatus->setText(
            QText(FormatText(LanguageText("SEARCHSENDFAILED"), {Utf8ToCp1250Text(error)})));
        return;
    }
    const TGame* game = Popup().Host().Game();
    // QTimer takes no negative interval, so a negative setting becomes 0 and the wait ends at the
    // next pass of the event loop. Without a game the wait is one second.
    lookupTimer_.start(std::max(0, game ? int(game->Settings().FLookupTimeout) : 1000));
}

void TLookupPage::AddResult(int index) {
    if (!discovery_) return;
    auto* item = new QListWidgetItem(QText(discovery_->GetName(index)));
    // The address travels in UserRole, apart from the displayed name; the delegate reads it from
    // there.
    item->setData(Qt::UserRole, QString::fromStdString(discovery_->GetAddress(index)));
    lbLookupResult->addItem(item);
}

void TLookupPage::LookupTimerTimer() {
    // The waiting is over.
    if (discovery_) discovery_->Listen(false);
    lookupTimer_.stop();
    // Must come before setCurrentRow below: that signal leads to UpdateOk, and OkVisible() needs
    // done_ to be true to show OK.
    done_ = true;
    lbLookupResult->setEnabled(true);
    QPalette pal = lbLookupResult->palette();
    pal.setColor(QPalette::Base, Popup().OkButton()->ColorDown());
    lbLookupResult->setPalette(pal);
    // The first game found is chosen, so that Enter joins it.
    if (lbLookupResult->count() > 0) lbLookupResult->setCurrentRow(0);
    UpdateOk();
    SetBusyCursor(false);
    // With no answers the dialog closes with mrCancel, the same result as Skip.
    if (lbLookupResult->count() == 0) {
        Popup().Host().PlayClickSound();
        Popup().CloseModal(mrCancel);
        return;
    }
    btSkip->setVisible(false);
    lbLookupStatus->setText(QText(FormatText("%s:", {LanguageText("SEARCHRESULT")})));
}

void TLookupPage::OkClicked() {
    const int row = lbLookupResult->currentRow();
    if (row < 0 || !discovery_) return;
    // The join page connects to the chosen address as soon as it shows.
    Popup().SetStartAction(TStartAction::ConnectAtOnce);
    // The row number doubles as the discovery object's result index, so the list must keep the
    // order of the answers: sorting or removing rows would join the wrong game. The port goes
    // along because the address text alone does not carry it.
    if (auto* join = Popup().PageAs<TJoinPage>(TPageId::Join))
        join->SetHostText(Utf8ToCp1250Text(discovery_->GetAddress(row)), discovery_->GetPort(row));
    Popup().CloseModal(mrOk);
}

void TLookupPage::btSkipClick() {
    if (discovery_) discovery_->Listen(false);
    lookupTimer_.stop();
    // OK belongs to the whole popup, so it is shown again before the dialog closes.
    Popup().OkButton()->setVisible(true);
    SetBusyCursor(false);
    Popup().Host().PlayClickSound();
    Popup().CloseModal(mrCancel);
}

// Repeats the clean-up of Skip and the timer for dialogs closed in another way. Each step may run
// twice: the cursor is guarded by busyCursor_, and stopping an idle timer does nothing.
void TLookupPage::Finish() {
    // Whenever the dialog closes.
    active_ = false;
    Popup().OkButton()->setVisible(true);
    if (discovery_) discovery_->Listen(false);
    lookupTimer_.stop();
    SetBusyCursor(false);
}

void TLookupPage::ApplyTexts() { btSkip->setText(QText(LanguageText("BTSKIP"))); }
