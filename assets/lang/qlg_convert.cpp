// Build step: turns a language file kept as UTF-8 text into the file the program reads,
// with CR LF line ends:
//   qlg_convert <utf8 source> <output .qlg>           Windows-1250; fails on a character
//                                                      Windows-1250 cannot hold
//   qlg_convert --utf8 <utf8 source> <output .qlgu>   UTF-8 as it is; fails on malformed
//                                                      UTF-8 and drops a byte-order mark
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "Cp1250.h"
#include "UiText.h"

int main(int argc, char** argv) {
    const bool utf8 = argc == 4 && std::string(argv[1]) == "--utf8";
    if (argc != (utf8 ? 4 : 3)) {
        std::cerr << "usage: qlg_convert [--utf8] <utf8 source> <output>\n";
        return 2;
    }
    const char* source = argv[utf8 ? 2 : 1];
    const char* target = argv[utf8 ? 3 : 2];
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << source << ": cannot read\n";
        return 1;
    }
    std::string out;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        std::string bytes;
        if (utf8) {
            bytes = line;
            if (TUiText::FromUtf8(line).Utf8() != line) {
                std::cerr << source << ":" << number << ": malformed UTF-8\n";
                return 1;
            }
        } else {
            bytes = Utf8ToCp1250(line);
            if (Cp1250ToUtf8(bytes) != line) {
                std::cerr << source << ":" << number << ": a character has no Windows-1250 byte\n";
                return 1;
            }
        }
        out += bytes;
        out += "\r\n";
    }
    const std::string tmp = std::string(target) + ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o << out;
        if (!o) {
            std::cerr << tmp << ": cannot write\n";
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), target) != 0) {
        std::cerr << target << ": cannot write\n";
        return 1;
    }
    return 0;
}
