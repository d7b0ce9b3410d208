/*
 * Shows the waiting host's status and addresses and reports when the player gives up. The labels
 * are the only store of these texts: SetStatus and SetAddresses write them and Status reads one
 * back. The button, Enter and Escape all end in btCancelClick.
 */
#include "HostPage.h"

#include <QCoreApplication>

#include "FlatControls.h"
#include "LangText.h"
#include "PageText.h"

THostPage::THostPage(TfrmPopup& popup)
    : TPopupPage(popup, TPageId::Host, {"POPUPHOST", "Nowa Rozgrywka - Host"}) {
    lbServerStatus = MakePlainLabel(this, "lbServerStatus");
    lbServerStatus->setGeometry(20, 75, 360, 13);
    lbServerStatus->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    lbIPAddress = MakePlainLabel(this, "lbIPAddress");
    // Beside the network logo (50..103), not under it: the addresses, the router's among
    // them, may take up to five lines.
    lbIPAddress->setGeometry(108, 100, 272, 76);
    lbIPAddress->setAlignment(Qt::AlignCenter);
    lbIPAddress->setWordWrap(true);
    lbIPAddress->setFont(QuorvelFont(11, false));

    btCancel = new TFlatButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setGeometry(145, 180, 110, 25);
    btCancel->setText(QStringLiteral("&Anuluj"));
    connect(btCancel, &QAbstractButton::clicked, this, &THostPage::btCancelClick);
}

void THostPage::SetStatus(const TUiText& text) { lbServerStatus->setText(QText(text)); }

TUiText THostPage::Status() const { return ToCp1250Text(lbServerStatus->text()); }

void THostPage::SetAddresses(const TUiText& text) {
    QString s = QText(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Trimmed, since a line break at either end would push the centred addresses off the middle.
    lbIPAddress->setText(s.trimmed());
}

void THostPage::btCancelClick() {
    Popup().Host().PlayClickSound();
    // Emitted before the dialog closes, so that directly connected receivers have stopped hosting
    // by the time CloseModal runs.
    emit cancelled();
    Popup().CloseModal(mrCancel);
}

// This puts the waiting texts back into both labels, so a status or addresses set earlier are lost
// and must be set again afterwards.
void THostPage::ApplyTexts() {
    btCancel->setText(QText(LanguageText("BTCANCEL")));
    SetStatus(LanguageText("WAITFORCONNECTION"));
    SetAddresses(LanguageText("LOCALIP"));
}
