#include "Discs.h"
#include "Art.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

const float kPi = 3.14159265f;

struct V3 {
    float x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 norm(V3 a) {
    float l = std::sqrt(dot(a, a));
    return l > 0 ? a * (1 / l) : a;
}
V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A lamp above the upper left and the viewer above the middle, both at a
// finite distance (in disc radii), so flat faces get a highlight spot.
const V3 kLampPos = {-5.5f, -7.0f, 10.0f};
const V3 kEyePos = {0.0f, 0.0f, 12.0f};

struct Material {
    float thickness;  // in units of the radius
    float bevel;      // rounded edge width, units of the radius
    float specular, shininess, reflect, sheen;
};

Material materialOf(int set) {
    switch (set) {
        case 1:
            return {0.22f, 0.13f, 0.22f, 14.0f, 0.05f, 0.10f};  // stone
        case 2:
            return {0.16f, 0.07f, 1.00f, 140.0f, 0.35f, 0.0f};  // glass and chrome
        default:
            return {0.19f, 0.10f, 0.85f, 70.0f, 0.20f, 0.0f};  // lacquer
    }
}

// Colour of a face at face coordinates (u, v) in -1..1.
Color faceColor(int set, Side face, float u, float v) {
    float r = std::hypot(u, v);
    if (set == 0) {
        // Lacquered discs with a fine turned ring near the edge.
        Color base = face == Side::Black ? rgb(0x0f1012) : rgb(0xf2eee3);
        float ringK = std::exp(-std::pow((r - 0.74f) / 0.035f, 2.0f));
        base = shade(base, face == Side::Black ? 0.10f * ringK : -0.07f * ringK);
        return base;
    }
    if (set == 1) {
        if (face == Side::Black) {
            // Basalt: dark grey with fine speckles.
            float n = fbm(u * 5 + 10, v * 5 + 3, 4, 11);
            float s = hashNoise(static_cast<int>((u + 2) * 60), static_cast<int>((v + 2) * 60), 5);
            Color c = mix(rgb(0x232427), rgb(0x3a3c41), n);
            if (s > 0.93f) c = shade(c, 0.18f);
            return c;
        }
        // Marble: warm white with soft grey veins.
        float w = fbm(u * 2.2f + 4, v * 2.2f, 5, 23);
        float vein = std::fabs(std::sin((u * 1.3f + v * 2.1f + w * 4.5f) * 3.0f));
        vein = std::pow(1 - vein, 6.0f);
        Color c = mix(rgb(0xeee9df), rgb(0xdcd6cb), fbm(u * 4, v * 4, 3, 7));
        return mix(c, rgb(0x9c9890), vein * 0.55f);
    }
    // Set 2: black smoked glass with a deep blue core, white mother-of-pearl.
    if (face == Side::Black) {
        float glow = std::exp(-std::pow(std::hypot(u - 0.25f, v - 0.3f) / 0.75f, 2.0f));
        return mix(rgb(0x07080d), rgb(0x1d2d55), glow * 0.8f);
    }
    float t = fbm(u * 3 + 1, v * 3 + 9, 3, 41);
    Color pearl = mix(rgb(0xf4f1ef), rgb(0xe3e8f3), t);
    return mix(pearl, rgb(0xf3e6ec), std::sin((u - v) * 3.0f + t * 6) * 0.5f + 0.5f);
}

Color rimColor(int set, Side face) {
    if (set == 2) return face == Side::Black ? rgb(0x3b3f47) : rgb(0xd8dbe0);
    if (set == 1) return face == Side::Black ? rgb(0x2c2d31) : rgb(0xd9d3c8);
    return face == Side::Black ? rgb(0x202124) : rgb(0xe2ddd0);
}

// Soft studio environment seen in a reflection: bright above the upper left.
float environment(V3 r) {
    float up = dot(r, norm({-0.5f, -0.62f, 0.6f}));
    float sky = smoothstep(0.55f, 0.98f, up);
    float window = smoothstep(0.90f, 0.95f, up);
    return 0.06f * smoothstep(-0.3f, 0.8f, r.z) + 0.25f * sky + 0.5f * window;
}

Color shadePoint(int set, const Material& m, Color base, V3 n, V3 p, bool metallicRim) {
    V3 kLight = norm(kLampPos + p * -1);
    V3 kView = norm(kEyePos + p * -1);
    float diff = std::max(0.0f, dot(n, kLight));
    V3 h = norm(kLight + kView);
    float nh = std::max(0.0f, dot(n, h));
    float spec = m.specular * std::pow(nh, m.shininess);
    float nv = std::max(0.0f, dot(n, kView));
    float fres = 0.04f + 0.96f * std::pow(1 - nv, 5.0f);
    V3 refl = norm(n * (2 * dot(n, kView)) + kView * -1);
    float env = environment(refl) * (m.reflect + fres * 0.5f);
    float amb = 0.42f, kd = 0.56f;
    if (set == 1) amb = 0.45f;
    Color c{base.r * (amb + kd * diff), base.g * (amb + kd * diff), base.b * (amb + kd * diff), 1};
    float add = spec + env;
    if (metallicRim) add *= 1.4f;
    if (m.sheen > 0) add += m.sheen * std::pow(1 - nv, 2.0f);
    c.r = clamp01(c.r + add);
    c.g = clamp01(c.g + add);
    c.b = clamp01(c.b + add * 1.02f);
    return c;
}

// Axis of the turn in the board plane (screen coordinates, y down).
const V3 kAxis = norm({0.70f, 0.72f, 0});

bool traceDisc(const Material& m, Pose pose, float px, float py, V3& normal, int& part, float& fu,
               float& fv, V3* hit = nullptr) {
    // part: 0 = old face (local +w), 1 = new face (local -w), 2 = rim of the old half,
    // 3 = rim of the new half.
    float ct = std::cos(pose.angle), st = std::sin(pose.angle);
    V3 n = {kAxis.y * st, -kAxis.x * st, ct};
    V3 u = kAxis;
    V3 v = cross(n, u);
    V3 o = {px, py, 10.0f};
    V3 d = {0, 0, -1};
    float ou = dot(o, u), ov = dot(o, v), ow = dot(o, n);
    float dv = dot(d, v), dw = dot(d, n);
    float half = m.thickness / 2;
    float s1 = -1e9f, s2 = 1e9f, s3 = -1e9f, s4 = 1e9f;
    if (std::fabs(dw) < 1e-6f) {
        if (std::fabs(ow) > half) return false;
    } else {
        s1 = (half - ow) / dw;
        s2 = (-half - ow) / dw;
        if (s1 > s2) std::swap(s1, s2);
    }
    if (ou * ou > 1) return false;
    float hc = std::sqrt(1 - ou * ou);
    if (std::fabs(dv) < 1e-6f) {
        if (std::fabs(ov) > hc) return false;
    } else {
        s3 = (hc - ov) / dv;
        s4 = (-hc - ov) / dv;
        if (s3 > s4) std::swap(s3, s4);
    }
    float sIn = std::max(s1, s3), sOut = std::min(s2, s4);
    if (sIn > sOut) return false;
    float lu = ou, lv = ov + sIn * dv, lw = ow + sIn * dw;
    V3 ln;
    if (s1 >= s3) {
        // A face; round its outer edge.
        float r = std::hypot(lu, lv);
        float sgn = lw > 0 ? 1.0f : -1.0f;
        // Faces are very slightly domed, then rounded off at the edge.
        float k = 0.10f * r;
        if (r > 1 - m.bevel)
            k = std::max(k, std::sin(std::min(1.0f, (r - (1 - m.bevel)) / m.bevel) * kPi * 0.42f));
        float ru = r > 0 ? lu / r : 0, rv = r > 0 ? lv / r : 0;
        ln = norm({ru * k, rv * k, sgn * std::sqrt(std::max(0.0f, 1 - k * k))});
        part = lw > 0 ? 0 : 1;
        fu = lw > 0 ? lu : -lu;
        fv = lv;
    } else {
        float b = std::clamp(lw / half, -1.0f, 1.0f) * 0.75f;
        ln = norm({lu * std::cos(b), lv * std::cos(b), std::sin(b)});
        part = lw > 0 ? 2 : 3;
        fu = lu;
        fv = lv;
    }
    normal = norm(u * ln.x + v * ln.y + n * ln.z);
    if (hit) *hit = {px, py, 10.0f - sIn};
    return true;
}

}  // namespace

Pose flipPose(int frame) {
    // One continuous motion that starts and ends on the resting disc: it lifts with
    // its own face up, turns a whole revolution about the slanted axis (face, rim,
    // the other face at the top of the jump, rim, face) and lands again.
    if (frame <= 0 || frame >= 26) return {kPi, 0};
    float t = frame / 26.0f;
    float e = 0.5f - 0.5f * std::cos(kPi * t);
    // Slightly slower through the middle so the other face stays in sight a while,
    // and quicker through the two edge-on moments.
    e = 0.5f +
        (e - 0.5f) * (1.0f - 0.35f * (1.0f - std::fabs(2 * e - 1)) * (1.0f - std::fabs(2 * e - 1)));
    return {kPi + 2 * kPi * std::clamp(e, 0.0f, 1.0f), std::sin(kPi * t)};
}

Image renderDisc(int set, Side side, Pose pose, int size, float radius, float renderScale) {
    Material m = materialOf(set);
    Side oldSide = side == Side::Black ? Side::White : Side::Black;
    Image img(size, size, renderScale);
    const int ss = 5;
    // Device pixels per unit of the disc's own coordinates.
    float scale = radius * (1.0f + 0.11f * pose.lift) * renderScale;
    float c = img.width() / 2.0f;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    float px = (x + (sx + 0.5f) / ss - c) / scale;
                    float py = (y + (sy + 0.5f) / ss - c) / scale;
                    V3 nrm;
                    int part;
                    float fu, fv;
                    V3 hit;
                    if (!traceDisc(m, pose, px, py, nrm, part, fu, fv, &hit)) continue;
                    Side face = (part == 0 || part == 2) ? oldSide : side;
                    Color base = part < 2 ? faceColor(set, face, fu, fv) : rimColor(set, face);
                    Color col = shadePoint(set, m, base, nrm, hit, part >= 2 && set == 2);
                    r += col.r;
                    g += col.g;
                    b += col.b;
                    a += 1;
                }
            if (a > 0) {
                float n = 1.0f / (ss * ss);
                img.at(x, y) = {r * n, g * n, b * n, a * n};
            }
        }
    return img;
}

Image renderShadow(Pose pose, int size, float radius, float scale) {
    // Silhouette seen from above, laid on the ground away from the light.
    Material m = materialOf(0);
    Image sil(size, size, scale);
    const int ss = 4;
    float c = size / 2.0f;
    float ox = 0.7f + 2.6f * pose.lift, oy = 1.0f + 3.2f * pose.lift;
    float grow = 1.0f + 0.06f * pose.lift;
    for (int y = 0; y < sil.height(); ++y)
        for (int x = 0; x < sil.width(); ++x) {
            int hits = 0;
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    // Logical place of the sample.
                    float lx = (x + (sx + 0.5f) / ss) / scale, ly = (y + (sy + 0.5f) / ss) / scale;
                    float px = (lx - c - ox) / (radius * grow);
                    float py = (ly - c - oy) / (radius * grow);
                    V3 n;
                    int part;
                    float fu, fv;
                    hits += traceDisc(m, pose, px, py, n, part, fu, fv) ? 1 : 0;
                }
            float a = hits / float(ss * ss);
            sil.at(x, y) = {0, 0, 0, a};
        }
    Color ink = rgb(0x05070c);
    Image soft = sil.shadowOf(ink, 1.2f + 2.4f * pose.lift, 0.62f - 0.16f * pose.lift);
    if (pose.lift < 0.05f) {
        // Tight contact darkening right under the resting disc.
        Image contact = sil.shadowOf(ink, 0.7f, 0.35f);
        soft.draw(contact, 0, 0);
    }
    return soft;
}

namespace {

void makeDiscsAt(const std::string& dir, int scale) {
    const float k = static_cast<float>(scale);
    const std::string suffix = ScaleSuffix(scale) + ".png";
    const float radius = 17.6f;
    for (int set = 0; set < 3; ++set)
        for (Side side : {Side::Black, Side::White}) {
            Image strip(41 * 27, 41, k);
            for (int f = 0; f < 27; ++f)
                strip.draw(renderDisc(set, side, flipPose(f), 41, radius, k), 41 * f, 0);
            std::string name = std::string("game_disk_") +
                               (side == Side::Black ? "black_" : "white_") + std::to_string(set) +
                               suffix;
            strip.savePng(dir + "/" + name);
        }
    Image shadows(43 * 14, 43, k);
    for (int f = 0; f < 14; ++f) shadows.draw(renderShadow(flipPose(f), 43, radius, k), 43 * f, 0);
    shadows.savePng(dir + "/game_disk_shadow" + suffix);

    // Mark of the last move: a small glowing amber gem in the middle of the disc.
    Image mark(41, 41, k);
    Image halo(41, 41, k);
    halo.fill(circle(20.5f, 20.5f, 6.0f), rgb(0xffa020, 0.75f));
    halo.blur(2.6f);
    mark.draw(halo, 0, 0);
    Image under(41, 41, k);
    under.fill(circle(21.0f, 21.3f, 4.4f), rgb(0x000000, 0.55f));
    under.blur(0.9f);
    mark.draw(under, 0, 0);
    mark.fill(circle(20.5f, 20.5f, 4.0f), radial(19.3f, 19.2f, 5.0f, rgb(0xffe08a), rgb(0xe0580c)));
    mark.fill(ring(circle(20.5f, 20.5f, 4.0f), 0.45f), rgb(0x7a2800, 0.7f));
    mark.fill(ellipse(19.4f, 19.0f, 1.6f, 1.1f), rgb(0xffffff, 0.85f));
    mark.savePng(dir + "/game_disk_marked" + suffix);
}

}  // namespace

void makeDiscs(const std::string& dir) {
    for (int scale : kRenderScales) makeDiscsAt(dir, scale);
}

}  // namespace art
