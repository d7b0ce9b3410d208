/*
 * Converts a start position to and from text in two notations. ReadPositionText picks the reader
 * by looking for BO[: one path borrows ReadGgf and translates its errors, the other strips the
 * blanks and checks the characters one by one. Neither asks whether the position can be played;
 * that is left to the caller.
 */
#include "PositionText.h"

#include <cctype>

#include "Ggf.h"
#include "MoveList.h"

namespace {

bool Blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// kNone comes back for '-' and for an unknown character alike, so a caller that allows empty
// squares has to test for '-' itself.
TSide DiscOf(char c) {
    switch (c) {
        case 'X':
        case 'x':
            return kBlack;
        case 'O':
        case 'o':
            return kWhite;
        default:
            return kNone;
    }
}

TPositionText ReadGgfBoard(std::string_view text) {
    TPositionText out;
    // A bare tag (or tags) is read as the record that would hold it.
    const bool record = text.find("(;") != std::string_view::npos;
    const std::string wrapped =
        record ? std::string(text) : "(;GM[Othello]" + std::string(text) + ";)";
    const TGgfRead read = ReadGgf(wrapped);
    switch (read.Error) {
        case TGgfError::None:
            out.Position = TStartPosition{read.Game.Board, read.Game.SideToMove};
            return out;
        case TGgfError::NotOthello:
        case TGgfError::BoardSize:
            out.Error = TPositionTextError::GgfNotOthello;
            return out;
        case TGgfError::Syntax:
        case TGgfError::BadMove:
            break;
    }
    out.Error = TPositionTextError::GgfUnreadable;
    // Where the reader stopped, in the text as given (the wrapping's prefix taken off).
    const std::size_t prefix = record ? 0 : std::string_view("(;GM[Othello]").size();
    // The added prefix is 13 bytes. For the text BO[8 the unclosed bracket is reported at 15 and
    // becomes 2, the '[' in the text as given.
    out.At = int(read.ErrorAt > prefix ? std::min(read.ErrorAt - prefix, text.size()) : 0);
    return out;
}

}  // namespace

TPositionText ReadPositionText(std::string_view text) {
    if (text.find("BO[") != std::string_view::npos) return ReadGgfBoard(text);
    TPositionText out;
    std::string chars;
    // Blanks go first, so the position reported for a bad square is a square number and not an
    // offset in the text: 27 is d4.
    for (char c : text)
        if (!Blank(c)) chars += c;
    if (chars.empty()) {
        out.Error = TPositionTextError::Empty;
        return out;
    }
    // Exactly 64 characters are taken for squares with the side forgotten, before any of them is
    // looked at.
    if (chars.size() == 64) {
        out.Error = TPositionTextError::NoSide;
        return out;
    }
    if (chars.size() != 65) {
        out.Error = TPositionTextError::Length;
        out.Count = int(chars.size());
        return out;
    }
    for (int i = 0; i < 64; ++i) {
        const char c = chars[size_t(i)];
        const TSide disc = DiscOf(c);
        if (disc == kNone && c != '-') {
            out.Error = TPositionTextError::BadSquare;
            out.At = i;
            out.Found = c;
            return out;
        }
        out.Position.Board[TSquare::FromRowMajor(i)] = disc;
    }
    out.Position.ToMove = DiscOf(chars[64]);
    if (out.Position.ToMove == kNone) {
        out.Error = TPositionTextError::BadSide;
        out.Found = chars[64];
    }
    return out;
}

std::string WritePositionText(const TStartPosition& position) {
    std::string out;
    for (TSide disc : position.Board) out += disc == kBlack ? 'X' : disc == kWhite ? 'O' : '-';
    out += position.ToMove == kWhite ? " O" : " X";
    return out;
}

std::string WriteGgfBoard(const TStartPosition& position) {
    // The writer's own tag, out of the record of a game without moves from the position.
    const std::string record = WriteGgf(TMoveList{kGivenStart, {}, position}, "", "", 0.0);
    const std::size_t from = record.find("BO[");
    // The tag holds no ']' of its own, so the first one after BO[ closes it: 4 characters, 8 rows
    // of 9 and 3 for the side make 79.
    const std::size_t to = record.find(']', from);
    return record.substr(from, to - from + 1);
}
