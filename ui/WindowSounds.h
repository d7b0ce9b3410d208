#pragma once
// The game window's sounds at the volume of the settings: the click of every button, the
// disc of a finished flip (panned to its column) and the applause of a won game. A sound
// that the data lacks is reported once it is asked for.
#include <QWidget>

#include "GameCtrl.h"
#include "Sound.h"

class TWindowSounds {
public:
    TWindowSounds(QWidget& window, TGame& game) : window_(window), game_(game) {}

    TSoundOutput& Output() { return output_; }
    // Returns how long the click lasts (ms), 0 when none plays.
    int Click();
    void Disk(int column);
    void Clap();

private:
    bool Ready() const;
    int Index(const char* name);

    QWidget& window_;
    TGame& game_;
    TSoundOutput output_;
};
