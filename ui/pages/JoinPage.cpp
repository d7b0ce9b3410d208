/*
 * Lets the player type or pick a host and request a connection. A click on Connect, Enter and the
 * ConnectAtOnce start action share one path through btClientConnectClick, which emits
 * connectRequested; the listener then reports back through SetJoinState and SetStatus. Text set by
 * code and text edited by the user both fire editTextChanged, so filling_ marks the first kind.
 * foundPort_ belongs to the exact text it arrived with and falls back to 0 on the first edit.
 */
#include "JoinPage.h"

#include <QApplication>
#include <QLineEdit>

#include "FlatControls.h"
#include "LangText.h"
#include "PageText.h"

namespace {

const QColor kDisabledGrey(173, 173, 175);
constexpr int kHostMax = 255;

}  // namespace

TJoinPage::TJoinPage(TfrmPopup& popup)
    : TPopupPage(popup, TPageId::Join, {"POPUPJOINGAME", "Dołącz do Rozgrywki"}) {
    lbFindStatus = MakePlainLabel(this, "lbFindStatus");
    // Two lines for the longer languages, wrapped at words.
    lbFindStatus->setGeometry(30, 65, 340, 52);
    lbFindStatus->setWordWrap(true);
    lbFindStatus->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    edHostName = new QComboBox(this);
    edHostName->setObjectName(QStringLiteral("edHostName"));
    edHostName->setGeometry(130, 130, 140, 21);
    edHostName->setEditable(true);
    // Without NoInsert, Enter in the editable box would add the typed text to the list, which
    // SetHosts is meant to fill.
    edHostName->setInsertPolicy(QComboBox::NoInsert);
    edHostName->lineEdit()->setMaxLength(kHostMax);
    edHostName->setFocusPolicy(Qt::ClickFocus);
    // A changed text, and a host picked from the list, click.
    connect(edHostName, &QComboBox::editTextChanged, this, [this] {
        if (filling_) return;
        foundPort_ = 0;  // another host than the one the search found
        if (Popup().isVisible()) Popup().Host().PlayClickSound();
    });
    connect(edHostName, &QComboBox::activated, this, [this] {
        if (Popup().isVisible()) Popup().Host().PlayClickSound();
    });

    btClientConnect = new TFlatButton(this);
    btClientConnect->setObjectName(QStringLiteral("btClientConnect"));
    btClientConnect->setGeometry(83, 200, 109, 25);
    btClientConnect->setText(QStringLiteral("Co&nnect"));
    connect(btClientConnect, &QAbstractButton::clicked, this, &TJoinPage::btClientConnectClick);

    btClientCancel = new TFlatButton(this);
    btClientCancel->setObjectName(QStringLiteral("btClientCancel"));
    btClientCancel->setGeometry(208, 200, 109, 25);
    btClientCancel->setText(QStringLiteral("&Cancel"));
    connect(btClientCancel, &QAbstractButton::clicked, this, &TJoinPage::btClientCancelClick);

    SetJoinState(0);
}

void TJoinPage::PaintBox(const QColor& c) {
    // The inner QLineEdit paints its own background, so the rule names both widgets.
    // QColor::name() gives #rrggbb: kDisabledGrey becomes #adadaf.
    edHostName->setStyleSheet(
        QStringLiteral("QComboBox, QComboBox QLineEdit { background: %1; }").arg(c.name()));
}

void TJoinPage::SetBoxColor(const QColor& c) {
    // A disabled box keeps its grey. The colour is not stored here, since state 0 takes it from
    // the OK button again.
    if (edHostName->isEnabled()) PaintBox(c);
}

void TJoinPage::SetJoinState(int state) {
    switch (state) {
        case 0:
            edHostName->setEnabled(true);
            // The fixed colour serves while the popup has no OK button to ask.
            PaintBox(Popup().OkButton() ? Popup().OkButton()->ColorDown()
                                        : QColor(0x88, 0x88, 0xAA));
            btClientConnect->setVisible(true);
            SetStatus(LanguageText("CONNECTION"));
            break;
        case 1:
            edHostName->setEnabled(false);
            PaintBox(kDisabledGrey);
            btClientConnect->setVisible(false);
            SetStatus(FormatText(LanguageText("DNSLOOKUP"), {HostText()}));
            break;
        default:
            break;
    }
    unsetCursor();
}

void TJoinPage::SetStatus(const TUiText& text) { lbFindStatus->setText(QText(text)); }

TUiText TJoinPage::Status() const { return ToCp1250Text(lbFindStatus->text()); }

TCp1250Text TJoinPage::HostText() const { return ToCp1250Text(edHostName->currentText()); }

void TJoinPage::SetHostText(const TCp1250Text& text, uint16_t foundPort) {
    // Makes the editTextChanged handler return early; otherwise setting the text would play a
    // click sound.
    filling_ = true;
    edHostName->setEditText(QText(text));
    foundPort_ = foundPort;
    filling_ = false;
}

void TJoinPage::SetHosts(const std::vector<TCp1250Text>& hosts) {
    filling_ = true;
    // clear() empties the edit line too, and the first addItem makes row 0 current with its text,
    // so the typed text is saved here and put back below.
    const QString typed = edHostName->currentText();
    edHostName->clear();
    for (const TCp1250Text& h : hosts) edHostName->addItem(QText(h));
    if (typed.isEmpty() && edHostName->count() > 0) edHostName->setCurrentIndex(0);
    else edHostName->setEditText(typed);
    filling_ = false;
}

void TJoinPage::btClientConnectClick() {
    if (HostText().empty()) {
        QApplication::beep();
        return;
    }
    Popup().Host().PlayClickSound();
    emit connectRequested(HostText());
}

void TJoinPage::btClientCancelClick() {
    Popup().Host().PlayClickSound();
    Popup().CloseModal(mrCancel);
}

void TJoinPage::EnterPressed() {
    // isHidden() looks at the button's own flag, which state 1 sets, while isVisible() would also
    // be false with the window closed. Enter during a lookup therefore sends no second request.
    if (!btClientConnect->isHidden()) btClientConnectClick();
}

void TJoinPage::Shown(TStartAction action) {
    // Asked to connect at once (a host chosen in the LAN search, or "/join"): once.
    if (action == TStartAction::ConnectAtOnce) btClientConnectClick();
}

void TJoinPage::ApplyTexts() {
    btClientConnect->setText(QText(LanguageText("BTCONNECT")));
    btClientCancel->setText(QText(LanguageText("BTCANCEL")));
    // While a lookup runs, its status keeps the host name and the old wording until the next
    // status is set.
    if (!btClientConnect->isHidden()) SetStatus(LanguageText("CONNECTION"));
}
