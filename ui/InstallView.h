#pragma once
// The message boxes of the add-on install steps, shown before any window exists.
#include "AddOnInstall.h"

class TInstallMessages : public IInstallView {
public:
    bool AskYesNo(const std::string& text) override;
    void ShowSuccess(const std::string& text) override;
    void ShowFailure(const std::string& text) override;
};
