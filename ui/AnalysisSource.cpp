/*
 * Maps analysis results to what the player reads: a loss to a size class, a value to signed text,
 * and an outcome to a message in the game's language. The functions keep no state of their own;
 * the two message functions pick a language key and put the module's name into its text.
 */
#include "AnalysisSource.h"

#include "GameAnalyser.h"  // AnalysisEndOf
#include "LangText.h"

TMistakeSize MistakeSize(int loss) {
    // A disc or so is within what an estimate can miss; an exact loss of 2 still shows.
    if (loss >= 12) return TMistakeSize::Large;
    // The limits are tested from the largest down, so each line needs only its lower bound: 7
    // fails 12, passes 6 and is Medium. Losses of 1, 0 or less fall through to None.
    if (loss >= 6) return TMistakeSize::Medium;
    if (loss >= 2) return TMistakeSize::Small;
    return TMistakeSize::None;
}

std::string ValueText(int value) {
    // std::to_string writes the minus itself, so only a positive value needs a sign added.
    return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}

TUiText AnalysisEndText(TAnalysisEnd end, const std::string& moduleFile, int failedMove) {
    // The name arrives as UTF-8 and is converted before it goes into the message.
    const TCp1250Text module = Utf8ToCp1250Text(moduleFile);
    switch (end) {
        case TAnalysisEnd::Running:
        case TAnalysisEnd::Complete:
            return {};
        case TAnalysisEnd::Cancelled:
            return LanguageText("ANALYSISCANCELLED");
        case TAnalysisEnd::CannotAnalyse:
            return FormatText(LanguageText("ANALYSISUNSUPPORTED"), {module});
        case TAnalysisEnd::NoModule:
            return FormatText(LanguageText("ANALYSISNOMODULE"), {module});
        case TAnalysisEnd::Declined:
            // With a move number the message names that move; zero or less selects the text that
            // needs only the module.
            if (failedMove > 0)
                return FormatText(LanguageText("ANALYSISDECLINED"), {module, failedMove});
            return FormatText(LanguageText("VALUESDECLINED"), {module});
        case TAnalysisEnd::ModuleFailed:
            return FormatText(LanguageText("ANALYSISFAILED"), {module});
        case TAnalysisEnd::Garbage:
            return FormatText(LanguageText("ANALYSISGARBAGE"), {module});
    }
    return {};
}

TUiText ValuesOutcomeText(TValuesOutcome outcome, const std::string& module) {
    // Short enough for the hint box beside the board, and about the values asked for.
    const char* key = nullptr;
    switch (outcome) {
        case TValuesOutcome::Answered:
        case TValuesOutcome::NoMove:
            // An empty text means there is nothing to tell the player.
            return {};
        case TValuesOutcome::NoModule:
            key = "VALUESNOMODULE";
            break;
        case TValuesOutcome::Unsupported:
            key = "VALUESUNSUPPORTED";
            break;
        case TValuesOutcome::Declined:
            key = "VALUESDECLINED";
            break;
        case TValuesOutcome::Failed:
            key = "VALUESFAILED";
            break;
        case TValuesOutcome::Garbage:
            key = "VALUESGARBAGE";
            break;
    }
    return FormatText(LanguageText(key), {TUiText::FromUtf8(module)});
}
