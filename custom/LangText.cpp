/*
 * Keeps one program-wide table of language lines with an index from folded key to line number, and
 * fills printf-like formats without trusting them. File contents are first split into lines, which
 * SetLanguageLines then takes over whole and indexes; LanguageText afterwards answers from the
 * index alone. Every change to the lines must keep the index in step, since lookups use its
 * numbers unchecked. The format functions share one worker that runs in either encoding and do not
 * touch the table.
 */
#include "LangText.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "TextCase.h"

namespace {

// The folded form of a key: Windows-1250 letters fold as everywhere in the program (the
// table's UTF-8 key is turned back into Windows-1250 for that when it fits); a key with
// other characters folds its ASCII letters only.
std::string FoldKey(std::string_view utf8Key) {
    // The round trip shows whether the key fits: a character that Windows-1250 lacks comes back as
    // '?', so the texts differ. Without this test such a key could collide with a real key holding
    // '?'.
    const std::string cp = Utf8ToCp1250(utf8Key);
    if (Cp1250ToUtf8(cp) == utf8Key) return UpperCase(cp);
    std::string out(utf8Key);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return "\x01" + out;  // never equal to a Windows-1250 fold
}

// The index holds positions rather than pointers, so it survives the vector growing; removing or
// reordering lines calls for Rebuild.
struct Table {
    std::vector<TUiText> lines;
    // Folded key -> index of the first line with that key.
    std::unordered_map<std::string, std::size_t> first;

    void Index(std::size_t i) {
        const std::string& line = lines[i].Utf8();
        const auto eq = line.find('=');
        if (eq == std::string::npos) return;
        first.emplace(FoldKey(std::string_view(line).substr(0, eq)), i);
    }
    void Rebuild() {
        // Must come first: emplace would otherwise keep the old positions of keys that occur
        // again.
        first.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) Index(i);
    }
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

TUiText LanguageText(std::string_view key) {
    const Table& t = TheTable();
    // The key is Windows-1250 already, so UpperCase alone gives the same form that FoldKey stores
    // for a key that fits.
    const auto it = t.first.find(UpperCase(key));
    if (it == t.first.end()) return {};
    const std::string& line = t.lines[it->second].Utf8();
    // An indexed line surely holds '='. Only the first one separates, so "A=b=c" gives "b=c".
    return TUiText::FromUtf8(std::string_view(line).substr(line.find('=') + 1));
}

void ClearLanguageTexts() {
    Table& t = TheTable();
    t.lines.clear();
    t.first.clear();
}

void SetLanguageText(std::string_view key, const TUiText& text) {
    Table& t = TheTable();
    const TUiText line = TUiText(TCp1250Text::FromBytes(key)) + "=" + text;
    const auto it = t.first.find(UpperCase(key));
    if (it != t.first.end() && key.find('=') == std::string_view::npos) {
        // Replacing in place leaves the index valid, because the new line's key folds to the same
        // form.
        t.lines[it->second] = line;
        return;
    }
    // A key that itself holds '=' always lands here: "A=B" with text "x" becomes the line "A=B=x",
    // which is indexed under "A" if that key is still free.
    t.lines.push_back(line);
    t.Index(t.lines.size() - 1);
}

void SetLanguageLines(std::vector<TUiText> lines) {
    Table& t = TheTable();
    t.lines = std::move(lines);
    t.Rebuild();
}

void SetLanguageLines(std::initializer_list<TAsciiText> lines) {
    // Building the vector explicitly selects the other overload, which does the storing and
    // indexing.
    SetLanguageLines(std::vector<TUiText>(lines.begin(), lines.end()));
}

const std::vector<TUiText>& LanguageLines() { return TheTable().lines; }

namespace {

// The lines of a file's bytes: CR, LF and CR LF end a line and a zero byte ends the text
// (the same bytes in Windows-1250 and in UTF-8).
std::vector<std::string_view> SplitLines(std::string_view contents) {
    contents = contents.substr(0, std::min(contents.find('\0'), contents.size()));
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < contents.size()) {
        const char c = contents[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        // Empty lines are kept: "a\n\nb" gives "a", "" and "b". The views point into the caller's
        // contents and must not outlive them.
        lines.push_back(contents.substr(start, i - start));
        ++i;
        if (c == '\r' && i < contents.size() && contents[i] == '\n') ++i;
        start = i;
    }
    if (start < contents.size()) lines.push_back(contents.substr(start));
    return lines;
}

}  // namespace

std::vector<TCp1250Text> SplitLanguageLines(std::string_view contents) {
    std::vector<TCp1250Text> lines;
    for (const std::string_view line : SplitLines(contents))
        lines.push_back(TCp1250Text::FromBytes(line));
    return lines;
}

std::vector<TUiText> SplitUtf8LanguageLines(std::string_view contents) {
    // Left in place, the mark would become part of the first line's key, and that entry would not
    // be found.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (contents.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        contents.remove_prefix(kByteOrderMark.size());
    std::vector<TUiText> lines;
    // Splitting before decoding is sound, as CR, LF and zero bytes never occur inside a multi-byte
    // UTF-8 sequence.
    for (const std::string_view line : SplitLines(contents))
        lines.push_back(TUiText::FromUtf8(line));
    return lines;
}

namespace {

// Characters of a text in the target encoding (UTF-8 counts code points).
std::size_t Characters(std::string_view text, bool utf8) {
    if (!utf8) return text.size();
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// The first `n` characters of a text in the target encoding.
std::string_view FirstCharacters(std::string_view text, std::size_t n, bool utf8) {
    if (!utf8) return text.substr(0, n);
    // Each round takes one lead byte and all its continuation bytes, so a cut never falls inside a
    // character.
    std::size_t i = 0;
    for (std::size_t count = 0; i < text.size() && count < n; ++count) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return text.substr(0, i);
}

// `utf8`: the format and the result are UTF-8; else Windows-1250.
std::string Format(std::string_view format, std::initializer_list<FormatArg> args, bool utf8) {
    std::string out;
    auto next = args.begin();
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        // % [-] [width] [. precision] type
        const std::size_t specStart = i++;
        bool left = false;
        if (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        // The limit applies after each digit, so a long run of digits cannot overflow or demand
        // huge padding: "%99999s" goes 9, 99, 999, 1000, 1000.
        std::size_t width = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9')
            width = std::min<std::size_t>(width * 10 + static_cast<std::size_t>(format[i++] - '0'),
                                          1000);
        bool hasPrecision = false;
        std::size_t precision = 0;
        if (i < format.size() && format[i] == '.') {
            hasPrecision = true;
            ++i;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                precision = std::min<std::size_t>(
                    precision * 10 + static_cast<std::size_t>(format[i++] - '0'), 1000);
        }
        // The format ended inside a specification, so "50%" keeps its percent sign.
        if (i >= format.size()) {
            out.append(format.substr(specStart));
            break;
        }
        const char type = format[i++];
        // Only a bare "%%" counts; "%5%" is copied unchanged as an unknown conversion.
        if (type == '%' && i == specStart + 2) {
            out += '%';
            continue;
        }
        if (type != 's' && type != 'S' && type != 'd' && type != 'D') {
            out.append(format.substr(specStart, i - specStart));
            continue;
        }
        if (next == args.end()) continue;
        const FormatArg& arg = *next++;
        std::string piece;
        const bool number = type == 'd' || type == 'D';
        // The argument's own kind decides how it is read, not the letter in the format, so a
        // mismatch cannot misread memory.
        if (arg.kind == FormatArg::Kind::Number) {
            const bool negative = arg.number < 0;
            // Negating as unsigned also works for the smallest long long, which has no positive
            // counterpart.
            const unsigned long long magnitude =
                negative ? 0ull - static_cast<unsigned long long>(arg.number)
                         : static_cast<unsigned long long>(arg.number);
            std::string digits = std::to_string(magnitude);
            // Zeros go in before the sign is added: -5 with "%.3d" gives "-005".
            if (number && hasPrecision && digits.size() < precision)
                digits.insert(0, precision - digits.size(), '0');
            piece = negative ? "-" + digits : digits;
        } else {
            const bool argUtf8 = arg.kind == FormatArg::Kind::Utf8;
            // Converted before cutting and padding, so precision and width count characters of the
            // result's encoding.
            if (argUtf8 == utf8) piece = std::string(arg.text);
            else piece = utf8 ? Cp1250ToUtf8(arg.text) : Utf8ToCp1250(arg.text);
            if (!number && hasPrecision)
                piece = std::string(FirstCharacters(piece, precision, utf8));
        }
        const std::size_t chars = Characters(piece, utf8);
        if (chars < width) {
            if (left) piece.append(width - chars, ' ');
            else piece.insert(0, width - chars, ' ');
        }
        out += piece;
    }
    return out;
}

}  // namespace

TUiText FormatText(const TUiText& format, std::initializer_list<FormatArg> args) {
    return TUiText::FromUtf8(Format(format.Utf8(), args, true));
}

TUiText FormatText(TAsciiText format, std::initializer_list<FormatArg> args) {
    return TUiText::FromUtf8(Format(format.View(), args, true));
}

TCp1250Text FormatText(const TCp1250Text& format, std::initializer_list<FormatArg> args) {
    return TCp1250Text::FromBytes(Format(format.Bytes(), args, false));
}

TCp1250Text StoredComputerName() {
    const TUiText name = LanguageText("PLAYERCOMP");
    // Testing the fit first means the lossy conversion has nothing to lose here.
    return name.FitsCp1250() ? name.LossyCp1250() : TCp1250Text("Computer");
}
