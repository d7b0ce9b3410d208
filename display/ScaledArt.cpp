/*
 * Chooses between art drawn at a higher scale and enlargement of the scale-1 picture. The
 * background class copies its scaled bitmaps once in Load and hands out pointers to them from At,
 * while the picture class keeps only references to its collections and looks names up on every
 * copy. Both build the names they look up with ScaledPictureName. Where no fitting scaled picture
 * exists, the copy methods of the picture class fall back to EnlargeSmoothly.
 */
#include "ScaledArt.h"

#include <algorithm>
#include <cmath>

std::string ScaledPictureName(const std::string& name, int scale) {
    return scale == 1 ? name : name + "@" + std::to_string(scale) + "x";
}

int ArtScaleFor(double devicePixelRatio) {
    if (devicePixelRatio <= 1.0) return 1;
    if (devicePixelRatio <= 2.0) return 2;
    return 3;
}

void TScaledBackground::Load(const TPictureCollection& pictures, const std::string& name,
                             const TBitmap32& base) {
    for (size_t i = 0; i < kArtScales.size(); ++i) {
        const int scale = kArtScales[i];
        TBitmap32& bmp = bitmaps_[i];
        // Emptied before the lookup, so that a second Load does not keep the previous picture when
        // the name is absent.
        bmp.SetSize(0, 0);
        const int index = pictures.PictureIndex(ScaledPictureName(name, scale));
        if (index < 0) continue;
        pictures.Items(index).CopyToBitmap(bmp);
        if (bmp.Width() != base.Width() * scale || bmp.Height() != base.Height() * scale)
            bmp.SetSize(0, 0);
    }
}

void TScaledBackground::Clear() {
    for (TBitmap32& bmp : bitmaps_) bmp.SetSize(0, 0);
}

// Scale 1 gives nullptr too, as it is not among kArtScales. The pointer leads into this object, so
// a later Load or Clear changes the bitmap behind it.
const TBitmap32* TScaledBackground::At(int scale) const {
    for (size_t i = 0; i < kArtScales.size(); ++i)
        if (kArtScales[i] == scale && !bitmaps_[i].Empty()) return &bitmaps_[i];
    return nullptr;
}

// `dst` must be a different bitmap from `src`, because it is resized before the source is read.
void EnlargeSmoothly(const TBitmap32& src, int scale, TBitmap32& dst) {
    dst.SetSize(src.Width() * scale, src.Height() * scale);
    if (src.Empty()) return;
    const int w = src.Width(), h = src.Height();
    for (int y = 0; y < dst.Height(); ++y) {
        // The place of the device pixel's middle in the source, between pixel centres.
        const double sy = std::clamp((y + 0.5) / scale - 0.5, 0.0, double(h - 1));
        const int y0 = int(sy), y1 = std::min(y0 + 1, h - 1);
        const double fy = sy - y0;
        for (int x = 0; x < dst.Width(); ++x) {
            // At scale 2, x = 1 gives 1.5 / 2 - 0.5 = 0.25: three parts of column 0 and one of
            // column 1. x = 0 gives -0.25, clamped to column 0.
            const double sx = std::clamp((x + 0.5) / scale - 0.5, 0.0, double(w - 1));
            const int x0 = int(sx), x1 = std::min(x0 + 1, w - 1);
            const double fx = sx - x0;
            double a = 0, r = 0, g = 0, b = 0;
            auto take = [&](int px, int py, double weight) {
                const TColor32 c = src.Pixel(px, py);
                // Halfway between opaque red and a fully transparent pixel, a is 127.5 and r is
                // 127.5 * 255; dividing by a gives red 255 again, with alpha 128.
                const double wa = weight * AlphaOf(c);
                a += wa;
                r += wa * RedOf(c);
                g += wa * GreenOf(c);
                b += wa * BlueOf(c);
            };
            take(x0, y0, (1 - fx) * (1 - fy));
            take(x1, y0, fx * (1 - fy));
            take(x0, y1, (1 - fx) * fy);
            take(x1, y1, fx * fy);
            // All contributing pixels are transparent; dividing by a would be a division by zero.
            if (a <= 0) {
                dst.SetPixel(x, y, 0);
                continue;
            }
            auto channel = [a](double v) {
                return uint8_t(std::lround(std::clamp(v / a, 0.0, 255.0)));
            };
            dst.SetPixel(x, y,
                         Color32(channel(r), channel(g), channel(b),
                                 uint8_t(std::lround(std::clamp(a, 0.0, 255.0)))));
        }
    }
}

const TPictureCollectionItem* TScaledPictures::Lookup(const std::string& name) const {
    for (const TPictureCollection* c : {first_, &pictures_}) {
        if (c == nullptr) continue;
        const int index = c->PictureIndex(name);
        if (index >= 0) return &c->Items(index);
    }
    return nullptr;
}

const TPictureCollectionItem& TScaledPictures::Find(const std::string& name) const {
    if (const TPictureCollectionItem* item = Lookup(name)) return *item;
    return pictures_.FindPicture(name);  // throws with the name
}

const TPictureCollectionItem* TScaledPictures::Scaled(const TPictureCollectionItem& item) const {
    if (scale_ == 1) return &item;
    // The collection that holds the picture holds its scaled forms.
    const TPictureCollection* owner = &pictures_;
    if (first_) {
        const int index = first_->PictureIndex(item.Name());
        // Compared by address, not just by name: both collections may hold the name, and an item
        // of `pictures_` must not get the scaled form of its namesake in `first_`.
        if (index >= 0 && &first_->Items(index) == &item) owner = first_;
    }
    const int index = owner->PictureIndex(ScaledPictureName(item.Name(), scale_));
    if (index < 0) return nullptr;
    const TPictureCollectionItem& scaled = owner->Items(index);
    // Callers pass a frame index of the scale-1 item on to the scaled one, so the counts must
    // agree.
    return scaled.FrameCount() == item.FrameCount() ? &scaled : nullptr;
}

void TScaledPictures::CopyFrame(const TPictureCollectionItem& item, TBitmap32& target,
                                int index) const {
    if (const TPictureCollectionItem* scaled = Scaled(item))
        return scaled->CopyFrame(target, index);
    TBitmap32 one;
    item.CopyFrame(one, index);
    // An empty `one` means nothing was copied; enlarging it would resize `target` to nothing.
    if (!one.Empty()) EnlargeSmoothly(one, scale_, target);
}

void TScaledPictures::CopyToBitmap32(const TPictureCollectionItem& item, TBitmap32& target) const {
    if (const TPictureCollectionItem* scaled = Scaled(item)) return scaled->CopyToBitmap32(target);
    TBitmap32 one;
    item.CopyToBitmap32(one);
    if (!one.Empty()) EnlargeSmoothly(one, scale_, target);
}
