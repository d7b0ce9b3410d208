#pragma once
// Controls that the saved-games page and the transcript page build alike: drop-down boxes
// in the top row, the message line under the big box (red for a problem), and the row of
// small buttons at the bottom that look like OK, whatever the skin made of it.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "Cp1250.h"
#include "UiText.h"

class QLabel;
class TFlatButton;
class TOwnerDrawnCombo;
class TPopupPage;

constexpr uint32_t kBoxBack = 0xEEF7F8;      // #F8F7EE, as the save page's boxes
constexpr uint32_t kProblemText = 0x2A36B0;  // #B0362A: what is wrong, on the message line

// A drop-down box of the top row at `x`, `width` wide, its items in the page's ink on
// kBoxBack and the chosen one in the popup's selection colour. Choosing an item plays the
// click sound, then runs `chosen`.
TOwnerDrawnCombo* MakeTopRowBox(TPopupPage& page, const char* name, int x, int width,
                                std::function<void()> chosen);

// The two-line message under the big box, word-wrapped, in the small font.
QLabel* MakeMessageLine(TPopupPage& page, const char* name);
// `text` on the message line: kProblemText for a problem, otherwise the
// popup's text colour.
void ShowMessageLine(QLabel& line, const TPopupPage& page, const TUiText& text, bool problem);

// A button of the bottom row at `x`, with its built-in caption (UTF-8) until a language
// is applied. A click plays the click sound, then runs `clicked`.
TFlatButton* MakeRowButton(TPopupPage& page, const char* name, int x, const char* caption,
                           std::function<void()> clicked);
// The row's buttons take the look of the popup's OK button (when the page is shown).
void LookLikeOk(const TPopupPage& page, std::initializer_list<TFlatButton*> buttons);
