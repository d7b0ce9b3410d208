// Stand-in pages until the real pages land: every index gets a page with its caption;
// the new-game page hands the choice back unchanged and the warning page shows its text.
#include <QLabel>

#include "Cp1250.h"
#include "Popup.h"

namespace {

class TStubNewGamePage : public TNewGamePageBase {
public:
    using TNewGamePageBase::TNewGamePageBase;
    void SetChoice(const TNewGameChoice& choice) override { choice_ = choice; }
    TNewGameChoice Choice() const override { return choice_; }
    void SetKindsEnabled(bool) override {}
    void SetNamesEnabled(bool) override {}
    void SetLevelsVisible(bool) override {}

private:
    TNewGameChoice choice_;
};

class TStubWarningPage : public TWarningPageBase {
public:
    TStubWarningPage(TfrmPopup& popup, int index) : TWarningPageBase(popup, index) {
        label_ = new QLabel(this);
        label_->setObjectName(QStringLiteral("lbWarningMessage"));
        label_->setTextFormat(Qt::PlainText);
        label_->setWordWrap(true);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label_->setGeometry(85, 93, 291, 71);
    }
    void SetMessage(const std::string& text) override {
        label_->setText(QString::fromStdString(Cp1250ToUtf8(text)));
    }

private:
    QLabel* label_;
};

}  // namespace

TPopupPage* CreatePopupPage(TfrmPopup& popup, int index) {
    switch (index) {
    case ppNewGame:
        return new TStubNewGamePage(popup, index);
    case ppWarning:
        return new TStubWarningPage(popup, index);
    default:
        return new TPopupPage(popup, index);
    }
}
