#include "BoardValues.h"

#include <QLabel>

#include "FlatControls.h"
#include "LangText.h"
#include "MainWindow.h"
#include "MoveValuesOverlay.h"
#include "pages/PageText.h"

namespace {

constexpr int kPollMs = 150;

}  // namespace

TBoardValues::TBoardValues(TfrmMain& main, QWidget& board, TGame& game)
    : QObject(&main), main_(main), game_(game) {
    btValues_ = main_.MakeButton("btValues", 465, 146, 66, 20, "Wartości",
                                 "Wartość każdego ruchu na planszy, najlepszy wyróżniony (V)");
    btValues_->setCheckable(true);
    btValues_->hide();
    connect(btValues_, &QAbstractButton::clicked, this, [this] {
        main_.PlayClickSound();
        SetOn(btValues_->isChecked());
    });
    overlay_ = new TMoveValuesOverlay(&board);
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &TBoardValues::Refresh);
}

void TBoardValues::ApplyTexts() {
    btValues_->setText(QText(LanguageText("BTVALUES")));
    btValues_->setToolTip(QText(LanguageText("BTVALUESHINT")));
}

void TBoardValues::ShowFor(int page) {
    page_ = page;
    const bool here = (page == 1 && !game_.IsNetworkGame()) || page == 2;
    btValues_->setVisible(here);
    if (here && on_) {
        poll_.start();
        Refresh();
        return;
    }
    poll_.stop();
    // An open request is forgotten (only then: the source's other work is not this one's).
    if (IAnalysisSource* source = main_.Analysis(); source && asked_) source->Cancel();
    asked_.reset();
    shown_.reset();
    overlay_->Clear();
}

void TBoardValues::SetOn(bool on) {
    on_ = on;
    btValues_->setChecked(on);
    ShowFor(page_);
}

bool TBoardValues::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (key != Qt::Key_V || (modifiers & (Qt::ControlModifier | Qt::AltModifier))) return false;
    if (btValues_->isHidden()) return false;
    main_.PlayClickSound();
    Toggle();
    return true;
}

const TPosition& TBoardValues::Looked() const { return main_.Display().Shown().Position(); }

bool TBoardValues::Wanted(const TPosition& pos) const {
    if (pos.FSideToMove == kNone || main_.Presenter().AnimationTimerRunning()) return false;
    // Not while a page of the popup is open: the analysis page may be using the module.
    if (main_.Popup() && main_.Popup()->IsModal()) return false;
    // Every position of a replay, the last one too.
    if (page_ == 2) return true;
    // In a game, while a person at this computer is to move.
    const TPlayer* p = game_.CurrentPlayer();
    return page_ == 1 && !game_.IsNetworkGame() && p && p->Kind == kLocal && !game_.GameEnded();
}

void TBoardValues::Refresh() {
    if (!on_) return;
    const TPosition pos = Looked();
    if (shown_ && *shown_ == pos && !main_.Presenter().AnimationTimerRunning()) return;
    // Anything else: the values shown belong to another position.
    if (shown_) {
        shown_.reset();
        overlay_->Clear();
    }
    if (!Wanted(pos) || (asked_ && *asked_ == pos)) return;
    IAnalysisSource* source = main_.Analysis();
    if (!source) return;
    asked_ = pos;
    source->RequestValues(pos, [this, pos](const TValuesReply& reply) { Answer(pos, reply); });
}

void TBoardValues::Answer(const TPosition& asked, const TValuesReply& reply) {
    if (!asked_ || !(*asked_ == asked)) return;
    asked_.reset();
    // Dropped when the board has moved on meanwhile, or the values were switched off.
    if (!on_ || !(Looked() == asked) || !Wanted(asked)) return;
    if (reply.Outcome != TValuesOutcome::Answered) {
        const IAnalysisSource* source = main_.Analysis();
        main_.ShowHint(QText(ValuesOutcomeText(reply.Outcome, source ? source->ModuleName() : "")));
        SetOn(false);
        return;
    }
    shown_ = asked;
    if (TfrmPopup* popup = main_.Popup()) overlay_->SetBestColor(WinColor(popup->FSelectColor));
    overlay_->Show(reply.Values);
}
