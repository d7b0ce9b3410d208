/*
 * Keeps one unfinished game as a short text file and reads it back only when its moves replay to a
 * game that still goes on. KeptGameOf takes the state out of a running game, FormatKeptGame turns
 * it into lines, and WriteKeptGame stores them; ReadKeptGame goes the other way through
 * ParseKeptGame. The same parser also decides whose file it is: text that it refuses counts as
 * foreign, and is neither replaced by WriteKeptGame nor removed by ClearKeptGame. The writer and
 * the parser must therefore change together.
 */
#include "KeptGame.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "AtomicFile.h"
#include "Folders.h"
#include "GameCtrl.h"
#include "Replay.h"

namespace {

// Compared as a whole line, number included. After a change here, files kept under the old header
// count as foreign and are left in place.
constexpr const char* kHeader = "Quorvel unfinished game 1";
constexpr std::size_t kNameMax = 20;
constexpr uint32_t kPlayedMax = 100u * 3600u * 1000u;  // a hundred hours of play

const char kHex[] = "0123456789abcdef";

// Hex keeps a name with spaces in one word, since the parser splits lines at blanks: "Al" gives
// 416c. An empty name becomes "-", as the line would otherwise lack its last word and be refused.
// The loop variable is unsigned so that bytes from 0x80 up give an index within kHex.
std::string HexOf(const std::string& bytes) {
    if (bytes.empty()) return "-";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += kHex[c >> 4];
        hex += kHex[c & 15];
    }
    return hex;
}

// Takes lower case only, the form HexOf writes; -1 marks anything else.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> BytesOfHex(const std::string& hex) {
    if (hex == "-") return std::string();
    // Two digits make one byte, so at most 40 digits pass.
    if (hex.size() % 2 != 0 || hex.size() / 2 > kNameMax) return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        const char byte = static_cast<char>(hi * 16 + lo);
        // A name is one line of text: no control characters.
        if (static_cast<unsigned char>(byte) < 0x20) return std::nullopt;
        bytes += byte;
    }
    return bytes;
}

// A whole number of the line and nothing else, within [0, max].
std::optional<uint32_t> Number(const std::string& text, uint32_t max) {
    // Ten digits reach at most 9999999999, which fits the 64-bit sum. The comparison with max thus
    // sees the true value, not one that wrapped around into the range.
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
    }
    if (value > max) return std::nullopt;
    return uint32_t(value);
}

std::string PlayerLine(const char* side, const TKeptPlayer& p) {
    return std::string(side) + " " + std::to_string(PlayerKindByte(p.Kind)) + " " +
           std::to_string(p.Level) + " " + HexOf(p.Name.Bytes()) + "\n";
}

// Reads on in the caller's stream, which has already given up the word "black" or "white". A
// fourth word after kind, level and name refuses the line.
std::optional<TKeptPlayer> ParsePlayer(std::istringstream& line) {
    std::string kind, level, name, rest;
    if (!(line >> kind >> level >> name) || (line >> rest)) return std::nullopt;
    const auto k = Number(kind, 1);  // a person or the computer, never a remote side
    const auto l = Number(level, 2);
    const auto n = BytesOfHex(name);
    if (!k || !l || !n) return std::nullopt;
    TKeptPlayer p;
    p.Kind = StoredPlayerKind(uint8_t(*k));
    p.Level = uint8_t(*l);
    p.Name = TCp1250Text::FromBytes(*n);
    return p;
}

// Column letter, then row digit, both counted from 0: Col 3, Row 2 gives "d3".
std::string MovesText(const std::vector<TSquare>& moves) {
    std::string text;
    for (const TSquare& sq : moves) {
        text += char('a' + sq.Col);
        text += char('1' + sq.Row);
    }
    return text;
}

std::optional<std::vector<TSquare>> ParseMoves(const std::string& text) {
    // 120 characters are 60 moves. A game without a move is not kept, so an empty list is refused
    // here as well as in GoesOn.
    if (text.empty() || text.size() % 2 != 0 || text.size() > 120) return std::nullopt;
    std::vector<TSquare> moves;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const TSquare sq(text[i] - 'a', text[i + 1] - '1');
        if (!sq.Valid()) return std::nullopt;
        moves.push_back(sq);
    }
    return moves;
}

std::string BoardText(const TBoard& board) {
    std::string text;
    for (TSide s : board) text += s == kBlack ? 'x' : s == kWhite ? 'o' : '-';
    return text;
}

std::optional<TBoard> ParseBoard(const std::string& text) {
    if (text.size() != 64) return std::nullopt;
    TBoard board;
    for (int i = 0; i < 64; ++i) {
        const char c = text[size_t(i)];
        if (c != 'x' && c != 'o' && c != '-') return std::nullopt;
        // Character i is square i in row-major order, so the loop in BoardText has to visit the
        // board in that order too.
        board[TSquare::FromRowMajor(i)] = c == 'x' ? kBlack : c == 'o' ? kWhite : kNone;
    }
    return board;
}

// The moves replay whole from their start and leave a game that goes on.
bool GoesOn(const TMoveList& moves) {
    if (moves.Moves.empty()) return false;
    // A given position is checked before the replay is built on it.
    if (moves.Start && CheckStart(*moves.Start) != TStartProblem::None) return false;
    const TReplay replay(moves);
    return replay.Complete() && !replay.Final().GameOver();
}

// Applied both to a game about to be kept and to one just parsed, so the two sides share their
// limits. The date is tested by what it must satisfy: a NaN fails the comparison with 0.0 and is
// refused.
bool Valid(const TKeptGame& kept) {
    for (const TKeptPlayer* p : {&kept.Black, &kept.White})
        if ((p->Kind != kLocal && p->Kind != kComputer) || p->Level > 2 ||
            p->Name.size() > kNameMax)
            return false;
    return kept.PlayedMs <= kPlayedMax && kept.Started >= 0.0 && kept.Started < 3e6 &&
           GoesOn(kept.Moves);
}

bool IsKeptGameText(const std::vector<uint8_t>& bytes) {
    return ParseKeptGame(std::string(bytes.begin(), bytes.end())).has_value();
}

}  // namespace

// Gives nothing for a network game, an ended game, or one that Valid refuses, for example before
// the first move.
std::optional<TKeptGame> KeptGameOf(const TGame& game, uint32_t playedMs) {
    if (game.IsNetworkGame() || game.GameEnded()) return std::nullopt;
    const auto moves = MovesOfGame(game);
    if (!moves) return std::nullopt;
    TKeptGame kept;
    const TPlayer* players[2] = {&game.FBlack, &game.FWhite};
    TKeptPlayer* to[2] = {&kept.Black, &kept.White};
    for (int i = 0; i < 2; ++i) {
        to[i]->Kind = players[i]->Kind;
        to[i]->Level = players[i]->Level;
        to[i]->Name = players[i]->Name.Text();
    }
    kept.Moves = *moves;
    // Too long a time is cut to the limit rather than costing the player the game: 101 hours are
    // kept as 360000000 ms.
    kept.PlayedMs = std::min(playedMs, kPlayedMax);
    kept.Started = game.FGameStart;
    if (!Valid(kept)) return std::nullopt;
    return kept;
}

// The lines must come in the order of the fields array in ParseKeptGame. The game is not checked
// here.
std::string FormatKeptGame(const TKeptGame& kept) {
    std::string text = std::string(kHeader) + "\n";
    text += PlayerLine("black", kept.Black);
    text += PlayerLine("white", kept.White);
    // A given start is written as side to move and board, without its variant number; the parser
    // sets kGivenStart again from the word "given".
    if (kept.Moves.Start)
        text += std::string("start given ") + (kept.Moves.Start->ToMove == kWhite ? "w " : "b ") +
                BoardText(kept.Moves.Start->Board) + "\n";
    else text += "start " + std::to_string(kept.Moves.Variant) + "\n";
    text += "moves " + MovesText(kept.Moves.Moves) + "\n";
    text += "time " + std::to_string(kept.PlayedMs) + "\n";
    char date[64];
    // Below 3e6 this is at most 7 digits, the point and 9 decimals, 17 characters, within the 30
    // the parser takes.
    std::snprintf(date, sizeof date, "%.9f", kept.Started);
    text += std::string("date ") + date + "\n";
    text += "end\n";
    return text;
}

std::optional<TKeptGame> ParseKeptGame(const std::string& text) {
    // Whole lines of this program's own, each ended by one line feed.
    if (text.find('\r') != std::string::npos || text.size() < 4 ||
        text.compare(text.size() - 4, 4, "end\n") != 0)
        return std::nullopt;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return std::nullopt;
    TKeptGame kept;
    // Every field once, in its order, then "end" and nothing after it.
    const char* fields[] = {"black", "white", "start", "moves", "time", "date"};
    for (const char* field : fields) {
        if (!std::getline(in, line)) return std::nullopt;
        // Each line gets its own stream, so a missing word cannot be filled from the next line.
        std::istringstream words(line);
        std::string name;
        if (!(words >> name) || name != field) return std::nullopt;
        const std::string f = field;
        std::string a, b, c, rest;
        if (f == "black" || f == "white") {
            const auto p = ParsePlayer(words);
            if (!p) return std::nullopt;
            (f == "black" ? kept.Black : kept.White) = *p;
        } else if (f == "start") {
            if (!(words >> a)) return std::nullopt;
            if (a == "given") {
                if (!(words >> b >> c) || (words >> rest) || (b != "b" && b != "w"))
                    return std::nullopt;
                const auto board = ParseBoard(c);
                if (!board) return std::nullopt;
                kept.Moves.Variant = kGivenStart;
                kept.Moves.Start = TStartPosition{*board, b == "w" ? kWhite : kBlack};
            } else {
                const auto v = Number(a, kUnmarkedStart);
                if (!v || (words >> rest)) return std::nullopt;
                kept.Moves.Variant = uint8_t(*v);
            }
        } else if (f == "moves") {
            if (!(words >> a) || (words >> rest)) return std::nullopt;
            const auto moves = ParseMoves(a);
            if (!moves) return std::nullopt;
            kept.Moves.Moves = *moves;
        } else if (f == "time") {
            if (!(words >> a) || (words >> rest)) return std::nullopt;
            const auto ms = Number(a, kPlayedMax);
            if (!ms) return std::nullopt;
            kept.PlayedMs = *ms;
        } else {
            if (!(words >> a) || (words >> rest) || a.size() > 30) return std::nullopt;
            char* endp = nullptr;
            const double d = std::strtod(a.c_str(), &endp);
            // The number must use up the whole word: "12x" stops at the x and is refused.
            if (endp != a.c_str() + a.size()) return std::nullopt;
            kept.Started = d;
        }
    }
    if (!std::getline(in, line) || line != "end") return std::nullopt;
    // This read has to fail at the end of the text; even an empty further line makes it succeed
    // and refuses the file.
    if (std::getline(in, line) || !in.eof()) return std::nullopt;
    if (!Valid(kept)) return std::nullopt;
    return kept;
}

std::string KeptGamePath() { return UserDataFolder() + "unfinished-game.txt"; }

TKeptRead ReadKeptGame(const std::string& path) {
    std::vector<uint8_t> bytes;
    TKeptRead read;
    if (::access(path.c_str(), F_OK) != 0) return read;  // no file (or a dangling link)
    // Set before reading, so an unreadable, oversized or unparsable file is reported as foreign
    // without further steps. Only a successful parse changes it to Kept.
    read.File = TKeptFile::Foreign;
    if (ReadWholeFile(path, bytes) != 0 || bytes.size() > 4096) return read;
    read.Game = ParseKeptGame(std::string(bytes.begin(), bytes.end()));
    if (read.Game) read.File = TKeptFile::Kept;
    return read;
}

// Returns 0 when written, EEXIST when a foreign file was left alone, else the error of the update.
// A missing or empty file is simply filled.
int WriteKeptGame(const std::string& path, const TKeptGame& kept) {
    const std::string text = FormatKeptGame(kept);
    const auto slash = path.rfind('/');
    if (slash != std::string::npos) MakeFolders(path.substr(0, slash + 1));
    bool foreign = false;
    const int err = UpdateFileContent(path, [&](std::vector<uint8_t>& bytes) {
        // What another program (or a newer version) left here is not ours to replace.
        if (!bytes.empty() && !IsKeptGameText(bytes)) {
            // Keeping the old contents also counts as success for UpdateFileContent, so this flag
            // is what tells the caller that nothing was stored.
            foreign = true;
            return TFileChange::Keep;
        }
        bytes.assign(text.begin(), text.end());
        return TFileChange::Write;
    });
    if (err != 0) return err;
    return foreign ? EEXIST : 0;
}

void ClearKeptGame(const std::string& path) {
    // Parses the file first, so one that is absent or foreign stays as it is.
    if (ReadKeptGame(path).File != TKeptFile::Kept) return;
    ::unlink(path.c_str());
}
