/*
 * Shows the picture left in one of two buffers and passes mouse positions to the callbacks given
 * at construction. The owner draws into a buffer first and then calls Repaint.
 */
#include "BoardControl.h"

#include <QMouseEvent>
#include <QPainter>

#include "ScaledArt.h"
#include "Shape.h"

TDisplay32::TDisplay32(QWidget* parent, TMouseMoved moved, TMousePressed pressed)
    : QWidget(parent), moved_(std::move(moved)), pressed_(std::move(pressed)) {
    setObjectName(QStringLiteral("Display32"));
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    // Qt then skips erasing the background before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    buffer_.Clear(Color32(0, 0, 0));
}

void TDisplay32::Repaint() {
    if (isVisible()) repaint();
    else update();
}

void TDisplay32::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    // At 125 % and 150 % the board drawn at scale 2 is scaled down smoothly; a board the
    // renderer has not drawn finer is enlarged smoothly.
    if (dpr != 1.0) p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int scale = ArtScaleFor(dpr);
    // The finer buffer is used only when its size fits the scale exactly: at scale 2 it must be
    // 688 by 688.
    if (scale > 1 && screenBuffer_.Width() == buffer_.Width() * scale &&
        screenBuffer_.Height() == buffer_.Height() * scale) {
        QImage fine = BitmapView(screenBuffer_);
        // Makes those 688 pixels cover 344 logical ones.
        fine.setDevicePixelRatio(scale);
        p.drawImage(0, 0, fine);
    } else {
        p.drawImage(QRect(0, 0, buffer_.Width(), buffer_.Height()), BitmapView(buffer_));
    }
}

void TDisplay32::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (pressed_) pressed_(pos.x(), pos.y(), e->button() == Qt::LeftButton);
}

void TDisplay32::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (moved_) moved_(pos.x(), pos.y());
}
