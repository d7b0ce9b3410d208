// The pages of the popup window by index. A page that this version does not offer yet
// (its button or command is not there) stays a plain page with its caption.
#include "AnalysisPage.h"
#include "ChatPage.h"
#include "ConfigPage.h"
#include "GameOverPage.h"
#include "HelpPage.h"
#include "HostPage.h"
#include "JoinPage.h"
#include "LanguagePage.h"
#include "LookupPage.h"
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
        case ppConfig:
            return new TConfigPage(popup, index);
        case ppHelp:
            return new THelpPage(popup, index);
        case ppLangSelect:
            return new TLanguagePage(popup, index);
        case ppWarning:
            return new TWarningPage(popup, index);
        case ppSaveGame:
            return new TSavePage(popup, index);
        case ppHost:
            return new THostPage(popup, index);
        case ppJoin:
            return new TJoinPage(popup, index);
        case ppChat:
            return new TChatPage(popup, index);
        case ppLookup:
            return new TLookupPage(popup, index);
        case ppSavedGames:
            return new TSavedGamesPage(popup, index);
        case ppTranscript:
            return new TTranscriptPage(popup, index);
        case ppAnalysis:
            return new TAnalysisPage(popup, index);
        default:
            return new TPopupPage(popup, index);
    }
}
