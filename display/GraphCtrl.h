#pragma once
// The board renderer: builds the board tiles from the pictures of graphics.dat, draws the
// board into the board control's buffer, runs the flip animation and fills the status
// area of the main window. One instance lives for the whole run.
#include <cstdint>
#include <string>

#include "Bitmap32.h"
#include "GameCtrl.h"
#include "GameHost.h"
#include "G32ImageList.h"

class TTurnControl;

// The main window's status controls and board control, as the renderer fills them.
class IStatusView {
public:
    virtual ~IStatusView() = default;
    // side 1 black, 2 white; texts are Windows-1250.
    virtual void SetPlayerName(uint8_t side, const std::string& text) = 0;
    virtual void SetPlayerKindIcon(uint8_t side, int kind) = 0;  // index into imPlayerType
    virtual void SetGauge(int percent) = 0;
    virtual void SetActivePlayerLeft(int x) = 0;  // 400 black, 477 white
    virtual void SetPoints(uint8_t side, const std::string& text) = 0;
    virtual void SetGameTurn(const std::string& text) = 0;
    virtual void SetClientSize(int w, int h) = 0;
    // The board control's 344 x 344 off-screen buffer, and its immediate repaint.
    virtual TBitmap32& BoardBuffer() = 0;
    virtual void RepaintBoard() = 0;
};

// The main window's sound list ("sound.dat").
class ISoundList {
public:
    virtual ~ISoundList() = default;
    virtual bool LoadFromFile(const std::string& path) = 0;
    virtual int IndexOf(const std::string& name) const = 0;  // -1 when absent
};

// Position of the sound "Down" in the sound list, set by LoadData.
extern int DiskSoundIndex;
