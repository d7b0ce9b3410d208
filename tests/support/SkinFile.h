#pragma once
// Skin files for tests: a picture collection with a "main" and a "popup" picture (either
// may be left out), their colours and texts, written as the packing tool writes them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Bitmap32.h"
#include "ObjectStream.h"
#include "Png.h"

struct TTestSkin {
    std::optional<TBitmap32> Main;   // 566 x 410 in a real skin; empty: no picture
    std::optional<TBitmap32> Popup;  // 400 x 287 in a real skin
    std::array<int32_t, 4> M{};
    std::array<int32_t, 4> P{};
    std::string Title, Line1, Line2;  // Windows-1250
};

// A picture of one colour.
inline TBitmap32 PlainPicture(int w, int h, TColor32 color) {
    TBitmap32 b(w, h);
    b.Clear(color);
    return b;
}

inline std::vector<uint8_t> SkinFileBytes(const TTestSkin& skin) {
    TObjectWriter w("QUORVEL", "TPictureCollectionComponent");
    auto item = [&w](const char* name, const TBitmap32& picture, const std::array<int32_t, 4>& ints,
                     const std::string* texts) {
        w.BeginItem();
        w.PropertyName("Name");
        w.String(name);
        for (int i = 0; i < 3 && texts; ++i) {
            w.PropertyName("StrData0" + std::to_string(i));
            w.String(texts[i]);
        }
        for (int i = 0; i < 4; ++i) {
            w.PropertyName("IntData0" + std::to_string(i));
            w.Integer(ints[size_t(i)]);
        }
        // An empty bitmap gives an item without a picture.
        if (!picture.Empty()) {
            // The picture kind as a counted text, then the PNG file.
            const std::string kind = "TPNGObject";
            const std::vector<uint8_t> png = PngEncode(picture);
            std::vector<uint8_t> block;
            block.reserve(1 + kind.size() + png.size());
            block.push_back(uint8_t(kind.size()));
            for (char c : kind) block.push_back(uint8_t(c));
            for (uint8_t b : png) block.push_back(b);
            w.PropertyName("Picture.Data");
            w.Binary(block);
        }
        w.EndItem();
    };
    const std::string texts[3] = {skin.Title, skin.Line1, skin.Line2};
    if (skin.Main) item("main", *skin.Main, skin.M, texts);
    if (skin.Popup) item("popup", *skin.Popup, skin.P, nullptr);
    return w.Finish();
}
