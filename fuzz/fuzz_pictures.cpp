// libFuzzer target: one input is one collection file. It is read as a picture collection
// (PNG pictures are decoded while reading) and every picture is copied, whole and frame
// by frame; then the same bytes are read as a sound list.
#include <cstddef>
#include <cstdint>

#include "G32ImageList.h"
#include "WaveList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TPictureCollection pictures;
    try {
        pictures.ReadStream(data, size);
    } catch (const EReadError&) {}
    for (int i = 0; i < pictures.Count(); ++i) {
        const TPictureCollectionItem& item = pictures.Items(i);
        TBitmap32 target;
        item.CopyToBitmap32(target);
        item.CopyToBitmap(target);
        const int frames = item.FrameCount();
        for (int f = -1; f <= frames && f < 40; ++f) item.CopyFrame(target, f);
        (void)pictures.PictureIndex(item.Name());
    }
    TWaveList sounds;
    try {
        sounds.ReadStream(data, size);
    } catch (const EReadError&) {}
    return 0;
}
