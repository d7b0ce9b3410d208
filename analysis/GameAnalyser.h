#pragma once
// Analyses games and positions with an AI module's EvaluateMoves: a module of its own (the
// same library as the game's shares the game's module thread, so calls never overlap), one
// position at a time on the module's thread.
//
// Threading: every function is called on one thread (the interface thread), and every
// callback comes on it, from the event loop of the view given to the constructor (IAIView::
// Post). A view without an event loop makes the asking forms wait, as a terminal tool needs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AI.h"
#include "AnalysedGame.h"
#include "AnalysisPositions.h"
#include "ValuesMemory.h"

class TGameAnalyser {
public:
    // `view`: the event loop for the replies, and the warnings of LoadModule.
    explicit TGameAnalyser(IAIView& view);
    ~TGameAnalyser();
    TGameAnalyser(const TGameAnalyser&) = delete;
    TGameAnalyser& operator=(const TGameAnalyser&) = delete;

    // Loads module `fileName` (a bare name from the module folders, any other as given) in
    // place of the one loaded before, as a game loads its module: false, with the warning
    // a game start shows (M1, M2) through the view, when it can't be used. Stops what runs.
    bool LoadModule(const std::string& fileName);
    void UnloadModule();
    bool ModuleLoaded() const { return unit_.ModuleLoaded(); }
    // The loaded module exports EvaluateMoves. Without it an analysis ends at once with
    // CannotAnalyse, and the values of a position come back Unsupported.
    bool CanAnalyse() const { return unit_.CanEvaluateMoves(); }

    // Called after each move judged and when the analysis ends: the last call is the one
    // whose analysis has Ended() (it may also bring the last move).
    using TProgress = std::function<void(const TAnalysedGame& sofar)>;

    // Judges every move of `game` from move `first` on (1: the whole game) at `level`
    // (0..2): for each position in turn the module
    // is asked on its thread; `progress` hears of each move judged and, last, of the end
    // (at once, inside Start, for a game without moves or a module that can't analyse).
    // A new Start, RequestValues, Cancel, LoadModule and UnloadModule end a running
    // analysis without a word: `progress` is not called again, and a call under way
    // finishes on the module's thread, its answer dropped. May be called from `progress`.
    void Start(const TMoveList& game, uint8_t level, TProgress progress, int first = 1);
    void Cancel();
    bool Running() const { return running_; }

    // The same, waiting: the whole analysis. `progress` as above; Cancel() from it ends the
    // analysis (End Cancelled) after the move just judged.
    TAnalysedGame Run(const TMoveList& game, uint8_t level, const TProgress& progress = {},
                      int first = 1);

    // The values of every legal move in `position` for its side to move at `level`, handed
    // to `done` from the event loop (at once when the module is not asked: no module,
    // no EvaluateMoves, no legal square). One request at a time, shared with Start: a new
    // request, Start, Cancel and the loading functions forget an open one. Values waits.
    void RequestValues(const TPosition& position, uint8_t level, TValuesAnswer done);
    TValuesReply Values(const TPosition& position, uint8_t level);

    // Every answer of the loaded module is kept for the rest of its use (ValuesMemory.h):
    // a position asked again, by an analysis or for its values, gets the same values at
    // once, through the event loop as a module's answer comes.

private:
    // A new analysis of `game` from move `first`: the positions, the result ended at once
    // when there is nothing to ask.
    TAnalysedGame Begin(const TMoveList& game, int first);
    // Asks for the next position of the running analysis.
    void AskNext();
    // The reply for the position of the next move: the move judged, or the end.
    void Judge(TAnalysedGame& analysis, const TValuesReply& reply) const;
    // Asks for the values of `position` at `level`, or hands over the kept ones (from the
    // event loop when there is one); a full answer is kept.
    void Ask(const TPosition& position, uint8_t level, TValuesAnswer done);
    // The same, waiting.
    TValuesReply AskAndWait(const TPosition& position, uint8_t level);

    IAIView& view_;
    TGame board_;  // the position asked about, read by unit_ only
    TAIUnit unit_;
    std::vector<TJudgedPosition> positions_;
    TAnalysedGame analysis_;
    uint8_t level_ = 0;
    TProgress progress_;
    bool running_ = false;
    bool cancelled_ = false;   // Cancel() during Run
    uint64_t generation_ = 0;  // grows with every Cancel (and so every Start)
    TValuesMemory memory_;     // the answers of the loaded module
    std::string remembered_;   // the module whose answers memory_ holds
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // expires with the analyser
};

// The outcome of one reply as the end of an analysis (Running for Answered).
TAnalysisEnd AnalysisEndOf(TValuesOutcome outcome);
