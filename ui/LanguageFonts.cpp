#include "LanguageFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

#include "LangText.h"

namespace {

const QStringList& LatinFamilies() {
    static const QStringList families = {
        QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
        QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    return families;
}

QStringList& HanInUse() {
    static QStringList families;
    return families;
}

// The application's font as Qt chose it, before any language's faces were added.
const QStringList& SystemFamilies() {
    static const QStringList families = QApplication::font().families();
    return families;
}

// Qt keeps the faces it found for a script by the first family of a font alone, so Han text
// drawn once would keep its face after the list changed. A font added to and taken from
// the application's fonts makes Qt forget them; the one taken is a face the game depends
// on (fonts-dejavu-core). Where it is missing, the new faces show for Han text drawn for
// the first time.
void ForgetDrawnFaces() {
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (id >= 0) QFontDatabase::removeApplicationFont(id);
}

}  // namespace

QStringList HanFamilies(const std::string& code) {
    const std::string language = code.substr(0, code.find('_'));
    if (code == "zh_TW" || code == "zh_HK") return {QStringLiteral("Noto Sans CJK TC")};
    if (language == "zh") return {QStringLiteral("Noto Sans CJK SC")};
    if (language == "ja") return {QStringLiteral("Noto Sans CJK JP")};
    if (language == "ko") return {QStringLiteral("Noto Sans CJK KR")};
    return {};
}

QStringList QuorvelFamilies() { return LatinFamilies() + HanInUse(); }

void UseLanguageFonts(const std::string& code) {
    const QStringList han = HanFamilies(code);
    if (han == HanInUse()) return;
    const QStringList before = QuorvelFamilies();
    HanInUse() = han;
    const QStringList after = QuorvelFamilies();
    if (qApp) {
        ForgetDrawnFaces();
        QFont app = QApplication::font();
        app.setFamilies(SystemFamilies() + han);
        QApplication::setFont(app);
        // Widgets given the game's font keep it as their own: they take the new faces.
        for (QWidget* w : QApplication::allWidgets()) {
            if (!w->testAttribute(Qt::WA_SetFont) || w->font().families() != before) continue;
            QFont f = w->font();
            f.setFamilies(after);
            w->setFont(f);
        }
    }
}

void UseLanguageFonts() { UseLanguageFonts(LanguageText("HELPPREFIX").Utf8()); }
