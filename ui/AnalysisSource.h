#pragma once
// What the window asks of game analysis: the values of every legal move in one position,
// and the analysis of a whole game move by move. Both arrive later, on the interface
// thread, so the window keeps answering while a module thinks. The module's analyser
// answers in the real program; tests answer with a fake of their own.
#include <functional>
#include <string>

#include "AI.h"  // TValuesAnswer
#include "AnalysedGame.h"
#include "MoveList.h"
#include "MoveValues.h"
#include "UiText.h"

struct TPosition;

class IAnalysisSource {
public:
    // After each move judged, and last when the analysis has ended.
    using TProgress = std::function<void(const TAnalysedGame& sofar)>;

    virtual ~IAnalysisSource() = default;
    // The file name of the module that analyses, for the messages.
    virtual std::string ModuleName() const = 0;
    // The values of every legal move of the side to move in `position`.
    virtual void RequestValues(const TPosition& position, TValuesAnswer done) = 0;
    // Judges every move of `game`.
    virtual void Start(const TMoveList& game, TProgress progress) = 0;
    // Forgets the open request or analysis (one of them is open at a time): its callback
    // never comes.
    virtual void Cancel() = 0;
};

// How big a mistake is, by the discs it gives away.
enum class TMistakeSize : uint8_t { None, Small, Medium, Large };
TMistakeSize MistakeSize(int loss);

// A value in discs as the window shows it: "+4", "0", "-6".
std::string ValueText(int value);

// What a player reads when an analysis ended otherwise than complete, naming the module
// (its file name, UTF-8) and, where it matters, the move; empty for Complete and Running.
TUiText AnalysisEndText(TAnalysisEnd end, const std::string& module, int failedMove);
// The same for the values of one position; empty for an answer.
TUiText ValuesOutcomeText(TValuesOutcome outcome, const std::string& module);
