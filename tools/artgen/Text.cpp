/*
 * Turns UTF-8 text into cropped coverage masks with FreeType and paints such masks into pictures.
 * textMask decodes the string, lays the glyphs out in a buffer four times finer than the device
 * pixels, crops it to the ink and averages it down; drawMask then colours the result through a
 * paint. Opened faces are cached and shared by all sizes, so each textMask call sets the pixel
 * size again before it measures or loads a glyph.
 */
#include "Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <stdexcept>

namespace art {

namespace {

std::string g_folder = "/usr/share/fonts/truetype/dejavu";

const char* fileOf(Face f) {
    switch (f) {
        case Face::Sans:
            return "DejaVuSans.ttf";
        case Face::SansBold:
            return "DejaVuSans-Bold.ttf";
        case Face::SansCondensedBold:
            return "DejaVuSansCondensed-Bold.ttf";
        case Face::SerifBold:
            return "DejaVuSerif-Bold.ttf";
        case Face::SerifItalic:
            return "DejaVuSerif-Italic.ttf";
    }
    return "DejaVuSans.ttf";
}

// Opens a face on first use and keeps it for the rest of the run. A face that fails to open is not
// cached, so a later call tries again.
FT_Face load(Face f) {
    static FT_Library lib = nullptr;
    static std::map<Face, FT_Face> faces;
    if (!lib && FT_Init_FreeType(&lib)) throw std::runtime_error("cannot start FreeType");
    auto it = faces.find(f);
    if (it != faces.end()) return it->second;
    FT_Face face;
    std::string path = g_folder + "/" + fileOf(f);
    if (FT_New_Face(lib, path.c_str(), 0, &face))
        throw std::runtime_error("cannot open font " + path);
    faces[f] = face;
    return face;
}

// Expects valid UTF-8; the lead byte alone decides the length. For C3 A9, C3 leaves 3, and 3 << 6
// with 0x29 gives 0xE9. A sequence cut off by the end of the string yields the bits read so far.
std::u32string decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        char32_t cp;
        int n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0F;
            n = 3;
        } else {
            cp = c & 0x07;
            n = 4;
        }
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

}  // namespace

// Call this before the first text is drawn: faces already cached stay as they are.
void setFontFolder(const std::string& folder) { g_folder = folder; }

Image textMask(Face f, float size, const std::string& utf8, float tracking, float scale) {
    FT_Face face = load(f);
    // Render at 4x and box-filter down for smooth, even edges.
    const int ss = 4;
    // Sub-pixels per logical pixel: margins and the crop keep to whole logical pixels, so
    // that the text lies at the same place at every scale.
    const int unit = static_cast<int>(std::lround(ss * scale));
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(size * scale * ss)));
    std::u32string text = decode(utf8);
    // FreeType metrics are in 64ths of a pixel, hence the shifts by 6. The descender is negative
    // below the baseline, so it is negated into a height.
    int asc = static_cast<int>(face->size->metrics.ascender >> 6);
    int desc = static_cast<int>(-(face->size->metrics.descender >> 6));
    // The margin leaves room for glyphs that reach left of the pen.
    int pen = 2 * unit;
    struct G {
        std::vector<unsigned char> buf;
        int w, h, x, y;
    };
    std::vector<G> glyphs;
    FT_UInt prev = 0;
    for (char32_t cp : text) {
        FT_UInt gi = FT_Get_Char_Index(face, cp);
        if (prev && FT_HAS_KERNING(face)) {
            FT_Vector k;
            FT_Get_Kerning(face, prev, gi, FT_KERNING_DEFAULT, &k);
            pen += static_cast<int>(k.x >> 6);
        }
        // A glyph that fails to load is left out and takes no advance.
        if (FT_Load_Glyph(face, gi, FT_LOAD_RENDER | FT_LOAD_NO_HINTING)) continue;
        FT_GlyphSlot g = face->glyph;
        G gl{{},
             static_cast<int>(g->bitmap.width),
             static_cast<int>(g->bitmap.rows),
             pen + g->bitmap_left,
             asc - g->bitmap_top};
        // The pixels are copied because the next load overwrites the face's glyph slot. Rows are
        // stepped by pitch, which may exceed the width.
        for (int r = 0; r < gl.h; ++r)
            for (int c = 0; c < gl.w; ++c)
                gl.buf.push_back(g->bitmap.buffer[r * g->bitmap.pitch + c]);
        glyphs.push_back(std::move(gl));
        pen += static_cast<int>(g->advance.x >> 6) + static_cast<int>(tracking * scale * ss);
        prev = gi;
    }
    int W = pen + 2 * unit, H = asc + desc + 2 * unit;
    std::vector<float> big(static_cast<size_t>(W) * H, 0.0f);
    for (const G& g : glyphs)
        for (int r = 0; r < g.h; ++r)
            for (int c = 0; c < g.w; ++c) {
                int x = g.x + c, y = g.y + r + unit;
                // Ink beyond the buffer is dropped. Where glyphs overlap the larger coverage wins,
                // so the sum cannot pass 1.
                if (x >= 0 && y >= 0 && x < W && y < H)
                    big[static_cast<size_t>(y) * W + x] =
                        std::max(big[static_cast<size_t>(y) * W + x], g.buf[r * g.w + c] / 255.0f);
            }
    // Ink bounds.
    int x0 = W, y0 = H, x1 = -1, y1 = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (big[static_cast<size_t>(y) * W + x] > 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // An empty string or one of spaces has no ink.
    if (x1 < 0) return Image(1, 1, scale);
    // Rounds down to a whole logical pixel: at scale 2 unit is 8, so an x0 of 21 becomes 16.
    x0 -= x0 % unit;
    y0 -= y0 % unit;
    int w = (x1 - x0) / ss + 1, h = (y1 - y0) / ss + 1;
    Image out = Image::ofDevicePixels(w, h, scale);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = 0;
            for (int dy = 0; dy < ss; ++dy)
                for (int dx = 0; dx < ss; ++dx) {
                    int sx = x0 + x * ss + dx, sy = y0 + y * ss + dy;
                    // The last row or column of blocks may reach past the buffer; what lies there
                    // counts as empty.
                    if (sx < W && sy < H) a += big[static_cast<size_t>(sy) * W + sx];
                }
            a /= ss * ss;
            // Colour is premultiplied by alpha, so white at coverage a has a in all four channels.
            out.at(x, y) = {a, a, a, a};
        }
    return out;
}

void drawMask(Image& dst, const Image& mask, int x, int y, const Paint& paint, float opacity) {
    // The position is logical and the mask is in device pixels, so only the position is scaled.
    // The paint gets logical coordinates, which keeps gradients alike at every scale.
    const int dx = static_cast<int>(std::lround(x * dst.scale())),
              dy = static_cast<int>(std::lround(y * dst.scale()));
    for (int my = 0; my < mask.height(); ++my)
        for (int mx = 0; mx < mask.width(); ++mx) {
            float a = mask.at(mx, my).a;
            if (a > 0)
                dst.blend(dx + mx, dy + my, paint(dst.logical(dx + mx), dst.logical(dy + my)),
                          a * opacity);
        }
}

}  // namespace art
