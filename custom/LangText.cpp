/*
 * Keeps the program's language texts in one shared table and fills formats with arguments. The
 * table holds the raw "key=text" lines plus an index from upper-cased key to line number, and the
 * functions that change the lines keep the index in step. Contents cut up by SplitLanguageLines
 * can go to SetLanguageLines, which rebuilds the index; LanguageText then finds a line by key and
 * returns the part after '='. FormatText does not touch the table and works only on the format and
 * arguments it is given.
 */
#include "LangText.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "TextCase.h"

namespace {

struct Table {
    std::vector<TCp1250Text> lines;
    // Folded key -> index of the first line with that key.
    std::unordered_map<std::string, std::size_t> first;

    // emplace leaves an existing key alone, so the earliest line wins only if lines are indexed in
    // ascending order, as Rebuild and SetLanguageText do.
    void Index(std::size_t i) {
        const std::string& line = lines[i].Bytes();
        const auto eq = line.find('=');
        if (eq == std::string::npos) return;
        first.emplace(UpperCase(std::string_view(line).substr(0, eq)), i);
    }
    void Rebuild() {
        first.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) Index(i);
    }
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

TCp1250Text LanguageText(std::string_view key) {
    const Table& t = TheTable();
    const auto it = t.first.find(UpperCase(key));
    if (it == t.first.end()) return {};
    const std::string& line = t.lines[it->second].Bytes();
    // The find cannot fail here, because Index enters only lines that hold '='.
    return TCp1250Text::FromBytes(std::string_view(line).substr(line.find('=') + 1));
}

void ClearLanguageTexts() {
    Table& t = TheTable();
    t.lines.clear();
    t.first.clear();
}

void SetLanguageText(std::string_view key, const TCp1250Text& text) {
    Table& t = TheTable();
    const TCp1250Text line = TCp1250Text::FromBytes(key) + "=" + text;
    const auto it = t.first.find(UpperCase(key));
    // Replacing in place keeps the index valid, since the position and the folded key stay the
    // same. A key that itself holds '=' is appended instead: "A=B" with text "c" becomes "A=B=c",
    // which is indexed as key "A" with text "B=c" unless "A" exists already.
    if (it != t.first.end() && key.find('=') == std::string_view::npos) {
        t.lines[it->second] = line;
        return;
    }
    t.lines.push_back(line);
    t.Index(t.lines.size() - 1);
}

void SetLanguageLines(std::vector<TCp1250Text> lines) {
    Table& t = TheTable();
    t.lines = std::move(lines);
    t.Rebuild();
}

void SetLanguageLines(std::initializer_list<TAsciiText> lines) {
    SetLanguageLines(std::vector<TCp1250Text>(lines.begin(), lines.end()));
}

const std::vector<TCp1250Text>& LanguageLines() { return TheTable().lines; }

std::vector<TCp1250Text> SplitLanguageLines(std::string_view contents) {
    // Without a zero byte find gives npos, and min turns that into the full length.
    contents = contents.substr(0, std::min(contents.find('\0'), contents.size()));
    std::vector<TCp1250Text> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < contents.size()) {
        const char c = contents[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(TCp1250Text::FromBytes(contents.substr(start, i - start)));
        ++i;
        // CR LF counts as one break; without this step it would add an empty line after each text
        // line. "A=1", CR LF, CR LF, "B=2" gives "A=1", "" and "B=2".
        if (c == '\r' && i < contents.size() && contents[i] == '\n') ++i;
        start = i;
    }
    if (start < contents.size()) lines.push_back(TCp1250Text::FromBytes(contents.substr(start)));
    return lines;
}

namespace {

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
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
        // The cap of 1000 is applied after each digit, so a long run of digits can neither
        // overflow nor ask for huge padding.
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
        if (i >= format.size()) {
            out.append(format.substr(specStart));
            break;
        }
        const char type = format[i++];
        // Only a bare "%%" gives a percent sign; "%5%" falls through to the next test and is
        // copied unchanged.
        if (type == '%' && i == specStart + 2) {
            out += '%';
            continue;
        }
        if (type != 's' && type != 'S' && type != 'd' && type != 'D') {
            out.append(format.substr(specStart, i - specStart));
            continue;
        }
        if (next == args.end()) continue;
        // Arguments are used up only by known conversions, so an unknown one does not shift those
        // after it.
        const FormatArg& arg = *next++;
        std::string piece;
        const bool number = type == 'd' || type == 'D';
        if (arg.isNumber) {
            // Negating as unsigned also works for the smallest long long, whose magnitude does not
            // fit the signed type.
            const bool negative = arg.number < 0;
            const unsigned long long magnitude =
                negative ? 0ull - static_cast<unsigned long long>(arg.number)
                         : static_cast<unsigned long long>(arg.number);
            std::string digits = std::to_string(magnitude);
            // Precision counts digits without the sign: -5 with "%.2d" gives "-05".
            if (number && hasPrecision && digits.size() < precision)
                digits.insert(0, precision - digits.size(), '0');
            piece = negative ? "-" + digits : digits;
        } else {
            piece = std::string(arg.text);
            if (!number && hasPrecision && piece.size() > precision) piece.resize(precision);
        }
        // Width only pads and never cuts: 7 with "%5.2d" becomes "07" and then gets three spaces
        // in front.
        if (piece.size() < width) {
            if (left) piece.append(width - piece.size(), ' ');
            else piece.insert(0, width - piece.size(), ' ');
        }
        out += piece;
    }
    return out;
}

}  // namespace

TCp1250Text FormatText(const TCp1250Text& format, std::initializer_list<FormatArg> args) {
    return TCp1250Text::FromBytes(Format(format.Bytes(), args));
}

TCp1250Text FormatText(TAsciiText format, std::initializer_list<FormatArg> args) {
    return TCp1250Text::FromBytes(Format(format.View(), args));
}
