#pragma once
// Page 14, the position editor: a board to put discs on and take them off (EditorBoard.h),
// the side to move, an empty board, the four start layouts in turn or the position on the
// main board to begin from; the position copied to the clipboard as the 64-square text of
// analysis programs or as a GGF BO tag, and pasted in either form (PositionText.h). The
// line beside the board names what keeps the position from being played (neither side has
// a move, an empty centre square) or, after a copy or paste, what happened. OK (and Enter)
// closes the page for a new game from the position, Analyse (A) for the replay of it with
// the values of its moves; a position that can't be played is refused there with its
// reason. Escape closes the page; the position stays for the next time.
//
// Keys beside the board's own: S the side to move, E an empty board, L the next start
// layout, C the position on the main board, Ctrl+C copy, Ctrl+Shift+C copy as GGF,
// Ctrl+V paste, A analyse, Enter OK.
#include <optional>

#include "Popup.h"
#include "StartPosition.h"
#include "UiText.h"

class QLabel;
class TEditorBoard;
class TFlatButton;

// What the page was closed for.
enum class TEditorOutcome : uint8_t { Play, Analyse };

class TPositionEditorPage : public TPopupPage {
    Q_OBJECT
public:
    explicit TPositionEditorPage(TfrmPopup& popup);

    // The position on the main board (a game or a replay), offered by "Current position";
    // nothing when the board is empty. The first showing begins from the start layout of
    // the settings.
    void Prepare(const std::optional<TStartPosition>& current);

    const TStartPosition& Position() const { return position_; }
    void SetPosition(const TStartPosition& position);
    void Put(TSquare square, TSide disc);
    void SetSideToMove(TSide side);
    void EmptyBoard();
    void NextLayout();
    void TakeCurrent();
    void Copy();
    void CopyGgf();
    // The text as the clipboard would hold it: false, with the board unchanged and the
    // reason on the message line, when it is no position.
    bool Paste(const QString& text);
    void Play();
    void Analyse();

    // What the page closed for, taken once.
    std::optional<TEditorOutcome> TakeOutcome();
    // The message line as shown, and whether it names a problem.
    TUiText Message() const;
    bool MessageIsProblem() const { return problem_; }

    // OK plays: the new-game page follows with the position.
    void OkClicked() override { Play(); }
    void Activated() override;
    void ApplyTexts() override;

    TEditorBoard* pbEditorBoard = nullptr;
    TFlatButton* btEditorSide = nullptr;
    TFlatButton* btEditorEmpty = nullptr;
    TFlatButton* btEditorLayout = nullptr;
    TFlatButton* btEditorCurrent = nullptr;
    TFlatButton* btEditorCopy = nullptr;
    TFlatButton* btEditorCopyGgf = nullptr;
    TFlatButton* btEditorPaste = nullptr;
    TFlatButton* btEditorAnalyse = nullptr;
    QLabel* lbEditorMessage = nullptr;
    QLabel* lbEditorKeys = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The board, the side button and the message line follow the position; `note` (when
    // given) replaces the usual line until the next change.
    void Changed(const std::optional<TUiText>& note = std::nullopt, bool problem = false);
    void Close(TEditorOutcome outcome);
    void ShowMessage(const TUiText& text, bool problem);

    TStartPosition position_;
    std::optional<TStartPosition> current_;
    bool prepared_ = false;
    int layout_ = 0;  // the layout the next L shows (0..3)
    std::optional<TEditorOutcome> outcome_;
    bool problem_ = false;
};
