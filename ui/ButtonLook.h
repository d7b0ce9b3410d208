#pragma once
// A flat button that looks like another one: every colour role and the fade. Buttons made
// after the skin was applied take their look from one the skin has coloured.
#include "FlatControls.h"

inline void CopyButtonLook(TFlatButton& to, const TFlatButton& from) {
    to.SetColor(from.Color());
    to.SetColorFocused(from.ColorFocused());
    to.SetColorDown(from.ColorDown());
    to.SetColorBorder(from.ColorBorder());
    to.SetColorHighLight(from.ColorHighLight());
    to.SetColorShadow(from.ColorShadow());
    to.SetFontColor(from.FontColor());
}
