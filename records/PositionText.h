#pragma once
// A position as text, as analysis programs and game servers exchange it:
//
//   the 64 squares row by row from a1 to h8 ('-' empty, 'X' black, 'O' white), then the
//   side to move ('X' or 'O'), with a space between or without one:
//       ---------------------------OX------XO--------------------------- X
//   or the BO tag of a GGF record ('*' black, 'O' white), alone or inside a whole record:
//       BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- -------- *]
//
// Reading is lenient where writers differ (blanks and line breaks anywhere, lower case)
// and strict about what a square or the side can be.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "StartPosition.h"

enum class TPositionTextError : uint8_t {
    None,
    Empty,          // nothing but blanks
    Length,         // not 64 squares and a side (Count says how many characters there are)
    NoSide,         // the 64 squares without the side to move
    BadSquare,      // a square that is none of '-', 'X', 'O' (At: the square, Found: the character)
    BadSide,        // a side to move that is neither 'X' nor 'O' (Found: the character)
    GgfUnreadable,  // a GGF text that can't be read (At: the byte where it goes wrong)
    GgfNotOthello,  // a GGF game that is not Reversi on an 8 x 8 board
};

struct TPositionText {
    TStartPosition Position;
    TPositionTextError Error = TPositionTextError::None;
    int At = 0;      // BadSquare: the square (row-major); GgfUnreadable: the byte offset
    char Found = 0;  // BadSquare, BadSide: the character found there
    int Count = 0;   // Length: the characters other than blanks
};

// Reads either form: a text holding "BO[" is read as GGF, any other as the 64 squares.
TPositionText ReadPositionText(std::string_view text);

// The 64 squares and the side to move, with a space between.
std::string WritePositionText(const TStartPosition& position);

// The GGF tag BO[8 ... *] of the position, as the GGF writer puts it in a record.
std::string WriteGgfBoard(const TStartPosition& position);
