#pragma once
// Page 8, the warning: a word-wrapped plain-text message beside a warning picture.
// OK and Escape close the dialog with Cancel.
#include "Popup.h"
#include "UiText.h"

class QLabel;

class TWarningPage : public TWarningPageBase {
    Q_OBJECT
public:
    explicit TWarningPage(TfrmPopup& popup);

    void SetMessage(const TUiText& text) override;
    TUiText Message() const;
    // OK only closes the message: whatever page it replaced was not confirmed.
    void OkClicked() override;

    QLabel* lbWarningMessage = nullptr;
    QLabel* imWarning = nullptr;
};
