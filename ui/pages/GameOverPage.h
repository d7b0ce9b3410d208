#pragma once
// Page 2, the result of a finished game: headline, summary, cup picture and the choice
// whether to keep the game in the archive; OK leads on to the save page (page 9) when
// the game is to be kept.
#include <QImage>
#include <cstdint>
#include <string>

#include "Popup.h"
#include "UiText.h"

class QLabel;
class TGame;
struct TPlayer;
class TOwnerDrawnCombo;
class TFlatButton;

// The language text for a count of discs: "POINTS0" (0), "POINTS1" (1), "POINTS2-4"
// (the few counts of CountForm: 2-4, 22-24, 32-34, ..., not 12-14), "POINTSELSE" (any
// other count).
TUiText PointsWord(int count);
// A side's name as the main window shows it: a computer's text, "@" before a remote
// person's name, a local person's name as it stands.
TUiText ShownPlayerName(const TPlayer& player);

// What the result page shows for a game whose disc counts are up to date.
struct TGameOverText {
    TUiText Headline;
    TUiText Summary;        // lines split by \r\n
    std::string Cup;        // "cup_black", "cup_white" or "cup_draw"
    bool Applause = false;  // a local person won
};
// winner 0 draw, 1 black, 2 white; the time is FGameTime.
TGameOverText BuildGameOverText(const TGame& game, TSide winner);

// The save choice (FSaveGameMode).
enum TSaveGameMode : uint8_t { sgmNever = 0, sgmSaveThis = 1, sgmAlways = 2 };

class TGameOverPage : public TGameOverPageBase {
    Q_OBJECT
public:
    explicit TGameOverPage(TfrmPopup& popup);

    void SetResult(TSide winner) override;
    void OkClicked() override;
    void ApplyTexts() override;
    void Activated() override;
    // The analysis page for the game that just ended; back here with OK.
    void OpenAnalysis();

    QLabel* lbResult = nullptr;
    QLabel* lbResultComment = nullptr;
    QLabel* imCupWinner = nullptr;
    TOwnerDrawnCombo* cbSave = nullptr;
    TFlatButton* btAnalysis = nullptr;

private:
    QImage CupPicture(const std::string& name) const;
};
