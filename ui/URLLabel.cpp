/*
 * Hovering works by rewriting the label's own palette and font: entering applies the hot look, and
 * leaving puts back the cold colour and the earlier underline.
 */
#include "URLLabel.h"

#include <QMouseEvent>

TURLLabel::TURLLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    SetTextColor(colorCold_);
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
    // Kept so that leaving restores the label's own underline, even when UnderlineHot is off and
    // hovering removed it.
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
    // A press that is dragged off the label and released outside it emits nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}
