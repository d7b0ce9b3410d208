// The main window's share of the configuration page: the renderer, the AI host's view,
// and the skins of both windows.
#include "MainWindow.h"

#include "NetUi.h"
#include "SkinColors.h"
#include "SkinCtrl.h"

IAIView* TfrmMain::RouteAIView(IAIView* view) {
    IAIView* before = aiView_.Target();
    aiView_.SetTarget(view ? view : this);
    return before;
}

const TBitmap32& TfrmMain::BoardPicture() { return Display32->Buffer(); }

bool TfrmMain::LoadSkin(const std::string& name) {
    return ::LoadSkin(name, display_, [this](const TSkinColors& colors) {
        ApplySkinColors(*this, popup_.get(), colors);
        if (net_) net_->ApplySkinColors(colors.M, colors.P);
    });
}

void TfrmMain::SkinChanged() {
    // The activation step of both windows: new shapes, the board drawn again; then both
    // repaint.
    if (popup_) {
        popup_->UpdateShape();
        popup_->update();
    }
    FormActivate();
    update();
}
