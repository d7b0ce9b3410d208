// Synthesised sounds: a button click, a disc landing, applause.
#include "Art.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <vector>

namespace art {

namespace {

const int kRate = 44100;
const float kPi = 3.14159265f;

// Builds the whole file in memory, low byte first, and then writes it in one go as 16-bit mono.
// The size after RIFF leaves out the first 8 bytes of the file: 1984 samples make 3968 data bytes,
// so the field holds 4004 and the file is 4012 bytes long.
void writeWav(const std::string& path, const std::vector<float>& s) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 255);
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(v & 255);
        out.push_back(v >> 8);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    uint32_t data = static_cast<uint32_t>(s.size() * 2);
    tag("RIFF");
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(data);
    for (float v : s) {
        // Clamping before scaling keeps q within -32767 to 32767, so the narrowing to int16_t
        // cannot wrap round.
        long q = std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 32767.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size())
        throw std::runtime_error("cannot write " + path);
    std::fclose(f);
}

// Two-pole resonant band-pass (constant peak gain).
struct BandPass {
    // The coefficients are already divided by a0. The other four hold the last two inputs and
    // outputs, so an instance must be fed its samples in order.
    float a1, a2, b0, y1 = 0, y2 = 0, x1 = 0, x2 = 0;
    BandPass(float freq, float q) {
        float w = 2 * kPi * freq / kRate, al = std::sin(w) / (2 * q);
        float a0 = 1 + al;
        b0 = al / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - al) / a0;
    }
    float operator()(float x) {
        // The previous input has no term of its own; x1 is kept only to become x2. A constant
        // input cancels out once x equals x2.
        float y = b0 * x - b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Scales the loudest sample to `peak`. The floor of 1e-9 keeps pure silence from dividing by zero.
// The fade comes after the scaling, so a peak within 64 samples (about 1.5 ms) of either end comes
// out lower than asked.
void normalise(std::vector<float>& s, float peak) {
    float m = 1e-9f;
    for (float v : s) m = std::fmax(m, std::fabs(v));
    for (float& v : s) v *= peak / m;
    // Short fade at both ends against clicks.
    for (size_t i = 0; i < 64 && i < s.size(); ++i) {
        s[i] *= i / 64.0f;
        s[s.size() - 1 - i] *= i / 64.0f;
    }
}

std::vector<float> click() {
    // The fixed seed repeats the same noise on each run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> n(-1, 1);
    std::vector<float> s(static_cast<size_t>(kRate * 0.045f));
    BandPass bp(3200, 2.5f), body(1250, 6);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / float(kRate);
        float burst = n(rng) * std::exp(-t / 0.0025f);
        float tick = std::sin(2 * kPi * 2400 * t) * std::exp(-t / 0.004f);
        // Both filters take the same burst, so their sounds start together; the extra decay
        // shortens the ring of the narrower one.
        s[i] = bp(burst) * 1.6f + 0.35f * tick + 0.5f * body(burst) * std::exp(-t / 0.012f);
    }
    normalise(s, 0.55f);
    return s;
}

std::vector<float> down() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> n(-1, 1);
    std::vector<float> s(static_cast<size_t>(kRate * 0.22f));
    BandPass crack(2600, 1.5f);
    // Wooden board modes excited by the impact.
    const float modes[] = {430, 910, 1630, 2480, 3350};
    // The arrays share one index: 430 Hz fades with a time constant of 45 ms, 3350 Hz with 8 ms.
    // The loop bound of 5 must match their length.
    const float decay[] = {0.045f, 0.030f, 0.020f, 0.012f, 0.008f};
    const float amp[] = {0.55f, 0.45f, 0.35f, 0.22f, 0.15f};
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / float(kRate);
        float hit = crack(n(rng)) * std::exp(-t / 0.0018f) * 2.2f;
        float ring = 0;
        for (int k = 0; k < 5; ++k)
            ring += amp[k] * std::sin(2 * kPi * modes[k] * t + k) * std::exp(-t / decay[k]);
        // The factor on t falls from 155 towards 95, so the pitch drops just after the impact.
        float thump =
            std::sin(2 * kPi * (95 + 60 * std::exp(-t / 0.01f)) * t) * std::exp(-t / 0.05f);
        // A second, softer tap: the disc settles.
        float t2 = t - 0.028f;
        // Past 28 ms, crack and rng advance twice per sample, since hit and tap share them.
        float tap = t2 > 0 ? crack(n(rng)) * std::exp(-t2 / 0.0012f) * 0.5f : 0;
        s[i] = hit + 0.45f * ring + 0.9f * thump + tap;
    }
    normalise(s, 0.8f);
    return s;
}

std::vector<float> clap() {
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> u(0, 1), n(-1, 1);
    const float len = 2.6f;
    std::vector<float> s(static_cast<size_t>(kRate * len), 0.0f);
    // About twenty people clapping, each at a slightly different rate and timbre.
    for (int p = 0; p < 22; ++p) {
        float rate = 3.6f + u(rng) * 2.2f;
        float t = u(rng) * 0.25f;
        float f = 900 + u(rng) * 1500;
        float gain = 0.4f + u(rng) * 0.6f;
        while (t < len - 0.05f) {
            // Everyone claps hard first and tails off towards the end.
            float env =
                std::min(1.0f, t / 0.15f) * (t < 1.6f ? 1.0f : std::exp(-(t - 1.6f) / 0.35f));
            if (env < 0.02f) break;
            // A new filter for each clap carries over no ringing; its centre stays within 10% of
            // f.
            BandPass bp(f * (0.9f + 0.2f * u(rng)), 1.4f);
            size_t start = static_cast<size_t>(t * kRate);
            float dec = 0.008f + u(rng) * 0.006f;
            // A clap lasts 60 ms at most and stops at the end of the buffer. Samples are added, so
            // claps may overlap.
            for (size_t i = 0; i < static_cast<size_t>(0.06f * kRate) && start + i < s.size();
                 ++i) {
                float tt = i / float(kRate);
                s[start + i] += gain * env * bp(n(rng)) * std::exp(-tt / dec);
            }
            // At a rate of 5 the next clap follows after 170 to 230 ms.
            t += 1.0f / rate * (0.85f + 0.3f * u(rng));
        }
    }
    // A bed of room noise under the claps.
    BandPass room(1800, 0.7f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / float(kRate);
        float env = std::min(1.0f, t / 0.2f) * (t < 1.6f ? 1.0f : std::exp(-(t - 1.6f) / 0.4f));
        s[i] += 0.08f * env * room(n(rng));
    }
    normalise(s, 0.7f);
    return s;
}

}  // namespace

// The folder must exist, as fopen does not create it. A failed write throws, and the sounds after
// it are not made.
void makeSounds(const std::string& dir) {
    writeWav(dir + "/click.wav", click());
    writeWav(dir + "/down.wav", down());
    writeWav(dir + "/clap.wav", clap());
}

}  // namespace art
