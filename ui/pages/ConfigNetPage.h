#pragma once
// Sub-page 3 of the configuration, network: the TCP port (the default or one of the
// player's own), the search of the local network before joining, how long it waits, and
// whether hosting asks the home router to forward the port.
#include "ConfigSubPage.h"

class TFlatCheckBox;
class TFlatEdit;
class TOwnerDrawnCombo;

class TConfigNetPage : public TConfigSubPage {
    Q_OBJECT
public:
    TConfigNetPage(QWidget* parent, TfrmPopup& popup);

    void Fill(bool inGame) override;
    void TakeOver() override;
    void ApplyTexts() override;

    // The port kind box: the number box shows only for a port of one's own.
    void cbPortTypeClick();

    QLabel* lbPort = nullptr;
    TOwnerDrawnCombo* cbPortType = nullptr;
    TFlatEdit* edTCPPort = nullptr;
    TFlatCheckBox* cbDoLookup = nullptr;
    TFlatCheckBox* cbMapRouterPort = nullptr;
    QLabel* lbLookupTimeout = nullptr;
    TFlatEdit* edLookupTimeout = nullptr;
    QLabel* lbTimeUnit = nullptr;

private:
    void ShowPortBox();
};
