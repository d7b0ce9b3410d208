#pragma once
// Pictures drawn for screens at higher scales. A collection file may hold, beside a picture
// such as "main", the same picture drawn at two and three times its size under the names
// "main@2x" and "main@3x". A reader that looks pictures up by name only ever asks for the
// names it knows, so such items leave the file what it always was for it; they exist only
// for a screen whose device pixel ratio is above 1.
#include <array>
#include <string>

#include "Bitmap32.h"
#include "G32ImageList.h"

// The scales pictures are drawn at besides 1.
constexpr std::array<int, 2> kArtScales = {2, 3};

// "main" at scale 1, "main@2x" at scale 2.
std::string ScaledPictureName(const std::string& name, int scale);

// The art scale for a device pixel ratio: 1 up to 1, 2 up to 2, then 3. A screen at 125 % or
// 150 % takes the 2x pictures, scaled down smoothly: finer than the 1x ones enlarged.
int ArtScaleFor(double devicePixelRatio);

// `src` enlarged `scale` times with bilinear filtering (alpha-weighted, so transparent
// pixels lend no colour): how a picture with only scale-1 art is shown on a finer screen.
void EnlargeSmoothly(const TBitmap32& src, int scale, TBitmap32& dst);

// A window background at scales 2 and 3, each empty when the file has none.
class TScaledBackground {
public:
    // Copies "name@2x" and "name@3x" of `pictures` (opaque, as CopyToBitmap), emptying
    // those it lacks; a picture of the wrong size (not exactly `scale` times `base`) counts
    // as missing.
    void Load(const TPictureCollection& pictures, const std::string& name, const TBitmap32& base);
    void Clear();
    // The background at `scale` (2 or 3), or nullptr when there is none.
    const TBitmap32* At(int scale) const;

private:
    std::array<TBitmap32, kArtScales.size()> bitmaps_;
};

// The pictures of a collection at one scale: for each picture the one named "name@Nx" where
// the collection has it with as many frames, otherwise the scale-1 picture enlarged
// smoothly. At scale 1 the pictures themselves.
class TScaledPictures {
public:
    // `first`, where given, is looked in before `pictures`; the scaled form of a picture is
    // taken from the collection the picture is in.
    TScaledPictures(const TPictureCollection& pictures, int scale,
                    const TPictureCollection* first = nullptr)
        : pictures_(pictures), first_(first), scale_(scale) {}
    // The picture of that name, from `first` when it has one; throws
    // EPictureCollectionError when neither has it.
    const TPictureCollectionItem& Find(const std::string& name) const;
    // The same, or nullptr.
    const TPictureCollectionItem* Lookup(const std::string& name) const;
    int Scale() const { return scale_; }
    // As item.CopyFrame and item.CopyToBitmap32 at this scale; `target` is left unchanged
    // where they leave it unchanged.
    void CopyFrame(const TPictureCollectionItem& item, TBitmap32& target, int index) const;
    void CopyToBitmap32(const TPictureCollectionItem& item, TBitmap32& target) const;

private:
    const TPictureCollectionItem* Scaled(const TPictureCollectionItem& item) const;

    const TPictureCollection& pictures_;
    const TPictureCollection* first_;
    int scale_;
};
