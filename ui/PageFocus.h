#pragma once
// The keyboard and the screen reader on a page: every control of a page can be reached
// with Tab, in reading order (top to bottom, left to right on a row), and each control that
// shows no text of its own (a field, a list, a drop-down box, a progress bar) is named by
// the label beside it or above it, as a screen reader reads it ("labelled by").
//
// The skinned buttons, boxes and lists take no focus from a click: the mouse works as
// before, and only Tab brings the keys to them. A button reached by Tab is pressed by
// Space and also by Enter, which elsewhere on a page means OK.
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

// Gives the page's controls Tab focus (a click still does not focus those that took
// none), puts them in reading order followed by `last` (the popup's OK button; may be
// null) and names the unnamed ones by their labels, or by `caption` (the page's) where no
// label stands beside them. Repeatable: a page that changed its controls or its language
// is put in order again.
void OrderPageFocus(QWidget& page, QWidget* last, const QString& caption);

// Whether a control is one that Tab should reach on a page.
bool TakesPageFocus(const QWidget& w);

// Enter on a button that Tab brought the focus to presses that button. Watches the keys
// of `scope` and its controls from now on.
class TTabbedButtonEnter : public QObject {
    Q_OBJECT
public:
    explicit TTabbedButtonEnter(QWidget& scope);
    ~TTabbedButtonEnter() override;

    // The button the player moved to with Tab that has the focus now; null when none.
    QAbstractButton* Tabbed() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& scope_;
    bool tabPressed_ = false;  // a Tab key is on its way: the next focus is the player's
    QPointer<QWidget> tabbed_;
};
