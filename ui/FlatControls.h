#pragma once
// Flat-style controls with settable colours: a button that fades to its focused colour
// under the mouse, a list box, an edit, a check box and a shaded progress bar.
// Skins recolour them through the setters (colour roles as the skin file names them).
#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <cstdint>

// A window-system colour value (0x00BBGGRR, red in the lowest byte) as a QColor, and back.
QColor WinColor(uint32_t bgr);
uint32_t ToWinColor(const QColor& c);

// The program's text font: Tahoma (or the free substitute), bold, `pixelSize` pixels.
QFont QuorvelFont(int pixelSize = 11, bool bold = true);

// A picture whose magenta (255, 0, 255) pixels are transparent.
QPixmap MagentaKeyed(const QImage& image);

class TFlatButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TFlatButton(QWidget* parent = nullptr);

    // Colour roles. Face colour fades to the focused colour while the mouse is over the
    // button; down colour while pressed.
    void SetColor(const QColor& c);
    void SetColorFocused(const QColor& c);
    void SetColorDown(const QColor& c);
    void SetColorBorder(const QColor& c);
    void SetColorHighLight(const QColor& c);
    void SetColorShadow(const QColor& c);
    void SetFontColor(const QColor& c);
    QColor Color() const { return color_; }
    QColor ColorFocused() const { return colorFocused_; }
    QColor ColorDown() const { return colorDown_; }
    QColor ColorBorder() const { return colorBorder_; }
    QColor ColorHighLight() const { return colorHighLight_; }
    QColor ColorShadow() const { return colorShadow_; }
    QColor FontColor() const { return fontColor_; }

    // Fade: `speed` steps of `interval` milliseconds from face to focused colour.
    void SetFade(int interval, int speed);
    // A glyph drawn left of the caption; magenta pixels are transparent.
    void SetGlyph(const QImage& glyph);
    // The glyph's size in the button (a glyph for a finer screen has more pixels).
    QSize GlyphSize() const;

    // The colour drawn at this moment (between face and focused while fading).
    QColor CurrentFaceColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void FadeTo(qreal target);

    QColor color_{0x80, 0x80, 0x80};
    QColor colorFocused_{0x65, 0x68, 0xD1};
    QColor colorDown_{0x88, 0x88, 0xAA};
    QColor colorBorder_{Qt::black};
    QColor colorHighLight_{Qt::black};
    QColor colorShadow_{Qt::black};
    QColor fontColor_{Qt::black};
    QPixmap glyph_;
    QVariantAnimation fade_;
    qreal fadeLevel_ = 0.0;  // 0 face .. 1 focused
    int fadeInterval_ = 10;
    int fadeSpeed_ = 10;
};

class TFlatListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TFlatListBox(QWidget* parent = nullptr);
    void SetColor(const QColor& c);
    void SetColorBorder(const QColor& c);
    void SetColorItemFrame(const QColor& c);
    void SetColorItemSelected(const QColor& c);
    void SetColorSelectionFrame(const QColor& c);
    void SetFontColor(const QColor& c);
    QColor Color() const { return color_; }
    QColor ColorBorder() const { return colorBorder_; }
    QColor ColorItemFrame() const { return colorItemFrame_; }
    QColor ColorItemSelected() const { return colorItemSelected_; }
    QColor ColorSelectionFrame() const { return colorSelectionFrame_; }
    QColor FontColor() const { return fontColor_; }

signals:
    // The user chose entry `row`: the mouse button let go after a press on an entry (the
    // entry that is current then, wherever the press was dragged to; the same entry again
    // counts too), or a key moved to it. Changes made by the program are not reported.
    void Chosen(int row);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Restyle();
    bool pressedOnEntry_ = false;
    QColor color_{Qt::white};
    QColor colorBorder_{0x80, 0x80, 0x80};
    QColor colorItemFrame_{0x80, 0x80, 0x80};
    QColor colorItemSelected_{0x65, 0x68, 0xD1};
    QColor colorSelectionFrame_{Qt::black};
    QColor fontColor_{Qt::black};
};

class TFlatEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TFlatEdit(QWidget* parent = nullptr);
    // Flat colour: background without focus; focused colour: background with focus.
    void SetColorFlat(const QColor& c);
    void SetColorFocused(const QColor& c);
    void SetColorBorder(const QColor& c);
    void SetFontColor(const QColor& c);
    QColor ColorFlat() const { return colorFlat_; }
    QColor ColorFocused() const { return colorFocused_; }
    QColor ColorBorder() const { return colorBorder_; }
    QColor FontColor() const { return fontColor_; }

private:
    void Restyle();
    QColor colorFlat_{Qt::white};
    QColor colorFocused_{Qt::white};
    QColor colorBorder_{0x80, 0x80, 0x80};
    QColor fontColor_{Qt::black};
};

class TFlatCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TFlatCheckBox(QWidget* parent = nullptr);
    void SetColor(const QColor& c);         // box face
    void SetColorFocused(const QColor& c);  // box face under the mouse
    void SetColorDown(const QColor& c);     // box face while pressed
    void SetColorCheck(const QColor& c);
    void SetColorBorder(const QColor& c);
    void SetFontColor(const QColor& c);
    QColor Color() const { return color_; }
    QColor ColorFocused() const { return colorFocused_; }
    QColor ColorDown() const { return colorDown_; }
    QColor ColorCheck() const { return colorCheck_; }
    QColor ColorBorder() const { return colorBorder_; }
    QColor FontColor() const { return fontColor_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint&) const override { return true; }

private:
    QColor color_{Qt::white};
    QColor colorFocused_{Qt::white};
    QColor colorDown_{0xC0, 0xC0, 0xC0};
    QColor colorCheck_{Qt::black};
    QColor colorBorder_{0x80, 0x80, 0x80};
    QColor fontColor_{Qt::black};
};

// A progress bar drawn on a 32-bit picture. Range Min..Max; when animated, setting the
// position moves the drawn value there over about a second (a 30 ms step timer).
class TFlatProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit TFlatProgressBar(QWidget* parent = nullptr);
    void SetRange(int min, int max);
    void SetPosition(int pos);
    int Position() const { return position_; }
    int Minimum() const { return min_; }
    int Maximum() const { return max_; }
    // The value drawn at this moment (moving toward Position while animated).
    double DrawnValue() const { return drawn_; }
    void SetAnimated(bool on) { animated_ = on; }
    bool Animated() const { return animated_; }
    void SetBackColor(const QColor& c);
    void SetColor(const QColor& c);
    void SetContrast(int contrast);  // 0..255: the outermost rows differ by this much
    QColor BackColor() const { return backColor_; }
    QColor BarColor() const { return color_; }
    // The picture as drawn now, the size of the control.
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void ChangePosition(int pos);
    void Step();
    int min_ = 0, max_ = 100;
    int position_ = 0;
    double drawn_ = 0.0;
    double stepSize_ = 0.0;
    bool animated_ = false;
    int contrast_ = 255;
    QColor backColor_{Qt::white};
    QColor color_{Qt::black};
    QTimer timer_;
};
