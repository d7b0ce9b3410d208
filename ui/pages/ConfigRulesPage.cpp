/*
 * Lets the player pick the start variant, the marks on new discs and the interface language. The
 * first two are read from the settings in Fill and written back in TakeOver, while a language goes
 * through LanguageChosen and is switched at once. The rows of the language box, languages_ and
 * flags_ share one index, so Fill rebuilds the three together. Without a game, loading and storing
 * do nothing.
 */
#include "ConfigRulesPage.h"

#include "FlatControls.h"
#include "G32ImageList.h"
#include "GameCtrl.h"
#include "LangText.h"
#include "OwnerDrawnCombo.h"
#include "PageText.h"
#include "ScreenPicture.h"
#include "Shape.h"
#include "TextCase.h"
#include "pages/LanguagePage.h"

TConfigRulesPage::TConfigRulesPage(QWidget* parent, TfrmPopup& popup)
    : TConfigSubPage(parent, popup, "tsRules") {
    lbStartupType =
        Label("lbStartupType", 10, 10, QString::fromUtf8("Początkowe ustawienie pionków:"));

    cbStartupType = new TOwnerDrawnCombo(this);
    cbStartupType->setObjectName(QStringLiteral("cbStartupType"));
    cbStartupType->setGeometry(40, 30, 191, 28);
    cbStartupType->SetItemHeight(22);
    cbStartupType->SetColors(WinColor(kPanelInputBack), WinColor(kPanelText));
    // Passed as a function, so each call reads the popup's present selection colour instead of the
    // one valid when the page was built.
    cbStartupType->SetSelectColor([this] { return WinColor(Popup().FSelectColor); });
    cbStartupType->SetPictures([this](int i) { return VariantPicture(i); }, 1, 1);
    cbStartupType->SetTextPlace(25, -1);
    cbStartupType->addItem(QString::fromUtf8("Wariant 1 (domyślny)"));
    // Rows 1 to 3 become variants 2 to 4: the stored value is the row, one less than the number
    // shown.
    for (int i = 2; i <= 4; ++i) cbStartupType->addItem(QStringLiteral("Wariant %1").arg(i));
    // The activated signal comes from the user's choice and not from setCurrentIndex, so Fill
    // stays silent.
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

    lbLanguage = Label("lbLanguage", 10, 105, QString::fromUtf8("Język:"));
    cbLanguage = new TOwnerDrawnCombo(this);
    cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    cbLanguage->setGeometry(40, 125, 191, 24);
    cbLanguage->SetItemHeight(20);
    cbLanguage->SetColors(WinColor(kPanelInputBack), WinColor(kPanelText));
    cbLanguage->SetSelectColor([this] { return WinColor(Popup().FSelectColor); });
    cbLanguage->SetPictures(
        [this](int i) {
            // The row can be -1 with nothing selected, and flags_ is empty until the first Fill;
            // both give an empty picture.
            return i >= 0 && size_t(i) < flags_.size() ? flags_[size_t(i)] : QPixmap();
        },
        2, 2);
    cbLanguage->SetTextPlace(25, 3);
    // It matters that activated ignores selections made by code: Fill selects a row itself and is
    // also called from LanguageChosen, so a signal for any index change could lead back into a
    // switch.
    connect(cbLanguage, &QComboBox::activated, this, [this](int i) {
        Click();
        LanguageChosen(i);
    });
}

void TConfigRulesPage::LanguageChosen(int index) {
    TGame* game = Game();
    // Also guards the access to languages_, which has entries only after Fill.
    if (!game || index < 0 || size_t(index) >= languages_.size()) return;
    const TCp1250Text chosen = ChosenLanguageName(languages_[size_t(index)].name);
    // Choosing the language already in use, whatever the case of its letters, ends here without
    // loading anything.
    if (SameTextIgnoringCase(chosen.Bytes(), game->Settings().FLanguage.Text().Bytes())) return;
    // Held by value, because the next line overwrites the setting and a failed switch needs the
    // old name again.
    const TCp1250Text before = game->Settings().FLanguage.Text();
    game->Settings().FLanguage = chosen;
    if (SwitchLanguage(Popup(), chosen)) return;
    // The file went away or is unreadable: back to the language in use.
    game->Settings().FLanguage = before;
    // The setting is put back before this second switch, so that setting and loaded texts name the
    // same language.
    SwitchLanguage(Popup(), before);
    // Reads the offered languages afresh, which drops a file that has gone, and selects the
    // restored language.
    Fill(false);
}

QPixmap TConfigRulesPage::VariantPicture(int index) const {
    // Picture i of "startup_types" in the board graphics.
    const TG32ImageList* graphics = Popup().Host().Graphics();
    // Without board graphics the row simply has no picture.
    if (!graphics) return {};
    const QImage frame = ScreenPicture(graphics->Items, "startup_types", index, PictureRatio());
    return frame.isNull() ? QPixmap() : QPixmap::fromImage(frame);
}

void TConfigRulesPage::ApplyTexts() {
    SetLabelText(lbStartupType, LanguageText("STARTUPTYPE"));
    const TUiText variant = LanguageText("VARIANT");
    // With the texts "Wariant" and "domyślny" this gives "Wariant 1 (domyślny)". Changing the text
    // in place keeps the selected row.
    cbStartupType->setItemText(
        0, QText(FormatText("%s %d (%s)", {variant, 1, LanguageText("DEFAULT")})));
    for (int i = 1; i <= 3; ++i)
        cbStartupType->setItemText(i, QText(FormatText("%s %d", {variant, i + 1})));
    cbMarkNewDisks->setText(QText(LanguageText("SHOWMARKS")));
    SetLabelText(lbLanguage, LanguageText("LANGUAGE"));
}

void TConfigRulesPage::Fill(bool) {
    TGame* game = Game();
    if (!game) return;
    // The start variant (the first when out of range), then the marks.
    cbStartupType->setCurrentIndex(
        game->Settings().FStartupType < cbStartupType->count() ? game->Settings().FStartupType : 0);
    cbMarkNewDisks->setChecked(game->Settings().FShowMarks);
    // The languages as the files are now, the one in use selected.
    languages_ = OfferedLanguages();
    // Cleared along with the box, or the old flags would stand before the new ones and shift every
    // picture.
    flags_.clear();
    cbLanguage->clear();
    std::vector<TCp1250Text> names;
    for (const LanguageEntry& e : languages_) {
        // Collected in row order, so the index PreselectLanguage finds among them can serve as a
        // row of the box.
        names.push_back(e.name);
        // The flag goes in before the row is added, so a row that exists has its picture. A
        // language without a flag file gets an empty one, which keeps the indices in step.
        flags_.push_back(e.flagPath.empty() ? QPixmap() : LanguageFlagPixmap(e.flagPath));
        cbLanguage->addItem(QText(e.shownName));
    }
    cbLanguage->setCurrentIndex(PreselectLanguage(names, game->Settings().FLanguage.Text(), {}));
}

void TConfigRulesPage::TakeOver() {
    TGame* game = Game();
    if (!game) return;
    // A box with no selection reports -1, which would turn into 255 in a uint8_t; it is stored as
    // 0, the first variant.
    game->Settings().FStartupType = uint8_t(std::max(0, cbStartupType->currentIndex()));
    game->Settings().FShowMarks = cbMarkNewDisks->isChecked();
}
