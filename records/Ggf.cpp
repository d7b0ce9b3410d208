/*
 * Writes a game as a GGF record and reads one back. Writing replays the move list, because the
 * passes, the result and the start board come from the replayed positions. Reading is a single
 * pass over TAG[value] pairs that undoes the escaping, hands the values it needs to small parsers
 * and stops at the first error with its byte offset. It checks form only: whether the moves are
 * legal is left to the caller, which has to replay them.
 */
#include "Ggf.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "GameCtrl.h"
#include "GameDate.h"
#include "Replay.h"
#include "Transcript.h"

namespace {

// The cast matters for UTF-8 text: bytes above 7F are negative where char is signed, and
// std::tolower is undefined for those.
char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// ReadGgf undoes this: a name a]b is written as a\]b, so its bracket does not end the value.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ']' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The start disks of a variant, as the rules set them.
TBoard StartBoard(uint8_t variant) {
    TPosition pos;
    pos.SetStartDisks(variant);
    return pos.FBoard;
}

// "8" with optional letters before or after: the board size of TY and BO.
bool EightByEight(std::string_view value) {
    // For s8r20 the letter is skipped, the digits stop at r and 8 is compared; 10 is read whole
    // and refused.
    std::size_t i = 0;
    while (i < value.size() && IsSpace(value[i])) ++i;
    while (i < value.size() && std::isalpha(static_cast<unsigned char>(value[i]))) ++i;
    std::size_t j = i;
    while (j < value.size() && std::isdigit(static_cast<unsigned char>(value[j]))) ++j;
    return j > i && std::atoi(std::string(value.substr(i, j - i)).c_str()) == 8;
}

// BO[8 ... side]: false when it is not an 8 x 8 board with a side to move.
bool ReadBoard(std::string_view value, TGgfGame& game) {
    std::size_t i = 0;
    while (i < value.size() && IsSpace(value[i])) ++i;
    if (i >= value.size() || value[i] != '8') return false;
    ++i;
    std::vector<TSide> cells;
    // Up to 65 cells are taken, the 64 squares and the side to move. A further character is left
    // unread and makes the end test below fail.
    for (; i < value.size() && cells.size() < 65; ++i) {
        const char c = value[i];
        if (IsSpace(c)) continue;
        if (c == '-') cells.push_back(kNone);
        else if (c == '*') cells.push_back(kBlack);
        else if (c == 'O' || c == 'o') cells.push_back(kWhite);
        else return false;
    }
    while (i < value.size() && IsSpace(value[i])) ++i;
    if (cells.size() != 65 || i != value.size()) return false;
    game.SideToMove = cells.back() == kNone ? kNone : cells.back();
    cells.pop_back();
    for (const TSquare& sq : kAllSquares) game.Board[sq] = cells[size_t(sq.RowMajor())];
    return game.SideToMove != kNone;
}

// "2024.05.01_14:03:00" (anything after the seconds is ignored), or nothing.
std::optional<double> ReadDate(std::string_view value) {
    TCivilTime t;
    const std::string s(value);
    if (std::sscanf(s.c_str(), "%d.%d.%d_%d:%d:%d", &t.Year, &t.Month, &t.Day, &t.Hour, &t.Minute,
                    &t.Second) != 6)
        return std::nullopt;
    if (t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > 31 || t.Hour < 0 || t.Hour > 23 ||
        t.Minute < 0 || t.Minute > 59 || t.Second < 0 || t.Second > 60)
        return std::nullopt;
    return DaysFromCivil(t);
}

// A move value: a square ("f5", "F5") or a pass ("pa", "ps", "pass"), optionally followed
// by "/evaluation/time".
bool ReadMove(std::string_view value, TSquare& sq) {
    // Without a slash, find gives npos and substr takes the whole value. F5/1.25/3 is cut to F5
    // and becomes column 5, row 4, both counted from 0.
    const std::size_t slash = value.find('/');
    std::string_view move = value.substr(0, slash);
    while (!move.empty() && IsSpace(move.front())) move.remove_prefix(1);
    while (!move.empty() && IsSpace(move.back())) move.remove_suffix(1);
    if (SameWord(move, "pa") || SameWord(move, "ps") || SameWord(move, "pass")) {
        sq = TSquare{};
        return true;
    }
    if (move.size() != 2) return false;
    const char col = Lower(move[0]), row = move[1];
    if (col < 'a' || col > 'h' || row < '1' || row > '8') return false;
    sq = TSquare{col - 'a', row - '1'};
    return true;
}

}  // namespace

// Compares discs only; the side to move is not part of a board, so the caller has to check it
// separately.
std::optional<uint8_t> VariantOfBoard(const TBoard& board) {
    for (uint8_t v = 0; v <= 3; ++v)
        if (board == StartBoard(v)) return v;
    return std::nullopt;
}

std::string WriteGgf(const TMoveList& game, const std::string& blackNameUtf8,
                     const std::string& whiteNameUtf8, double start) {
    const TReplay replay(game);
    std::string out = "(;GM[Othello]PC[Quorvel]";
    // A start of 0 or less counts as no date, and the DT tag is then left out.
    if (const auto t = CivilFromDays(start); t && start > 0.0) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%04d.%02d.%02d_%02d:%02d:%02d", t->Year, t->Month, t->Day,
                      t->Hour, t->Minute, t->Second);
        out += "DT[" + std::string(buf) + "]";
    }
    out += "PB[" + Escaped(blackNameUtf8) + "]PW[" + Escaped(whiteNameUtf8) + "]TY[8]";
    if (replay.Final().GameOver()) {
        const TDiscCounts counts = replay.Final().Counts();
        char buf[32];
        // The sign is forced: 38 black against 26 white gives +12.000, and a draw +0.000.
        std::snprintf(buf, sizeof buf, "%+d.000", int(counts.Black) - int(counts.White));
        out += "RE[" + std::string(buf) + "]";
    } else {
        out += "RE[?]";
    }
    // The start position, row by row.
    const TPosition& first = replay.At(0);
    out += "BO[8";
    for (int row = 0; row < 8; ++row) {
        out += ' ';
        for (int col = 0; col < 8; ++col) {
            const TSide c = first.FBoard[TSquare(col, row)];
            out += c == kBlack ? '*' : c == kWhite ? 'O' : '-';
        }
    }
    // The side to move of the start: a given start's own, which may have to pass at once.
    const TSide toMove = game.Start ? game.Start->ToMove : first.FSideToMove;
    out += toMove == kWhite ? " O]" : " *]";
    // The moves; a side that had to pass says so.
    TSide expected = toMove;
    for (int n = 1; n <= replay.Steps(); ++n) {
        const TSide side = replay.SideOf(n);
        // A side that was passed over shows as a mismatch: if black plays twice running, white is
        // expected at the second move and W[pa] goes before it. Passes after the last disc are not
        // written.
        if (side != expected) out += expected == kBlack ? "B[pa]" : "W[pa]";
        out += side == kBlack ? "B[" : "W[";
        out += SquareText(replay.MoveAt(n)) + "]";
        expected = Opponent(side);
    }
    out += ";)";
    return out;
}

TGgfRead ReadGgf(std::string_view text) {
    TGgfRead out;
    // Returns a copy of the result with whatever was read before the error still in Game, so
    // callers must look at Error first.
    auto fail = [&out](TGgfError error, std::size_t at) {
        out.Error = error;
        out.ErrorAt = at;
        return out;
    };
    TGgfGame& game = out.Game;
    // Stands when the record has no BO tag, together with black as the default side.
    game.Board = StartBoard(0);
    std::size_t i = text.find("(;");
    if (i == std::string_view::npos) return fail(TGgfError::Syntax, 0);
    i += 2;
    for (;;) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i >= text.size()) return fail(TGgfError::Syntax, i);
        // The first ;) outside a value ends the reading; later games in the text are not looked
        // at.
        if (text.compare(i, 2, ";)") == 0) break;
        // TAG[value]
        const std::size_t tagAt = i;
        while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
        const std::string_view tag = text.substr(tagAt, i - tagAt);
        if (tag.empty() || i >= text.size() || text[i] != '[') return fail(TGgfError::Syntax, i);
        const std::size_t valueAt = ++i;
        std::string value;
        while (i < text.size() && text[i] != ']') {
            // The backslash is dropped and the character after it taken as it is, even a ']'.
            if (text[i] == '\\' && i + 1 < text.size()) ++i;
            value += text[i++];
        }
        // The value was never closed, so the error points at its opening bracket and not at the
        // end of the text.
        if (i >= text.size()) return fail(TGgfError::Syntax, valueAt - 1);
        ++i;  // ']'
        if (SameWord(tag, "GM")) {
            if (!SameWord(value, "othello") && !SameWord(value, "reversi"))
                return fail(TGgfError::NotOthello, valueAt);
        } else if (SameWord(tag, "TY")) {
            if (!EightByEight(value)) return fail(TGgfError::BoardSize, valueAt);
        } else if (SameWord(tag, "BO")) {
            if (!ReadBoard(value, game)) return fail(TGgfError::BoardSize, valueAt);
        } else if (SameWord(tag, "PB")) {
            game.BlackName = value;
        } else if (SameWord(tag, "PW")) {
            game.WhiteName = value;
        } else if (SameWord(tag, "DT")) {
            game.Start = ReadDate(value);
        } else if (SameWord(tag, "B") || SameWord(tag, "W")) {
            TGgfGame::TMove move;
            move.Side = SameWord(tag, "B") ? kBlack : kWhite;
            if (!ReadMove(value, move.Square)) return fail(TGgfError::BadMove, valueAt);
            game.Moves.push_back(move);
        }
    }
    return out;
}
