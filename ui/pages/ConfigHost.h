#pragma once
// What the configuration page needs of the main window beyond the popup's host: the
// renderer (background tiles, disc-set previews, the board), the AI host, and the skins
// of both windows. The main window implements it; tests fake it.
#include <string>

#include "Bitmap32.h"

class IAIView;
class TAIUnit;
class TDisplay;

class IConfigHost {
public:
    virtual ~IConfigHost() = default;
    virtual TDisplay& Display() = 0;
    virtual TAIUnit& AI() = 0;
    // Sends what the AI host shows to `view` (the AI sub-page while the dialog is open);
    // returns the view it showed on before.
    virtual IAIView* RouteAIView(IAIView* view) = 0;
    // The board control's current picture (344 x 344), for the skin previews.
    virtual const TBitmap32& BoardPicture() = 0;
    // Loads a skin file and puts its colours on both windows; false when the file is
    // missing or unreadable (nothing changes then).
    virtual bool LoadSkin(const std::string& name) = 0;
    // After a skin change: both windows take their new shapes and repaint, the board is
    // drawn again.
    virtual void SkinChanged() = 0;
};
