// The pages of the popup window by index. A page that this version does not offer yet
// (its button or command is not there) stays a plain page with its caption.
#include "GameOverPage.h"
#include "LanguagePage.h"
#include "NewGamePage.h"
#include "Popup.h"
#include "SavePage.h"
#include "SavedGamesPage.h"
#include "TranscriptPage.h"
#include "WarningPage.h"

TPopupPage* CreatePopupPage(TfrmPopup& popup, int index) {
    switch (index) {
        case ppNewGame:
            return new TNewGamePage(popup, index);
        case ppGameOver:
            return new TGameOverPage(popup, index);
        case ppLangSelect:
            return new TLanguagePage(popup, index);
        case ppWarning:
            return new TWarningPage(popup, index);
        case ppSaveGame:
            return new TSavePage(popup, index);
        case ppSavedGames:
            return new TSavedGamesPage(popup, index);
        case ppTranscript:
            return new TTranscriptPage(popup, index);
        default:
            return new TPopupPage(popup, index);
    }
}
