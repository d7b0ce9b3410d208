#pragma once
// A hyperlink label: its text takes ColorHot while the mouse is over it and ColorCold
// otherwise, and gains an underline while hovered when UnderlineHot is set. A left click
// emits clicked(); what a click opens is up to the window that holds the label. With the
// keyboard focus (Tab reaches it; a click does not focus it) Space or Enter follows it
// too, and a screen reader reads it as a link it can press.
#include <QColor>
#include <QLabel>

class TURLLabel : public QLabel {
    Q_OBJECT
public:
    explicit TURLLabel(QWidget* parent = nullptr);

    QColor ColorCold() const { return colorCold_; }
    // Also the text colour from now on (while the mouse is away).
    void SetColorCold(const QColor& c);
    QColor ColorHot() const { return colorHot_; }
    void SetColorHot(const QColor& c) { colorHot_ = c; }
    bool UnderlineHot() const { return underlineHot_; }
    void SetUnderlineHot(bool on) { underlineHot_ = on; }

    // The text colour now.
    QColor TextColor() const;

    // Follows the link as a click does (the keys, a screen reader's press).
    void Follow() { emit clicked(); }

signals:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void SetTextColor(const QColor& c);

    QColor colorCold_{Qt::black};
    QColor colorHot_{0x00, 0x87, 0xFF};
    bool underlineHot_ = true;
    bool underlinedAtEntry_ = false;  // the font's underline when the mouse came in
};
