/*
 * Paints a flat combo box and its drop-down list with the same item drawing: paintEvent handles
 * the closed box, the delegate handles each list row, and both go through the virtual PaintItem,
 * which ends in DrawItem unless a derived box overrides it. The setters store colours, offsets and
 * callbacks and then ask for a repaint, while pictures and the selection colour are fetched
 * through callbacks at drawing time. FitText stands apart from the box: it works on a text, a font
 * and a width alone.
 */
#include "OwnerDrawnCombo.h"

#include <QAbstractItemView>
#include <QFontInfo>
#include <QFontMetrics>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace {

// Draws the drop-down items through the box, so both parts look alike.
class TOwnerDrawnDelegate : public QStyledItemDelegate {
public:
    // The box is also the QObject parent, so Qt deletes the delegate together with the box that
    // box_ refers to.
    explicit TOwnerDrawnDelegate(TOwnerDrawnCombo& box) : QStyledItemDelegate(&box), box_(box) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The row under the pointer counts as selected too, so hovering and moving with the keys
        // look the same.
        const bool selected = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
        box_.PaintItem(*p, option.rect, index.row(), selected,
                       option.state & QStyle::State_HasFocus, true);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // Every row has the same height, which the uniform item sizes set in the box's constructor
        // rely on.
        return {option.rect.width(), box_.ItemHeight()};
    }

private:
    TOwnerDrawnCombo& box_;
};

void DrawFocusRect(QPainter& p, const QRect& r, const QColor& color) {
    QPen pen(color);
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // so the right and bottom edges are pulled in to stay inside the item.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

}  // namespace

TFittedText FitText(const QString& text, const QFont& font, int width) {
    const QFontMetrics fm(font);
    if (fm.horizontalAdvance(text) <= width) return {font, {text}};
    // Two lines: the break at the space that makes the longer line shortest.
    int bestAt = -1, bestWidth = 0;
    for (int at = text.indexOf(QLatin1Char(' ')); at > 0;
         at = text.indexOf(QLatin1Char(' '), at + 1)) {
        // With 10 pixels per character, "aa bb cccc" gives 70 for the first space (20 and 70) and
        // 50 for the second (50 and 40), so it breaks after "bb". The space itself belongs to
        // neither line.
        const int w =
            std::max(fm.horizontalAdvance(text.left(at)), fm.horizontalAdvance(text.mid(at + 1)));
        if (bestAt < 0 || w < bestWidth) {
            bestAt = at;
            bestWidth = w;
        }
    }
    if (bestAt > 0 && bestWidth <= width) return {font, {text.left(bestAt), text.mid(bestAt + 1)}};
    // Smaller, down to 7 pixels.
    constexpr int kSmallestPixels = 7;
    QFont smaller = font;
    // pixelSize() is -1 for a font set in points; QFontInfo then supplies the size really used.
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    while (pixels > kSmallestPixels) {
        // The size drops before it is measured, since the full size has already failed: from 10
        // the loop tries 9, 8 and 7.
        smaller.setPixelSize(--pixels);
        if (QFontMetrics(smaller).horizontalAdvance(text) <= width) return {smaller, {text}};
    }
    // The loop leaves 7 here, but a font that was smaller from the start, say 6, keeps its size
    // instead of growing.
    smaller.setPixelSize(std::min(pixels, kSmallestPixels));
    const QFontMetrics small(smaller);
    QString cut = small.elidedText(text, Qt::ElideRight, std::max(0, width));
    if (small.horizontalAdvance(cut) > width) cut.clear();  // not even "…" fits
    return {smaller, {cut}};
}

TOwnerDrawnCombo::TOwnerDrawnCombo(QWidget* parent) : QComboBox(parent) {
    setFocusPolicy(Qt::NoFocus);
    auto* list = new QListView(this);
    list->setUniformItemSizes(true);
    list->setMouseTracking(true);
    setView(list);
    // The delegate is installed on the view in use at this moment, so setView has to come first.
    setItemDelegate(new TOwnerDrawnDelegate(*this));
    SetColors(back_, text_);
}

void TOwnerDrawnCombo::SetItemHeight(int h) {
    itemHeight_ = h;
    update();
}

void TOwnerDrawnCombo::SetColors(const QColor& back, const QColor& text) {
    back_ = back;
    text_ = text;
    // The palette colours what Qt paints by itself, such as the list's area outside its rows;
    // back_ and text_ serve the drawing in this class.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Button, back);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::WindowText, text);
    setPalette(pal);
    view()->setPalette(pal);
    update();
}

void TOwnerDrawnCombo::SetPictures(std::function<QPixmap(int)> picture, int x, int y) {
    picture_ = std::move(picture);
    pictureX_ = x;
    pictureY_ = y;
    update();
}

void TOwnerDrawnCombo::SetTextPlace(int x, int y) {
    textX_ = x;
    textY_ = y;
    update();
}

void TOwnerDrawnCombo::DrawItem(QPainter& p, const QRect& rect, int index, bool selected,
                                bool focused) const {
    p.save();
    const QColor fill = selected && selectColor_ ? selectColor_() : back_;
    p.fillRect(rect, fill);
    // An empty box has the current index -1 and gets only the fill and, if focused, the focus
    // rectangle.
    if (index >= 0 && index < count()) {
        if (picture_) {
            const QPixmap pic = picture_(index);
            if (!pic.isNull()) p.drawPixmap(rect.left() + pictureX_, rect.top() + pictureY_, pic);
        }
        p.setFont(font());
        p.setPen(text_);
        const QFontMetrics fm(font());
        int top = rect.top() + textY_;
        // In a row of 18 pixels an "L" of 13 leaves 2.5, which becomes 2; one of 11 leaves 3.5,
        // which becomes 4.
        if (textY_ < 0)  // centred: halves to the even neighbour
            top = rect.top() +
                  int(std::nearbyint(
                      (rect.height() - fm.boundingRect(QStringLiteral("L")).height()) / 2.0));
        // drawText takes the baseline, not the top of the text, hence the added ascent.
        p.drawText(rect.left() + textX_, top + fm.ascent(), itemText(index));
    }
    if (focused) DrawFocusRect(p, rect, text_);
    p.restore();
}

void TOwnerDrawnCombo::PaintItem(QPainter& p, const QRect& rect, int index, bool selected,
                                 bool focused, bool /*inList*/) const {
    DrawItem(p, rect, index, selected, focused);
}

void TOwnerDrawnCombo::SetNote(const QString& note) {
    note_ = note;
    update();
}

void TOwnerDrawnCombo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, back_);
    // The edit part: the current item in the box's own colour.
    const int arrowWidth = 16;
    const QRect itemRect(1, 1, r.width() - arrowWidth - 2, r.height() - 2);
    if (isEditable()) {
        // An editable box draws its text in the line edit; only the frame and arrow here.
    } else {
        // A box 24 pixels high has an item area of 22; an item height of 18 then starts at 1 + (22
        // - 18) / 2 = 3.
        const int h = std::min(itemHeight_, itemRect.height());
        const QRect inner(itemRect.left(), itemRect.top() + (itemRect.height() - h) / 2,
                          itemRect.width(), h);
        PaintItem(p, inner, currentIndex(), false, hasFocus(), false);
        if (!note_.isEmpty()) {
            QFont small = font();
            small.setBold(false);
            small.setItalic(true);
            p.setFont(small);
            QColor ink = text_;
            ink.setAlpha(isEnabled() ? 255 : 170);
            p.setPen(ink);
            p.drawText(itemRect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, note_);
        }
    }
    // Flat frame and drop-down arrow.
    QColor frame = text_;
    frame.setAlpha(isEnabled() ? 110 : 50);
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const int ax = r.width() - arrowWidth / 2 - 2;
    const int ay = r.height() / 2;
    QColor arrow = text_;
    if (!isEnabled()) arrow.setAlpha(90);
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    // Switched on only now, so the slanted sides of the arrow are smoothed while the frame and
    // text before it are drawn without it.
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF tri[3] = {QPointF(ax - 4, ay - 2), QPointF(ax + 4, ay - 2), QPointF(ax, ay + 3)};
    p.drawPolygon(tri, 3);
}
