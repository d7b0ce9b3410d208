/*
 * Builds the helpers once and passes the window's calls on to them: language texts, page changes,
 * keys, the button list and closing. Construction order matters, because later helpers take
 * references to earlier ones: the drill values go into the coach, the coach into the presenter,
 * the keeper into the continue offer. Network play comes later through StartNetwork, so Net() is
 * null until then.
 */
#include "GameHelpers.h"

#include "BoardAccessible.h"
#include "BoardControl.h"
#include "BoardValues.h"
#include "ContinueOffer.h"
#include "FlatControls.h"
#include "GameAnalysis.h"
#include "GameAnnouncer.h"
#include "GameAssist.h"
#include "GameKeeper.h"
#include "GamePresenter.h"
#include "MainWindow.h"
#include "ModuleAnalysis.h"
#include "NetUi.h"
#include "OpeningCoach.h"
#include "OpeningLabel.h"
#include "PlayOn.h"
#include "PositionEditor.h"
#include "ReplayPanel.h"
#include "UDPServer.h"

TGameHelpers::TGameHelpers(TfrmMain& main, TDisplay32& board, TGame& game, TDisplay& display,
                           TAIUnit& ai, QLabel& openingLabel, QLabel& drillLabel)
    : main_(main), game_(game), ai_(ai) {
    opening_ = std::make_unique<TOpeningLabel>(game, openingLabel);
    assist_ = new TGameAssist(main, board, game, display, ai);
    replay_ = new TReplayPanel(main, game, display);
    analysis_ = new TGameAnalysis(main);
    playOn_ = new TPlayOn(main);
    editor_ = new TPositionEditor(main);
    values_ = new TBoardValues(main, board, game);
    drillValues_ = std::make_unique<TModuleAnalysis>(ai, "master.qai");
    coach_ = std::make_unique<TOpeningCoach>(game, ai, *drillValues_, drillLabel);
    presenter_ = new TGamePresenter(game, display, *coach_, main, &main);
    // The board's cells and the game's news for screen readers.
    RegisterAccessibleBoard(&board, game, [this] { return assist_->Cursor(); });
    announcer_ = new TGameAnnouncer(game, &main, &board);
    // The clock is read through this at each call, so the keeper gets the presenter's reading at
    // the moment it writes, not a stored one.
    keeper_ =
        std::make_unique<TGameKeeper>(game, [this] { return presenter_->GameClockReading(); });
    continue_ = new TContinueOffer(main, game, *keeper_);
}

TGameHelpers::~TGameHelpers() {
    // Network play holds the presenter's turn control by reference, so it has to go while the
    // presenter still exists.
    net_.reset();
    delete presenter_;  // before the helpers it hears and the window's other children
    presenter_ = nullptr;
}

void TGameHelpers::StartNetwork(TfrmPopup& popup, TUDPServer* discovery) {
    if (!discovery) {
        // Declared before net_ in the class, so it is destroyed after the network play that refers
        // to it.
        ownDiscovery_ = std::make_unique<TUDPServer>(game_);
        discovery = ownDiscovery_.get();
    }
    net_ = std::make_unique<TNetUi>(main_, popup, game_, presenter_->Turn(), ai_, *discovery);
}

void TGameHelpers::ApplyTexts() {
    assist_->ApplyTexts();
    replay_->ApplyTexts();
    analysis_->ApplyTexts();
    playOn_->ApplyTexts();
    editor_->ApplyTexts();
    values_->ApplyTexts();
    continue_->ApplyTexts();
    opening_->Show();
    coach_->Show();
}

void TGameHelpers::ShowFor(int page) {
    // Undo, hint and keyboard play are withheld in a network game; the helpers given the bare page
    // number decide for themselves.
    assist_->ShowFor(page == 1 && !game_.IsNetworkGame());
    replay_->ShowFor(page == 2);
    analysis_->ShowFor(page);
    playOn_->ShowFor(page);
    editor_->ShowFor(page);
    values_->ShowFor(page);
    continue_->ShowFor(page);
}

// The first helper that takes a key ends the search, so the order below sets who wins a shared
// key. The editor and the continue offer are asked on every page.
bool TGameHelpers::KeyDown(int page, int key, Qt::KeyboardModifiers modifiers) {
    // The replay's keys and the game page's own (undo, hint, keyboard play, analysis, move
    // values).
    if ((page == 1 || page == 2) &&
        (values_->KeyDown(key, modifiers) || analysis_->KeyDown(key, modifiers)))
        return true;
    if (page == 2 && (replay_->KeyDown(key, modifiers) || playOn_->KeyDown(key, modifiers)))
        return true;
    if (editor_->KeyDown(key, modifiers)) return true;
    if (page == 1 && assist_->KeyDown(key, modifiers)) return true;
    return continue_->KeyDown(key);
}

std::vector<TFlatButton*> TGameHelpers::Buttons() const {
    std::vector<TFlatButton*> buttons;
    for (TFlatButton* b : assist_->Buttons()) buttons.push_back(b);
    for (TFlatButton* b : replay_->Buttons()) buttons.push_back(b);
    for (TFlatButton* b : {analysis_->Button(), playOn_->Button(), editor_->Button(),
                           values_->Button(), continue_->Button()})
        buttons.push_back(b);
    return buttons;
}

void TGameHelpers::Close(int page) {
    if (page == 1) keeper_->Keep();  // closed during a game: it can be continued
    // Waits for the write that Keep has just queued on the keeper's thread.
    keeper_->Flush();
    presenter_->StopClocks();
    if (replay_->Active()) replay_->Leave();
}
