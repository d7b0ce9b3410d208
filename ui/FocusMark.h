#pragma once
// The keyboard focus mark: a frame in the skin's selection colour around the control
// that takes the keys, on every page and window of the program. The flat, skinned
// controls draw no focus of their own; without the mark a player moving with Tab can't
// see where the next key goes.
//
// The mark shows on whichever control has the keys, however it got them (Tab, a click,
// a page putting the focus on its first field). It is a widget laid over the control in
// the control's window, letting the mouse through; each window gets its own the first
// time it needs one.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class TFocusMark : public QObject {
    Q_OBJECT
public:
    // Follows the focus in the whole application from now on; `color` is asked at each
    // drawing (a skin may change it).
    TFocusMark(QObject* parent, std::function<QColor()> color);
    ~TFocusMark() override;

    // The control the mark frames now; null when none shows.
    QWidget* Target() const;

    // Whether a control gets the mark when it takes the focus.
    static bool Marked(const QWidget& w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QWidget* target);
    void Place();
    void Drop();

    std::function<QColor()> color_;
    QPointer<QWidget> target_;
    QPointer<QWidget> frame_;  // the mark in the target's window
};
