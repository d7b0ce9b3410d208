/*
 * Loads ui.dat at the first request and keeps the collection until ResetUiPictures drops it; the
 * next request then reads the file again.
 */
#include "UiData.h"

#include <memory>

#include "Folders.h"
#include "G32ImageList.h"
#include "ScreenPicture.h"

namespace {

std::unique_ptr<TPictureCollection>& Collection() {
    static std::unique_ptr<TPictureCollection> collection;
    return collection;
}

const TPictureCollection& Pictures() {
    auto& c = Collection();
    if (!c) {
        c = std::make_unique<TPictureCollection>();
        // A failed load leaves an empty collection in place, so later requests find no picture
        // instead of trying the file again.
        try {
            c->LoadFile(DataFolder() + "ui.dat");
        } catch (const std::exception&) { c->Clear(); }
    }
    return *c;
}

}  // namespace

QImage UiPicture(std::string_view name) {
    return ScreenPicture(Pictures(), name, -1, PictureRatio());
}

QImage UiPictureFrame(std::string_view name, int index) {
    // UiPicture passes -1 for a picture without a frame, so a negative index must not get through
    // here.
    return index < 0 ? QImage() : ScreenPicture(Pictures(), name, index, PictureRatio());
}

QSize UiPictureSize(const QImage& picture) { return picture.deviceIndependentSize().toSize(); }

QSize UiPictureSize(const QPixmap& picture) { return picture.deviceIndependentSize().toSize(); }

void ResetUiPictures() { Collection().reset(); }
