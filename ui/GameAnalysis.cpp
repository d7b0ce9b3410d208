/*
 * Opens the analysis page for the game in the replay and carries a position chosen there back to
 * the board. The button and the A key both end in OpenForReplay, whose close callback runs
 * FollowJump; that takes the jump from the popup and hands it to Show, which offers a new game or
 * moves the replay.
 */
#include "GameAnalysis.h"

#include "FlatControls.h"
#include "LangText.h"
#include "MainWindow.h"
#include "ModuleAnalysis.h"
#include "PlayOn.h"
#include "ReplayPanel.h"
#include "pages/AnalysisPage.h"
#include "pages/PageText.h"

TGameAnalysis::TGameAnalysis(TfrmMain& main)
    : QObject(&main), main_(main), source_(std::make_unique<TModuleAnalysis>(main.AI())) {
    btAnalysis_ = main_.MakeButton("btAnalysis", 395, 146, 66, 20, "Analiza",
                                   "Analiza partii: wykres i błędy graczy (A)");
    btAnalysis_->hide();
    connect(btAnalysis_, &QAbstractButton::clicked, this, [this] {
        main_.PlayClickSound();
        OpenForReplay();
    });
}

TGameAnalysis::~TGameAnalysis() = default;

// The former source is destroyed here, so a pointer got from Source() must not be kept across this
// call.
void TGameAnalysis::SetSource(std::unique_ptr<IAnalysisSource> source) {
    source_ = std::move(source);
}

void TGameAnalysis::ApplyTexts() {
    btAnalysis_->setText(QText(LanguageText("BTANALYSIS")));
    btAnalysis_->setToolTip(QText(LanguageText("BTANALYSISHINT")));
}

void TGameAnalysis::ShowFor(int page) { btAnalysis_->setVisible(page == 2); }

bool TGameAnalysis::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (key != Qt::Key_A || (modifiers & (Qt::ControlModifier | Qt::AltModifier))) return false;
    // ShowFor hides the button off page 2, so its state also tells whether the key applies.
    if (btAnalysis_->isHidden()) return false;
    main_.PlayClickSound();
    OpenForReplay();
    return true;
}

void TGameAnalysis::OpenForReplay() {
    TfrmPopup* popup = main_.Popup();
    TReplayPanel& replay = main_.Helpers().Replay();
    if (!popup || !replay.Active()) return;
    auto* page = popup->PageAs<TAnalysisPage>(TPageId::Analysis);
    if (!page) return;
    // Paused before the step is read below, so playback does not run on behind the page.
    if (replay.Playing()) replay.TogglePlay();
    page->Prepare(replay.Request(), std::nullopt);
    page->SetMarkedStep(replay.Step());
    popup->SetPage(TPageId::Analysis);
    // A position chosen on the page is shown once it has closed.
    popup->Open([this](int) { FollowJump(); });
}

bool TGameAnalysis::FollowJump() {
    TfrmPopup* popup = main_.Popup();
    if (!popup) return false;
    const auto jump = TakeAnalysisJump(*popup);
    if (!jump) return false;
    Show(*jump);
    return true;
}

void TGameAnalysis::Show(const TAnalysisJump& jump) {
    // Playing on needs just the start position at that step; the replay is left as it is.
    if (jump.For == TJumpFor::PlayOn) {
        main_.Helpers().PlayOn().Offer(GivenStartOf(jump.Game.Game, jump.Step));
        return;
    }
    TReplayPanel& replay = main_.Helpers().Replay();
    // A game still on the game page is left first (its module and connection released).
    if (main_.FPage == 1) main_.Turn().LeaveGame();
    // A replay already showing this game is kept and only moved. Otherwise it must start first,
    // because the step counts within the jump's game.
    if (!replay.Active() || !(replay.Request().Game == jump.Game.Game)) replay.Start(jump.Game);
    replay.GoTo(jump.Step);
}
