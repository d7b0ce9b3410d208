/*
 * Makes the window's buttons, labels and pictures with their shared look, and places pictures and
 * the window itself. The controls are children of `parent`, which deletes them, so callers hold
 * plain pointers.
 */
#include "WindowControls.h"

#include <QGuiApplication>
#include <QScreen>

#include "FlatControls.h"
#include "Palette.h"
#include "UiData.h"

TFlatButton* MakeWindowButton(QWidget& parent, const char* name, int x, int y, int w, int h,
                              const char* caption, const char* hint) {
    auto* b = new TFlatButton(&parent);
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

QLabel* MakeWindowLabel(QWidget& parent, const char* name, int x, int y, int w, int h,
                        uint32_t color, Qt::Alignment align) {
    auto* l = new QLabel(&parent);
    l->setObjectName(QString::fromLatin1(name));
    // Plain text keeps a string with markup in it, such as a name containing "<b>", from being
    // drawn as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(x, y, w, h);
    l->setAlignment(align);
    l->setFont(QuorvelFont());
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, WinColor(color));
    l->setPalette(p);
    return l;
}

QLabel* MakeWindowImage(QWidget& parent, const char* name, int x, int y, int w, int h,
                        const QImage& picture, bool sizeToPicture) {
    auto* l = new QLabel(&parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    // With a null picture the label keeps the given w and h, an empty box that PutWindowPicture
    // can fill later.
    if (!picture.isNull()) {
        l->setPixmap(MagentaKeyed(picture));
        if (sizeToPicture) {
            // The size at scale 1, not the pixel count: a picture of 222 x 70 pixels at ratio 2
            // makes a label of 111 x 35.
            w = UiPictureSize(picture).width();
            h = UiPictureSize(picture).height();
        }
    }
    l->setGeometry(x, y, w, h);
    return l;
}

void PutWindowPicture(QLabel& label, const QImage& picture, bool size) {
    // A null picture leaves the label's present picture and size alone.
    if (picture.isNull()) return;
    label.setPixmap(MagentaKeyed(picture));
    if (size) label.resize(UiPictureSize(picture));
}

// Uses the window's current size, so set that first. An 800 x 600 window on a 1920 x 1080 screen
// at 0,0 goes to 560,240; adding the screen's corner keeps this right for a screen that starts
// elsewhere.
void CentreOnScreen(QWidget& window) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        window.move(s.left() + (s.width() - window.width()) / 2,
                    s.top() + (s.height() - window.height()) / 2);
    }
}
