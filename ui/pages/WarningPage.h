#pragma once
// Page 8, the warning: a word-wrapped plain-text message beside a warning picture.
// OK and Escape close the dialog with Cancel, or, when the page that raised the warning
// asked for it, lead back to that page (the save page after a failed write).
#include "Popup.h"

class QLabel;

class TWarningPage : public TWarningPageBase {
    Q_OBJECT
public:
    TWarningPage(TfrmPopup& popup, int index);

    void SetMessage(const std::string& text) override;
    std::string Message() const;
    // The next warning shown leads back to `page` instead of closing the dialog.
    void ReturnToAfterNextWarning(int page) { nextReturnPage_ = page; }
    int ReturnPage() const { return returnPage_; }

    void OkClicked() override;
    void EscapePressed() override;

    QLabel* lbWarningMessage = nullptr;
    QLabel* imWarning = nullptr;

private:
    bool LeaveToReturnPage();
    int nextReturnPage_ = -1;
    int returnPage_ = -1;
};
