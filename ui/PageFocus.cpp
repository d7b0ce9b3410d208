#include "PageFocus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <algorithm>
#include <vector>

#include "FlatControls.h"

namespace {

// Tops closer than this lie on one row of the page.
constexpr int kRowSlack = 8;
// How far a label may lie from the control it names: left of it on its row, or above it.
constexpr int kLabelLeftReach = 140;
constexpr int kLabelAboveReach = 30;

// The control lies in the page's own window, not in a drop-down list's or a dialog's.
bool InPageWindow(const QWidget& w, const QWidget& page) {
    for (const QWidget* p = &w; p && p != &page; p = p->parentWidget())
        if (p->isWindow()) return false;
    return true;
}

// A part of another control (an editable box's field, a list's scroll bar).
bool PartOfControl(const QWidget& w, const QWidget& page) {
    for (const QWidget* p = w.parentWidget(); p && p != &page; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractScrollArea*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    return false;
}

// Controls that show no text of their own; a label names them.
bool NeedsLabel(const QWidget& w) {
    return qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QAbstractItemView*>(&w) || qobject_cast<const QPlainTextEdit*>(&w) ||
           qobject_cast<const QTextEdit*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
           qobject_cast<const QAbstractSlider*>(&w) || qobject_cast<const TFlatProgressBar*>(&w);
}

// The name OrderPageFocus gave a control, from the label beside it (read anew each time
// the page is put in order, so a change of language reaches it).
const char* const kGivenName = "givenAccessibleName";

// Named by the program itself, not by a label.
bool NamedByProgram(const QWidget& w) {
    return !w.accessibleName().isEmpty() && w.accessibleName() != w.property(kGivenName).toString();
}

// A label's text as a name: without its mnemonic mark and the colon that leads to the
// control ("Sound volume:" names the bar "Sound volume").
QString Plain(const QString& text) {
    QString out = text;
    out.remove(QLatin1Char('&'));
    out = out.simplified();
    while (out.endsWith(QLatin1Char(':'))) out.chop(1);
    return out.trimmed();
}

// The label left of `w` on its row, else the one just above it, anywhere on the page;
// null when none is near.
QLabel* LabelBeside(QWidget& w, QWidget& page) {
    const QRect g(w.mapTo(&page, QPoint(0, 0)), w.size());
    QLabel* best = nullptr;
    int bestDistance = 0;
    for (QLabel* l : page.findChildren<QLabel*>()) {
        if (Plain(l->text()).isEmpty() || !l->isVisibleTo(&page)) continue;
        const QRect lg(l->mapTo(&page, QPoint(0, 0)), l->size());
        int distance = -1;
        const int middle = lg.center().y();
        if (middle >= g.top() - 4 && middle <= g.bottom() + 4 && lg.right() <= g.left() + 4 &&
            g.left() - lg.right() <= kLabelLeftReach)
            distance = g.left() - lg.right();
        else if (lg.bottom() <= g.top() + 4 && g.top() - lg.bottom() <= kLabelAboveReach &&
                 lg.left() < g.right() && lg.right() > g.left() - 20)
            distance = kLabelLeftReach + g.top() - lg.bottom();  // a label on the row wins
        if (distance < 0) continue;
        if (!best || distance < bestDistance) {
            best = l;
            bestDistance = distance;
        }
    }
    return best;
}

// Names `w` by the label beside it, else by the page's caption (a page's one list or
// text field, which no label needs for a sighted player).
void NameByLabel(QWidget& w, QWidget& page, const QString& caption) {
    if (NamedByProgram(w)) return;
    QLabel* label = LabelBeside(w, page);
    // A label beside it is also its "labelled by" (a drop-down box's name is its value).
    if (label && label->parentWidget() == w.parentWidget() && !label->buddy()) label->setBuddy(&w);
    const QString name = label ? Plain(label->text()) : Plain(caption);
    w.setProperty(kGivenName, name);
    if (w.accessibleName() != name) w.setAccessibleName(name);
}

}  // namespace

bool TakesPageFocus(const QWidget& w) {
    if (qobject_cast<const QScrollBar*>(&w)) return false;
    // A progress bar is read, not used: named, but a stop of Tab only where it asks to be
    // (the sound volume, which a click sets).
    if (qobject_cast<const TFlatProgressBar*>(&w)) return w.focusPolicy() & Qt::TabFocus;
    return qobject_cast<const QAbstractButton*>(&w) || NeedsLabel(w);
}

void OrderPageFocus(QWidget& page, QWidget* last, const QString& caption) {
    struct TPlaced {
        QWidget* control;
        QRect at;  // in the page's coordinates
    };
    std::vector<TPlaced> controls;
    for (QWidget* w : page.findChildren<QWidget*>()) {
        if (!InPageWindow(*w, page) || PartOfControl(*w, page)) continue;
        if (NeedsLabel(*w)) NameByLabel(*w, page, caption);
        if (!TakesPageFocus(*w)) continue;
        // Tab reaches it; a click focuses only what it focused before.
        if (!(w->focusPolicy() & Qt::TabFocus))
            w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() | Qt::TabFocus));
        controls.push_back({w, QRect(w->mapTo(&page, QPoint(0, 0)), w->size())});
    }
    // Reading order: rows from the top, each from the left.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const TPlaced& a, const TPlaced& b) { return a.at.top() < b.at.top(); });
    for (size_t row = 0; row < controls.size();) {
        size_t end = row + 1;
        while (end < controls.size() &&
               controls[end].at.top() - controls[row].at.top() <= kRowSlack)
            ++end;
        std::stable_sort(
            controls.begin() + long(row), controls.begin() + long(end),
            [](const TPlaced& a, const TPlaced& b) { return a.at.left() < b.at.left(); });
        row = end;
    }
    for (size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1].control, controls[i].control);
    if (last && !controls.empty()) QWidget::setTabOrder(controls.back().control, last);
}

TTabbedButtonEnter::TTabbedButtonEnter(QWidget& scope) : QObject(&scope), scope_(scope) {
    qApp->installEventFilter(this);
}

TTabbedButtonEnter::~TTabbedButtonEnter() { qApp->removeEventFilter(this); }

QAbstractButton* TTabbedButtonEnter::Tabbed() const {
    QWidget* focus = QApplication::focusWidget();
    if (!tabbed_ || focus != tabbed_) return nullptr;
    // A check box is ticked by Space; Enter there stays the page's OK.
    auto* button = qobject_cast<QAbstractButton*>(focus);
    if (!button || qobject_cast<QCheckBox*>(button)) return nullptr;
    return button->isVisible() && button->isEnabled() ? button : nullptr;
}

bool TTabbedButtonEnter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) tabPressed_ = false;  // the focus is the mouse's
    if (type != QEvent::KeyPress && type != QEvent::FocusIn) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != &scope_ && !scope_.isAncestorOf(w))) return false;
    if (type == QEvent::FocusIn) {
        // Focus that came by the player's Tab, not by a page change or the program.
        tabbed_ = tabPressed_ ? w : nullptr;
        tabPressed_ = false;
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            tabPressed_ = true;
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (QAbstractButton* button = Tabbed()) {
                button->click();
                return true;
            }
            return false;
        default:
            tabPressed_ = false;
            return false;
    }
}
