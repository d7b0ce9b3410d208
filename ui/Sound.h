#pragma once
// Sound output over SDL2_mixer: the named sounds of "sound.dat", each played with a
// volume and a stereo pan given, as the game states them, in hundredths of a decibel.
#include <string>
#include <vector>

#include "WaveList.h"

struct Mix_Chunk;

// Hundredths of a decibel (0 = full, negative = quieter) as an SDL_mixer volume 0..128.
int MixVolumeFromHundredthsDb(int hundredthsDb);
// A pan in hundredths of a decibel (negative = left, positive = right) as the two
// SDL_mixer channel gains 0..255: the far side is attenuated by |pan|.
struct TPanGains {
    int Left = 255;
    int Right = 255;
};
TPanGains PanGainsFromHundredthsDb(int pan);
// Pan of the disc sound for a board column 0..7: (column - 3.5) x 2000.
int DiskSoundPan(int column);
// Volume setting 0..100 % as hundredths of a decibel: (volume - 100) x 20.
int VolumeHundredthsDb(int percent);

// The sound list of the main window, and its output.
class TSoundOutput {
public:
    TSoundOutput() = default;
    ~TSoundOutput();
    TSoundOutput(const TSoundOutput&) = delete;
    TSoundOutput& operator=(const TSoundOutput&) = delete;

    // Reads a sound list file; false on any failure.
    bool LoadFromFile(const std::string& path);
    // Reads "sound.dat" from the data folder and finds the disc sound "Down" in it; false
    // when the file cannot be read or has no such sound.
    bool LoadGameSounds(const std::string& dataFolder);
    int IndexOf(const std::string& name) const;  // -1 when absent
    int DiskSoundIndex() const { return diskSound_; }  // -1 before LoadGameSounds
    const TWaveList& Waves() const { return waves_; }

    // Opens the audio device and prepares every sound; false when that fails (the
    // program then runs silent).
    bool Start();
    // Closes the audio device when it was opened.
    void Stop();
    bool Started() const { return started_; }

    // Plays sound `index` with the volume and pan in hundredths of a decibel; returns the
    // mixer channel, or -1 when nothing plays.
    int Play(int index, int volumeHundredthsDb, int panHundredthsDb);
    // Milliseconds sound `index` lasts on the device; 0 when it can't play.
    int LengthMs(int index) const;

private:
    void FreeChunks();
    TWaveList waves_;
    std::vector<Mix_Chunk*> chunks_;
    int diskSound_ = -1;
    bool started_ = false;
    bool sdlAudioInit_ = false;
};
