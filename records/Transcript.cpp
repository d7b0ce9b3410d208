/*
 * Translates between lists of squares and move text. The reader is a single scan: at each offset
 * it tries a separator, a move number, a pass and a square in turn, and either steps past what it
 * found or stops with an error. It knows nothing of the rules, so legality and whose turn it is
 * remain open.
 */
#include "Transcript.h"

#include <cctype>

namespace {

char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

// `word` must be in small letters, as only the text is lowered, and `at` must not lie beyond the
// end, or the unsigned subtraction wraps.
bool StartsWithWord(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (Lower(text[at + k]) != word[k]) return false;
    return true;
}

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string SquareText(const TSquare& sq) {
    if (!sq.Valid()) return "pass";
    return std::string{char('a' + sq.Col), char('1' + sq.Row)};
}

std::string WriteTranscript(const std::vector<TSquare>& moves) {
    std::string out;
    out.reserve(moves.size() * 2);
    for (const TSquare& sq : moves)
        if (sq.Valid()) out += SquareText(sq);
    return out;
}

TTranscriptRead ReadTranscript(std::string_view text) {
    TTranscriptRead out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ';') {
            ++i;
            continue;
        }
        // A move number: digits and a full stop.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t j = i;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            // "12.f5" goes on at the 'f'; "12 f5" stops with the error at the '1'.
            if (j < text.size() && text[j] == '.') {
                i = j + 1;
                continue;
            }
            out.Ok = false;
            out.ErrorAt = i;
            return out;
        }
        // An explicit pass (a whole word, so that "pa" can't swallow a letter of a move).
        bool pass = false;
        for (std::string_view word : {"pass", "pa", "ps", "--"}) {
            if (!StartsWithWord(text, i, word)) continue;
            const std::size_t end = i + word.size();
            // "paf5" is therefore no pass and fails at the 'p', while "--f5" reads as a pass and a
            // move.
            if (word != "--" && end < text.size() && IsLetter(text[end])) continue;
            i = end;
            pass = true;
            break;
        }
        if (pass) continue;
        // A square.
        const char col = Lower(c);
        if (col >= 'a' && col <= 'h' && i + 1 < text.size() && text[i + 1] >= '1' &&
            text[i + 1] <= '8') {
            out.Moves.push_back(TSquare{col - 'a', text[i + 1] - '1'});
            i += 2;
            continue;
        }
        out.Ok = false;
        // The moves read before this point stay in the result.
        out.ErrorAt = i;
        return out;
    }
    return out;
}
