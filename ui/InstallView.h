#pragma once
// The message boxes of the add-on install steps, shown before any window exists.
#include "AddOnInstall.h"

class TInstallMessages : public IInstallView {
public:
    bool AskYesNo(const TCp1250Text& text) override;
    void ShowSuccess(const TCp1250Text& text) override;
    void ShowFailure(const TCp1250Text& text) override;
};
