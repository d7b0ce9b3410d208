/*
 * Shows the chat log and lets the player send a line. AddLine stores each line with its two
 * speaker flags as item data, and the delegate reads them back to choose icon and colour when it
 * paints. Sending only emits sendRequested; nothing here adds the sent line to the log, so that is
 * left to the signal's receiver. The message field starts with an invitation text, which
 * ApplyTexts puts in and the event filter takes out on focus.
 */
#include "ChatPage.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <cmath>

#include "FlatControls.h"
#include "LangText.h"
#include "PageText.h"
#include "Palette.h"

namespace {

constexpr int kLineHeight = 18;
constexpr int kMessageMax = 254;
// Item data written by AddLine and read by the delegate's paint.
constexpr int kRoleRemote = Qt::UserRole;
constexpr int kRoleWhite = Qt::UserRole + 1;
constexpr uint32_t kWhiteSpeakerText = 11465460;  // light cream
constexpr uint32_t kBlackSpeakerText = 3618615;   // dark grey

class TChatLineDelegate : public QStyledItemDelegate {
public:
    // The list is the delegate's parent and deletes it, so the reference to the list stays good
    // for the delegate's lifetime.
    TChatLineDelegate(TChatPage& page, QListWidget& list)
        : QStyledItemDelegate(&list), page_(page), list_(list) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect r = option.rect;
        const bool last = index.row() == list_.count() - 1;
        p->fillRect(
            r, last ? WinColor(page_.Popup().FSelectColor) : list_.palette().color(QPalette::Base));
        const bool remote = index.data(kRoleRemote).toBool();
        const QPixmap icon =
            page_.Popup().Host().PlayerKindIcon(PlayerKindByte(remote ? kRemote : kLocal));
        if (!icon.isNull()) p->drawPixmap(r.left() + 1, r.top() + 1, icon);
        p->setFont(list_.font());
        p->setPen(
            WinColor(index.data(kRoleWhite).toBool() ? kWhiteSpeakerText : kBlackSpeakerText));
        const QFontMetrics fm(list_.font());
        // Centres the text in the row: an 18-pixel row and a 13-pixel font leave 2.5 above,
        // rounded to 3. drawText wants the baseline, hence the ascent added below.
        const int top = r.top() + int(std::lround((r.height() - fm.height()) / 2.0));
        // Plain text on one line: whatever the peer sent is never read as markup.
        p->drawText(r.left() + 20, top + fm.ascent(), index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            QPen pen(list_.palette().color(QPalette::Text));
            pen.setStyle(Qt::DotLine);
            p->setPen(pen);
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const QFontMetrics fm(list_.font());
        // The 20 pixels are the icon's column, the same offset at which paint starts the text.
        return {20 + fm.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4, kLineHeight};
    }

private:
    TChatPage& page_;
    QListWidget& list_;
};

}  // namespace

TChatPage::TChatPage(TfrmPopup& popup)
    : TPopupPage(popup, TPageId::Chat, {"POPUPCHAT", "Rozmowa"}) {
    lbChatLog = new QListWidget(this);
    lbChatLog->setObjectName(QStringLiteral("lbChatLog"));
    lbChatLog->setGeometry(15, 15, 371, 190);
    lbChatLog->setUniformItemSizes(true);
    lbChatLog->setSelectionMode(QAbstractItemView::NoSelection);
    lbChatLog->setFocusPolicy(Qt::NoFocus);
    lbChatLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lbChatLog->setItemDelegate(new TChatLineDelegate(*this, *lbChatLog));
    lbChatLog->setFrameShape(QFrame::Box);
    SetLogColor(logColor_);

    edMsgText = new TFlatEdit(this);
    edMsgText->setObjectName(QStringLiteral("edMsgText"));
    edMsgText->setGeometry(15, 210, 292, 19);
    edMsgText->setMaxLength(kMessageMax);
    edMsgText->setFocusPolicy(Qt::StrongFocus);  // Tab reaches it
    edMsgText->installEventFilter(this);
    connect(edMsgText, &QLineEdit::textChanged, this, [this] {
        // Text set by the program while the popup is hidden, such as the invitation, makes no
        // sound.
        if (Popup().isVisible()) Popup().Host().PlayClickSound();
    });

    btSend = new TFlatButton(this);
    btSend->setObjectName(QStringLiteral("btSend"));
    btSend->setGeometry(310, 210, 76, 19);
    btSend->setText(QStringLiteral("Send"));
    connect(btSend, &QAbstractButton::clicked, this, &TChatPage::btSendClick);
}

void TChatPage::SetLogColor(const QColor& c) {
    logColor_ = c;
    QPalette pal = lbChatLog->palette();
    // The delegate fills the rows with the Base colour, so changing it here recolours rows and
    // empty space together.
    pal.setColor(QPalette::Base, c);
    lbChatLog->setPalette(pal);
    lbChatLog->viewport()->update();
}

void TChatPage::AddLine(const TUiText& text, bool remote, bool white) {
    // The oldest lines go first, so that a flood of lines can't fill the memory.
    while (lbChatLog->count() >= kMaxChatLines) delete lbChatLog->takeItem(0);
    auto* item = new QListWidgetItem(QText(text));
    item->setData(kRoleRemote, remote);
    item->setData(kRoleWhite, white);
    lbChatLog->addItem(item);
    lbChatLog->scrollToBottom();
    // The row that was last until now loses its selection colour, so more than the new row needs
    // painting.
    lbChatLog->viewport()->update();
}

// An index outside the log gives an empty text.
TUiText TChatPage::Line(int i) const {
    const QListWidgetItem* item = lbChatLog->item(i);
    return item ? ToCp1250Text(item->text()) : TCp1250Text();
}

void TChatPage::btSendClick() {
    const TCp1250Text message = ToCp1250Text(edMsgText->text());
    if (message.empty()) return;
    // The message is a copy of the field's text, so emptying the field afterwards does not touch
    // it.
    emit sendRequested(message);
    edMsgText->clear();
    Popup().Host().PlayClickSound();
}

void TChatPage::EnterPressed() {
    // Enter in the message field sends it; anywhere else on the page it only beeps.
    if (edMsgText->hasFocus()) btSendClick();
    else QApplication::beep();
}

void TChatPage::Shown(TStartAction action) {
    if (action == TStartAction::TypeMessage) edMsgText->setFocus(Qt::OtherFocusReason);
    else Popup().setFocus(Qt::OtherFocusReason);
}

void TChatPage::ApplyTexts() {
    btSend->setText(QText(LanguageText("SEND")));
    // The event filter recognises the invitation by comparing the field with this same language
    // text, so both must use the same key.
    edMsgText->setText(QText(LanguageText("CHATDEFTEXT")));
}

bool TChatPage::eventFilter(QObject* watched, QEvent* event) {
    // The field still showing the invitation is emptied when it gets the focus.
    if (watched == edMsgText && event->type() == QEvent::FocusIn &&
        ToCp1250Text(edMsgText->text()) == LanguageText("CHATDEFTEXT") &&
        !edMsgText->text().isEmpty())
        edMsgText->clear();
    // The focus event is passed on even after the field was emptied, so the field still gets its
    // cursor.
    return TPopupPage::eventFilter(watched, event);
}
