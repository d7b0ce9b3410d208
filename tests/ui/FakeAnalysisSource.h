#pragma once
// An analysis source that answers only when the test says so, so that the windows can be
// tested without a module's timing; and a made-up analysis of a replayed game with
// mistakes of each size.
#include <optional>

#include "AnalysisSource.h"
#include "Replay.h"

class TFakeAnalysisSource : public IAnalysisSource {
public:
    std::string ModuleName() const override { return "fake.qai"; }
    void RequestValues(const TPosition& position, TValuesAnswer done) override {
        ++ValueRequests;
        Asked = position;
        valuesDone_ = std::move(done);
    }
    void Start(const TMoveList& game, TProgress progress) override {
        ++GameRequests;
        Game = game;
        progress_ = std::move(progress);
    }
    void Cancel() override {
        ++Cancels;
        // A real source forgets the request; the test may still call the kept copy to
        // show that a late answer is ignored.
        if (progress_) late_ = std::move(progress_);
        progress_ = nullptr;
        valuesDone_ = nullptr;
    }

    bool ValuesOpen() const { return bool(valuesDone_); }
    // Answers the open values request.
    void AnswerValues(const TValuesReply& reply) {
        auto done = std::move(valuesDone_);
        valuesDone_ = nullptr;
        if (done) done(reply);
    }
    // Reports the analysis so far (it has ended when its End says so).
    void Report(const TAnalysedGame& sofar) {
        auto progress = progress_;
        if (sofar.Ended()) progress_ = nullptr;
        if (progress) progress(sofar);
    }
    // Answers the analysis that was cancelled, as a source that is late would.
    void ReportLate(const TAnalysedGame& sofar) {
        if (late_) late_(sofar);
    }

    int ValueRequests = 0, GameRequests = 0, Cancels = 0;
    std::optional<TPosition> Asked;
    TMoveList Game;

private:
    TValuesAnswer valuesDone_;
    TProgress progress_, late_;
};

// An answer for every legal square of `pos`: square index % 7 - 3, the best (+5) on `best`
// when that square is legal; exact from 14 empty squares.
inline TValuesReply MadeUpValues(const TPosition& pos, TSquare best) {
    TValuesReply reply;
    reply.Outcome = TValuesOutcome::Answered;
    TMoveValues& v = reply.Values;
    const TDiscCounts counts = pos.Counts();
    const bool exact = 64 - counts.Black - counts.White <= 14;
    for (int k = 0; k < 64; ++k) {
        if (!pos.IsLegal(TSquare::FromRowMajor(k), pos.FSideToMove)) continue;
        v.Flags[size_t(k)] = uint8_t(exact ? TValueKind::Exact : TValueKind::Estimate);
        v.Values[size_t(k)] = int8_t(k % 7 - 3);
    }
    if (best.Valid() && v.Legal(best.Row * 8 + best.Col))
        v.Values[size_t(best.Row * 8 + best.Col)] = 5;
    return reply;
}

// An analysis of the first `moves` moves of `list` (all when -1): move 5 loses 3 discs
// (small), move 10 loses 8 (medium), move 20 loses 20 (large), every other move is the
// best; values exact in the last 14 moves. The best square of a mistake is A2.
inline TAnalysedGame MadeUpAnalysis(const TMoveList& list, int moves = -1) {
    const TReplay replay(list);
    TAnalysedGame a;
    a.Total = replay.Steps();
    const int n = moves < 0 ? replay.Steps() : moves;
    for (int i = 1; i <= n; ++i) {
        TAnalysedMove m;
        m.Number = i;
        m.Side = replay.SideOf(i);
        m.Played = replay.MoveAt(i);
        const int loss = i == 5 ? 3 : i == 10 ? 8 : i == 20 ? 20 : 0;
        m.Best = (i % 9) - 4 + loss / 2;
        m.Value = m.Best - loss;
        m.BestMove = loss > 0 ? TSquare{0, 1} : m.Played;
        m.Exact = i > replay.Steps() - 14;
        if (i == 1) a.Graph.push_back({m.Side == kBlack ? m.Best : -m.Best, m.Exact});
        a.Graph.push_back({m.Side == kBlack ? m.Value : -m.Value, m.Exact});
        a.Moves.push_back(m);
    }
    a.End = n == replay.Steps() ? TAnalysisEnd::Complete : TAnalysisEnd::Running;
    return a;
}
