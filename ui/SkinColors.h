#pragma once
// The eight colours of a skin on the controls of both windows. Controls are found by
// their object names, so a page that is not built yet simply has nothing to colour.
//
//   M0  face of every skinned button
//   M1  border, highlight, shadow and text of the standard buttons; border of edMsgText
//   M2  down colour of every skinned button; background of the input fields and lists;
//       focused and down colours of the configuration check boxes
//   M3  focused colour of every skinned button; the popup's selection colour; the
//       selected section of flbConfig; down colour of the volume buttons
//   P0  text of both windows and of their status labels
//   P1  background of both windows
//   P2  the configuration panel, the frame of flbConfig, the volume buttons' focused
//       colour, the chat log and the chat input
//   P3  texts, frames and glyphs on the configuration panel; the volume bar
#include <QColor>
#include <QWidget>
#include <array>
#include <cstdint>

#include "SkinCtrl.h"

class TfrmPopup;

// What one colour does to a control; a role the control does not have is ignored.
enum class TSkinRole {
    Face,            // buttons
    Focused,         // buttons and check boxes under the mouse, edits with the focus
    Down,            // buttons and check boxes while pressed
    Border,          // buttons, lists, edits, check boxes
    HighLight,       // buttons
    Shadow,          // buttons
    Text,            // every control with text
    Back,            // lists, boxes, edits: the background
    Flat,            // edits without the focus
    ItemFrame,       // lists
    ItemSelected,    // lists
    SelectionFrame,  // lists
    Check,           // check boxes: the mark
    BarBack,         // progress bars: the empty part
    Bar,             // progress bars: the filled part
};

void SetSkinRole(QWidget& control, TSkinRole role, const QColor& color);

class TFlatButton;
// The skin's button colours M0..M3 on one button, as on every skinned button: face M0;
// border, highlight, shadow and text M1; pressed M2; under the mouse M3; with the fade.
void ApplySkinToButton(TFlatButton& button, const std::array<uint32_t, 4>& m);

// The skin's colours on every control of the main window and the popup window that the
// table above names; both windows repaint. `popup` may be null (before it exists).
void ApplySkinColors(QWidget& mainWindow, TfrmPopup* popup, const TSkinColors& colors);
