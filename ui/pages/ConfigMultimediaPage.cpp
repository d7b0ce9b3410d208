/*
 * Builds the multimedia controls, fills them from the game's settings and writes the choices back.
 * Fill copies settings into the controls. TakeOver writes animation speed and volume back, while
 * TakeOverBoardLook handles the background and disc set, because those may need new tiles and a
 * redrawn board. Two choices do not wait for either: a volume change and a newly chosen custom
 * colour go straight into the settings. The tile boxes keep no pictures; they ask the host's
 * renderer for a tile at each paint, so rebuilt tiles show after a repaint. Game and host can both
 * be null, and each use checks for that.
 */
#include "ConfigMultimediaPage.h"

#include <QApplication>
#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <exception>

#include "ConfigValues.h"
#include "FlatControls.h"
#include "GameCtrl.h"
#include "GraphCtrl.h"
#include "LangText.h"
#include "OpenDialog.h"
#include "PageText.h"
#include "Palette.h"
#include "PictureNames.h"
#include "Shape.h"
#include "SkinCtrl.h"
#include "UiData.h"
#include "WhileAlive.h"

namespace {

// A 43 pixel tile with one pixel free on each side: 1 + 43 + 1 = 45. PaintItem relies on this when
// it draws the tile at offset (1, 1).
constexpr int kTileItemHeight = 45;
constexpr int kTileBoxHeight = kTileItemHeight + 6;  // the closed box: one item and its frame

QColor RgbOf(TColor32 c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Dotted rectangle one pixel inside the item's edge, so it does not cover the white frame
// PaintItem draws on the edge itself. The extra -1 at the right and bottom is there because
// drawRect with a one pixel pen reaches one pixel past the given width and height.
void DrawFocusRect(QPainter& p, const QRect& r) {
    QPen pen(Qt::white);
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(1, 1, -2, -2));
}

// The platform's colour dialog: opened fully, any colour, sixteen empty custom slots.
void ChooseColorInDialog(QWidget* parent, uint32_t initial,
                         TConfigMultimediaPage::TColorAnswer answer) {
    // The custom slots are static in QColorDialog, shared by the whole program, so colours left
    // there by an earlier dialog are wiped at each opening.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(Qt::white));
    // The initial colour is 0x00RRGGBB: 0x336699 is taken apart into red 51, green 102 and blue
    // 153.
    auto* dialog = new QColorDialog(
        QColor(int((initial >> 16) & 0xFF), int((initial >> 8) & 0xFF), int(initial & 0xFF)),
        parent);
    dialog->setObjectName(QStringLiteral("dlgColor"));
    const TUiText title = LanguageText("COLORDIALOG");
    if (!title.empty()) dialog->setWindowTitle(QText(title));
    OpenDialog(
        dialog,
        [dialog, answer = std::move(answer)](int result) {
            // The colour is read from the dialog here, so the dialog must still exist when this
            // handler runs. rgb() carries 0xFF in the top byte; the mask removes it, as callers
            // expect 0x00RRGGBB. A cancel is also answered, with nullopt.
            if (result != QDialog::Accepted) answer(std::nullopt);
            else answer(uint32_t(dialog->selectedColor().rgb()) & 0xFFFFFFu);
        },
        parent);
}

// Restores the cursor and the popup however the step ends.
class TBusyPopup {
public:
    // Override cursors form a stack, so the push here needs exactly one pop in the destructor.
    // Disabling the popup keeps the user from clicking in it meanwhile.
    explicit TBusyPopup(QWidget& popup) : popup_(popup) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        popup_.setEnabled(false);
    }
    // Runs on an early return and on an exception too. It enables the popup whatever its state was
    // before, so it suits only a popup that was enabled.
    ~TBusyPopup() {
        popup_.setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    // Not copyable: a copy's destructor would pop an override cursor that the copy never pushed.
    TBusyPopup(const TBusyPopup&) = delete;
    TBusyPopup& operator=(const TBusyPopup&) = delete;

private:
    QWidget& popup_;
};

}  // namespace

// ---- TVolumeBar --------------------------------------------------------------------

void TVolumeBar::paintEvent(QPaintEvent*) {
    // Ten blocks, one per step of 10, in the bar colour inside a frame of the same colour,
    // on the background colour.
    QPainter p(this);
    // The whole area is filled first, so blocks of an earlier, higher volume disappear.
    p.fillRect(rect(), BackColor());
    p.setPen(BarColor());
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    // Rounded to the nearest step, halves upwards: 44 lights four blocks, 45 lights five. The
    // clamp keeps the count within the ten blocks there is room for.
    const int filled = std::clamp(int(std::lround(DrawnValue() / 10.0)), 0, 10);
    for (int i = 0; i < filled; ++i) {
        // Both ends are computed from the full width, so rounding does not add up from block to
        // block. In a bar 93 wide the inner width is 89: block 0 starts at 0 and is 7 wide, block
        // 1 starts at 8, which leaves a gap of one pixel. The max keeps a block visible in a very
        // narrow bar.
        const int x0 = inner.left() + inner.width() * i / 10;
        const int x1 = inner.left() + inner.width() * (i + 1) / 10 - 1;
        p.fillRect(QRect(x0, inner.top(), std::max(1, x1 - x0), inner.height()), BarColor());
    }
}

// ---- TTileCombo --------------------------------------------------------------------

TTileCombo::TTileCombo(QWidget* parent, std::function<TBitmap32(int)> tile, bool withText)
    : TOwnerDrawnCombo(parent), tile_(std::move(tile)), withText_(withText) {
    SetItemHeight(kTileItemHeight);
    // Three items at a time, dropping below the box (the style's own popup would show
    // them all over the box).
    setMaxVisibleItems(3);
    // Without this, a style that uses a menu-like popup for the box ignores setMaxVisibleItems.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Paints both the closed box and the rows of the open list; inList tells them apart. An index
// outside the items, such as -1 when nothing is chosen, gives a plain background without tile or
// text.
void TTileCombo::PaintItem(QPainter& p, const QRect& rect, int index, bool selected, bool focused,
                           bool inList) const {
    p.save();
    // The range is tested before the call, so tile_ sees only valid item indices, and an empty
    // tile_ is not called, which would throw.
    const TBitmap32 tile = index >= 0 && index < count() && tile_ ? tile_(index) : TBitmap32();
    // The tile's own colour, in every state: the list never shows its highlight here.
    const bool readable = tile.Width() > 1 && tile.Height() > 1;
    // Pixel (1, 1) exists only in a tile of at least 2 x 2, hence the test above; otherwise the
    // box's background colour is used.
    p.fillRect(rect, readable ? RgbOf(tile.Pixel(1, 1)) : BackColor());
    if (index >= 0 && index < count()) {
        if (!tile.Empty())
            p.drawImage(rect.left() + 1, rect.top() + 1, BitmapView(tile, QImage::Format_ARGB32));
        if (withText_) {
            // White text in a black box with a white border, beside the tile: as wide as
            // the box is meant to be, or the text when it is longer; a text too long for
            // the item goes on two lines or smaller (FitText). Nothing of it is drawn
            // outside the item.
            p.save();
            // Intersecting keeps the clip the painter already had instead of replacing it.
            p.setClipRect(rect, Qt::IntersectClip);
            // The tile ends before offset 48, where the black box begins; the text starts 4 pixels
            // inside that box.
            const int textLeft = rect.left() + 52;
            const int boxLimit = rect.right() - 1;  // the box's right end, inside the item
            // The last argument is the room for text, with 4 pixels kept free at the right. For an
            // item at 0 that is 141 wide, right() is 140, boxLimit 139, and the room is 139 - 4 -
            // 52 = 83.
            const TFittedText fitted = FitText(itemText(index), font(), boxLimit - 4 - textLeft);
            const QFontMetrics fm(fitted.Font);
            int textWidth = 0;
            for (const QString& line : fitted.Lines)
                textWidth = std::max(textWidth, fm.horizontalAdvance(line));
            const int th = fm.height() * int(fitted.Lines.size());
            // The box is the text height plus 4, centred in the item. With a height of 45 and text
            // 16 high, top is 12 and bottom 32, and the text itself starts at 14.
            const int top = rect.top() + (rect.height() - th - 4) / 2;
            const int bottom = rect.top() + (rect.height() + th + 4) / 2;
            // At least up to offset 115, so short names get boxes of equal width. In the item
            // above, text 40 wide ends at 96 and is raised to 115, while text 80 wide gives 136,
            // still under the limit of 139.
            const int right =
                std::min(std::max(rect.left() + 115, textLeft + textWidth + 4), boxLimit);
            const QRect box(rect.left() + 48, top, right - (rect.left() + 48), bottom - top);
            p.fillRect(box, Qt::black);
            p.setPen(Qt::white);
            p.drawRect(box.adjusted(0, 0, -1, -1));
            p.setFont(fitted.Font);
            const int ty = rect.top() + int(std::nearbyint((rect.height() - th) / 2.0));
            // drawText at a point takes the baseline, so the ascent is added to each line's top.
            for (int i = 0; i < int(fitted.Lines.size()); ++i)
                p.drawText(textLeft, ty + i * fm.height() + fm.ascent(), fitted.Lines[i]);
            p.restore();
        }
    }
    // The item under the mouse or keys: a white frame in the open list, and the focus
    // rectangle.
    const bool hot = inList ? (selected || focused) : focused;
    // In the closed box only focus counts, since its item is always the chosen one; it gets the
    // dotted rectangle but not the solid frame.
    if (inList && hot) {
        p.setPen(Qt::white);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    if (hot) DrawFocusRect(p, rect);
    p.restore();
}

// ---- TConfigMultimediaPage ---------------------------------------------------------

TConfigMultimediaPage::TConfigMultimediaPage(QWidget* parent, TfrmPopup& popup)
    : TConfigSubPage(parent, popup, "tsMultimedia") {
    lbBackColor = Label("lbBackColor", 10, 5);

    // The host is asked for at each call, not once here, so the box can be built before there is a
    // host; until then its tiles are empty.
    cbBackColor = new TTileCombo(
        this,
        [this](int i) {
            TBitmap32 tile;
            if (IConfigHost* host = Host()) host->Display().GetBackgroundTile(i, tile);
            return tile;
        },
        true);
    cbBackColor->setObjectName(QStringLiteral("cbBackColor"));
    cbBackColor->setGeometry(25, 22, 141, kTileBoxHeight);
    cbBackColor->SetColors(WinColor(kPanelColor), WinColor(kPanelText));
    // activated comes only from a choice by the user, not from setCurrentIndex, so Fill can set
    // the boxes without a click sound or a colour dialog.
    connect(cbBackColor, &QComboBox::activated, this, &TConfigMultimediaPage::cbBackColorClick);

    cbDiskType = new TTileCombo(
        this,
        [this](int i) {
            TBitmap32 tile;
            if (IConfigHost* host = Host()) host->Display().GetDiskSetPreview(i, tile);
            return tile;
        },
        false);
    cbDiskType->setObjectName(QStringLiteral("cbDiskType"));
    cbDiskType->setGeometry(162, 22, 67, kTileBoxHeight);
    cbDiskType->SetColors(WinColor(kPanelColor), WinColor(kPanelText));
    connect(cbDiskType, &QComboBox::activated, this, [this] { Click(); });

    lbAnimSpeed = Label("lbAnimSpeed", 10, 85);
    cbAnimSpeed = new TOwnerDrawnCombo(this);
    cbAnimSpeed->setObjectName(QStringLiteral("cbAnimSpeed"));
    cbAnimSpeed->setGeometry(25, 103, 141, 21);
    cbAnimSpeed->SetItemHeight(15);
    cbAnimSpeed->SetColors(WinColor(kPanelInputBack), WinColor(kPanelText));
    // Passed as a function, so the colour is read from the popup when the combo asks for it and
    // follows a later change.
    cbAnimSpeed->SetSelectColor([this] { return WinColor(Popup().FSelectColor); });
    cbAnimSpeed->SetTextPlace(2, -1);
    // Placeholders that ApplyTexts overwrites. All four must exist by then, because setItemText
    // does not add items, and their order matters: the index itself is stored as FAnimationSpeed.
    for (const char* item : {"None", "Speed 1", "Speed 2", "Speed 3"})
        cbAnimSpeed->addItem(QString::fromLatin1(item));
    connect(cbAnimSpeed, &QComboBox::activated, this, [this] { Click(); });

    lbSoundVolume = Label("lbSoundVolume", 10, 137);
    auto makeIcon = [this](const char* name, int x, int y, int frame) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QString::fromLatin1(name));
        icon->setTextFormat(Qt::PlainText);
        const QImage picture = UiPictureFrame(pic::kVolumeIcons, frame);
        // Without the picture the label still gets a size, so it can be clicked.
        if (!picture.isNull()) icon->setPixmap(MagentaKeyed(picture));
        icon->setGeometry(
            QRect(QPoint(x, y), picture.isNull() ? QSize(16, 13) : UiPictureSize(picture)));
        icon->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal; eventFilter turns the mouse press into the action.
        icon->installEventFilter(this);
        return icon;
    };
    auto makeStep = [this](const char* name, int x, TArrowDirection direction) {
        auto* b = new TFlatButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, 158, 13, 13);
        b->SetColor(WinColor(kPanelColor));
        b->SetColorFocused(WinColor(kPanelColor));
        b->SetColorDown(WinColor(kSelectBlue));
        // Border, highlight and shadow share one colour, which gives a flat frame; the loop calls
        // the three setters through member pointers.
        for (auto set : {&TFlatButton::SetColorBorder, &TFlatButton::SetColorHighLight,
                         &TFlatButton::SetColorShadow})
            (b->*set)(WinColor(kPanelText));
        b->SetGlyph(ImageFromBitmap(ArrowGlyph(direction, Color32(255, 255, 255))));
        return b;
    };
    imVolDown = makeIcon("imVolDown", 55, 159, 0);
    btVolDown = makeStep("btVolDown", 74, TArrowDirection::Left);
    pbVolume = new TVolumeBar(this);
    pbVolume->setObjectName(QStringLiteral("pbVolume"));
    pbVolume->setGeometry(88, 158, 93, 13);
    pbVolume->SetRange(0, 100);
    pbVolume->SetAnimated(false);
    pbVolume->SetBackColor(WinColor(kPanelColor));
    pbVolume->SetColor(WinColor(kPanelText));
    pbVolume->setCursor(Qt::PointingHandCursor);
    pbVolume->setFocusPolicy(Qt::TabFocus);  // Tab reads the volume (the arrows change it)
    pbVolume->installEventFilter(this);
    btVolUp = makeStep("btVolUp", 182, TArrowDirection::Right);
    imVolMax = makeIcon("imVolMax", 200, 159, 1);
    connect(btVolDown, &QAbstractButton::clicked, this, &TConfigMultimediaPage::btVolDownClick);
    connect(btVolUp, &QAbstractButton::clicked, this, &TConfigMultimediaPage::btVolUpClick);

    // The default chooser. The popup, not this page, is the dialog's parent.
    chooseColor_ = [this](uint32_t initial, TColorAnswer answer) {
        ChooseColorInDialog(&Popup(), initial, std::move(answer));
    };
}

// Sets the fixed texts only. The background names are written by Fill, because their number
// depends on the host's tiles.
void TConfigMultimediaPage::ApplyTexts() {
    SetLabelText(lbBackColor, LanguageText("BACKCOLOR"));
    SetLabelText(lbAnimSpeed, LanguageText("DISKANIMSPEED"));
    SetLabelText(lbSoundVolume, LanguageText("SOUNDVOLUME"));
    // Arrows without a caption: their names are for a screen reader.
    btVolDown->setAccessibleName(QText(LanguageText("A11YVOLDOWN")));
    btVolUp->setAccessibleName(QText(LanguageText("A11YVOLUP")));
    cbAnimSpeed->setItemText(0, QText(LanguageText("NONE")));
    for (int i = 1; i <= 3; ++i)
        cbAnimSpeed->setItemText(i, QText(FormatText("%s %d", {LanguageText("SPEED"), i})));
}

void TConfigMultimediaPage::Fill(bool) {
    TGame* game = Game();
    if (!game) return;
    IConfigHost* host = Host();
    const int n = host ? host->Display().BackgroundCount() : 0;
    // One item per background tile, the last one for the custom colour.
    cbBackColor->clear();
    // Item i belongs to tile i. With n = 5 the numbered colours 1 to 4 take indices 0 to 3 and the
    // custom colour index 4. With no host n is 0, the loop does not run and the custom item stands
    // alone at index 0.
    for (int k = 1; k <= n - 1; ++k)
        cbBackColor->addItem(QText(FormatText("%s %d", {LanguageText("COLOR"), k})));
    cbBackColor->addItem(QText(LanguageText("MORECOLOR")));
    // A stored index past the end, say 7 with five items, falls back to the first item; the same
    // is done for the two boxes below.
    cbBackColor->setCurrentIndex(game->Settings().FBackgroundIndex < cbBackColor->count()
                                     ? game->Settings().FBackgroundIndex
                                     : 0);
    // The three disc sets.
    cbDiskType->clear();
    // These names are not painted, as the box was made without text.
    for (int k = 0; k < 3; ++k) cbDiskType->addItem(QStringLiteral("Disk%1").arg(k));
    cbDiskType->setCurrentIndex(game->Settings().FDiskIndex < 3 ? game->Settings().FDiskIndex : 0);
    // The animation speed.
    cbAnimSpeed->setCurrentIndex(game->Settings().FAnimationSpeed < cbAnimSpeed->count()
                                     ? game->Settings().FAnimationSpeed
                                     : 0);
    // The six volume controls only with sound, then the bar.
    for (QWidget* w : std::initializer_list<QWidget*>{btVolDown, btVolUp, pbVolume, imVolDown,
                                                      imVolMax, lbSoundVolume})
        w->setVisible(game->FSoundAvailable);
    pbVolume->SetPosition(VolumeForBar(game->Settings().FSoundVolume));
}

// Background and disc set are left out here on purpose of TakeOverBoardLook, which must compare
// them with the old settings first.
void TConfigMultimediaPage::TakeOver() {
    TGame* game = Game();
    if (!game) return;
    // currentIndex is -1 when nothing is chosen; without the max the cast would store 255.
    game->Settings().FAnimationSpeed = uint8_t(std::max(0, cbAnimSpeed->currentIndex()));
    game->Settings().FSoundVolume = uint8_t(std::clamp(pbVolume->Position(), 0, 100));
}

void TConfigMultimediaPage::TakeOverBoardLook() {
    TGame* game = Game();
    if (!game) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int background = std::max(0, cbBackColor->currentIndex());
    const int disks = std::max(0, cbDiskType->currentIndex());
    // Whether either changed; both are taken over.
    const bool changed =
        background != game->Settings().FBackgroundIndex || disks != game->Settings().FDiskIndex;
    // Stored only after the comparison, which would otherwise never find a difference, and before
    // the rebuild and redraw below.
    game->Settings().FBackgroundIndex = uint8_t(background);
    game->Settings().FDiskIndex = uint8_t(disks);
    // New tiles when either changed; the board is drawn again in any case.
    if (IConfigHost* host = Host()) {
        // The try covers the rebuild alone, so the board is still drawn when the rebuild fails. A
        // new custom colour does not count as a change here, because CustomColorChosen has already
        // rebuilt the tiles for it.
        try {
            if (changed) host->Display().BuildBackgrounds();
        } catch (const std::exception&) {
            // A picture missing from the board graphics: the tiles stay as they were.
        }
        host->Display().DrawBoard();
    }
    QApplication::restoreOverrideCursor();
}

// The chosen index is not stored here; it waits for TakeOverBoardLook.
void TConfigMultimediaPage::cbBackColorClick() {
    Click();
    TGame* game = Game();
    if (!game) return;
    // Only the last item opens the colour dialog.
    if (cbBackColor->currentIndex() != cbBackColor->count() - 1 || !chooseColor_) return;
    // The stored colour has an alpha byte, which the chooser does not take: 0xFF336699 is passed
    // as 0x336699. The answer arrives after this method has returned, when the page may be gone,
    // hence the WhileAlive wrapper.
    chooseColor_(game->Settings().FBackgroundColor & 0xFFFFFFu,
                 WhileAlive(this, [this](std::optional<uint32_t> rgb) { CustomColorChosen(rgb); }));
}

void TConfigMultimediaPage::CustomColorChosen(std::optional<uint32_t> rgb) {
    TGame* game = Game();
    if (!game || !rgb) return;
    const uint32_t before = game->Settings().FBackgroundColor;
    // Puts the opaque alpha byte back, so 0x336699 is stored as 0xFF336699. The comparison on the
    // next line is between full values with alpha and saves a rebuild when the same colour is
    // picked again.
    game->Settings().FBackgroundColor = 0xFF000000u | (*rgb & 0xFFFFFFu);
    if (game->Settings().FBackgroundColor == before) return;
    // The custom tile at once, before OK.
    TBusyPopup busy(Popup());
    if (IConfigHost* host = Host()) {
        // If the rebuild throws, the new colour stays in the settings and the boxes are still
        // repainted.
        try {
            host->Display().BuildBackgrounds();
        } catch (const std::exception&) {}
    }
    // The open list is a widget of its own, so the closed box and the list's viewport each need an
    // update.
    cbBackColor->update();
    cbBackColor->view()->viewport()->update();
}

// The common end of all volume actions: arrows, bar and icons.
void TConfigMultimediaPage::SetVolume(int position) {
    pbVolume->SetPosition(position);
    // Clamped before the cast, since -1 would otherwise wrap to 255.
    if (TGame* game = Game()) game->Settings().FSoundVolume = uint8_t(std::clamp(position, 0, 100));
    Click();
}

// The step starts from the bar's position, not from the setting.
void TConfigMultimediaPage::btVolUpClick() { SetVolume(VolumeStepUp(pbVolume->Position())); }

void TConfigMultimediaPage::btVolDownClick() { SetVolume(VolumeStepDown(pbVolume->Position())); }

void TConfigMultimediaPage::pbVolumeClick(int x) {
    SetVolume(VolumeAtBarClick(x, pbVolume->width()));
}

void TConfigMultimediaPage::imVolDownClick() { SetVolume(0); }

void TConfigMultimediaPage::imVolMaxClick() { SetVolume(100); }

// Catches left presses on the three widgets that have no click signal of their own. Returning true
// ends the event there; every other event goes on to the base class.
bool TConfigMultimediaPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            if (watched == pbVolume) {
                // The position is relative to the watched widget, here the bar, which matches the
                // width pbVolumeClick measures against.
                pbVolumeClick(int(e->position().x()));
                return true;
            }
            if (watched == imVolDown) {
                imVolDownClick();
                return true;
            }
            if (watched == imVolMax) {
                imVolMaxClick();
                return true;
            }
        }
    }
    return TConfigSubPage::eventFilter(watched, event);
}
