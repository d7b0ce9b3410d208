#pragma once
// Sub-page 2 of the configuration, rules: the start position (each variant with its
// picture), the mark on the disc placed last, and the language of the interface (each
// with its flag), which takes effect as soon as it is chosen and is kept in the same
// setting the language page sets.
#include <vector>

#include "ConfigSubPage.h"
#include "LangCtrl.h"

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
    QLabel* lbLanguage = nullptr;
    TOwnerDrawnCombo* cbLanguage = nullptr;

private:
    QPixmap VariantPicture(int index) const;
    void LanguageChosen(int index);
    std::vector<LanguageEntry> languages_;
    std::vector<QPixmap> flags_;
};
