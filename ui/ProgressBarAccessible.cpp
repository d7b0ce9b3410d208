/*
 * Lets Qt's accessibility layer read a flat progress bar through an adapter that the registered
 * factory makes for it. The adapter keeps no copy of the values: position and range come from the
 * bar at each query. Changes are announced separately by NotifyProgressBarValue, to be called once
 * the bar holds its new position, since the event takes the value from there.
 */
#include "ProgressBarAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "FlatControls.h"

namespace {

class TProgressBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TProgressBarAccessible(TFlatProgressBar* bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    // The cast holds because the constructor accepts no other widget type.
    const TFlatProgressBar& Bar() const { return *static_cast<const TFlatProgressBar*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast picks the second base, which lies at another address than the first; a plain
        // `this` would lose that in the void pointer.
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        // The value as a screen reader speaks it when it reads no number of its own.
        if (t == QAccessible::Value) {
            const int span = Bar().Maximum() - Bar().Minimum();
            // From -20 to 60 at 10 this gives 30 * 100 / 80 = 37, the fraction dropped; an empty
            // range gives 0 instead of dividing by zero.
            const int percent = span > 0 ? (Bar().Position() - Bar().Minimum()) * 100 / span : 0;
            return QStringLiteral("%1 %").arg(percent);
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        st.readOnly = true;
        return st;
    }

    // ---- QAccessibleValueInterface: shown, not set ----------------------------------
    QVariant currentValue() const override { return Bar().Position(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Bar().Maximum(); }
    QVariant minimumValue() const override { return Bar().Minimum(); }
    QVariant minimumStepSize() const override { return 1; }
};

QAccessibleInterface* ProgressBarFactory(const QString&, QObject* object) {
    if (auto* bar = qobject_cast<TFlatProgressBar*>(object)) return new TProgressBarAccessible(bar);
    // Null leaves other objects to Qt's remaining factories.
    return nullptr;
}

}  // namespace

void RegisterProgressBarAccessible() {
    // The static's initialiser runs on the first call alone, so repeated calls add no second
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(ProgressBarFactory);
        return true;
    }();
    (void)installed;
}

void NotifyProgressBarValue(TFlatProgressBar& bar) {
    QAccessibleValueChangeEvent ev(&bar, bar.Position());
    QAccessible::updateAccessibility(&ev);
}
