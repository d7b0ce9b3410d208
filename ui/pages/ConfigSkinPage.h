#pragma once
// Sub-page 4 of the configuration, skins: the default skin and every skin file, each
// with a small preview, its title and two lines; a click puts the skin on at once.
#include <QPixmap>
#include <vector>

#include "ConfigSubPage.h"

class TFlatListBox;
class QPainter;

class TConfigSkinPage : public TConfigSubPage {
    Q_OBJECT
public:
    TConfigSkinPage(QWidget* parent, TfrmPopup& popup);

    // The list filled and the skin in use selected.
    void Fill(bool inGame) override;

    // A click on an entry (or a choice with the keys): the skin goes on at once.
    void lbSkinSelectClick();
    // Draws entry `index` into `rect` (42 pixels high).
    void lbSkinSelectDrawItem(QPainter& p, const QRect& rect, int index, bool selected,
                              bool focused) const;

    // The entries and previews of the list, in the same order.
    const std::vector<std::string>& Entries() const { return entries_; }
    const std::vector<QPixmap>& Previews() const { return ilSkinPreview_; }

    TFlatListBox* lbSkinSelect = nullptr;

private:
    std::vector<std::string> entries_;
    std::vector<QPixmap> ilSkinPreview_;
    bool filling_ = false;
};
