#pragma once
// The player's choices that are kept between runs: the look of the board, sound, the
// start variant, network options, the language, the skin, the AI module and the hosts
// recently joined. One record lives for the whole run, owned by the program; the game,
// the renderer, the pages and the network code read and change it through a reference,
// and the settings store loads and saves it whole. The players' names, kinds and levels
// kept here are the player's own choices, as the new-game page offers them; a game plays
// with copies of its own (TGame::FBlack), so that a network game, whose sides the peer
// and the command line decide, leaves them as they are.
//
// The defaults here are those of a record that was never loaded; a first start takes the
// settings store's own defaults.
#include <cstdint>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "Player.h"
#include "ShortString.h"

struct TSettings {
    uint8_t FAnimationSpeed = 0;    // 0 none, 1..3
    uint32_t FBackgroundColor = 0;  // ARGB, the custom board background
    uint8_t FBackgroundIndex = 0;
    uint8_t FDiskIndex = 0;
    bool FFirstRun = false;           // the rules help opens with the first game of the run
    TShortString<30> FLanguage;       // Windows-1250; empty: none chosen yet
    TShortString<30> FSetupLanguage;  // Windows-1250; the installer's choice, read only
    int32_t FTcpPort = 0;
    uint8_t FSaveGameMode = 0;  // 0 do not save, 1 save this game, 2 always save
    bool FLowColor = false;     // warn about a display of fewer than 16 bits per pixel
    std::string FSkin;          // the skin's file name; empty: the built-in skin
    uint8_t FSoundVolume = 0;   // 0..100
    uint8_t FStartupType = 0;   // the start variant, 0..3
    bool FCustomTcpPort = false;
    bool FAutoLookup = false;    // search the local network before the join page
    bool FMapRouterPort = true;  // ask the home router to forward the port when hosting
    bool FShowMarks = false;     // mark newly placed discs
    int32_t FLookupTimeout = 0;  // ms
    // The AI module's file name, as the file system spells it; a name without '/' lies in
    // a module folder.
    std::string FLibName = kDefaultModuleName;
    // The join page's host list, most recent first, written back at exit;
    // empty until the join page loads the stored hosts, so an unopened page leaves the
    // stored list alone.
    std::vector<TCp1250Text> FHosts;
    // The players the new-game page offers (Side unused).
    TPlayer FBlackPlayer{kNone, kLocal, 0, {}};
    TPlayer FWhitePlayer{kNone, kComputer, 0, {}};

    // The name of the person at this computer for a network game in which they play
    // `side`: that side's name when a local person plays it here, else the other side's
    // when a local person plays that, else that side's name.
    const TShortString<20>& OwnName(TSide side) const {
        const TPlayer& same = side == kWhite ? FWhitePlayer : FBlackPlayer;
        const TPlayer& other = side == kWhite ? FBlackPlayer : FWhitePlayer;
        if (same.Kind != kLocal && other.Kind == kLocal) return other.Name;
        return same.Name;
    }
};
