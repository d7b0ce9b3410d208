/*
 * Builds the window's buttons from one table and keeps them in an array indexed by the enum value,
 * so the other methods reach a button by its id. The table is walked once to create the buttons
 * with built-in texts, and again whenever the language texts are applied. Visibility serves as
 * state: ShowPage sets it and Shown reads it back.
 */
#include "MenuButtons.h"

#include "FlatControls.h"
#include "LangText.h"
#include "WindowControls.h"
#include "pages/PageText.h"

namespace {

// Each button's place, built-in caption and hint (replaced by the language texts), and the
// keys of its language texts, in the window's tab order.
struct TButtonPlace {
    TMenuButton id;
    const char* name;
    int x, y, w;
    const char* caption;
    const char* hint;
    const char* captionKey;
    const char* hintKey;
};

// Creation follows this order, not the enum's. Each id needs its row, or its slot in the array
// stays null. Close and Menu share the place 395, 270, which works because ShowPage shows one or
// the other.
const TButtonPlace kButtons[] = {
    {TMenuButton::NewGame, "btNewGame", 395, 35, 136, "Nowa Gra",
     "Rozpoczęcie nowej partii Quorvel", "BTNEWGAME", "BTNEWGAMEHINT"},
    {TMenuButton::JoinGame, "btJoinGame", 395, 70, 136, "Dołącz do Gry",
     "Dołączenie do istniejącej gry poprzez sieć LAN lub Internet", "BTJOINGAME", "BTJOINGAMEHINT"},
    {TMenuButton::Help, "btHelp", 395, 145, 136, "Pomoc", "Wyświetlenie systemu Pomocy", "BTHELP",
     "BTHELPHINT"},
    {TMenuButton::Config, "btConfig", 395, 180, 136, "Konfiguracja", "Konfiguracja Gry", "BTCONFIG",
     "BTCONFIGHINT"},
    {TMenuButton::Close, "btClose", 395, 270, 136, "Zamknij", "Zamknij program", "BTCLOSE",
     "BTCLOSEHINT"},
    {TMenuButton::Menu, "btMenu", 395, 270, 136, "Menu", "Powrót do Menu", "BTMENU", "BTMENUHINT"},
    {TMenuButton::Chat, "btChat", 395, 230, 135, "Rozmowa", "Rozmowa z przeciwnikiem", "BTCHAT",
     "BTCHATHINT"},
    {TMenuButton::SavedGames, "btSavedGames", 395, 105, 136, "Zapisane gry",
     "Odtwarzanie, eksport i usuwanie gier zapisanych w archiwum (F3)", "BTSAVEDGAMES",
     "BTSAVEDGAMESHINT"},
};

}  // namespace

TMenuButtons::TMenuButtons(QWidget& window) {
    for (const TButtonPlace& b : kButtons)
        buttons_[size_t(b.id)] =
            MakeWindowButton(window, b.name, b.x, b.y, b.w, 25, b.caption, b.hint);
    Button(TMenuButton::Help)->SetColor(QColor(0x7E, 0x7E, 0x7E));
}

void TMenuButtons::OnClick(TMenuButton button, std::function<void()> action) {
    // The button is also the context object, so the connection ends with it. Connections add up: a
    // second call for the same button runs both actions.
    QObject::connect(Button(button), &QAbstractButton::clicked, Button(button),
                     [action = std::move(action)] { action(); });
}

// isHidden looks at the button's own state, so the answer does not depend on the window being on
// screen, as isVisible would.
bool TMenuButtons::Shown(TMenuButton button) const { return !Button(button)->isHidden(); }

// Page 1 with chat shows Menu and Chat; page 2 shows Menu alone, whatever the flags.
void TMenuButtons::ShowPage(int page, bool help, bool chat) {
    const bool menu = page == 0;
    for (TMenuButton b : {TMenuButton::Close, TMenuButton::NewGame, TMenuButton::JoinGame,
                          TMenuButton::Config, TMenuButton::SavedGames})
        Button(b)->setVisible(menu);
    Button(TMenuButton::Help)->setVisible(menu && help);
    Button(TMenuButton::Menu)->setVisible(!menu);
    Button(TMenuButton::Chat)->setVisible(page == 1 && chat);
}

void TMenuButtons::SetHelpShown(bool shown) { Button(TMenuButton::Help)->setVisible(shown); }

void TMenuButtons::SetChatGlyph(const QImage& glyph) { Button(TMenuButton::Chat)->SetGlyph(glyph); }

void TMenuButtons::ApplyTexts() {
    for (const TButtonPlace& b : kButtons) {
        TFlatButton* button = Button(b.id);
        button->setText(QText(LanguageText(b.captionKey)));
        button->setToolTip(QText(LanguageText(b.hintKey)));
    }
}

std::array<TFlatButton*, 1> TMenuButtons::UnnamedBySkin() const {
    return {Button(TMenuButton::SavedGames)};
}
