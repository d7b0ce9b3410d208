#pragma once
// Page 12, a game as text. Export: the chosen saved game, or the game on the board, as a
// move list ("f5d6c3...") or a GGF record, to copy to the clipboard or save in a file.
// Import: a move list or a GGF game pasted or opened from a file; OK replays it on the
// main board. A move that is not legal is reported with its number, and OK then replays
// the moves before it. Escape goes back to the page that opened this one.
#include <functional>
#include <optional>
#include <string>

#include "GameImport.h"
#include "Popup.h"
#include "ReplayRequest.h"
#include "UiText.h"

class QLabel;
class QPlainTextEdit;
class TFlatButton;
class TOwnerDrawnCombo;

class TTranscriptPage : public TPopupPage {
    Q_OBJECT
public:
    explicit TTranscriptPage(TfrmPopup& popup);

    // The page shows `game` in the chosen format. `back` is the page Escape returns to
    // (none: Escape closes); OK replays only when `replayOnOk` (from the saved games),
    // otherwise it closes (the game on the board or in the replay stays).
    void PrepareExport(const TReplayRequest& game, std::optional<TPageId> back,
                       bool replayOnOk = true);
    // An empty text box for a game to bring in.
    void PrepareImport(std::optional<TPageId> back);

    void OkClicked() override;
    void EscapePressed() override;
    void Activated() override;
    void ApplyTexts() override;

    // The text box, as the user sees it (UTF-8).
    std::string Text() const;
    void SetText(const std::string& utf8);
    TUiText Status() const;
    // 0 move list, 1 GGF.
    void SetFormat(int format);
    // The game the text is read as (start variant from the start box).
    TImportedGame Read() const;
    void CopyText();
    // Writes the text to `path`; false (with the message on the page) on failure.
    bool SaveTo(const std::string& path);
    bool OpenFrom(const std::string& path);

    TOwnerDrawnCombo* cbFormat = nullptr;
    TOwnerDrawnCombo* cbVariant = nullptr;
    QPlainTextEdit* edText = nullptr;
    QLabel* lbStatus = nullptr;
    TFlatButton* btCopy = nullptr;
    TFlatButton* btSaveFile = nullptr;
    TFlatButton* btOpenFile = nullptr;

private:
    void ShowGame();
    void ShowStatus(const TUiText& text, bool problem);
    TUiText ProblemText(const TImportedGame& game) const;
    void FillBoxes();

    std::optional<TReplayRequest> source_;  // the exported game, until the text is edited
    std::optional<TPageId> back_;           // the page Escape leads back to; none closes
    bool replayOnOk_ = true;
    std::string acceptedPrefix_;  // the text whose legal moves OK replays after a warning
};

// Opens the transcript page with `game`, to copy or save, and returns at once; OK and
// Escape close it.
void ShowTranscript(TfrmPopup& popup, const TReplayRequest& game);
