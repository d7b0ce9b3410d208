/*
 * Builds the network controls and moves their values between the game's settings and the boxes.
 * Fill loads them and TakeOver stores them; nothing typed or ticked reaches the settings before
 * TakeOver. The port list decides whether the number box beside it is shown, and ShowPortBox has
 * to be called after each change of its index.
 */
#include "ConfigNetPage.h"

#include "ConfigValues.h"
#include "FlatControls.h"
#include "GameCtrl.h"
#include "LangText.h"
#include "OwnerDrawnCombo.h"
#include "PageText.h"

namespace {

// Enough for the highest TCP port, 65535. The time-out box shares the limit, so 99999 is the
// largest number that can be typed there.
constexpr int kNumberBoxMax = 5;  // characters

}  // namespace

TConfigNetPage::TConfigNetPage(QWidget* parent, TfrmPopup& popup)
    : TConfigSubPage(parent, popup, "tsNet") {
    lbPort = Label("lbPort", 10, 10, QStringLiteral("Port TCP/IP:"));

    cbPortType = new TOwnerDrawnCombo(this);
    cbPortType->setObjectName(QStringLiteral("cbPortType"));
    cbPortType->setGeometry(25, 28, 121, 21);
    cbPortType->SetItemHeight(15);
    cbPortType->SetColors(WinColor(kPanelInputBack), WinColor(kPanelText));
    cbPortType->SetSelectColor([this] { return WinColor(Popup().FSelectColor); });
    cbPortType->SetTextPlace(2, -1);
    // Two placeholders that ApplyTexts renames. Their order is fixed: index 0 is the default port
    // and index 1 the custom one, as Fill, TakeOver and ShowPortBox assume.
    cbPortType->addItem(QString());
    cbPortType->addItem(QStringLiteral(":"));
    connect(cbPortType, &QComboBox::activated, this, &TConfigNetPage::cbPortTypeClick);

    auto makeNumber = [this](const char* name, int x, int y) {
        auto* ed = new TFlatEdit(this);
        ed->setObjectName(QString::fromLatin1(name));
        ed->setGeometry(x, y, 71, 21);
        ed->setMaxLength(kNumberBoxMax);
        ed->SetColorFlat(WinColor(kPanelInputBack));
        ed->SetColorFocused(WinColor(kPanelInputBack));
        ed->SetColorBorder(WinColor(kPanelText));
        ed->SetFontColor(WinColor(kPanelText));
        // textChanged also fires when the program sets the text, which is why Fill blocks the
        // signals of these boxes.
        connect(ed, &QLineEdit::textChanged, this, [this] { Click(); });
        return ed;
    };
    edTCPPort = makeNumber("edTCPPort", 155, 28);

    auto makeCheck = [this](const char* name, int x, int y) {
        auto* cb = new TFlatCheckBox(this);
        cb->setObjectName(QString::fromLatin1(name));
        cb->setGeometry(x, y, 261, 17);
        cb->SetColor(WinColor(kPanelInputBack));
        cb->SetColorFocused(WinColor(kPanelInputBack));
        cb->SetColorDown(WinColor(kPanelInputBack));
        cb->SetColorCheck(WinColor(kPanelText));
        cb->SetColorBorder(WinColor(kPanelText));
        cb->SetFontColor(WinColor(kPanelText));
        return cb;
    };
    cbDoLookup = makeCheck("cbDoLookup", 10, 80);
    // Below the lookup's time-out: whether hosting asks the router to forward the port.
    cbMapRouterPort = makeCheck("cbMapRouterPort", 10, 150);
    cbMapRouterPort->resize(261, 30);  // room for a second line of the longer languages

    lbLookupTimeout = Label("lbLookupTimeout", 10, 100);
    edLookupTimeout = makeNumber("edLookupTimeout", 25, 118);
    lbTimeUnit = Label("lbTimeUnit", 102, 121, QStringLiteral("ms"));
    // Adding the first item made index 0 current, so the number box starts hidden.
    ShowPortBox();
}

void TConfigNetPage::ApplyTexts() {
    SetLabelText(lbPort, LanguageText("PORTTCP"));
    cbPortType->setItemText(0, QText(LanguageText("DEFAULT")));
    cbPortType->setItemText(1, QText(LanguageText("CUSTOM") + ":"));
    cbDoLookup->setText(QText(LanguageText("DOLOOKUP")));
    cbMapRouterPort->setText(QText(LanguageText("MAPROUTERPORT")));
    SetLabelText(lbLookupTimeout, LanguageText("LOOKUPTIMEOUT"));
}

// Hiding the box keeps its text, so a typed port is still there when the user switches to the
// default and back.
void TConfigNetPage::ShowPortBox() { edTCPPort->setVisible(cbPortType->currentIndex() == 1); }

void TConfigNetPage::cbPortTypeClick() {
    ShowPortBox();
    Click();
}

void TConfigNetPage::Fill(bool) {
    TGame* game = Game();
    if (!game) return;
    // The port, then the lookup and its time-out (the filling itself makes no sound).
    const QSignalBlocker b1(edTCPPort), b2(edLookupTimeout);
    cbPortType->setCurrentIndex(game->Settings().FCustomTcpPort ? 1 : 0);
    edTCPPort->setText(QString::number(game->Settings().FTcpPort));
    // Needed because setCurrentIndex does not emit activated, so cbPortTypeClick does not run.
    ShowPortBox();
    cbDoLookup->setChecked(game->Settings().FAutoLookup);
    cbMapRouterPort->setChecked(game->Settings().FMapRouterPort);
    edLookupTimeout->setText(QString::number(game->Settings().FLookupTimeout));
}

// The boxes have no validator and may hold any text, even none; turning it into numbers is left to
// the two FromText functions.
void TConfigNetPage::TakeOver() {
    TGame* game = Game();
    if (!game) return;
    game->Settings().FCustomTcpPort = cbPortType->currentIndex() == 1;
    // Stored with the default choice too, so the custom number is not lost; FCustomTcpPort records
    // which of the two was chosen.
    game->Settings().FTcpPort = PortFromText(edTCPPort->text().toStdString());
    game->Settings().FAutoLookup = cbDoLookup->isChecked();
    game->Settings().FMapRouterPort = cbMapRouterPort->isChecked();
    game->Settings().FLookupTimeout = LookupTimeoutFromText(edLookupTimeout->text().toStdString());
}
