#include "DropDownKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace {

// The window of a combo box's open list: a popup whose owner is the combo box.
bool IsComboList(const QWidget* w) {
    return w && w->isWindow() && (w->windowFlags() & Qt::Popup) == Qt::Popup &&
           qobject_cast<const QComboBox*>(w->parentWidget()) != nullptr;
}

bool IsListKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

}  // namespace

TDropDownKeys::TDropDownKeys(QObject* parent) : QObject(parent) {
    // Elsewhere a list keeps its keys by itself (the window system hands them to it).
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qApp->installEventFilter(this);
}

TDropDownKeys::~TDropDownKeys() { qApp->removeEventFilter(this); }

bool TDropDownKeys::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::Hide:
            // Closed by the user's own key or click in it: what comes next is the page's.
            if (IsComboList(w) && !closingInput_) sinceListClosed_.start();
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            if (w && IsComboList(w->window())) {
                // Input to the open list; a close that follows at once is its doing.
                closingInput_ = true;
                QTimer::singleShot(0, this, [this] { closingInput_ = false; });
                break;
            }
            if (event->type() != QEvent::KeyPress) {
                sinceListClosed_.invalidate();
                break;
            }
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!IsListKey(key->key()) || !sinceListClosed_.isValid()) break;
            const bool listsOwn = sinceListClosed_.elapsed() <= kGraceMs;
            sinceListClosed_.invalidate();
            if (listsOwn) return true;
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
