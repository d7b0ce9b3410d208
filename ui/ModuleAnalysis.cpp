/*
 * Answers analysis requests by first making sure the right module is loaded, then handing the
 * request to the analyser. The analyser is given a relay whose target ignores every call, and a
 * module that can't be loaded is reported through the caller's callback.
 */
#include "ModuleAnalysis.h"

#include "AIViewRelay.h"

// The analyser's view: the event loop of the application, and nothing shown (the pages say
// what went wrong).
class TModuleAnalysis::TQuietView : public IAIView {
public:
    void ShowWarning(const TUiText&) override {}
    void SetBusyCursor() override {}
    void SetNormalCursor() override {}
    void PlayClickSound() override {}
    void OpenDocument(const std::string&) override {}
};

TModuleAnalysis::TModuleAnalysis(const TAIUnit& ai, std::string fallback)
    : ai_(ai), quiet_(std::make_unique<TQuietView>()), fallback_(std::move(fallback)) {
    auto relay = std::make_unique<TAIViewRelay>();
    relay->SetTarget(quiet_.get());
    relay_ = std::move(relay);
    analyser_ = std::make_unique<TGameAnalyser>(*relay_);
}

// The analyser holds the relay and the relay points at the quiet view, so they go in that order
// while quiet_ is still alive.
TModuleAnalysis::~TModuleAnalysis() {
    analyser_.reset();
    relay_.reset();
}

std::string TModuleAnalysis::ModuleName() const { return loaded_.empty() ? ai_.FLibName : loaded_; }

// With A chosen but unable to analyse and B as fallback, chosen_ becomes A and loaded_ B, so the
// next call loads nothing. Choosing B then matches loaded_, while a third name loads anew.
bool TModuleAnalysis::Ready() {
    if (analyser_->ModuleLoaded() &&
        (loaded_ == ai_.FLibName || (!chosen_.empty() && chosen_ == ai_.FLibName)))
        return true;
    // Cleared first, so that after a failed load ModuleName gives the chosen name.
    loaded_.clear();
    chosen_.clear();
    if (!analyser_->LoadModule(ai_.FLibName)) return false;
    loaded_ = ai_.FLibName;
    if (!analyser_->CanAnalyse() && !fallback_.empty() && fallback_ != ai_.FLibName &&
        analyser_->LoadModule(fallback_)) {
        chosen_ = ai_.FLibName;
        loaded_ = fallback_;
    }
    return true;
}

void TModuleAnalysis::RequestValues(const TPosition& position, TValuesAnswer done) {
    if (!Ready()) {
        TValuesReply reply;
        reply.Outcome = TValuesOutcome::NoModule;
        done(reply);
        return;
    }
    analyser_->RequestValues(position, kLevel, std::move(done));
}

void TModuleAnalysis::Start(const TMoveList& game, TProgress progress) {
    if (!Ready()) {
        TAnalysedGame none;
        none.End = TAnalysisEnd::NoModule;
        progress(none);
        return;
    }
    analyser_->Start(game, kLevel, std::move(progress));
}

void TModuleAnalysis::Cancel() { analyser_->Cancel(); }
