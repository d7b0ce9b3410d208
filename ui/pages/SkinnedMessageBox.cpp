/*
 * Reads the popup's colours, builds one style sheet from them and sets it on a message box. The
 * warning helper makes its box, skins it and then hands it to OpenDialog. The colours are copied
 * as text when the box is skinned, so a box already open keeps the look it was given.
 */
#include "SkinnedMessageBox.h"

#include <QMessageBox>

#include "FlatControls.h"
#include "OpenDialog.h"
#include "Palette.h"
#include "Popup.h"

namespace {

// The colour of the popup's pages: its background picture in the middle of the page area.
QColor PageColor(const TfrmPopup& popup) {
    const TBitmap32& back = popup.Host().PopupBackground();
    // Without a picture the palette's window colour stands in, so the sheet still gets a valid
    // background.
    if (back.Empty()) return popup.palette().color(QPalette::Window);
    // One pixel decides the colour: in a 400 x 300 picture it is the one at (200, 100). The mask
    // keeps the 24 colour bits and drops the top byte.
    const uint32_t rgb = back.Pixel(back.Width() / 2, back.Height() / 3) & 0xFFFFFFu;
    return QColor(QRgb(rgb));
}

}  // namespace

void SkinMessageBox(QMessageBox& box, const TfrmPopup& popup) {
    const TFlatButton& ok = *popup.OkButton();
    // The arguments fill %1 to %8 in order, so a new colour must be added in both places.
    const QString sheet =
        QStringLiteral(
            "QMessageBox { background: %1; }"
            "QMessageBox QLabel { color: %2; }"
            "QMessageBox QPushButton { background: %3; color: %4; border: 1px solid %5;"
            " min-width: 80px; min-height: 21px; padding: 0 10px; font-weight: bold; }"
            "QMessageBox QPushButton:hover { background: %6; }"
            "QMessageBox QPushButton:pressed { background: %7; }"
            "QMessageBox QPushButton:focus { border: 2px solid %8; }")
            .arg(PageColor(popup).name(), WinColor(popup.FFontColor).name(), ok.Color().name(),
                 ok.FontColor().name(), ok.ColorBorder().name(), ok.ColorFocused().name(),
                 ok.ColorDown().name(), WinColor(popup.FSelectColor).name());
    box.setStyleSheet(sheet);
    box.setFont(QuorvelFont(11, false));
}

void OpenPageWarning(const TfrmPopup& popup, QWidget* parent, const QString& text) {
    QMessageBox* box = NewMessageBox(QMessageBox::Warning, text, QMessageBox::Ok, parent);
    SkinMessageBox(*box, popup);
    OpenDialog(box);
}
