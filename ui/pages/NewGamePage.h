#pragma once
// Page 0, the new game: per side a kind box (local person, computer, remote person) and,
// in the same place below it, the name box of a local person or the level box of the
// computer. With a remote person on one side, OK hosts a network game (hostRequested);
// with remote persons on both sides it is refused with a warning.
#include <optional>

#include "GivenStart.h"
#include "Popup.h"
#include "UiText.h"

class TDrillChoice;
class TFlatEdit;
class TGivenStartView;
class TOwnerDrawnCombo;

class TNewGamePage : public TNewGamePageBase {
    Q_OBJECT
public:
    explicit TNewGamePage(TfrmPopup& popup);

    void SetChoice(const TNewGameChoice& choice) override;
    TNewGameChoice Choice() const override;
    void SetKindsEnabled(bool on) override;
    void SetNamesEnabled(bool on) override;
    void SetNamesEnabled(bool black, bool white) override;
    void SetLevelsVisible(bool on) override;

    bool OkVisible() const override;
    void OkClicked() override;
    void ApplyTexts() override;

    // Whether OK shows for the kinds (black, white).
    static bool KindsAllowed(int black, int white);
    // An enabled kind box shows the remote person.
    bool RemotePlayerChosen() const;

    // The position the game is to begin from instead of a start layout, shown on the page;
    // while there is one, the kind boxes offer no remote person. Nothing: a start layout.
    void SetGivenStart(const std::optional<TGivenStart>& given);
    const std::optional<TGivenStart>& GivenStart() const { return givenStart_; }
    TGivenStartView* GivenStartView() const { return givenStartView_; }

    // The click step of a kind or level box (also run by SetChoice for both kind boxes).
    void ClickStep(TOwnerDrawnCombo* box);

    TOwnerDrawnCombo* cbPlayerBlackType = nullptr;
    TFlatEdit* edPlayerBlackName = nullptr;
    TOwnerDrawnCombo* cbPlayerBlackLevel = nullptr;
    TOwnerDrawnCombo* cbPlayerWhiteType = nullptr;
    TFlatEdit* edPlayerWhiteName = nullptr;
    TOwnerDrawnCombo* cbPlayerWhiteLevel = nullptr;
    TDrillChoice* drills = nullptr;  // how the game opens (DrillChoice.h)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetKindItems(const TUiText& local, const TUiText& comp, const TUiText& remote);
    void SetLevelItems(const TUiText& level);
    bool PopupShowing() const;

    bool levelsVisible_ = true;
    TUiText remoteText_;  // the remote person's item, put back when the given start goes
    std::optional<TGivenStart> givenStart_;
    TGivenStartView* givenStartView_ = nullptr;
};
