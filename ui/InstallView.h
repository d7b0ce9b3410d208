#pragma once
// The message boxes of the add-on install steps, shown before any window exists.
#include "AddOnInstall.h"
#include "UiText.h"

class TInstallMessages : public IInstallView {
public:
    bool AskYesNo(const TUiText& text) override;
    void ShowSuccess(const TUiText& text) override;
    void ShowFailure(const TUiText& text) override;
};
