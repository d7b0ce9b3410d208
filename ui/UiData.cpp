/*
 * Both lookups share one picture collection, loaded on the first request and kept until it is
 * reset; each call copies its picture out into a new QImage.
 */
#include "UiData.h"

#include <memory>

#include "Folders.h"
#include "G32ImageList.h"
#include "Shape.h"

namespace {

std::unique_ptr<TPictureCollection>& Collection() {
    static std::unique_ptr<TPictureCollection> collection;
    return collection;
}

const TPictureCollection& Pictures() {
    auto& c = Collection();
    if (!c) {
        // The collection is stored before the load is tried, so a failed read leaves an empty one
        // and later lookups give null images without trying the file again.
        c = std::make_unique<TPictureCollection>();
        try {
            c->LoadFile(DataFolder() + "ui.dat");
        } catch (const std::exception&) { c->Clear(); }
    }
    return *c;
}

}  // namespace

QImage UiPicture(std::string_view name) {
    const TPictureCollection& c = Pictures();
    const int i = c.PictureIndex(name);
    if (i < 0) return {};
    TBitmap32 bmp;
    c.Items(i).CopyToBitmap32(bmp);
    return ImageFromBitmap(bmp, QImage::Format_ARGB32);
}

QImage UiPictureFrame(std::string_view name, int index) {
    const TPictureCollection& c = Pictures();
    const int i = c.PictureIndex(name);
    if (i < 0) return {};
    TBitmap32 bmp;
    c.Items(i).CopyFrame(bmp, index);
    return ImageFromBitmap(bmp, QImage::Format_ARGB32);
}

void ResetUiPictures() { Collection().reset(); }
