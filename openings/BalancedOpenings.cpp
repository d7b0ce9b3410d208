/*
 * Turns the text of balanced lines into a list of checked openings and picks one by number. Parse
 * replays each line on a board before keeping it, and a single refused line discards the whole
 * list. Shipped parses the program's file on first use and keeps the result; Pick returns a
 * pointer into the list it is called on.
 */
#include "BalancedOpenings.h"

#include <charconv>

#include "DataLines.h"
#include "Transcript.h"

namespace {

constexpr size_t kPlies = 8;

}  // namespace

std::optional<TPosition> PositionAfterLine(const std::vector<TSquare>& moves) {
    TPosition pos = TPosition::Start(0);
    for (const TSquare& sq : moves)
        if (!pos.Play(sq)) return std::nullopt;
    return pos;
}

std::string SpacedLine(const std::vector<TSquare>& moves) {
    std::string s;
    for (const TSquare& sq : moves) {
        if (!s.empty()) s += ' ';
        s += SquareText(sq);
    }
    return s;
}

std::optional<TBalancedList> TBalancedList::Parse(std::string_view text, std::string* error) {
    TBalancedList list;
    TDataLines lines(text);
    auto fail = [&](const std::string& why) { return lines.Refuse(why, error); };
    std::string_view line;
    while (lines.Next(line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return fail("not moves and value separated by a tab");
        const std::string_view moves = line.substr(0, tab), valueText = line.substr(tab + 1);
        int value = 0;
        // from_chars takes no leading space or plus sign and stops at the first character it can't
        // use, so the end is compared too: "2.5" stops at the point and is refused.
        const auto [at, ec] =
            std::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
        if (ec != std::errc() || at != valueText.data() + valueText.size() || value < -64 ||
            value > 64)
            return fail("a value that is not a number of discs");
        const TTranscriptRead read = ReadTranscript(moves);
        if (!read.Ok || read.Moves.size() != kPlies)
            return fail("not 8 moves in the usual notation");
        // Every move legal, and each by the side whose turn it is: black, white, black ...
        TPosition pos = TPosition::Start(0);
        for (size_t i = 0; i < read.Moves.size(); ++i) {
            const TSide mover = i % 2 == 0 ? kBlack : kWhite;
            // A pass gives one side two moves in a row, which breaks the strict alternation, so
            // such a line is refused even when each move is legal.
            if (pos.FSideToMove != mover || !pos.Play(read.Moves[i]))
                return fail("the move " + SquareText(read.Moves[i]) + " is not legal there");
        }
        if (pos.FSideToMove != kBlack) return fail("black can't move after the line");
        list.openings_.push_back({read.Moves, value});
    }
    return list;
}

const TBalancedList& TBalancedList::Shipped() {
    static const TBalancedList list = Parse(DataFileText("balanced.txt")).value_or(TBalancedList{});
    return list;
}

const TBalancedOpening* TBalancedList::Pick(uint64_t random) const {
    // Checked first because the remainder below would divide by zero; with 4 openings, 10 picks
    // index 2.
    if (openings_.empty()) return nullptr;
    return &openings_[size_t(random % openings_.size())];
}
