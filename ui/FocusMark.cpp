/*
 * Keeps a frame around the control with the keyboard focus, driven by an event filter on the
 * application object. FocusIn leads through Marked to Follow, which picks the frame in the
 * target's window, or to Drop; later moves, resizes and shows of the target lead to Place. target_
 * and frame_ carry the state between events, and as QPointers they turn null when their widgets
 * are deleted. The filter returns false on each path, so it holds back no event.
 */
#include "FocusMark.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kMargin = 2;  // the frame lies this far outside the control
const char* const kFrameName = "FocusMark";

class TMarkFrame : public QWidget {
public:
    // The window is the frame's parent and deletes it, so TFocusMark never does.
    TMarkFrame(QWidget* window, const std::function<QColor()>& color)
        : QWidget(window), color_(color) {
        setObjectName(QLatin1String(kFrameName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QPen pen(color_ ? color_() : palette().color(QPalette::Highlight));
        pen.setWidth(2);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the line, so an inset of 1 keeps the stroke inside the
        // widget, in the kMargin strip around the control.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    std::function<QColor()> color_;
};

}  // namespace

TFocusMark::TFocusMark(QObject* parent, std::function<QColor()> color)
    : QObject(parent), color_(std::move(color)) {
    qApp->installEventFilter(this);
}

TFocusMark::~TFocusMark() {
    qApp->removeEventFilter(this);
    if (frame_) frame_->hide();
}

QWidget* TFocusMark::Target() const {
    // target_ outlives a Hide event, so the frame's visibility decides, not the pointer alone.
    return frame_ && frame_->isVisible() ? target_.data() : nullptr;
}

bool TFocusMark::Marked(const QWidget& w) {
    if (w.isWindow() || w.focusPolicy() == Qt::NoFocus) return false;
    for (const QWidget* p = &w; p; p = p->parentWidget()) {
        // Help's viewer shows its own focus.
        if (p->objectName() == QLatin1String("wbHelp")) return false;
        // A drop-down list marks its own item.
        if (p->isWindow())
            return !(p->windowFlags() & Qt::Popup) ||
                   !qobject_cast<const QComboBox*>(p->parentWidget());
    }
    return true;
}

bool TFocusMark::eventFilter(QObject* watched, QEvent* event) {
    // Place moves and shows the frame, which sends the frame's own events through this filter.
    if (watched == frame_) return false;
    switch (event->type()) {
        case QEvent::FocusIn: {
            auto* w = qobject_cast<QWidget*>(watched);
            if (!w) break;
            if (Marked(*w)) Follow(w);
            else Drop();
            break;
        }
        case QEvent::FocusOut: {
            // Another window active for a while, or a list opened: the mark stays.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
            if (watched == target_ && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                Drop();
            break;
        }
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            if (watched == target_) Place();
            break;
        case QEvent::Hide:
            if (watched == target_) {
                // The target is kept, so its next Show event brings the mark back through Place;
                // Drop would forget it.
                if (frame_) frame_->hide();
            }
            break;
        default:
            break;
    }
    return false;
}

void TFocusMark::Follow(QWidget* target) {
    target_ = target;
    QWidget* window = target->window();
    if (!frame_ || frame_->parentWidget() != window) {
        if (frame_) frame_->hide();
        // A window visited before still has its hidden frame, which is used again instead of
        // adding a second one.
        frame_ = window->findChild<QWidget*>(QLatin1String(kFrameName), Qt::FindDirectChildrenOnly);
        if (!frame_) frame_ = new TMarkFrame(window, color_);
    }
    Place();
}

void TFocusMark::Place() {
    if (!frame_) return;
    if (!target_ || !target_->isVisible()) {
        frame_->hide();
        return;
    }
    QWidget* window = frame_->parentWidget();
    const QPoint at = target_->mapTo(window, QPoint(0, 0));
    // A control of 66 x 20 at (395, 146) gets a frame of 70 x 24 at (393, 144).
    frame_->setGeometry(QRect(at, target_->size()).adjusted(-kMargin, -kMargin, kMargin, kMargin));
    frame_->raise();
    frame_->show();
    frame_->update();
}

void TFocusMark::Drop() {
    target_ = nullptr;
    if (frame_) frame_->hide();
}
