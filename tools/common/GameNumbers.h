#pragma once
// The game's own numbers on a tool's command line: levels 1 to 3 and start layouts 1 to 4,
// as the New game page shows them. The tools once counted both from 0; a 0 is refused
// with a message of its own, so that an old script's "level 0" is never quietly taken
// for another level.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kToolLevels = 3;        // 1 to 3
inline constexpr int kToolStartLayouts = 4;  // 1 to 4

// A number read from the command line: the 0-based index the game uses inside, or the
// problem in words.
struct TGameNumber {
    std::optional<uint8_t> Index;
    std::string Problem;
};

// `text` as one of `count` things numbered from 1: `what` names them (such as "level"),
// `option` is the option it came with and `shown` the words as typed (such as
// "--level 0"), for the messages.
inline TGameNumber ReadGameNumber(std::string_view text, int count, std::string_view what,
                                  std::string_view option, std::string_view shown) {
    const std::string range = "from 1 to " + std::to_string(count);
    if (text == "0")
        return {std::nullopt, std::string(shown) + ": " + std::string(what) + "s are numbered " +
                                  range + ", as in the game (there is no " + std::string(what) +
                                  " 0)"};
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + count)
        return {std::nullopt, std::string(option) + " needs a " + std::string(what) + " " + range};
    return {uint8_t(text[0] - '1'), {}};
}

// A value that follows its option ("--level 2").
inline TGameNumber ReadLevel(std::string_view text, std::string_view option) {
    return ReadGameNumber(text, kToolLevels, "level", option,
                          std::string(option) + " " + std::string(text));
}

inline TGameNumber ReadStartLayout(std::string_view text, std::string_view option) {
    return ReadGameNumber(text, kToolStartLayouts, "start layout", option,
                          std::string(option) + " " + std::string(text));
}
