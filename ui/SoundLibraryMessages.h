#pragma once
// The sound libraries' own messages kept off the terminal. ALSA's library prints its
// complaints (eight "ALSA lib ..." lines on a computer without a sound card) straight to
// standard error whenever SDL opens it; its error handler, taken from the library when
// it is installed, drops them. The program says what matters once, in its own words.

// Silences ALSA's library messages for the rest of the run (nothing when it is not
// installed). Call before the sound output starts.
void QuietSoundLibraryMessages();

// "no sound device: playing without sound" on standard error, once a run.
void SayNoSoundDevice();
