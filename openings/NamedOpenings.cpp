/*
 * Recognises a named opening by reducing a position to one representative of its eight board
 * images and looking that up. Parse plays out each line, stores the representative of its final
 * position with the side to move, then sorts these entries; At needs that order for its binary
 * search. Reached asks At about the positions of a game in turn, and ReachedBy first rebuilds the
 * game from a position's move order.
 */
#include "NamedOpenings.h"

#include <algorithm>
#include <array>

#include "DataLines.h"
#include "Replay.h"
#include "Transcript.h"

namespace {

// Bit k of the first for black's disc on row-major square k, of the second for white's.
struct TDiscBits {
    uint64_t Black = 0, White = 0;
    auto operator<=>(const TDiscBits&) const = default;
};

int Image(int s, int k) { return SquareImage(s, TSquare::FromRowMajor(k)).RowMajor(); }

// The smallest of the board's eight images.
TDiscBits Canonical(const TBoard& board) {
    // All bits set is above any real image, since no square holds both colours, so the first image
    // replaces it. Which image wins doesn't matter, only that all eight give the same one.
    TDiscBits best{~0ull, ~0ull};
    for (int s = 0; s < 8; ++s) {
        TDiscBits b;
        int k = 0;
        for (TSide c : board) {
            if (c == kBlack) b.Black |= uint64_t(1) << Image(s, k);
            if (c == kWhite) b.White |= uint64_t(1) << Image(s, k);
            ++k;
        }
        best = std::min(best, b);
    }
    return best;
}

std::string_view NextField(std::string_view& line) {
    const size_t tab = line.find('\t');
    const std::string_view field = line.substr(0, tab);
    line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    return field;
}

}  // namespace

TSquare SquareImage(int s, TSquare sq) {
    int row = sq.Row, col = sq.Col;
    // The swap must come before the mirrors, or the mixed symmetries give other squares: with s =
    // 5, column 5 row 2 becomes column 2 row 5, then column 5 row 5.
    if (s & 4) std::swap(row, col);
    if (s & 1) col = 7 - col;
    if (s & 2) row = 7 - row;
    return TSquare{col, row};
}

std::optional<TOpeningTable> TOpeningTable::Parse(std::string_view text, std::string* error) {
    TOpeningTable table;
    std::vector<TEntry> all;
    TDataLines lines(text);
    auto fail = [&](const std::string& why) { return lines.Refuse(why, error); };
    std::string_view line;
    while (lines.Next(line)) {
        const std::string_view key = NextField(line), name = NextField(line),
                               moves = NextField(line);
        if (key.empty() || name.empty() || moves.empty() || !line.empty())
            return fail("not KEY, name and moves separated by tabs");
        if (key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-") != std::string::npos)
            return fail("a key of other than capital letters, digits and '-'");
        const TTranscriptRead read = ReadTranscript(moves);
        if (!read.Ok || read.Moves.empty()) return fail("moves not in the usual notation");
        TPosition pos = TPosition::Start(0);
        for (const TSquare& sq : read.Moves)
            if (!pos.Play(sq)) return fail("the move " + SquareText(sq) + " is not legal there");
        const TDiscBits bits = Canonical(pos.FBoard);
        // The size before the push is the index the opening gets in the next statement.
        all.push_back({bits.Black, bits.White, pos.FSideToMove, table.openings_.size()});
        table.openings_.push_back({std::string(key), std::string(name), read.Moves});
    }
    // One entry per position, the line listed first keeping it.
    std::stable_sort(all.begin(), all.end(), [](const TEntry& a, const TEntry& b) {
        return std::tie(a.Black, a.White, a.ToMove) < std::tie(b.Black, b.White, b.ToMove);
    });
    // Equal positions are neighbours after the sort, so comparing with the last kept entry is
    // enough. A later duplicate stays in openings_, but no entry leads to it.
    for (const TEntry& e : all)
        if (table.entries_.empty() || table.entries_.back().Black != e.Black ||
            table.entries_.back().White != e.White || table.entries_.back().ToMove != e.ToMove)
            table.entries_.push_back(e);
    return table;
}

const TOpeningTable& TOpeningTable::Shipped() {
    static const TOpeningTable table =
        Parse(DataFileText("openings.txt")).value_or(TOpeningTable{});
    return table;
}

const TNamedOpening* TOpeningTable::At(const TPosition& pos) const {
    const TDiscBits bits = Canonical(pos.FBoard);
    const TEntry probe{bits.Black, bits.White, pos.FSideToMove, 0};
    const auto less = [](const TEntry& a, const TEntry& b) {
        return std::tie(a.Black, a.White, a.ToMove) < std::tie(b.Black, b.White, b.ToMove);
    };
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), probe, less);
    // lower_bound gives the first entry not below the probe; if the probe isn't below it either,
    // the two are equal. The probe's Opening takes no part.
    if (it == entries_.end() || less(probe, *it)) return nullptr;
    return &openings_[it->Opening];
}

const TNamedOpening* TOpeningTable::Reached(const TMoveList& game) const {
    const TReplay replay(game);
    if (!replay.Complete()) return nullptr;
    const TNamedOpening* found = nullptr;
    // Step 0 is the start and the last step is included; a later hit replaces an earlier one, and
    // unnamed positions after it leave it standing.
    for (int step = 0; step <= replay.Steps(); ++step)
        if (const TNamedOpening* here = At(replay.At(step))) found = here;
    return found;
}

const TNamedOpening* TOpeningTable::ReachedBy(const TPosition& pos) const {
    const std::optional<TMoveList> moves = MovesOfPosition(pos, 0);
    return moves ? Reached(*moves) : nullptr;
}
