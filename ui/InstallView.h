#pragma once
// The message boxes of the add-on install steps, shown before any window exists. Each
// opens and returns at once; the answer comes through its continuation.
#include "AddOnInstall.h"
#include "UiText.h"

class TInstallMessages : public IInstallView {
public:
    void AskYesNo(const TUiText& text, std::function<void(bool yes)> answer) override;
    void ShowSuccess(const TUiText& text, std::function<void()> closed) override;
    void ShowFailure(const TUiText& text, std::function<void()> closed) override;
};
