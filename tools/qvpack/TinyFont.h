/*
 * Maps a character to a fixed bitmap of seven row bytes, which the caller draws itself. Glyph
 * picks from constant tables, so the pointer it returns stays valid for the whole run and must not
 * be freed. It works on single bytes: a letter that takes two bytes in UTF-8 comes out as two '?'
 * signs, which keeps a label's width equal to its byte count times kAdvance.
 */
#pragma once
// A 5 x 7 pixel font for the labels of contact sheets: digits, letters (lower case is
// drawn as upper case) and a few signs; anything else is drawn as '?'.
#include <cstdint>

namespace tinyfont {

// kAdvance is one more than kWidth, which leaves an empty column between characters.
constexpr int kWidth = 5, kHeight = 7, kAdvance = 6;

// Rows top to bottom, bit 4 is the leftmost pixel.
inline const uint8_t* Glyph(char c) {
    // Indexed by c - '0', so the glyphs must stay in digit order. Each row uses the low five bits:
    // 16 sets only the leftmost pixel, 1 only the rightmost, 31 all five.
    static const uint8_t kDigits[10][7] = {
        {14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14},   {14, 17, 1, 2, 4, 8, 31},
        {31, 2, 4, 2, 1, 17, 14},     {2, 6, 10, 18, 31, 2, 2},  {31, 16, 30, 1, 1, 17, 14},
        {6, 8, 16, 30, 17, 17, 14},   {31, 1, 2, 4, 8, 8, 8},    {14, 17, 17, 14, 17, 17, 14},
        {14, 17, 17, 15, 1, 2, 12}};
    // In alphabetical order, since the index is the distance from 'A' or 'a'.
    static const uint8_t kLetters[26][7] = {
        {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30}, {14, 17, 16, 16, 16, 17, 14},
        {28, 18, 17, 17, 17, 18, 28}, {31, 16, 16, 30, 16, 16, 31}, {31, 16, 16, 30, 16, 16, 16},
        {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17}, {14, 4, 4, 4, 4, 4, 14},
        {7, 2, 2, 2, 2, 18, 12},      {17, 18, 20, 24, 20, 18, 17}, {16, 16, 16, 16, 16, 16, 31},
        {17, 27, 21, 21, 17, 17, 17}, {17, 17, 25, 21, 19, 17, 17}, {14, 17, 17, 17, 17, 17, 14},
        {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13}, {30, 17, 17, 30, 20, 18, 17},
        {15, 16, 16, 14, 1, 1, 30},   {31, 4, 4, 4, 4, 4, 4},       {17, 17, 17, 17, 17, 17, 14},
        {17, 17, 17, 17, 17, 10, 4},  {17, 17, 17, 21, 21, 21, 10}, {17, 17, 10, 4, 10, 17, 17},
        {17, 17, 10, 4, 4, 4, 4},     {31, 1, 2, 4, 8, 16, 31}};
    static const uint8_t kSpace[7] = {0, 0, 0, 0, 0, 0, 0};
    static const uint8_t kUnderscore[7] = {0, 0, 0, 0, 0, 0, 31};
    static const uint8_t kMinus[7] = {0, 0, 0, 31, 0, 0, 0};
    static const uint8_t kDot[7] = {0, 0, 0, 0, 0, 12, 12};
    static const uint8_t kOpen[7] = {14, 8, 8, 8, 8, 8, 14};
    static const uint8_t kClose[7] = {14, 2, 2, 2, 2, 2, 14};
    static const uint8_t kColon[7] = {0, 12, 12, 0, 12, 12, 0};
    static const uint8_t kParenOpen[7] = {2, 4, 8, 8, 8, 4, 2};
    static const uint8_t kParenClose[7] = {8, 4, 2, 2, 2, 4, 8};
    static const uint8_t kComma[7] = {0, 0, 0, 0, 12, 4, 8};
    static const uint8_t kSlash[7] = {1, 1, 2, 4, 8, 16, 16};
    static const uint8_t kQuestion[7] = {14, 17, 1, 2, 4, 0, 4};
    if (c >= '0' && c <= '9') return kDigits[c - '0'];
    if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
    if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
    // A new sign needs its table above and a case here; without the case it falls to the question
    // mark. The result is never null, so callers can read seven rows without a check.
    switch (c) {
        case ' ': return kSpace;
        case '_': return kUnderscore;
        case '-': return kMinus;
        case '.': return kDot;
        case '[': return kOpen;
        case ']': return kClose;
        case ':': return kColon;
        case '(': return kParenOpen;
        case ')': return kParenClose;
        case ',': return kComma;
        case '/': return kSlash;
        default: return kQuestion;
    }
}

}  // namespace tinyfont
