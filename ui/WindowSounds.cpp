/*
 * Plays the window's sounds through one output, checking Ready() first and reading the volume
 * afresh for each sound.
 */
#include "WindowSounds.h"

#include "Cp1250.h"
#include "LangText.h"
#include "QuorvelMessage.h"
#include "pages/PageText.h"

bool TWindowSounds::Ready() const {
    // Volume 0 counts as not ready, so a muted game neither looks a sound up nor reports it
    // missing.
    return output_.Started() && game_.FSoundAvailable && game_.Settings().FSoundVolume > 0;
}

int TWindowSounds::Index(const char* name) {
    const int i = output_.IndexOf(name);
    if (i < 0)
        OpenQuorvelMessage(&window_,
                           QText(FormatText("Sound '%s' not found", {Utf8ToCp1250Text(name)})),
                           TMessageKind::Error);
    return i;
}

int TWindowSounds::Click() {
    if (!Ready()) return 0;
    const int i = Index("Click");
    if (i < 0) return 0;
    // A negative result from Play means nothing is playing, so no length is reported.
    return output_.Play(i, VolumeHundredthsDb(game_.Settings().FSoundVolume), 0) >= 0
               ? output_.LengthMs(i)
               : 0;
}

void TWindowSounds::Disk(int column) {
    // Takes the index the output holds and bypasses Index(), so a missing disc sound opens no
    // message.
    if (!Ready() || output_.DiskSoundIndex() < 0) return;
    output_.Play(output_.DiskSoundIndex(), VolumeHundredthsDb(game_.Settings().FSoundVolume),
                 DiskSoundPan(column));
}

void TWindowSounds::Clap() {
    if (!Ready()) return;
    const int i = Index("Clap");
    if (i >= 0) output_.Play(i, VolumeHundredthsDb(game_.Settings().FSoundVolume), 0);
}
