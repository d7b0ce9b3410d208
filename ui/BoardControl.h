#pragma once
// The board control: paints the renderer's 344 x 344 buffer, or on a screen whose device
// pixel ratio is above 1 the board the renderer drew at the screen's pixels, and tells its
// owner where the mouse moved and pressed.
#include <QWidget>
#include <functional>

#include "Bitmap32.h"

class TDisplay32 : public QWidget {
    Q_OBJECT
public:
    // Board pixels of the mouse; `leftButton` for a press of the left button.
    using TMouseMoved = std::function<void(int x, int y)>;
    using TMousePressed = std::function<void(int x, int y, bool leftButton)>;
    TDisplay32(QWidget* parent, TMouseMoved moved, TMousePressed pressed);
    TBitmap32& Buffer() { return buffer_; }
    TBitmap32& ScreenBuffer() { return screenBuffer_; }
    // Drawn at once where the control shows, else at the next paint.
    void Repaint();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    TMouseMoved moved_;
    TMousePressed pressed_;
    TBitmap32 buffer_{344, 344};
    TBitmap32 screenBuffer_;  // (344 x the renderer's pixel scale) square
};
