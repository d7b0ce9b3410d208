/*
 * Draws a link's hover look and sends mouse, keyboard and screen reader presses to the one signal
 * clicked(). The hover look is written straight into the label's palette and font on entry and
 * undone on leaving, so the two events work as a pair.
 */
#include "URLLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// The label as a link a screen reader can press.
class TURLLabelAccessible : public QAccessibleWidget {
public:
    explicit TURLLabelAccessible(TURLLabel* label)
        : QAccessibleWidget(label, QAccessible::Link, label->text()) {}
    QString text(QAccessible::Text t) const override {
        const auto* label = static_cast<const TURLLabel*>(widget());
        // A name set on the label wins; otherwise its text is read at each query, so a later
        // setText is heard too.
        if (t == QAccessible::Name && label->accessibleName().isEmpty()) return label->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) static_cast<TURLLabel*>(widget())->Follow();
        else QAccessibleWidget::doAction(name);
    }
};

// Qt offers the factory other objects as well; null leaves those to the other factories.
QAccessibleInterface* URLLabelFactory(const QString&, QObject* object) {
    if (auto* label = qobject_cast<TURLLabel*>(object)) return new TURLLabelAccessible(label);
    return nullptr;
}

}  // namespace

TURLLabel::TURLLabel(QWidget* parent) : QLabel(parent) {
    // A static local is initialised once, so the factory is installed with the first label and not
    // again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(URLLabelFactory);
        return true;
    }();
    (void)installed;
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::TabFocus);
    SetTextColor(colorCold_);
}

void TURLLabel::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Follow();
            return;
        default:
            QLabel::keyPressEvent(e);
    }
}

void TURLLabel::SetColorCold(const QColor& c) {
    colorCold_ = c;
    SetTextColor(c);
}

QColor TURLLabel::TextColor() const { return palette().color(QPalette::WindowText); }

void TURLLabel::SetTextColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

void TURLLabel::enterEvent(QEnterEvent* e) {
    SetTextColor(colorHot_);
    QFont f = font();
    // Saved before the change, so leaving restores the label's own look: an underlined label with
    // `underlineHot_` off loses its line while hovered and gets it back.
    underlinedAtEntry_ = f.underline();
    f.setUnderline(underlineHot_);
    setFont(f);
    update();
    QLabel::enterEvent(e);
}

void TURLLabel::leaveEvent(QEvent* e) {
    SetTextColor(colorCold_);
    QFont f = font();
    f.setUnderline(underlinedAtEntry_);
    setFont(f);
    update();
    QLabel::leaveEvent(e);
}

void TURLLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // Qt sends the release to the widget that was pressed even if the pointer has left it, so
    // letting go outside the label cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}
