// The pages of the popup window, one class each.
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
#include "PositionEditorPage.h"
#include "SavePage.h"
#include "SavedGamesPage.h"
#include "TranscriptPage.h"
#include "WarningPage.h"

// Builds the page for an id with a plain new and returns it without storing it or keeping track of
// it. The popup must already answer calls at this point, because page constructors use it:
// TNewGamePage, for one, asks for the OK button and whether the popup is visible.
TPopupPage* CreatePopupPage(TfrmPopup& popup, TPageId id) {
    switch (id) {
        case TPageId::NewGame:
            return new TNewGamePage(popup);
        case TPageId::Host:
            return new THostPage(popup);
        case TPageId::GameOver:
            return new TGameOverPage(popup);
        case TPageId::Config:
            return new TConfigPage(popup);
        case TPageId::Help:
            return new THelpPage(popup);
        case TPageId::Join:
            return new TJoinPage(popup);
        case TPageId::LangSelect:
            return new TLanguagePage(popup);
        case TPageId::Chat:
            return new TChatPage(popup);
        case TPageId::Warning:
            return new TWarningPage(popup);
        case TPageId::SaveGame:
            return new TSavePage(popup);
        case TPageId::Lookup:
            return new TLookupPage(popup);
        case TPageId::SavedGames:
            return new TSavedGamesPage(popup);
        case TPageId::Transcript:
            return new TTranscriptPage(popup);
        case TPageId::Analysis:
            return new TAnalysisPage(popup);
        case TPageId::PositionEditor:
            return new TPositionEditorPage(popup);
    }
    // Reached only by an id that has no case above, so a caller must expect null. Leaving out a
    // default lets compilers that check switches over enums point out a new TPageId without a
    // page.
    return nullptr;
}
