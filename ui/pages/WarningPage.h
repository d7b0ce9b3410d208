#pragma once
// Page 8, the warning: a word-wrapped plain-text message beside a warning picture.
// OK and Escape close the dialog with Cancel.
#include "Popup.h"

class QLabel;

class TWarningPage : public TWarningPageBase {
    Q_OBJECT
public:
    TWarningPage(TfrmPopup& popup, int index);

    void SetMessage(const std::string& text) override;
    std::string Message() const;

    QLabel* lbWarningMessage = nullptr;
    QLabel* imWarning = nullptr;
};
