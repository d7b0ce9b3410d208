// The main window's share of the configuration page: the renderer, the AI host's view,
// and the skins of both windows.
#include "MainWindow.h"

#include "FlatControls.h"
#include "NetUi.h"
#include "SkinColors.h"
#include "SkinCtrl.h"

IAIView* TfrmMain::RouteAIView(IAIView* view) {
    IAIView* before = aiView_.Target();
    aiView_.SetTarget(view ? view : this);
    return before;
}

const TBitmap32& TfrmMain::BoardPicture() { return board_->Buffer(); }

bool TfrmMain::LoadSkin(const std::string& name) {
    return ::LoadSkin(name, display_, [this](const TSkinColors& colors) {
        ApplySkinColors(*this, popup_.get(), colors);
        if (TNetUi* net = Net()) net->ApplySkinColors(colors.M, colors.P);
        ApplySkinToOwnButtons(colors);
    });
}

void TfrmMain::ApplySkinToOwnButtons(const TSkinColors& colors) {
    // The buttons of the saved games, the replay and the game assistance, which the
    // skin's control table does not name: coloured as the main window's buttons are.
    for (TFlatButton* b : buttons_.UnnamedBySkin()) ApplySkinToButton(*b, colors.M);
    for (TFlatButton* b : helpers_->Buttons()) ApplySkinToButton(*b, colors.M);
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
