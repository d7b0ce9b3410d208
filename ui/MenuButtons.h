#pragma once
// The game window's own buttons: on the menu page New game, Join game, Saved games, Help,
// Configuration and Close; on the game page Menu, and Chat in a network game.
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

class TFlatButton;

enum class TMenuButton { NewGame, JoinGame, SavedGames, Help, Config, Close, Menu, Chat };

class TMenuButtons {
public:
    // Made on `window` in the window's tab order.
    explicit TMenuButtons(QWidget& window);

    // A click on `button` runs `action`.
    void OnClick(TMenuButton button, std::function<void()> action);
    // Whether the button is part of the page shown (keys act only for those).
    bool Shown(TMenuButton button) const;
    // The buttons of page `page` (0 menu, 1 game, 2 replay): Help only with `help`, Chat
    // only with `chat`.
    void ShowPage(int page, bool help, bool chat);
    void SetHelpShown(bool shown);
    void SetChatGlyph(const QImage& glyph);
    // The language texts on every button.
    void ApplyTexts();
    // The buttons the skin's control table does not name.
    std::array<TFlatButton*, 1> UnnamedBySkin() const;

private:
    TFlatButton* Button(TMenuButton button) const { return buttons_[size_t(button)]; }

    std::array<TFlatButton*, 8> buttons_{};
};
