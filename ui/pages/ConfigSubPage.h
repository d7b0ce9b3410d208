#pragma once
// One sub-page of the configuration page (277 x 191 on the green panel): filled from
// the game before the dialog shows, values taken over when it closes.
#include <QLabel>
#include <QWidget>
#include <string>

#include "ConfigHost.h"
#include "Popup.h"
#include "UiText.h"

class TGame;

// The panel's colours before a skin is applied (the built-in skin's).
inline constexpr uint32_t kPanelColor = 0x008A3A;      // green: red 0x3A, green 0x8A
inline constexpr uint32_t kPanelText = 0xFFFFFF;       // white
inline constexpr uint32_t kPanelInputBack = 0xA6827C;  // the built-in skin's M2

class TConfigSubPage : public QWidget {
    Q_OBJECT
public:
    TConfigSubPage(QWidget* parent, TfrmPopup& popup, const char* name);

    // Steps of the dialog's opening that concern this sub-page; `inGame` is true while
    // the main window shows its game page.
    virtual void Fill(bool inGame) { (void)inGame; }
    // The dialog closed, whatever its result: take the values over.
    virtual void TakeOver() {}
    virtual void ApplyTexts() {}

    TfrmPopup& Popup() const { return popup_; }
    // The game (null before the game exists) and the main window's share (null without).
    TGame* Game() const { return popup_.Host().Game(); }
    IConfigHost* Host() const { return dynamic_cast<IConfigHost*>(&popup_.Host()); }

protected:
    // The click sound of a user's action while the popup shows (silent without sound).
    void Click();
    // A plain label in the panel's text colour at (x, y), sized to its text.
    QLabel* Label(const char* name, int x, int y, const QString& text = {});
    // A label that takes a language text followed by ":".
    static void SetLabelText(QLabel* label, const TUiText& text);

private:
    TfrmPopup& popup_;
};
