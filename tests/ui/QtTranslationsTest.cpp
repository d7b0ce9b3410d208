// Qt's own dialogs and message box buttons in the language of the interface.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "LangText.h"
#include "QtTranslations.h"

namespace {

// The box is built anew on each call and is not shown; its button text comes from the translations
// in force at that moment, so call this again after a language change rather than keep an older
// box.
QString YesButtonText() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quorvel"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text();
}

// Looks the text up in QColorDialog's own translation context without opening a dialog. With no
// catalogue holding it, tr() hands back the English source text.
QString ColorDialogText() { return QColorDialog::tr("&Add to Custom Colors"); }

class QtTranslationsTest : public ::testing::Test {
protected:
    // Installed translations belong to the whole application and would reach later tests. The
    // texts are cleared first because UseQtTranslations() without arguments goes by the current
    // language.
    void TearDown() override {
        ClearLanguageTexts();
        UseQtTranslations();
    }
};

TEST_F(QtTranslationsTest, FollowTheLanguageFilesPrefixAndFallBackQuietly) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(folder + QStringLiteral("/qtbase_pl.qm")))
        GTEST_SKIP() << "Qt's translations (qt6-translations-l10n) are not installed";
    const QString englishYes = YesButtonText();
    const QString englishAdd = ColorDialogText();
    // The English texts are the yardstick for the rows below, so a Polish catalogue left installed
    // must stop the test here.
    ASSERT_EQ(englishYes, QStringLiteral("&Yes"));

    struct {
        const char* prefix;  // the language file's HELPPREFIX line, nullptr for no language
        bool loaded;
        bool polish;
    } rows[] = {
        {"HELPPREFIX=pl", true, true},   {"HELPPREFIX=en", true, false},
        {"HELPPREFIX=pl", true, true},   {nullptr, false, false},
        {"HELPPREFIX=xx", false, false}, {"HELPPREFIX=../pl", false, false},
        {"HELPPREFIX=", false, false},
    };
    // The order of the rows matters, as each starts from what the one before left: "en" after "pl"
    // must bring English back, and so must no language at all after the second "pl". "en" counts
    // as loaded although the texts stay the same.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.prefix ? row.prefix : "no language");
        if (row.prefix) SetLanguageLines({TCp1250Text::FromBytes(row.prefix)});
        else ClearLanguageTexts();
        EXPECT_EQ(UseQtTranslations(), row.loaded);
        if (row.polish) {
            EXPECT_EQ(YesButtonText(), QStringLiteral("&Tak"));
            EXPECT_NE(ColorDialogText(), englishAdd);
        } else {
            EXPECT_EQ(YesButtonText(), englishYes);
            EXPECT_EQ(ColorDialogText(), englishAdd);
        }
    }
}

TEST_F(QtTranslationsTest, AFolderWithoutTheCatalogueLeavesQtsEnglish) {
    QTemporaryDir empty;
    // The prefix and folder are passed in, so neither the current language nor Qt's installed
    // catalogues decide the result.
    EXPECT_FALSE(UseQtTranslations(TCp1250Text("pl"), empty.path()));
    EXPECT_EQ(YesButtonText(), QStringLiteral("&Yes"));
}

}  // namespace
