#pragma once
// Page 6, choosing the language: the language files of the data folder, each with its
// flag, the current (or the installer's) language selected first.
#include <QPixmap>
#include <functional>
#include <vector>

#include "LangCtrl.h"
#include "Popup.h"
#include "ScreenPicture.h"

class TOwnerDrawnCombo;

// The languages as the language page and the settings offer them: every language file,
// in the order of the names shown (each in its own script: the Latin names, then
// Cyrillic, then Japanese and Chinese).
std::vector<LanguageEntry> OfferedLanguages();
// The language whose code (HELPPREFIX) is the locale's ("pt_BR" for pt_BR, else the
// first with the locale's language, "de" for de_AT); empty for none and for "C".
TCp1250Text LanguageOfLocale(const std::vector<LanguageEntry>& entries, const std::string& locale);
// A language's flag picture, a Windows bitmap whose bottom-left pixel colour is
// transparent; null when it can't be read. For a screen of device pixel ratio `dpr` above
// 1 it has the screen's pixels and that ratio: the flag drawn for 200 % or 300 %
// ("NAME@2x.bmp" beside "NAME.bmp"; scaled down smoothly at 125 % and 150 %), or the
// flag enlarged smoothly where there is none.
QPixmap LanguageFlagPixmap(const std::string& path, qreal dpr = PictureRatio());
// Puts the language `name` in place at once, while the windows are open: its texts on
// every window and page, Qt's own dialogs, the help in its language (or the English one).
// False when its file does not load; the texts in use then stay.
bool SwitchLanguage(TfrmPopup& popup, const TCp1250Text& name);

class TLanguagePage : public TLangSelectPageBase {
    Q_OBJECT
public:
    explicit TLanguagePage(TfrmPopup& popup);

    void FillLanguageList() override;
    void TakeChoice(int result) override;

    // What happens when the data folder holds no language file at all. The default
    // shows the message and ends the program; tests put their own step in its place.
    static void SetNoLanguagesHandler(std::function<void()> handler);
    // Called once the chosen language is loaded (the desktop shell's action captions
    // follow the language); none by default.
    static void SetLanguageChangedHandler(std::function<void()> handler);

    TOwnerDrawnCombo* cbLangSelect = nullptr;

private:
    QPixmap Flag(int index) const;
    std::vector<LanguageEntry> entries_;
    mutable std::vector<QPixmap> flags_;
    mutable std::vector<bool> flagRead_;
};
