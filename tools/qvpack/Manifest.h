#pragma once
// The manifest of qvpack: UTF-8 text, one entry a line, fields separated by TAB,
// '#' starts a comment line, blank lines are skipped.
//   picture<TAB>NAME<TAB>FILE.png[<TAB>KEY=VALUE]...     (FILE "-" for no picture)
//   sound<TAB>NAME<TAB>FILE.wav[<TAB>Looped=true|false][<TAB>MaxPlayingCount=N]
// Picture keys: PatternWidth, PatternHeight, StrData00..03, IntData00..03 (decimal or 0x
// hex, may be negative), BolData00..03 (true/false). A manifest holds pictures or sounds.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct TManifestEntry {
    bool sound = false;
    int line = 0;
    std::string name;  // UTF-8
    std::string file;  // relative to the manifest's folder
    std::vector<std::pair<std::string, std::string>> fields;
};

// Throws std::runtime_error "SOURCE:LINE: message" on a malformed line.
std::vector<TManifestEntry> ParseManifest(const std::string& text, const std::string& source);

// Builds the collection file of the entries; files are read from baseDir. Throws
// std::runtime_error with a message naming the entry on a missing file or a bad PNG/WAV.
std::vector<uint8_t> BuildCollection(const std::vector<TManifestEntry>& entries,
                                     const std::string& baseDir, const std::string& source);

// The value of "Picture.Data" for a PNG: the kind name "TPNGObject", then the PNG file.
std::vector<uint8_t> PngPictureBlock(const std::vector<uint8_t>& png);
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
int32_t ParseInt32(const std::string& text);  // decimal or 0x hex; throws std::invalid_argument
bool ParseBool(const std::string& text);      // true/false; throws std::invalid_argument

constexpr const char* kPictureRootClass = "TPictureCollectionComponent";
constexpr const char* kSoundRootClass = "TWaveListComponent";
