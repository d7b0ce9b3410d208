// The game window's look: the skin's main picture as its background and shape, the name
// plate on the game pages, and the board drawn at the pixels of the screen the window is on.
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "MainWindow.h"
#include "NamePlate.h"
#include "ScaledArt.h"
#include "Shape.h"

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
    // The settings page closes into this: its choices reach the boards drawn.
    if (helpers_) Presenter().FollowSettings();
    display_.DrawBoard();
}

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
