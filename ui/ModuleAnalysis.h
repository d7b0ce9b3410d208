#pragma once
// The analysis source of the program: the AI module chosen in the settings, asked through
// an analyser of its own (which shares the game's module thread when it is the game's
// module). The module is loaded when first asked and again after another one was chosen;
// one that can't be loaded or can't analyse is reported in the answers, not in a message
// box.
#include <memory>
#include <string>

#include "AnalysisSource.h"
#include "GameAnalyser.h"

class TModuleAnalysis : public IAnalysisSource {
public:
    // `ai`: the game's module host, whose FLibName names the module to use. With a
    // `fallback` module's file name: that module instead whenever the chosen one loads but
    // can't analyse (has no EvaluateMoves).
    explicit TModuleAnalysis(const TAIUnit& ai, std::string fallback = {});
    ~TModuleAnalysis() override;

    std::string ModuleName() const override;
    void RequestValues(const TPosition& position, TValuesAnswer done) override;
    void Start(const TMoveList& game, TProgress progress) override;
    void Cancel() override;

    // Games are judged and the values on the board are asked at one level, the strongest
    // (at most about a second and a half a position for master.qai), so that a position
    // shows the same values in play, in a replay and in the analysis; the analyser keeps
    // every answer, and a position judged once is shown at once afterwards.
    static constexpr uint8_t kLevel = 2;

private:
    // The chosen module loaded; false when it can't be.
    bool Ready();

    class TQuietView;
    const TAIUnit& ai_;
    std::unique_ptr<TQuietView> quiet_;
    std::unique_ptr<IAIView> relay_;
    std::unique_ptr<TGameAnalyser> analyser_;
    std::string fallback_;
    std::string chosen_;  // the chosen module when loaded_ is the fallback in its place
    std::string loaded_;  // the module loaded, empty for none
};
