#pragma once
// Sub-page 2 of the configuration, rules: the start position (each variant with its
// picture) and the mark on the disc placed last.
#include "ConfigSubPage.h"

class TFlatCheckBox;
class TOwnerDrawnCombo;

class TConfigRulesPage : public TConfigSubPage {
    Q_OBJECT
public:
    TConfigRulesPage(QWidget* parent, TfrmPopup& popup);

    void Fill(bool inGame) override;
    void TakeOver() override;
    void ApplyTexts() override;

    QLabel* lbStartupType = nullptr;
    TOwnerDrawnCombo* cbStartupType = nullptr;
    TFlatCheckBox* cbMarkNewDisks = nullptr;

private:
    QPixmap VariantPicture(int index) const;
};
