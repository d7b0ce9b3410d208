/*
 * Turns manifest text into a list of entries, and those entries into the bytes of a collection
 * file. ParseManifest checks the form of each line and the value of each key, but keeps the values
 * as text. BuildCollection parses that text again, reads the named files, tests that they decode,
 * and feeds an object writer one item at a time. The number and boolean parsers throw
 * std::invalid_argument, which ParseManifest turns into an error that names the source and line.
 */
#include "Manifest.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Cp1250.h"
#include "ObjectStream.h"
#include "Png.h"
#include "TextCase.h"
#include "WaveList.h"

namespace {

// Empty fields are kept so that positions stay fixed: "a", TAB, TAB, "b" gives "a", "", "b". An
// empty line gives one empty string, so the result has at least one element and ParseManifest can
// read f[0] without a check.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        out.push_back(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return out;
}

bool KeyIs(const std::string& key, const char* want) { return SameTextIgnoringCase(key, want); }

// StrData00 -> 0 for the stem "StrData"; -1 when key is not such a key.
int DataIndex(const std::string& key, const char* stem) {
    // A key is a stem of seven letters and two digits; testing the size first makes key[7] and
    // key[8] valid. "IntData03" gives 3, "IntData04" gives -1.
    if (key.size() != 9 || !SameTextIgnoringCase(std::string_view(key).substr(0, 7), stem)) return -1;
    if (key[7] != '0' || key[8] < '0' || key[8] > '3') return -1;
    return key[8] - '0';
}

std::string JoinPath(const std::string& dir, const std::string& file) {
    // An empty dir comes from a manifest named without a folder. Adding the slash then would turn
    // "a.png" into "/a.png" at the root.
    if (file.empty() || file[0] == '/' || dir.empty()) return file;
    return dir + "/" + file;
}

}  // namespace

std::vector<uint8_t> PngPictureBlock(const std::vector<uint8_t>& png) {
    static constexpr std::string_view kKind = "TPNGObject";
    std::vector<uint8_t> block(1 + kKind.size() + png.size());
    // The name is stored with its length in front: the first byte is 10 and the PNG starts at
    // offset 11.
    block[0] = uint8_t(kKind.size());
    std::copy(kKind.begin(), kKind.end(), block.begin() + 1);
    std::copy(png.begin(), png.end(), block.begin() + 1 + long(kKind.size()));
    return block;
}

// Leaves no partial result: trailing characters, an empty text and values outside 32 bits all
// throw.
int32_t ParseInt32(const std::string& text) {
    if (text.empty()) throw std::invalid_argument("empty number");
    errno = 0;
    char* end = nullptr;
    long long v;
    const bool neg = text[0] == '-';
    const std::string body = neg || text[0] == '+' ? text.substr(1) : text;
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        const unsigned long long u = std::strtoull(body.c_str() + 2, &end, 16);
        if (errno || *end || u > 0xFFFFFFFFull)
            throw std::invalid_argument("bad number '" + text + "'");
        // Hex without a minus is taken as a 32-bit pattern, so 0xFFFFFFFF gives -1. With a minus
        // the digits are a magnitude: -0x10 gives -16, while -0xFFFFFFFF fails the range test
        // below.
        v = neg ? -(long long)u
                : (long long)(uint32_t(u) > 0x7FFFFFFFu ? int64_t(int32_t(uint32_t(u)))
                                                        : int64_t(u));
    } else {
        v = std::strtoll(text.c_str(), &end, 10);
        // strtoll skips leading white space, so the test of the first digit is what refuses " 5".
        if (errno || *end || body.empty() || body[0] < '0' || body[0] > '9')
            throw std::invalid_argument("bad number '" + text + "'");
    }
    // The value is still wider than the result here, so 2147483648 is refused instead of wrapping
    // to a negative number.
    if (v < INT32_MIN || v > INT32_MAX)
        throw std::invalid_argument("number out of range '" + text + "'");
    return int32_t(v);
}

bool ParseBool(const std::string& text) {
    if (SameTextIgnoringCase(text, "true")) return true;
    if (SameTextIgnoringCase(text, "false")) return false;
    throw std::invalid_argument("expected true or false, not '" + text + "'");
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so the stream is tested afterwards; a test before it would miss
    // a disk that fills up on the last write.
    f.close();
    if (!f) throw std::runtime_error("cannot write " + path);
}

std::vector<TManifestEntry> ParseManifest(const std::string& text, const std::string& source) {
    std::vector<TManifestEntry> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Captures number by reference, so the message carries the line being read at the time of the
    // call. It throws, so code after a call can rely on the tested condition.
    auto fail = [&](const std::string& msg) {
        throw std::runtime_error(source + ":" + std::to_string(number) + ": " + msg);
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Left in place, the mark would become part of the first keyword or hide a '#' in the
        // first column.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // BOM
        // The blank test also covers an empty line, so line[0] exists when it is read. A '#' after
        // spaces does not start a comment.
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        const std::vector<std::string> f = SplitTabs(line);
        TManifestEntry e;
        e.line = number;
        if (f[0] == "picture") e.sound = false;
        else if (f[0] == "sound") e.sound = true;
        else fail("expected 'picture' or 'sound', found '" + f[0] + "'");
        // NAME may be empty, but FILE may not: an item without a picture has to say "-".
        if (f.size() < 3 || f[2].empty()) fail("expected KIND<TAB>NAME<TAB>FILE");
        // BuildCollection takes the kind of the whole file from the first entry, so a mixed list
        // must not get past this point.
        if (!out.empty() && out.front().sound != e.sound)
            fail("a manifest holds either pictures or sounds");
        e.name = f[1];
        e.file = f[2];
        for (size_t i = 3; i < f.size(); ++i) {
            // Lets a line end in extra TABs.
            if (f[i].empty()) continue;
            // Only the first '=' separates, so "StrData00=a=b" gives the value "a=b".
            const size_t eq = f[i].find('=');
            if (eq == std::string::npos) fail("expected KEY=VALUE, found '" + f[i] + "'");
            std::string key = f[i].substr(0, eq), value = f[i].substr(eq + 1);
            // The parsed values are dropped; the calls are made for their errors. fail throws
            // std::runtime_error, which the handler below does not catch, so its messages do not
            // get a second prefix.
            try {
                if (e.sound) {
                    if (KeyIs(key, "Looped")) ParseBool(value);
                    else if (KeyIs(key, "MaxPlayingCount")) ParseInt32(value);
                    else fail("unknown sound key '" + key + "'");
                } else if (KeyIs(key, "PatternWidth") || KeyIs(key, "PatternHeight")) {
                    if (ParseInt32(value) < 0) fail(key + " must not be negative");
                } else if (DataIndex(key, "IntData") >= 0) {
                    ParseInt32(value);
                } else if (DataIndex(key, "BolData") >= 0) {
                    ParseBool(value);
                } else if (DataIndex(key, "StrData") >= 0) {
                    // The limit applies to the converted text, so a letter of two UTF-8 bytes that
                    // becomes one Windows-1250 byte counts once.
                    if (Utf8ToCp1250(value).size() > 255)
                        fail(key + " is longer than 255 characters");
                } else {
                    fail("unknown picture key '" + key + "'");
                }
            } catch (const std::invalid_argument& x) { fail(key + ": " + x.what()); }
            e.fields.emplace_back(std::move(key), std::move(value));
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<uint8_t> BuildCollection(const std::vector<TManifestEntry>& entries,
                                     const std::string& baseDir, const std::string& source) {
    // An empty manifest gives an empty picture collection.
    const bool sounds = !entries.empty() && entries.front().sound;
    TObjectWriter w("QUORVEL", sounds ? kSoundRootClass : kPictureRootClass);
    for (const TManifestEntry& e : entries) {
        const std::string where = source + ":" + std::to_string(e.line) + ": ";
        const std::string path = JoinPath(baseDir, e.file);
        std::vector<uint8_t> bytes;
        if (e.file != "-") {
            try {
                bytes = ReadFileBytes(path);
            } catch (const std::exception& x) { throw std::runtime_error(where + x.what()); }
        }
        w.BeginItem();
        w.PropertyName("Name");
        w.String(Utf8ToCp1250(e.name));
        if (sounds) {
            bool looped = false;
            int32_t maxCount = 0;
            // When a key is repeated, the last value wins.
            for (const auto& [k, v] : e.fields) {
                if (KeyIs(k, "Looped")) looped = ParseBool(v);
                if (KeyIs(k, "MaxPlayingCount")) maxCount = ParseInt32(v);
            }
            if (e.file == "-") throw std::runtime_error(where + "a sound needs a WAV file");
            try {
                // Called only to refuse a bad file; the result is unused and the bytes of the file
                // are stored as they are.
                ParseWave(bytes.data(), bytes.size());
            } catch (const std::exception& x) {
                throw std::runtime_error(where + path + ": " + x.what());
            }
            w.PropertyName("Looped");
            w.Boolean(looped);
            w.PropertyName("MaxPlayingCount");
            w.Integer(maxCount);
            w.PropertyName("Wave.WAVE");
            w.Binary(bytes);
        } else {
            // Fields in one fixed order, and none that holds its initial value (the reader
            // gives that anyway), so extracting and packing again gives the same bytes.
            int32_t pattern[2] = {};  // PatternWidth, PatternHeight
            std::string strs[4];
            int32_t ints[4] = {};
            bool bools[4] = {};
            // Collects the values by index first, so the order of keys in the manifest has no
            // effect on the order written below. A later duplicate replaces an earlier one.
            for (const auto& [k, v] : e.fields) {
                if (KeyIs(k, "PatternWidth")) pattern[0] = ParseInt32(v);
                else if (KeyIs(k, "PatternHeight")) pattern[1] = ParseInt32(v);
                else if (DataIndex(k, "StrData") >= 0)
                    strs[DataIndex(k, "StrData")] = Utf8ToCp1250(v);
                else if (DataIndex(k, "IntData") >= 0)
                    ints[DataIndex(k, "IntData")] = ParseInt32(v);
                else if (DataIndex(k, "BolData") >= 0)
                    bools[DataIndex(k, "BolData")] = ParseBool(v);
            }
            static const char* kPattern[] = {"PatternWidth", "PatternHeight"};
            for (int i = 0; i < 2; ++i)
                if (pattern[i]) {
                    w.PropertyName(kPattern[i]);
                    w.Integer(pattern[i]);
                }
            for (int i = 0; i < 4; ++i)
                if (!strs[i].empty()) {
                    w.PropertyName("StrData0" + std::to_string(i));
                    w.String(strs[i]);
                }
            for (int i = 0; i < 4; ++i)
                if (ints[i]) {
                    w.PropertyName("IntData0" + std::to_string(i));
                    w.Integer(ints[i]);
                }
            for (int i = 0; i < 4; ++i)
                if (bools[i]) {
                    w.PropertyName("BolData0" + std::to_string(i));
                    w.Boolean(true);
                }
            if (e.file != "-") {
                try {
                    // The decoded pixels are thrown away. The block holds the PNG file itself, not
                    // a new encoding.
                    TBitmap32 check;
                    PngDecode(bytes.data(), bytes.size(), check);
                } catch (const std::exception& x) {
                    throw std::runtime_error(where + path + ": " + x.what());
                }
                w.PropertyName("Picture.Data");
                w.Binary(PngPictureBlock(bytes));
            }
        }
        w.EndItem();
    }
    return w.Finish();
}
