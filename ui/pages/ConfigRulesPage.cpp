#include "ConfigRulesPage.h"

#include "FlatControls.h"
#include "G32ImageList.h"
#include "GameCtrl.h"
#include "LangText.h"
#include "OwnerDrawnCombo.h"
#include "PageText.h"
#include "Shape.h"

TConfigRulesPage::TConfigRulesPage(QWidget* parent, TfrmPopup& popup)
    : TConfigSubPage(parent, popup, "tsRules") {
    lbStartupType =
        Label("lbStartupType", 10, 10, QString::fromUtf8("Początkowe ustawienie pionków:"));

    cbStartupType = new TOwnerDrawnCombo(this);
    cbStartupType->setObjectName(QStringLiteral("cbStartupType"));
    cbStartupType->setGeometry(40, 30, 191, 28);
    cbStartupType->SetItemHeight(22);
    cbStartupType->SetColors(WinColor(kPanelInputBack), WinColor(kPanelText));
    cbStartupType->SetSelectColor([this] { return WinColor(Popup().FSelectColor); });
    cbStartupType->SetPictures([this](int i) { return VariantPicture(i); }, 1, 1);
    cbStartupType->SetTextPlace(25, -1);
    cbStartupType->addItem(QString::fromUtf8("Wariant 1 (domyślny)"));
    for (int i = 2; i <= 4; ++i) cbStartupType->addItem(QStringLiteral("Wariant %1").arg(i));
    connect(cbStartupType, &QComboBox::activated, this, [this] { Click(); });

    cbMarkNewDisks = new TFlatCheckBox(this);
    cbMarkNewDisks->setObjectName(QStringLiteral("cbMarkNewDisks"));
    cbMarkNewDisks->setGeometry(10, 70, 261, 21);
    cbMarkNewDisks->SetColor(WinColor(kPanelInputBack));
    cbMarkNewDisks->SetColorFocused(WinColor(kPanelInputBack));
    cbMarkNewDisks->SetColorDown(WinColor(kPanelInputBack));
    cbMarkNewDisks->SetColorCheck(WinColor(kPanelText));
    cbMarkNewDisks->SetColorBorder(WinColor(kPanelText));
    cbMarkNewDisks->SetFontColor(WinColor(kPanelText));
}

QPixmap TConfigRulesPage::VariantPicture(int index) const {
    // Picture i of "startup_types" in the board graphics.
    const TG32ImageList* graphics = Popup().Host().Graphics();
    if (!graphics) return {};
    const int i = graphics->Items.PictureIndex("startup_types");
    if (i < 0) return {};
    TBitmap32 frame;
    graphics->Items.Items(i).CopyFrame(frame, index);
    if (frame.Empty()) return {};
    return QPixmap::fromImage(ImageFromBitmap(frame, QImage::Format_ARGB32));
}

void TConfigRulesPage::ApplyTexts() {
    SetLabelText(lbStartupType, LanguageText("STARTUPTYPE"));
    const TCp1250Text variant = LanguageText("VARIANT");
    cbStartupType->setItemText(
        0, QText(FormatText("%s %d (%s)", {variant, 1, LanguageText("DEFAULT")})));
    for (int i = 1; i <= 3; ++i)
        cbStartupType->setItemText(i, QText(FormatText("%s %d", {variant, i + 1})));
    cbMarkNewDisks->setText(QText(LanguageText("SHOWMARKS")));
}

void TConfigRulesPage::Fill(bool) {
    TGame* game = Game();
    if (!game) return;
    // The start variant (the first when out of range), then the marks.
    cbStartupType->setCurrentIndex(
        game->Settings().FStartupType < cbStartupType->count() ? game->Settings().FStartupType : 0);
    cbMarkNewDisks->setChecked(game->Settings().FShowMarks);
}

void TConfigRulesPage::TakeOver() {
    TGame* game = Game();
    if (!game) return;
    game->Settings().FStartupType = uint8_t(std::max(0, cbStartupType->currentIndex()));
    game->Settings().FShowMarks = cbMarkNewDisks->isChecked();
}
