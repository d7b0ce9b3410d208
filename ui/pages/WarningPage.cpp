/*
 * Lays out a warning sign on the left and a wrapped message on its right, both at fixed places on
 * the page. The sign comes from the window pictures or, failing that, is painted here. The label
 * is the only store of the message, so reading it converts the label's text back.
 */
#include "WarningPage.h"

#include <QPainter>

#include "FlatControls.h"
#include "PageText.h"
#include "PictureNames.h"
#include "UiData.h"

namespace {

// The warning sign drawn by the program when the window pictures carry none.
QPixmap DrawnWarningSign() {
    QPixmap pm(56, 50);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF tri[3] = {QPointF(28, 3), QPointF(53, 47), QPointF(3, 47)};
    p.setPen(QPen(QColor(0x48, 0x48, 0x48), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xF2, 0xC0, 0x30));
    p.drawPolygon(tri, 3);
    // No outline for the mark: the bar runs from y 16 to 34 and the dot from 37 to 43.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x36, 0x36, 0x36));
    p.drawRoundedRect(QRectF(25.5, 16, 5, 18), 2, 2);
    p.drawEllipse(QPointF(28, 40), 3, 3);
    return pm;
}

}  // namespace

void TWarningPage::OkClicked() { Popup().CloseModal(mrCancel); }

TWarningPage::TWarningPage(TfrmPopup& popup)
    : TWarningPageBase(popup, TPageId::Warning, {"POPUPMESSAGE", "Warning"}) {
    imWarning = MakePlainLabel(this, "imWarning");
    const QImage picture = UiPicture(pic::kWarning);
    const QPixmap sign = picture.isNull() ? DrawnWarningSign() : MagentaKeyed(picture);
    imWarning->setPixmap(sign);
    // Centred on the message's left, beside its middle line.
    const QSize size = UiPictureSize(sign);
    // The slot is 56 wide and 71 high, as high as the message. A 56 x 50 sign lands at x 20, y 103
    // (93 + 21 / 2, rounded down).
    imWarning->setGeometry(20 + (56 - size.width()) / 2, 93 + (71 - size.height()) / 2,
                           size.width(), size.height());

    lbWarningMessage = MakePlainLabel(this, "lbWarningMessage");
    lbWarningMessage->setWordWrap(true);
    lbWarningMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbWarningMessage->setGeometry(85, 93, 291, 71);
}

void TWarningPage::SetMessage(const TUiText& text) { lbWarningMessage->setText(QText(text)); }

TUiText TWarningPage::Message() const { return ToCp1250Text(lbWarningMessage->text()); }
