#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "LangText.h"

namespace {

// A code that names a catalogue and nothing else (no folder, no other file).
bool UsableCode(const std::string& code) {
    if (code.empty() || code.size() > 16) return false;
    for (const char c : code) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
    }
    return true;
}

// The catalogue in use and where it came from.
struct TInstalled {
    std::unique_ptr<QTranslator> Translator;
    QString File;
};

TInstalled& Installed() {
    static TInstalled installed;
    return installed;
}

}  // namespace

bool UseQtTranslations(const TUiText& language, const QString& folder) {
    // Only ASCII letters, digits and '_' are used (UsableCode), the same in every encoding.
    const std::string& code = language.Utf8();
    TInstalled& installed = Installed();
    const QString name = QStringLiteral("qtbase_") + QString::fromLatin1(code.c_str());
    const QString file = folder + QLatin1Char('/') + name;
    if (installed.Translator && installed.File == file && UsableCode(code)) return true;
    if (installed.Translator) {
        QCoreApplication::removeTranslator(installed.Translator.get());
        installed = {};
    }
    if (!UsableCode(code)) return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, folder)) return false;
    QCoreApplication::installTranslator(translator.get());
    installed = {std::move(translator), file};
    return true;
}

bool UseQtTranslations() {
    return UseQtTranslations(LanguageText("HELPPREFIX"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
