// desktopfiles OUTDIR PROGRAM_FOLDER PROGRAM
//   Writes OUTDIR/quorvel.xml (the shared-mime-info package of the add-on file types) and
//   OUTDIR/<install action>.desktop for each type, started as PROGRAM. The action's name
//   is the "EXTINSTALL" text of English.qlg, with the other languages' texts beside it.
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Cp1250.h"
#include "FileTypes.h"
#include "Folders.h"
#include "LangCtrl.h"
#include "LangText.h"

namespace {

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

// The caption in a language, UTF-8; empty when the language does not load.
std::string Caption(const TCp1250Text& language) {
    if (!LoadLanguage(language, false)) return {};
    return LanguageText("EXTINSTALL").Utf8();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: desktopfiles OUTDIR PROGRAM_FOLDER PROGRAM\n");
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/";
    SetProgramFolder(argv[2]);
    const std::string program = argv[3];
    const std::string english = Caption(TCp1250Text("English"));
    // Every other shipped language under its code ("pl", "pt_BR", ...), as the desktop
    // entry's locale keys spell them.
    std::vector<std::pair<std::string, std::string>> others;
    for (const LanguageEntry& language : ListLanguages())
        if (!language.code.empty() && language.code != "en" &&
            language.code.find_first_not_of(
                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_") ==
                std::string::npos)  // a locale key, nothing that could end it
            others.emplace_back(language.code, Caption(language.name));

    bool ok = WriteText(out + "quorvel.xml", MimePackageXml());
    for (const TFileType& type : kFileTypes) {
        std::string entry = InstallActionEntry(type, english, program, {});
        // The translated names follow the untranslated one.
        const auto end = entry.find('\n', entry.find("\nName=") + 1);
        for (const auto& [code, caption] : others)
            if (!caption.empty()) entry.insert(end + 1, "Name[" + code + "]=" + caption + "\n");
        ok = WriteText(out + type.DesktopId, entry) && ok;
    }
    if (!ok) std::fprintf(stderr, "desktopfiles: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
