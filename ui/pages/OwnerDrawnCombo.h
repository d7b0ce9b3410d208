#pragma once
// The popup's owner-drawn boxes: each item is filled with the box's own colour (or the
// popup's selection colour when it is selected in the drop-down list; the closed box
// always uses its own colour), then its picture and its text are drawn at the offsets
// the box was given, and the focus rectangle when the item has the focus.
#include <QComboBox>
#include <QFont>
#include <QPixmap>
#include <QStringList>
#include <functional>

// A text made to fit `width` pixels: on one line in `font` when it fits; else on two lines
// broken at a space, when both fit; else on one line in a smaller font (down to 7 pixels);
// else cut with "…" in that smallest font.
struct TFittedText {
    QFont Font;
    QStringList Lines;
};
TFittedText FitText(const QString& text, const QFont& font, int width);

class TOwnerDrawnCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TOwnerDrawnCombo(QWidget* parent = nullptr);

    // Item height of the drop-down list in pixels.
    void SetItemHeight(int h);
    int ItemHeight() const { return itemHeight_; }
    // The box's own colour and its text colour.
    void SetColors(const QColor& back, const QColor& text);
    QColor BackColor() const { return back_; }
    QColor TextColor() const { return text_; }
    // The selection colour, read each time an item is drawn (the skin may change it).
    void SetSelectColor(std::function<QColor()> color) { selectColor_ = std::move(color); }
    // The picture of item i (null pixmap: none), drawn at (left + x, top + y).
    void SetPictures(std::function<QPixmap(int)> picture, int x, int y);
    // Text at left + x; at top + y, or centred when y < 0 (top + (h - height of "L")/2).
    void SetTextPlace(int x, int y);
    // Where an item's text starts from the left edge.
    int TextLeft() const { return textX_; }

    // Draws item `index` into `rect` as the list (selected) or the closed box does.
    void DrawItem(QPainter& p, const QRect& rect, int index, bool selected, bool focused) const;
    // The drawing of one item in the open list (inList) or in the closed box; a box with
    // a drawing of its own overrides it. Default: DrawItem.
    virtual void PaintItem(QPainter& p, const QRect& rect, int index, bool selected, bool focused,
                           bool inList) const;

    // A short note drawn at the right of the closed box (such as why it is locked);
    // empty: none.
    void SetNote(const QString& note);
    QString Note() const { return note_; }

    // Playing the click sound on a user's choice is the page's business: activated().

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int itemHeight_ = 18;
    QColor back_{Qt::white};
    QColor text_{Qt::black};
    std::function<QColor()> selectColor_;
    std::function<QPixmap(int)> picture_;
    int pictureX_ = 2, pictureY_ = 1;
    int textX_ = 2, textY_ = 1;
    QString note_;
};
