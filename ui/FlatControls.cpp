/*
 * Draws five flat controls whose colours can be changed at any time. The button, check box and
 * progress bar paint themselves, so their colour setters store a value and ask for a repaint; the
 * list box and the edit leave painting to Qt, and their setters rebuild a style sheet through
 * Restyle(). Two controls also change over time: the button's animation feeds fadeLevel_, from
 * which CurrentFaceColor() mixes the face, and the progress bar's timer moves drawn_ toward
 * position_, with Render() drawing whatever value it has reached.
 */
#include "FlatControls.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>

#include "LanguageFonts.h"
#include "ProgressBarAccessible.h"

// The lowest byte is red: 0x00D16865 becomes red 0x65, green 0x68, blue 0xD1. The top byte is
// ignored.
QColor WinColor(uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The inverse of WinColor(); alpha is dropped and the top byte stays 0.
uint32_t ToWinColor(const QColor& c) {
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

QFont QuorvelFont(int pixelSize, bool bold) {
    QFont f;
    f.setFamilies(QuorvelFamilies());
    // Pixels rather than points, so the text size doesn't follow the screen's dots per inch.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QPixmap MagentaKeyed(const QImage& image) {
    if (image.isNull()) return {};
    // This format gives every pixel 32 bits with an alpha channel, which the QRgb access below
    // relies on. The comparison masks alpha out, and writing 0 makes the pixel fully transparent.
    QImage img = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFF00FF) line[x] = 0;
    }
    return QPixmap::fromImage(img);
}

// Blends channel by channel: t = 0 gives a, t = 1 gives b, 0.5 the colour halfway. The result is
// opaque, as alpha isn't passed on.
static QColor Mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// ---- TFlatButton ---------------------------------------------------------------------

TFlatButton::TFlatButton(QWidget* parent) : QAbstractButton(parent) {
    setFont(QuorvelFont());
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    fade_.setStartValue(0.0);
    fade_.setEndValue(1.0);
    connect(&fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        fadeLevel_ = v.toReal();
        update();
    });
    // 10 steps of 10 ms make a full fade last 100 ms.
    SetFade(10, 10);
}

void TFlatButton::SetColor(const QColor& c) {
    color_ = c;
    update();
}
void TFlatButton::SetColorFocused(const QColor& c) {
    colorFocused_ = c;
    update();
}
void TFlatButton::SetColorDown(const QColor& c) {
    colorDown_ = c;
    update();
}
void TFlatButton::SetColorBorder(const QColor& c) {
    colorBorder_ = c;
    update();
}
void TFlatButton::SetColorHighLight(const QColor& c) {
    colorHighLight_ = c;
    update();
}
void TFlatButton::SetColorShadow(const QColor& c) {
    colorShadow_ = c;
    update();
}
void TFlatButton::SetFontColor(const QColor& c) {
    fontColor_ = c;
    update();
}

void TFlatButton::SetFade(int interval, int speed) {
    // Both factors are at least 1, so the duration can't become zero or negative.
    fadeInterval_ = std::max(1, interval);
    fadeSpeed_ = std::max(1, speed);
    fade_.setDuration(fadeInterval_ * fadeSpeed_);
}

void TFlatButton::SetGlyph(const QImage& glyph) {
    glyph_ = MagentaKeyed(glyph);
    update();
}

QSize TFlatButton::GlyphSize() const { return glyph_.deviceIndependentSize().toSize(); }

QColor TFlatButton::CurrentFaceColor() const {
    // A checkable button that is on looks pressed.
    if (isDown() || isChecked()) return colorDown_;
    // fadeLevel_ is 0 at rest and 1 when fully faded in, so a fade cut short still gives a
    // matching colour.
    return Mix(color_, colorFocused_, fadeLevel_);
}

QSize TFlatButton::sizeHint() const {
    QFontMetrics fm(font());
    // The & that marks a shortcut letter isn't drawn as such, so it mustn't add to the width.
    int w = fm.horizontalAdvance(text().remove(QLatin1Char('&'))) + 16;
    if (!glyph_.isNull()) w += GlyphSize().width() + 4;
    return {w, std::max(fm.height() + 8, 25)};
}

// Starts from the level now drawn, so a mouse that leaves halfway causes no jump. The time shrinks
// with the distance left: from 0.5 to 1 at 10 x 10 it is 50 + 1 ms. The extra millisecond keeps
// the duration above zero when the target is already reached.
void TFlatButton::FadeTo(qreal target) {
    fade_.stop();
    fade_.setStartValue(fadeLevel_);
    fade_.setEndValue(target);
    fade_.setDuration(int(std::abs(target - fadeLevel_) * fadeInterval_ * fadeSpeed_) + 1);
    fade_.start();
}

void TFlatButton::enterEvent(QEnterEvent* e) {
    // A disabled button doesn't light up, while leaving fades back in either state.
    if (isEnabled()) FadeTo(1.0);
    QAbstractButton::enterEvent(e);
}

void TFlatButton::leaveEvent(QEvent* e) {
    FadeTo(0.0);
    QAbstractButton::leaveEvent(e);
}

void TFlatButton::changeEvent(QEvent* e) {
    // A button hidden or disabled under the mouse gets no leave event: start plain.
    if (e->type() == QEvent::EnabledChange && !isEnabled()) {
        fade_.stop();
        fadeLevel_ = 0.0;
    }
    QAbstractButton::changeEvent(e);
}

void TFlatButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, CurrentFaceColor());
    // Border outside, then highlight (top, left) and shadow (bottom, right) inside it;
    // pressed swaps the inner edges.
    p.setPen(colorBorder_);
    // A one-pixel outline covers one pixel more than its rectangle's width and height, so without
    // the -1 the right and bottom edges would fall outside the button.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const QRect in = r.adjusted(1, 1, -2, -2);
    const QColor hi = isDown() || isChecked() ? colorShadow_ : colorHighLight_;
    const QColor sh = isDown() || isChecked() ? colorHighLight_ : colorShadow_;
    // Edges are skipped when both have the face's present colour, as they wouldn't be seen.
    if (hi != CurrentFaceColor() || sh != CurrentFaceColor()) {
        p.setPen(hi);
        p.drawLine(in.topLeft(), in.topRight());
        p.drawLine(in.topLeft(), in.bottomLeft());
        p.setPen(sh);
        p.drawLine(in.bottomLeft(), in.bottomRight());
        p.drawLine(in.topRight(), in.bottomRight());
    }
    // Only a button held down moves its contents by a pixel; one that is merely checked keeps them
    // in place.
    const int shift = isDown() ? 1 : 0;
    QRect textRect = r.adjusted(2 + shift, shift, -2 + shift, shift);
    if (!glyph_.isNull()) {
        // Left of the caption, or in the middle of a button without one; faded when the
        // button can't be pressed.
        const QSize glyph = GlyphSize();
        const int gy = (r.height() - glyph.height()) / 2 + shift;
        const int gx = text().isEmpty() ? (r.width() - glyph.width()) / 2 : 6;
        p.setOpacity(isEnabled() ? 1.0 : 0.35);
        p.drawPixmap(gx + shift, gy, glyph_);
        p.setOpacity(1.0);
        // The caption is centred in what the glyph leaves free: with a glyph 16 wide it starts at
        // 6 + 16 + 4 = 26.
        textRect.setLeft(6 + glyph.width() + 4 + shift);
    }
    p.setFont(font());
    // The disabled caption is mixed half with the face, so it looks faded on whatever colour the
    // skin sets.
    p.setPen(isEnabled() ? fontColor_ : Mix(fontColor_, CurrentFaceColor(), 0.5));
    p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

// ---- TFlatListBox --------------------------------------------------------------------

TFlatListBox::TFlatListBox(QWidget* parent) : QListWidget(parent) {
    setFont(QuorvelFont());
    setFrameShape(QFrame::NoFrame);
    Restyle();
}

void TFlatListBox::SetColor(const QColor& c) {
    color_ = c;
    Restyle();
}
void TFlatListBox::SetColorBorder(const QColor& c) {
    colorBorder_ = c;
    Restyle();
}
void TFlatListBox::SetColorItemFrame(const QColor& c) {
    colorItemFrame_ = c;
    Restyle();
}
void TFlatListBox::SetColorItemSelected(const QColor& c) {
    colorItemSelected_ = c;
    Restyle();
}
void TFlatListBox::SetColorSelectionFrame(const QColor& c) {
    colorSelectionFrame_ = c;
    Restyle();
}
void TFlatListBox::SetFontColor(const QColor& c) {
    fontColor_ = c;
    Restyle();
}

void TFlatListBox::mousePressEvent(QMouseEvent* e) {
    // Remembers where the press began, so that a release after a press on empty space or with
    // another button reports nothing.
    pressedOnEntry_ = e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid();
    QListWidget::mousePressEvent(e);
}

void TFlatListBox::mouseReleaseEvent(QMouseEvent* e) {
    // The base class goes first, so currentRow() is settled before it is reported.
    QListWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !pressedOnEntry_) return;
    pressedOnEntry_ = false;
    if (currentRow() >= 0) emit Chosen(currentRow());
}

void TFlatListBox::keyPressEvent(QKeyEvent* e) {
    const int before = currentRow();
    QListWidget::keyPressEvent(e);
    // Comparing rows before and after means a key that leaves the selection where it was, such as
    // Up on the first entry, reports nothing.
    if (currentRow() != before && currentRow() >= 0) emit Chosen(currentRow());
}

// Rebuilds the whole sheet from the stored colours. The font colour fills both places marked %2,
// so selected entries keep it. Unselected entries carry a transparent border as wide as the
// selected one's, so text doesn't shift when the selection moves.
void TFlatListBox::Restyle() {
    setStyleSheet(
        QStringLiteral(
            "QListWidget { background: %1; color: %2; border: 1px solid %3; outline: 0; }"
            "QListWidget::item { border: 1px solid transparent; }"
            "QListWidget::item:selected { background: %4; color: %2; border: 1px solid %5; }")
            .arg(color_.name(), fontColor_.name(), colorBorder_.name(), colorItemSelected_.name(),
                 colorSelectionFrame_.name()));
}

// ---- TFlatEdit -----------------------------------------------------------------------

TFlatEdit::TFlatEdit(QWidget* parent) : QLineEdit(parent) {
    setFont(QuorvelFont());
    setFrame(false);
    Restyle();
}

void TFlatEdit::SetColorFlat(const QColor& c) {
    colorFlat_ = c;
    Restyle();
}
void TFlatEdit::SetColorFocused(const QColor& c) {
    colorFocused_ = c;
    Restyle();
}
void TFlatEdit::SetColorBorder(const QColor& c) {
    colorBorder_ = c;
    Restyle();
}
void TFlatEdit::SetFontColor(const QColor& c) {
    fontColor_ = c;
    Restyle();
}

// The focus rule replaces only the background; text colour and border carry over from the first
// rule.
void TFlatEdit::Restyle() {
    setStyleSheet(
        QStringLiteral(
            "QLineEdit { background: %1; color: %2; border: 1px solid %3; padding: 0 2px; }"
            "QLineEdit:focus { background: %4; }")
            .arg(colorFlat_.name(), fontColor_.name(), colorBorder_.name(), colorFocused_.name()));
}

// ---- TFlatCheckBox -------------------------------------------------------------------

TFlatCheckBox::TFlatCheckBox(QWidget* parent) : QCheckBox(parent) {
    setFont(QuorvelFont());
    // Makes Qt repaint when the mouse enters or leaves, without which the underMouse() test in
    // paintEvent would show late.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
}

void TFlatCheckBox::SetColor(const QColor& c) {
    color_ = c;
    update();
}
void TFlatCheckBox::SetColorFocused(const QColor& c) {
    colorFocused_ = c;
    update();
}
void TFlatCheckBox::SetColorDown(const QColor& c) {
    colorDown_ = c;
    update();
}
void TFlatCheckBox::SetColorCheck(const QColor& c) {
    colorCheck_ = c;
    update();
}
void TFlatCheckBox::SetColorBorder(const QColor& c) {
    colorBorder_ = c;
    update();
}
void TFlatCheckBox::SetFontColor(const QColor& c) {
    fontColor_ = c;
    update();
}

QSize TFlatCheckBox::sizeHint() const {
    QFontMetrics fm(font());
    // Slightly more than is painted: the text starts at 16, so 3 pixels are spare on the right.
    return {13 + 6 + fm.horizontalAdvance(text().remove(QLatin1Char('&'))),
            std::max(13, fm.height())};
}

void TFlatCheckBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int box = 11;
    const int top = (height() - box) / 2;
    const QRect b(0, top, box, box);
    QColor face = color_;
    if (isDown()) face = colorDown_;
    else if (underMouse()) face = colorFocused_;
    p.fillRect(b, face);
    p.setPen(colorBorder_);
    p.drawRect(b.adjusted(0, 0, -1, -1));
    if (isChecked()) {
        // Smoothing is on for the slanted tick only; the tick's points are offset by top so that
        // it follows the box.
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(colorCheck_, 2);
        p.setPen(pen);
        p.drawPolyline(
            QPolygonF({QPointF(2.5, top + 5.5), QPointF(4.5, top + 8.0), QPointF(8.5, top + 2.5)}));
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    p.setPen(isEnabled() ? fontColor_ : QColor(0x80, 0x80, 0x80));
    p.setFont(font());
    // A text longer than the box is wide wraps at words, where the box is tall enough.
    p.drawText(rect().adjusted(box + 5, 0, 0, 0),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextWordWrap, text());
}

// ---- TFlatProgressBar ----------------------------------------------------------------

TFlatProgressBar::TFlatProgressBar(QWidget* parent) : QWidget(parent) {
    RegisterProgressBarAccessible();
    timer_.setInterval(30);
    connect(&timer_, &QTimer::timeout, this, &TFlatProgressBar::Step);
}

void TFlatProgressBar::SetRange(int min, int max) {
    min_ = min;
    // Keeps the range at least 1 wide, because Render() divides by it. The position isn't adjusted
    // here; Render() clamps the drawn value.
    max_ = std::max(min + 1, max);
    update();
}

void TFlatProgressBar::SetPosition(int pos) {
    // Compared before ChangePosition() overwrites position_, and announced afterwards, so whoever
    // reads Position() on the notice gets the new value.
    const bool changed = pos != position_;
    ChangePosition(pos);
    if (changed) NotifyProgressBarValue(*this);
}

void TFlatProgressBar::ChangePosition(int pos) {
    if (!animated_) {
        timer_.stop();
        position_ = pos;
        drawn_ = pos;
        update();
        return;
    }
    position_ = pos;
    // Arrive in about a second: (old - new) / (1000 / 30) per tick.
    stepSize_ = (drawn_ - pos) / (1000.0 / 30.0);
    // With a zero step neither stop condition in Step() could hold, and the timer would run on for
    // good.
    if (stepSize_ == 0.0) {
        timer_.stop();
        update();
        return;
    }
    timer_.start();
}

void TFlatProgressBar::Step() {
    drawn_ -= stepSize_;
    // The last step may overshoot, so the value is set exactly to the target: from 0 to 100 in
    // steps of 3, the 34th tick would reach 102 and ends at 100.
    if ((stepSize_ > 0 && drawn_ <= position_) || (stepSize_ < 0 && drawn_ >= position_)) {
        drawn_ = position_;
        timer_.stop();
    }
    update();
}

void TFlatProgressBar::SetBackColor(const QColor& c) {
    backColor_ = c;
    update();
}
void TFlatProgressBar::SetColor(const QColor& c) {
    color_ = c;
    update();
}
void TFlatProgressBar::SetContrast(int contrast) {
    contrast_ = std::clamp(contrast, 0, 255);
    update();
}

QImage TFlatProgressBar::Render() const {
    QImage img(size(), QImage::Format_ARGB32);
    img.fill(backColor_);
    const int innerW = width() - 2, innerH = height() - 2;
    // A control no more than 2 pixels wide or high has no room inside the margin and shows
    // background only.
    if (innerW <= 0 || innerH <= 0) return img;
    double share = (std::clamp(drawn_, double(min_), double(max_)) - min_) / double(max_ - min_);
    // One pixel of background stays free on each side: at width 102, range 0..100 and value 50,
    // the inside is 100 wide and columns 1 to 50 are filled.
    const int fillW = int(std::lround(share * innerW));
    const double mid = (innerH - 1) / 2.0;
    for (int y = 0; y < innerH; ++y) {
        // Rows above the middle darker, rows below lighter, by up to the contrast.
        const int shade = mid > 0 ? int(std::lround(contrast_ * (y - mid) / mid)) : 0;
        // Each channel is clamped because qRgb keeps just the low 8 bits, so 260 would turn into
        // 4.
        const QRgb c = qRgb(std::clamp(color_.red() + shade, 0, 255),
                            std::clamp(color_.green() + shade, 0, 255),
                            std::clamp(color_.blue() + shade, 0, 255));
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y + 1));
        for (int x = 0; x < fillW; ++x) line[x + 1] = c;
    }
    return img;
}

void TFlatProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Render());
}
