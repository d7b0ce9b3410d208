// Han characters in the forms of the language: Simplified Chinese in the SC face and
// Japanese in the JP face of Noto Sans CJK, also in widgets made before the language
// changed; other languages keep the Latin faces alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>

#include "FlatControls.h"
#include "LanguageFonts.h"

namespace {

// The family the font draws the text's first character with.
QString FamilyDrawing(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.isEmpty() ? QString() : runs.first().rawFont().familyName();
}

TEST(LanguageFonts, HanCharactersInTheFaceOfTheLanguage) {
    EXPECT_EQ(HanFamilies("zh_CN"), QStringList{"Noto Sans CJK SC"});
    EXPECT_EQ(HanFamilies("ja"), QStringList{"Noto Sans CJK JP"});
    EXPECT_EQ(HanFamilies("zh_TW"), QStringList{"Noto Sans CJK TC"});
    EXPECT_TRUE(HanFamilies("en").isEmpty());
    EXPECT_TRUE(HanFamilies("pt_BR").isEmpty());
    EXPECT_TRUE(HanFamilies("").isEmpty());

    UseLanguageFonts("en");
    QLabel before;
    before.setFont(QuorvelFont());
    const QStringList latin = QuorvelFamilies();
    // "门" (door) is drawn differently in Chinese and Japanese; "Quorvel" stays Latin.
    const QString han = QString::fromUtf8("门");
    struct Row {
        const char* code;
        const char* face;
    };
    for (const Row& row : {Row{"zh_CN", "Noto Sans CJK SC"}, Row{"ja", "Noto Sans CJK JP"},
                           Row{"zh_CN", "Noto Sans CJK SC"}}) {
        SCOPED_TRACE(row.code);
        UseLanguageFonts(row.code);
        EXPECT_EQ(QuorvelFamilies(), latin + QStringList{row.face});
        EXPECT_EQ(FamilyDrawing(han, QuorvelFont()), QString::fromLatin1(row.face));
        EXPECT_EQ(FamilyDrawing(han, before.font()), QString::fromLatin1(row.face))
            << "a widget made before the change keeps the old face";
        EXPECT_EQ(FamilyDrawing(han, QApplication::font()), QString::fromLatin1(row.face))
            << "Qt's own dialogs";
        EXPECT_TRUE(latin.contains(FamilyDrawing(QStringLiteral("Quorvel"), QuorvelFont())))
            << "Latin text in a Latin face";
        EXPECT_EQ(before.font().pixelSize(), QuorvelFont().pixelSize());
    }
    UseLanguageFonts("en");
    EXPECT_EQ(QuorvelFamilies(), latin);
    EXPECT_EQ(before.font().families(), latin);
}

}  // namespace
