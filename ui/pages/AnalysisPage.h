#pragma once
// Page 13, the analysis of one game: the graph of the evaluation after every move with
// the mistakes marked by size, the list of mistakes (move, the square played, a better one
// and the discs lost), a progress bar and Cancel while the module works. A click on the
// graph or on a mistake closes the popup and shows that position in the replay (for a
// mistake, the position in which it was played). "Play on" (and the key P) closes it for a
// new game from the position of the chosen mistake (before it was played), else from the
// step marked on the graph. OK and Escape go back to the page the analysis was opened
// from, or close the popup.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AnalysisSource.h"
#include "Popup.h"
#include "ReplayRequest.h"
#include "UiText.h"

class QLabel;
class TAnalysisGraph;
class TFlatButton;
class TFlatListBox;
class TFlatProgressBar;

// What a position chosen on the page is for.
enum class TJumpFor : uint8_t {
    Replay,  // shown in the replay
    PlayOn,  // a new game begins from it
};

// A position chosen on the page: the game and its step.
struct TAnalysisJump {
    TReplayRequest Game;
    int Step = 0;
    TJumpFor For = TJumpFor::Replay;
};

class TAnalysisPage : public TPopupPage {
    Q_OBJECT
public:
public:
    explicit TAnalysisPage(TfrmPopup& popup);

    // The game to analyse, and the page OK and Escape lead back to (none: they close the
    // popup). The analysis starts at once unless this game's is already known.
    void Prepare(const TReplayRequest& game, std::optional<TPageId> backPage);
    // The step the replay shows, marked on the graph (-1 for none).
    void SetMarkedStep(int step);

    void OkClicked() override;
    void EscapePressed() override;
    void Activated() override;
    void ApplyTexts() override;

    // Stops the analysis under way.
    void Cancel();
    // Leaves the page for the replay at `step`, or for a new game from it.
    void ChooseStep(int step, TJumpFor what = TJumpFor::Replay);
    // The step a new game would begin from: before the chosen mistake, else the marked one.
    int PlayOnStep() const;
    void PlayOn() { ChooseStep(PlayOnStep(), TJumpFor::PlayOn); }
    // The position the replay is to show once the popup has closed for it; taken once.
    std::optional<TAnalysisJump> TakeJump();

    bool Running() const { return running_; }
    const TAnalysedGame& Analysis() const { return analysis_; }
    // The mistakes listed, in the order of the game.
    const std::vector<TAnalysedMove>& Mistakes() const { return mistakes_; }
    // The text under the list.
    TUiText Info() const;

    TAnalysisGraph* pbGraph = nullptr;
    TFlatListBox* lbMistakes = nullptr;
    TFlatProgressBar* pbProgress = nullptr;
    TFlatButton* btAnalysisCancel = nullptr;
    TFlatButton* btAnalysisPlayOn = nullptr;
    QLabel* lbAnalysisInfo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Start();
    void Progress(const TAnalysedGame& sofar);
    void ShowAnalysis();
    // The list of the mistakes judged so far; each side's mistakes and discs lost
    // (black's first).
    std::pair<std::array<int, 2>, std::array<int, 2>> FillMistakes();
    void ShowInfo(const TUiText& text, bool problem);
    void Leave();

    TReplayRequest game_;
    std::optional<TPageId> backPage_;  // the page OK and Escape lead back to; none closes
    bool prepared_ = false;
    bool running_ = false;
    TAnalysedGame analysis_;
    std::string module_;  // the module that analyses, for the messages
    std::vector<TAnalysedMove> mistakes_;
    std::optional<TAnalysisJump> jump_;
    unsigned run_ = 0;  // the analysis whose answers count
};

// The analysis page's jump, taken once; nothing when the page is missing or has none.
std::optional<TAnalysisJump> TakeAnalysisJump(TfrmPopup& popup);
