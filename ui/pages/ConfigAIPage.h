#pragma once
// Sub-page 1 of the configuration, the computer player: the list of AI modules and the
// description of the chosen one, with buttons that open the author's mail address and
// web page. The AI host fills it (it is the host's view while the dialog is open); the
// module box is locked during a game.
#include "AI.h"
#include "ConfigSubPage.h"
#include "UiText.h"

class TFlatButton;
class TOwnerDrawnCombo;

class TConfigAIPage : public TConfigSubPage, public IAIView {
    Q_OBJECT
public:
    TConfigAIPage(QWidget* parent, TfrmPopup& popup);

    void Fill(bool inGame) override;
    void TakeOver() override;
    void ApplyTexts() override;

    // The user picked a module in the list.
    void cbAIModuleClick();

    // ---- IAIView: the list and the description here; warnings, cursors, sounds and the
    // desktop through the view the host showed on before (the main window).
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
    void SetProtectionNote(const TUiText& note) override;
    TCp1250Text EmailButtonHint() const override;
    TCp1250Text WWWButtonHint() const override;
    void PlayClickSound() override;
    void OpenDocument(const std::string& address) override;

    TOwnerDrawnCombo* cbAIModule = nullptr;
    QLabel* lbName = nullptr;
    QLabel* lbVersion = nullptr;
    QLabel* lbAuthor = nullptr;
    QLabel* lbCopyrights = nullptr;
    QLabel* lbComment = nullptr;
    QLabel* lbAIName = nullptr;
    QLabel* lbAIVersion = nullptr;
    QLabel* lbAIAuthor = nullptr;
    QLabel* lbAICopyrights = nullptr;
    QLabel* lbAIComment = nullptr;
    // Under the description when the module runs with less protection (the full text as
    // its hint).
    QLabel* lbAIProtection = nullptr;
    TFlatButton* btEmail = nullptr;
    TFlatButton* btWWW = nullptr;

private:
    void PlaceButtons();
    // The description over the room the buttons leave.
    void LayOutComment();
    // The module name of the list's current item (file system spelling).
    std::string ModuleName() const;

    IAIView* outer_ = nullptr;  // the view the host showed on before the dialog opened
    bool routed_ = false;
    TCp1250Text emailHint_, wwwHint_;  // as the module gave them
    QString comment_;                  // the module's description, whole
};
