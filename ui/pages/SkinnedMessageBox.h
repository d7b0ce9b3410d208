#pragma once
// A message box of the popup's pages in the popup's look: the page colour of the skin's
// popup picture behind the text, the skin's text colour, and buttons coloured as the
// popup's own OK button (face, border, the colour under the mouse, the colour pressed),
// in the game's bold font. The box stays a dialog of the window system, over the popup.
class QMessageBox;
class QString;
class QWidget;
class TfrmPopup;

void SkinMessageBox(QMessageBox& box, const TfrmPopup& popup);

// A warning of a page in such a box ("Quorvel", the text plain, OK), over `parent`; it opens
// and returns at once (OpenDialog.h): nothing follows its OK.
void OpenPageWarning(const TfrmPopup& popup, QWidget* parent, const QString& text);
