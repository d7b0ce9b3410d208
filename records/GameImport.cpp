/*
 * Turns text into a game that can be replayed or archived, and games back into text. ImportGame
 * picks one of two readers; both parse first and then play the moves through TReplay, because a
 * well-formed text can still hold an illegal move. The result is a list cut before the first move
 * that fails, with the error beside it. Bytes from a file go through FileTextToUtf8 before
 * ImportGame, and ImportedRecord turns the result into an archive record.
 */
#include "GameImport.h"

#include <vector>

#include "Cp1250.h"
#include "Ggf.h"
#include "Replay.h"
#include "Transcript.h"

namespace {

constexpr std::size_t kNameCap = 30;

// A GGF game begins with "(;", which no transcript holds.
bool LooksLikeGgf(std::string_view text) { return text.find("(;") != std::string_view::npos; }

// The lead byte says how many continuation bytes follow, and n counts those alone. C0 and C1 are
// refused because they could only begin an overlong form of an ASCII character, and leads above F4
// because they lie past U+10FFFF.
bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n;
        if (c < 0x80) n = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2) n = 1;
        else if ((c & 0xF0) == 0xE0) n = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4) n = 3;
        else return false;
        // A sequence cut off by the end of the text fails here, before the loop below would read
        // past it: with n = 2 at i = 0, two bytes are too few and three suffice.
        if (n > 0 && i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

TImportedGame FromTranscript(std::string_view text, std::optional<uint8_t> variant) {
    TImportedGame out;
    const TTranscriptRead read = ReadTranscript(text);
    if (!read.Ok) {
        out.Error = TImportError::Unreadable;
        out.ErrorAt = read.ErrorAt;
        return out;
    }
    if (read.Moves.empty()) {
        out.Error = TImportError::NoMoves;
        return out;
    }
    // The start variant: the one given, else the first in which the whole game can be
    // played, else the one that gets furthest.
    std::vector<uint8_t> candidates;
    if (variant) candidates.push_back(*variant);
    else candidates = {0, 1, 2, 3};
    std::optional<TReplay> best;
    for (uint8_t v : candidates) {
        TReplay replay(TMoveList{v, read.Moves});
        // Only a longer replay replaces the best so far, so on a tie the lower variant stays.
        if (!best || replay.Steps() > best->Steps()) best.emplace(std::move(replay));
        if (best->Complete()) break;
    }
    out.List = best->Played();
    if (!best->Complete()) {
        out.Error = TImportError::IllegalMove;
        out.Move = best->IllegalMove();
        out.MoveText = SquareText(read.Moves[size_t(out.Move - 1)]);
    }
    return out;
}

TImportedGame FromGgf(std::string_view text) {
    TImportedGame out;
    out.Ggf = true;
    const TGgfRead read = ReadGgf(text);
    switch (read.Error) {
        case TGgfError::None:
            break;
        case TGgfError::NotOthello:
        case TGgfError::BoardSize:
            out.Error = TImportError::NotOthello;
            return out;
        default:
            out.Error = TImportError::Unreadable;
            out.ErrorAt = read.ErrorAt;
            return out;
    }
    const TGgfGame& game = read.Game;
    out.BlackName = Utf8ToCp1250Text(game.BlackName);
    out.WhiteName = Utf8ToCp1250Text(game.WhiteName);
    out.Start = game.Start;
    // Any playable start: one of the four layouts with black to move is kept as such,
    // every other position as a given start.
    const TStartPosition start{game.Board, game.SideToMove};
    out.Problem = CheckStart(start);
    if (out.Problem != TStartProblem::None) {
        out.Error = TImportError::StartPosition;
        return out;
    }
    std::vector<TSquare> discs;
    for (const auto& m : game.Moves)
        if (m.Square.Valid()) discs.push_back(m.Square);
    const TMoveList all = ListFromStart(start, discs);
    const TReplay replay(all);
    // Walk the record as written: each disc must be played by the side the rules give
    // the turn, and a pass is only written for a side without a move.
    int played = 0;
    for (const auto& m : game.Moves) {
        const TPosition& now = replay.At(played);
        bool fits;
        // A disc fits only while the replay still has a step for it; at an illegal move the steps
        // are used up and the test fails without asking SideOf.
        if (m.Square.Valid()) fits = played < replay.Steps() && replay.SideOf(played + 1) == m.Side;
        else fits = now.GameOver() || now.FSideToMove != m.Side;
        if (!fits) {
            out.Error = TImportError::IllegalMove;
            out.Move = played + 1;
            out.MoveText = SquareText(m.Square);
            break;
        }
        // A pass leaves the position where it is, so only discs advance the count.
        if (m.Square.Valid()) ++played;
    }
    // A record of passes alone ends here with no disc placed; an illegal first move keeps its own
    // error.
    if (played == 0 && out.Error == TImportError::None) out.Error = TImportError::NoMoves;
    out.List = all;
    out.List.Moves.resize(size_t(played));
    return out;
}

}  // namespace

TImportedGame ImportGame(std::string_view utf8Text, std::optional<uint8_t> variant) {
    if (utf8Text.substr(0, 3) == "\xEF\xBB\xBF") utf8Text.remove_prefix(3);  // byte-order mark
    return LooksLikeGgf(utf8Text) ? FromGgf(utf8Text) : FromTranscript(utf8Text, variant);
}

TArchiveRecord ImportedRecord(const TImportedGame& game, double now) {
    TArchiveRecord r;
    r.MoveOrder = WriteMoveOrder(game.List);
    r.BlackName = game.BlackName.Left(kNameCap);
    r.WhiteName = game.WhiteName.Left(kNameCap);
    r.Start = game.Start.value_or(now);
    return r;
}

// Plain ASCII passes as UTF-8, being the same in both encodings. A Windows-1250 é is the byte E9,
// which in UTF-8 announces two continuation bytes, so before a ']' it fails the check and the
// whole text is converted.
std::string FileTextToUtf8(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.remove_prefix(3);
    if (ValidUtf8(bytes)) return std::string(bytes);
    return Cp1250ToUtf8(bytes);
}

// Played() drops everything from the first illegal move on. The start position is not part of the
// text, so whoever reads it back must know or find the variant.
std::string ExportTranscript(const TMoveList& game) {
    return WriteTranscript(TReplay(game).Played().Moves);
}

std::string ExportGgf(const TMoveList& game, const TCp1250Text& blackName,
                      const TCp1250Text& whiteName, double start) {
    return WriteGgf(game, Cp1250ToUtf8(blackName), Cp1250ToUtf8(whiteName), start);
}
