#pragma once
// The AI host's view, handed on to whichever window shows it now (the main window, or
// the configuration page while it lists modules). The host is created before any window.
#include <functional>
#include <string>

#include "AI.h"

class TAIViewRelay : public IAIView {
public:
    void SetTarget(IAIView* target) { target_ = target; }
    IAIView* Target() const { return target_; }
    void ShowWarning(const TUiText& text) override;
    void SetBusyCursor() override;
    void SetNormalCursor() override;
    void ClearModuleList() override;
    void AddModuleItem(const std::string& fileName) override;
    void SelectModuleItem(int index) override;
    void SetModuleLabels(const TUiText& name, const TUiText& author, const TUiText& version,
                         const TUiText& copyrights, const TUiText& comment) override;
    void SetEmailButton(const TCp1250Text& hint, bool visible) override;
    void SetWWWButton(const TCp1250Text& hint, bool visible) override;
    TCp1250Text EmailButtonHint() const override;
    TCp1250Text WWWButtonHint() const override;
    void PlayClickSound() override;
    void OpenDocument(const std::string& address) override;
    // Through the application's event loop, whichever window shows the view.
    bool Post(std::function<void()> fn, int delayMs) override;
    bool HasEventLoop() const override;

private:
    IAIView* target_ = nullptr;
};
