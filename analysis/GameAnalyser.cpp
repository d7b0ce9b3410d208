/*
 * Walks the positions of a game in order, gets move values for each and turns them into judged
 * moves and graph points. The callback path goes Start, AskNext, Ask, Judge and back to AskNext;
 * Run does the same in a waiting loop through AskAndWait. Both begin with Begin and look in
 * memory_ before the module is asked. They share board_, unit_ and positions_, so a new request
 * first cancels the open one, and generation_ tells a late reply that it is stale.
 */
#include "GameAnalyser.h"

#include <memory>
#include <utility>

namespace {

int Index(const TSquare& sq) { return sq.Row * 8 + sq.Col; }
// Undoes Index: 26 gives 26 % 8 = 2 and 26 / 8 = 3, and 3 * 8 + 2 is 26 again.
TSquare SquareOf(int index) { return TSquare{index % 8, index / 8}; }
// A value from the mover's view, seen from Black's side.
int BlackView(int value, TSide side) { return side == kBlack ? value : -value; }

}  // namespace

// Answered maps to Running, so Judge can store the result in End and go on only while Ended() is
// false.
TAnalysisEnd AnalysisEndOf(TValuesOutcome outcome) {
    switch (outcome) {
        case TValuesOutcome::Answered:
            return TAnalysisEnd::Running;
        case TValuesOutcome::NoModule:
            return TAnalysisEnd::NoModule;
        case TValuesOutcome::Unsupported:
            return TAnalysisEnd::CannotAnalyse;
        case TValuesOutcome::Declined:
            return TAnalysisEnd::Declined;
        case TValuesOutcome::Failed:
            return TAnalysisEnd::ModuleFailed;
        case TValuesOutcome::NoMove:  // a move was played there: the position is no game's
        case TValuesOutcome::Garbage:
            break;
    }
    return TAnalysisEnd::Garbage;
}

TGameAnalyser::TGameAnalyser(IAIView& view) : view_(view), unit_(board_, view) {}

TGameAnalyser::~TGameAnalyser() { UnloadModule(); }

bool TGameAnalyser::LoadModule(const std::string& fileName) {
    UnloadModule();
    unit_.FLibName = fileName;
    // Loading the same name again keeps the stored answers; another name drops them, since values
    // from two modules must not mix. This happens before the load, whether or not it succeeds.
    if (fileName != remembered_) {
        memory_.Clear();
        remembered_ = fileName;
    }
    return unit_.LoadModule();
}

void TGameAnalyser::UnloadModule() {
    Cancel();
    unit_.UnloadModule();
}

void TGameAnalyser::Cancel() {
    // A kept answer already posted compares this number when it runs, so raising it turns that
    // answer into a no-op.
    ++generation_;
    unit_.CancelMoveValues();
    running_ = false;
    cancelled_ = true;
    progress_ = nullptr;
}

void TGameAnalyser::Judge(TAnalysedGame& analysis, const TValuesReply& reply) const {
    // The count of judged moves is also the index of the position the reply belongs to, so replies
    // must arrive in order, one per position.
    const size_t n = analysis.Moves.size();
    const TJudgedPosition& at = positions_.at(n);
    analysis.End = AnalysisEndOf(reply.Outcome);
    if (analysis.Ended()) {
        analysis.FailedMove = at.Number;
        return;
    }
    const TMoveValues& values = reply.Values;
    const int played = Index(at.Played);
    const int best = values.BestSquare();
    TAnalysedMove move;
    move.Number = at.Number;
    move.Side = at.Side;
    move.Played = at.Played;
    move.Value = values.Value(played);
    move.Best = values.Value(best);
    move.BestMove = SquareOf(best);
    move.Exact = values.Kind(played) == TValueKind::Exact && values.Kind(best) == TValueKind::Exact;
    // The first judged move adds two points. If White's best value is 4 and the move played is
    // worth -2, the graph starts with -4 and then 2, both from Black's side, and the loss is 6.
    if (analysis.Graph.empty())
        analysis.Graph.push_back(
            TGraphPoint{BlackView(move.Best, at.Side), values.Kind(best) == TValueKind::Exact});
    analysis.Graph.push_back(
        TGraphPoint{BlackView(move.Value, at.Side), values.Kind(played) == TValueKind::Exact});
    analysis.Moves.push_back(move);
    if (analysis.Moves.size() == positions_.size()) analysis.End = TAnalysisEnd::Complete;
}

TAnalysedGame TGameAnalyser::Begin(const TMoveList& game, int first) {
    // Cancel sets cancelled_, so the flag is cleared only afterwards; otherwise Run would stop
    // after its first move.
    Cancel();
    cancelled_ = false;
    positions_ = PositionsOfGame(game, first);
    TAnalysedGame analysis;
    analysis.First = first < 1 ? 1 : first;
    analysis.Total = int(positions_.size());
    // Nothing to judge, or a module that can't be asked: ended before it began.
    if (analysis.Total == 0) analysis.End = TAnalysisEnd::Complete;
    else if (!unit_.ModuleLoaded()) analysis.End = TAnalysisEnd::NoModule;
    else if (!unit_.CanEvaluateMoves()) analysis.End = TAnalysisEnd::CannotAnalyse;
    if (analysis.Ended() && analysis.End != TAnalysisEnd::Complete)
        analysis.FailedMove = positions_.front().Number;
    return analysis;
}

void TGameAnalyser::Start(const TMoveList& game, uint8_t level, TProgress progress, int first) {
    analysis_ = Begin(game, first);
    if (analysis_.Ended()) {
        if (progress) progress(analysis_);
        return;
    }
    // Set only after Begin, whose Cancel clears progress_ and running_.
    level_ = level;
    progress_ = std::move(progress);
    running_ = true;
    AskNext();
}

void TGameAnalyser::AskNext() {
    const TJudgedPosition& at = positions_.at(analysis_.Moves.size());
    Ask(at.Before, level_, [this](const TValuesReply& reply) {
        if (!running_) return;
        Judge(analysis_, reply);
        if (analysis_.Ended()) running_ = false;
        // The callback may cancel or start anew: it gets a copy of the state, and the next
        // position is asked only when it did neither.
        const TAnalysedGame sofar = analysis_;
        // A local copy keeps the function alive while it runs, even if it calls Cancel, which
        // empties progress_.
        const TProgress progress = progress_;
        if (!running_) progress_ = nullptr;
        // running_ alone is not enough: a Start made inside the callback sets it to true again,
        // and the old chain would then ask a second time. The changed generation stops it.
        const uint64_t generation = generation_;
        if (progress) progress(sofar);
        if (running_ && generation == generation_) AskNext();
    });
}

TAnalysedGame TGameAnalyser::Run(const TMoveList& game, uint8_t level, const TProgress& progress,
                                 int first) {
    TAnalysedGame analysis = Begin(game, first);
    while (!analysis.Ended()) {
        const TJudgedPosition& at = positions_.at(analysis.Moves.size());
        Judge(analysis, AskAndWait(at.Before, level));
        if (analysis.Ended()) break;
        if (progress) progress(analysis);
        // Ends the loop without another question; the call after the loop then reports the end.
        if (cancelled_) analysis.End = TAnalysisEnd::Cancelled;
    }
    if (progress) progress(analysis);
    return analysis;
}

void TGameAnalyser::RequestValues(const TPosition& position, uint8_t level, TValuesAnswer done) {
    Cancel();
    Ask(position, level, std::move(done));
}

void TGameAnalyser::Ask(const TPosition& position, uint8_t level, TValuesAnswer done) {
    if (const auto kept = memory_.Find(position, level)) {
        TValuesReply reply{TValuesOutcome::Answered, *kept};
        // Handed over later, as an answer is: the analyser may be gone by then.
        const uint64_t generation = generation_;
        // The weak pointer is tested first because generation_ may be read only while the analyser
        // still exists.
        auto hand = [this, alive = std::weak_ptr<int>(alive_), generation, reply,
                     done = std::move(done)] {
            if (!alive.expired() && generation == generation_) done(reply);
        };
        // Without an event loop, or when Post returns false, the answer is handed over right here,
        // so done may run before Ask returns.
        if (!view_.HasEventLoop() || !view_.Post(hand, 0)) hand();
        return;
    }
    // The board must hold the position before the request, because unit_ reads it from there.
    PutPosition(board_, position);
    unit_.RequestMoveValues(
        position.FSideToMove, level,
        [this, position, level, done = std::move(done)](const TValuesReply& reply) {
            // Other outcomes are not stored, so asking the same position again goes back to the
            // module.
            if (reply.Outcome == TValuesOutcome::Answered)
                memory_.Keep(position, level, reply.Values);
            done(reply);
        });
}

TValuesReply TGameAnalyser::AskAndWait(const TPosition& position, uint8_t level) {
    if (const auto kept = memory_.Find(position, level))
        return TValuesReply{TValuesOutcome::Answered, *kept};
    PutPosition(board_, position);
    TValuesReply reply = unit_.MoveValues(position.FSideToMove, level);
    if (reply.Outcome == TValuesOutcome::Answered) memory_.Keep(position, level, reply.Values);
    return reply;
}

TValuesReply TGameAnalyser::Values(const TPosition& position, uint8_t level) {
    return AskAndWait(position, level);
}
