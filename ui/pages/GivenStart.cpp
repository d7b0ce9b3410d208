/*
 * Makes a start position out of a game's moves and puts such a position, or the reason it can't be
 * used, into words. AfterMove links the two: GivenStartOf sets it, and GivenStartLine picks its
 * text by it.
 */
#include "GivenStart.h"

#include <algorithm>

#include "LangText.h"
#include "Replay.h"

TGivenStart GivenStartOf(const TMoveList& game, int step) {
    const TReplay replay(game);
    // The clamped number is stored too, so the text names the move really reached: step 70 of 60
    // replayed moves gives 60, and -1 gives 0.
    const int at = std::clamp(step, 0, replay.Steps());
    return TGivenStart{StartOf(replay.At(at)), at};
}

TUiText StartProblemText(TStartProblem problem) {
    switch (problem) {
        case TStartProblem::None:
            return {};
        case TStartProblem::NoSideToMove:
            return LanguageText("POSITIONNOSIDE");
        case TStartProblem::CentreEmpty:
            return LanguageText("IMPORTSTARTCENTRE");
        case TStartProblem::NoMove:
            return LanguageText("POSITIONOVER");
    }
    return {};
}

TUiText GivenStartLine(const TGivenStart& given) {
    const bool white = FirstMover(given.Position) == kWhite;
    // 0 and no value differ: 0 is the start of a taken game, while an empty AfterMove compares
    // unequal to 0 and falls through to the set-up text.
    if (given.AfterMove == 0) return LanguageText(white ? "PLAYONSTARTWHITE" : "PLAYONSTARTBLACK");
    if (given.AfterMove)
        return FormatText(LanguageText(white ? "PLAYONAFTERWHITE" : "PLAYONAFTERBLACK"),
                          {*given.AfterMove});
    return LanguageText(white ? "PLAYONSETUPWHITE" : "PLAYONSETUPBLACK");
}
