#include "SoundLibraryMessages.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

// ALSA's snd_lib_error_handler_t.
using TAlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                   const char* fmt, ...);
using TSetAlsaErrorHandler = int (*)(TAlsaErrorHandler handler);

void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietSoundLibraryMessages() {
    static bool done = false;
    if (done) return;
    done = true;
    // The library SDL loads for its ALSA output; loaded here first and kept, so that the
    // handler set now is the one SDL's copy uses.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<TSetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&DropAlsaMessage);
}

void SayNoSoundDevice() {
    static bool said = false;
    if (said) return;
    said = true;
    std::fputs("no sound device: playing without sound\n", stderr);
}
