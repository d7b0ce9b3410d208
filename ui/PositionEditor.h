#pragma once
// The main window's way into the position editor (pages/PositionEditorPage.h): the button
// btPositionEditor on the menu and the key F6 on the menu, the game and the replay page.
// The page is offered the position on the main board; what it closes for follows: a new
// game from the position (the new-game page with it attached, as "play on from here"), or
// its replay as a game without moves with the values of its moves shown.
#include <QObject>

class TfrmMain;
class TFlatButton;

class TPositionEditor : public QObject {
    Q_OBJECT
public:
    explicit TPositionEditor(TfrmMain& main);

    void Open();

    // The button shows on the menu page.
    void ShowFor(int page);
    // F6; true when it was this key.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);
    TFlatButton* Button() const { return btEditor_; }
    void ApplyTexts();

private:
    void Closed();

    TfrmMain& main_;
    TFlatButton* btEditor_ = nullptr;
};
