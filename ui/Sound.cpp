/*
 * Keeps a list of named waves and, while the audio device is open, a list of mixer chunks built
 * from it. Both lists share one index: a name is looked up once, and the number then serves for
 * playing and for the length. Loading and starting may come in either order, since each builds the
 * chunks when the other has already happened. Volume and pan arrive in hundredths of a decibel and
 * are turned into mixer units just before a sound starts.
 */
#include "Sound.h"

#include "SoundLibraryMessages.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr int kChannels = 16;
}

int MixVolumeFromHundredthsDb(int hundredthsDb) {
    if (hundredthsDb >= 0) return MIX_MAX_VOLUME;
    // Dividing by 2000 turns hundredths of a decibel into an amplitude exponent: -1000 gives
    // 10^-0.5, about 0.316, so 40 of 128.
    const double gain = std::pow(10.0, hundredthsDb / 2000.0);
    return std::clamp(int(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

TPanGains PanGainsFromHundredthsDb(int pan) {
    TPanGains g;
    // Only the far side is lowered: a pan of -1000 leaves Left at 255 and makes Right 81.
    const int far = int(std::lround(255.0 * std::pow(10.0, -std::abs(pan) / 2000.0)));
    if (pan < 0) g.Right = far;
    else if (pan > 0) g.Left = far;
    return g;
}

// No column is centred: 3 gives -1000 and 4 gives 1000.
int DiskSoundPan(int column) { return int(std::lround((column - 3.5) * 2000.0)); }

int VolumeHundredthsDb(int percent) { return (percent - 100) * 20; }

TSoundOutput::~TSoundOutput() { Stop(); }

bool TSoundOutput::LoadFromFile(const std::string& path) {
    try {
        waves_.LoadFile(path);
    } catch (const std::exception&) { return false; }
    if (started_) {
        // New sounds while the output runs: prepare them again.
        FreeChunks();
        for (int i = 0; i < waves_.Count(); ++i) {
            const auto& w = waves_.Items(i).Wave;
            chunks_.push_back(Mix_LoadWAV_RW(SDL_RWFromConstMem(w.data(), int(w.size())), 1));
        }
    }
    return true;
}

bool TSoundOutput::LoadGameSounds(const std::string& dataFolder) {
    // The names are joined as they stand, so dataFolder must end with its separator.
    diskSound_ = LoadFromFile(dataFolder + "sound.dat") ? IndexOf("Down") : -1;
    return diskSound_ >= 0;
}

int TSoundOutput::IndexOf(const std::string& name) const { return waves_.IndexOf(name); }

bool TSoundOutput::Start() {
    if (started_) return true;
    // The window system owns the process's signals: without this SDL turns SIGINT and
    // SIGTERM into quit events that nobody reads, and the game could not be stopped.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QuietSoundLibraryMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SayNoSoundDevice();
        return false;
    }
    sdlAudioInit_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Undone here so that a later call starts afresh and Stop does not quit the subsystem
        // twice.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioInit_ = false;
        SayNoSoundDevice();
        return false;
    }
    Mix_AllocateChannels(kChannels);
    started_ = true;
    for (int i = 0; i < waves_.Count(); ++i) {
        const auto& w = waves_.Items(i).Wave;
        // An empty wave still takes a place, as null, to keep the indices of both lists equal.
        chunks_.push_back(
            w.empty() ? nullptr : Mix_LoadWAV_RW(SDL_RWFromConstMem(w.data(), int(w.size())), 1));
    }
    return true;
}

void TSoundOutput::FreeChunks() {
    if (started_) Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_)
        if (c) Mix_FreeChunk(c);
    chunks_.clear();
}

void TSoundOutput::Stop() {
    // The chunks go first, while the mixer is still open; the flags make a second call harmless.
    FreeChunks();
    if (started_) {
        Mix_CloseAudio();
        started_ = false;
    }
    if (sdlAudioInit_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioInit_ = false;
    }
}

int TSoundOutput::Play(int index, int volumeHundredthsDb, int panHundredthsDb) {
    if (!started_ || index < 0 || index >= int(chunks_.size()) || !chunks_[size_t(index)])
        return -1;
    Mix_Chunk* chunk = chunks_[size_t(index)];
    const TWaveItem& item = waves_.Items(index);
    // At most MaxPlayingCount copies of one sound at once: the oldest makes room.
    if (item.MaxPlayingCount > 0) {
        int playing = 0, oldest = -1;
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) {
                ++playing;
                if (oldest < 0) oldest = ch;
            }
        // The halted channel is free again for the search below.
        if (playing >= item.MaxPlayingCount && oldest >= 0) Mix_HaltChannel(oldest);
    }
    // Volume and pan go on a free channel before the sound starts on it.
    int channel = Mix_GroupAvailable(-1);
    // With all 16 channels busy, the longest-running one gives way, whatever it plays.
    if (channel < 0) channel = Mix_GroupOldest(-1);
    if (channel < 0) return -1;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixVolumeFromHundredthsDb(volumeHundredthsDb));
    const TPanGains g = PanGainsFromHundredthsDb(panHundredthsDb);
    Mix_SetPanning(channel, Uint8(g.Left), Uint8(g.Right));
    if (Mix_PlayChannel(channel, chunk, item.Looped ? -1 : 0) < 0) return -1;
    return channel;
}

// The chunk's size is counted after conversion for the device: 176400 bytes last 1000 ms.
int TSoundOutput::LengthMs(int index) const {
    if (!started_ || index < 0 || index >= int(chunks_.size()) || !chunks_[size_t(index)]) return 0;
    // The device plays 44.1 kHz stereo 16-bit: four bytes a sample.
    return int(int64_t(chunks_[size_t(index)]->alen) * 1000 / (44100 * 4));
}
