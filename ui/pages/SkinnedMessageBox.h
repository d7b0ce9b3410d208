#pragma once
// A message box of the popup's pages in the popup's look: the page colour of the skin's
// popup picture behind the text, the skin's text colour, and buttons coloured as the
// popup's own OK button (face, border, the colour under the mouse, the colour pressed),
// in the game's bold font. The box stays a dialog of the window system, over the popup.
class QMessageBox;
class TfrmPopup;

void SkinMessageBox(QMessageBox& box, const TfrmPopup& popup);
