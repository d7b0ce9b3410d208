#pragma once
// Page 3, the configuration: a green panel with the section list on the left and five
// sub-pages on the right (multimedia, computer player, rules, network, skins). The
// dialog edits the game's settings in memory; they reach the settings store at exit.
//
// What takes effect when: the volume, the custom background colour and a skin at once;
// the background and the disc set on OK only; everything else when the dialog closes,
// with OK or Escape alike.
#include <array>
#include <string>

#include "Popup.h"
#include "UiText.h"

class QFrame;
class QStackedWidget;
class TFlatListBox;
class TConfigSubPage;
class TConfigMultimediaPage;
class TConfigAIPage;
class TConfigRulesPage;
class TConfigNetPage;
class TConfigSkinPage;

// Sub-pages by index.
enum TConfigSection : int {
    csMultimedia = 0,
    csAI = 1,
    csRules = 2,
    csNet = 3,
    csSkin = 4,
    csSectionCount = 5,
};

class TConfigPage : public TConfigPageBase {
    Q_OBJECT
public:
    explicit TConfigPage(TfrmPopup& popup);

    void Prepare(bool inGame) override;
    void TakeOver() override;
    void OkClicked() override;
    void ApplyTexts() override;

    // The section list's click: shows sub-page `index` with its caption as the title;
    // the click sound only when the user chose it (and sound is available).
    void flbConfigClick(int index, bool fromUser);
    int CurrentSection() const;

    QFrame* pnlConfig = nullptr;
    TFlatListBox* flbConfig = nullptr;
    QFrame* shpLine = nullptr;
    QLabel* lbConfigTitle = nullptr;
    QStackedWidget* pcConfig = nullptr;
    TConfigMultimediaPage* Multimedia = nullptr;
    TConfigAIPage* AIPage = nullptr;
    TConfigRulesPage* Rules = nullptr;
    TConfigNetPage* Net = nullptr;
    TConfigSkinPage* Skin = nullptr;

private:
    std::array<TConfigSubPage*, csSectionCount> sections_{};
    std::array<TUiText, csSectionCount> captions_;
};
