/*
 * The button and F6 both lead to Open, which hands the shown position to the editor page and
 * starts a popup showing. Open returns while the popup is still up, so the rest happens in Closed,
 * the continuation of that showing. Closed asks the page for its outcome: Play leads to a new-game
 * offer, any other outcome to a replay, and none ends there.
 */
#include "PositionEditor.h"

#include "BoardValues.h"
#include "FlatControls.h"
#include "LangText.h"
#include "MainWindow.h"
#include "PlayOn.h"
#include "ReplayPanel.h"
#include "pages/PageText.h"
#include "pages/PositionEditorPage.h"

TPositionEditor::TPositionEditor(TfrmMain& main) : QObject(&main), main_(main) {
    btEditor_ = main_.MakeButton("btPositionEditor", 395, 230, 136, 25, "Edytor pozycji",
                                 "Ustawienie pozycji do gry lub analizy (F6)");
    connect(btEditor_, &QAbstractButton::clicked, this, [this] {
        main_.PlayClickSound();
        Open();
    });
}

void TPositionEditor::ApplyTexts() {
    btEditor_->setText(QText(LanguageText("BTPOSITIONEDITOR")));
    btEditor_->setToolTip(QText(LanguageText("BTPOSITIONEDITORHINT")));
}

void TPositionEditor::ShowFor(int page) { btEditor_->setVisible(page == 0); }

bool TPositionEditor::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Shift+F6 still passes; with Ctrl or Alt the key is left to others.
    if (key != Qt::Key_F6 || (modifiers & (Qt::ControlModifier | Qt::AltModifier))) return false;
    main_.PlayClickSound();
    Open();
    return true;
}

void TPositionEditor::Open() {
    TfrmPopup* popup = main_.Popup();
    // During a running showing the popup would drop the continuation, and Closed would never run.
    if (!popup || popup->IsModal()) return;
    auto* page = popup->PageAs<TPositionEditorPage>(TPageId::PositionEditor);
    if (!page) return;
    // The position on the main board: the game's or the replay's, when it has discs.
    if (main_.Helpers().Replay().Playing()) main_.Helpers().Replay().TogglePlay();
    const TPosition& shown = main_.Display().Shown().Position();
    const TDiscCounts counts = shown.Counts();
    std::optional<TStartPosition> current;
    // With an empty board, or on page 0, `current` stays empty and the page gets no position.
    if (counts.Black + counts.White > 0 && main_.FPage != 0) {
        current = StartOf(shown);
        // A finished game has nobody to move: black, as a new game would begin.
        if (current->ToMove == kNone) current->ToMove = kBlack;
    }
    page->Prepare(current);
    popup->SetPage(TPageId::PositionEditor);
    // The modal result is ignored, because the page's own outcome decides what follows.
    popup->Open([this](int) { Closed(); });
}

void TPositionEditor::Closed() {
    TfrmPopup* popup = main_.Popup();
    auto* page = popup ? popup->PageAs<TPositionEditorPage>(TPageId::PositionEditor) : nullptr;
    if (!page) return;
    const auto outcome = page->TakeOutcome();
    if (!outcome) return;
    const TStartPosition start = page->Position();
    if (*outcome == TEditorOutcome::Play) {
        main_.Helpers().PlayOn().Offer(TGivenStart{start, std::nullopt});
        return;
    }
    // The position alone, replayed, with the values of its moves.
    if (main_.FPage == 1) main_.Turn().LeaveGame();
    TReplayRequest request;
    // The move list is empty, so the replay consists of the start position alone.
    request.Game = TMoveList{kGivenStart, {}, start};
    request.BlackName = ToCp1250Text(QText(LanguageText("ANALYSISBLACK")));
    request.WhiteName = ToCp1250Text(QText(LanguageText("ANALYSISWHITE")));
    main_.Helpers().Replay().Start(request);
    main_.Helpers().Values().SetOn(true);
}
