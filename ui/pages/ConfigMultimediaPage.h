#pragma once
// Sub-page 0 of the configuration, multimedia: the board background (the last item is a
// colour of the player's own), the disc set, the flip animation speed and the volume.
#include <QPixmap>
#include <functional>
#include <optional>

#include "Bitmap32.h"
#include "ConfigSubPage.h"
#include "OwnerDrawnCombo.h"

#include "FlatControls.h"

// The volume bar: its frame and ten blocks (one per step of 10) in the bar colour, on
// the background colour.
class TVolumeBar : public TFlatProgressBar {
    Q_OBJECT
public:
    using TFlatProgressBar::TFlatProgressBar;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The background and disc-set boxes: every item is a 43 x 43 tile on the colour of the
// tile's pixel (1, 1); the background box writes its text in a black box beside it.
class TTileCombo : public TOwnerDrawnCombo {
    Q_OBJECT
public:
    // `tile` gives item i's tile (an empty bitmap when there is none); `withText` draws
    // the item texts.
    TTileCombo(QWidget* parent, std::function<TBitmap32(int)> tile, bool withText);
    void PaintItem(QPainter& p, const QRect& rect, int index, bool selected, bool focused,
                   bool inList) const override;

private:
    std::function<TBitmap32(int)> tile_;
    bool withText_;
};

class TConfigMultimediaPage : public TConfigSubPage {
    Q_OBJECT
public:
    TConfigMultimediaPage(QWidget* parent, TfrmPopup& popup);

    void Fill(bool inGame) override;
    void TakeOver() override;
    void ApplyTexts() override;

    // OK on the configuration page: the background and disc set are taken over, the
    // tiles rebuilt when either changed, and the board drawn.
    void TakeOverBoardLook();

    // The user's actions (each plays the click sound).
    void cbBackColorClick();
    void btVolUpClick();
    void btVolDownClick();
    void pbVolumeClick(int x);
    void imVolDownClick();
    void imVolMaxClick();

    // The colour dialog for the custom background: it opens and returns at once, and
    // `answer` hears the chosen colour (0x00RRGGBB), or nothing when the user cancels.
    // Tests replace it.
    using TColorAnswer = std::function<void(std::optional<uint32_t> rgb)>;
    using TColorChooser = std::function<void(uint32_t initial, TColorAnswer answer)>;
    void SetColorChooser(TColorChooser chooser) { chooseColor_ = std::move(chooser); }

    QLabel* lbBackColor = nullptr;
    TTileCombo* cbBackColor = nullptr;
    TTileCombo* cbDiskType = nullptr;
    QLabel* lbAnimSpeed = nullptr;
    TOwnerDrawnCombo* cbAnimSpeed = nullptr;
    QLabel* lbSoundVolume = nullptr;
    QLabel* imVolDown = nullptr;
    TFlatButton* btVolDown = nullptr;
    TVolumeBar* pbVolume = nullptr;
    TFlatButton* btVolUp = nullptr;
    QLabel* imVolMax = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The bar's new position: into FSoundVolume at once, then the click is heard.
    void SetVolume(int position);
    // The colour dialog's answer: the custom tile in the new colour at once, before OK.
    void CustomColorChosen(std::optional<uint32_t> rgb);
    TColorChooser chooseColor_;
};
