// The language page, and the language texts on the pages.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "FlatControls.h"
#include "PagesFixture.h"
#include "pages/GameOverPage.h"
#include "pages/LanguagePage.h"
#include "pages/NewGamePage.h"
#include "pages/OwnerDrawnCombo.h"
#include "pages/SavePage.h"

namespace {

// Gives the popup a program folder with three language files and one flag, and notes in
// noLanguages when the page reports that it found no language.
class LanguagePageTest : public PopupPagesTest {
protected:
    void SetUp() override {
        PopupPagesTest::SetUp();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Data")));
        // Only the keys a test looks at are present; the file name without .qlg is the name of the
        // language.
        Write("Data/Deutsch.qlg", "POPUPNEWGAME=Neues Spiel\r\nBTOK=OK!\r\n");
        Write("Data/English.qlg",
              "POPUPNEWGAME=New game\r\nBTOK=O&K\r\nPLAYERLOCAL=Person\r\nPLAYERCOMP=Computer\r\n"
              "PLAYERREMOTE=Network\r\nLEVEL=Level\r\nSAVENEVER=Never\r\nSAVEGAME="
              "Once\r\nSAVEALWAYS=Always\r\n"
              "SAVECOMMENT=Comment\r\nSAVECATEGORY=Category\r\n");
        Write("Data/Polski.qlg", "POPUPNEWGAME=Nowa gra\r\n");
        // A flag whose bottom-left colour is the transparent one.
        QImage flag(18, 12, QImage::Format_RGB32);
        // The green field includes the bottom-left pixel, so all of it becomes transparent and
        // only the red dot at (5, 5) is left to see.
        flag.fill(QColor(0, 128, 0));
        flag.setPixel(5, 5, qRgb(255, 0, 0));
        ASSERT_TRUE(flag.save(folder.filePath(QStringLiteral("Data/English.bmp")), "BMP"));
        TLanguagePage::SetNoLanguagesHandler([this] { noLanguages = true; });
    }
    void TearDown() override {
        // The handler is static and its lambda holds this fixture, so it must not outlive the
        // test.
        TLanguagePage::SetNoLanguagesHandler({});
        PopupPagesTest::TearDown();
    }
    // Opening with WriteOnly truncates, so a test can replace a file that SetUp wrote. The text
    // goes out byte for byte, and \xEA reaches the file as a single byte.
    void Write(const char* name, const char* text) {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    bool noLanguages = false;
};

// language and setupLanguage go into FLanguage and FSetupLanguage, where an empty text means not
// chosen; selected is the entry the list must then stand on.
struct TPreselectRow {
    const char* name;
    const char* language;
    const char* setupLanguage;
    const char* selected;
};

// Test listings name the row rather than dumping its bytes.
void PrintTo(const TPreselectRow& row, std::ostream* os) { *os << row.name; }

class LanguagePreselect : public LanguagePageTest,
                          public ::testing::WithParamInterface<TPreselectRow> {};

}  // namespace

TEST_P(LanguagePreselect, FirstEntryFollowsTheSettings) {
    const TPreselectRow& row = GetParam();
    // Both settings have to be in place before ShowLangSelect, as the page takes its selection
    // from them.
    host.game.Settings().FLanguage = TCp1250Text::FromBytes(row.language);
    host.game.Settings().FSetupLanguage = TCp1250Text::FromBytes(row.setupLanguage);
    QString selected;
    WhenShown([&] {
        selected = popup->PageAs<TLanguagePage>(TPageId::LangSelect)->cbLangSelect->currentText();
        Press(Qt::Key_Escape);
    });
    EXPECT_EQ(ResultWhenClosed([&](auto then) { popup->ShowLangSelect(then); }), mrCancel);
    EXPECT_EQ(selected, QString::fromLatin1(row.selected));
    // Cancel keeps the language as it was.
    EXPECT_EQ(host.game.Settings().FLanguage.Bytes(), row.language);
}

// The names are matched without regard to case: "polski" selects Polski. A current language
// without a file does not fall back to the installer's: Klingon with English gives Deutsch, the
// first file by name. The installer's language counts only when FLanguage is empty, and English
// comes last.
INSTANTIATE_TEST_SUITE_P(
    Settings, LanguagePreselect,
    ::testing::Values(TPreselectRow{"CurrentLanguage", "polski", "Deutsch", "Polski"},
                      TPreselectRow{"CurrentLanguageWithoutFile", "Klingon", "English", "Deutsch"},
                      TPreselectRow{"InstallerLanguage", "", "deutsch", "Deutsch"},
                      TPreselectRow{"InstallerLanguageWithoutFileFallsToEnglish", "", "Klingon",
                                    "English"},
                      TPreselectRow{"NothingChosenTakesEnglish", "", "", "English"}),
    [](const ::testing::TestParamInfo<TPreselectRow>& info) {
        // GoogleTest makes this part of the test's name, so each row's name must be unique and
        // made of letters, digits and underscores.
        return std::string(info.param.name);
    });

// Without a language chosen or handed over, the desktop's language is offered first: the
// file whose HELPPREFIX is the locale's, else one of the locale's language.
TEST_F(LanguagePageTest, NothingChosenOffersTheDesktopsLanguage) {
    Write("Data/Deutsch.qlg", "HELPPREFIX=de\r\nLANGUAGENAME=Deutsch\r\n");
    Write("Data/Brasil.qlg", "HELPPREFIX=pt_BR\r\nLANGUAGENAME=Portugu\xEAs\r\n");
    Write("Data/Portugal.qlg", "HELPPREFIX=pt\r\nLANGUAGENAME=Portugal\r\n");
    const struct {
        const char* locale;
        const char* selected;
    } rows[] = {{"de_AT", "Deutsch"},
                {"pt_BR", "Brasil"},
                {"pt_PT", "Portugal"},
                {"ar_EG", "English"},
                {"C", "English"}};
    for (const auto& row : rows) {
        // The list is filled again for each row, because the default locale is consulted while
        // filling. pt_BR has a file of its own, pt_PT falls to the pt file and de_AT to de, while
        // ar_EG and C match none and end at English.
        QLocale::setDefault(QLocale(QString::fromLatin1(row.locale)));
        auto* page = popup->PageAs<TLanguagePage>(TPageId::LangSelect);
        page->FillLanguageList();
        const auto entries = OfferedLanguages();
        // Without a selection the index is -1, which would become a huge position in the cast
        // below.
        ASSERT_GE(page->cbLangSelect->currentIndex(), 0);
        // The combo and OfferedLanguages have the same order, so one index serves both. name is
        // the file's name, Brasil, and not its LANGUAGENAME.
        EXPECT_EQ(entries[size_t(page->cbLangSelect->currentIndex())].name.Bytes(), row.selected)
            << row.locale;
    }
    // The default locale belongs to the whole process and would change what other tests find
    // selected.
    QLocale::setDefault(QLocale::c());
}

TEST_F(LanguagePageTest, OkStoresAndLoadsTheChoiceWithoutApplying) {
    int applied = 0;
    SetApplyTexts([&] { ++applied; });
    WhenShown([&] {
        auto* page = popup->PageAs<TLanguagePage>(TPageId::LangSelect);
        EXPECT_EQ(popup->windowTitle(), QStringLiteral("Select Language"));
        // One entry for each .qlg file of SetUp; the flag bitmap beside them adds none.
        EXPECT_EQ(page->cbLangSelect->count(), 3);
        page->cbLangSelect->setCurrentIndex(
            page->cbLangSelect->findText(QStringLiteral("English")));
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(ResultWhenClosed([&](auto then) { popup->ShowLangSelect(then); }), mrOk);
    EXPECT_EQ(host.game.Settings().FLanguage.Bytes(), "English");
    EXPECT_EQ(LanguageText("POPUPNEWGAME").LossyCp1250().Bytes(), "New game");
    // OK stores the name and loads the texts, but leaves it to the caller to put them on the
    // pages.
    EXPECT_EQ(applied, 0);
    // The callback refers to the local counter, so it has to go before the function ends.
    SetApplyTexts({});
}

TEST_F(LanguagePageTest, FlagsAreKeyedByTheirBottomLeftPixel) {
    auto* page = popup->PageAs<TLanguagePage>(TPageId::LangSelect);
    page->FillLanguageList();
    const int english = page->cbLangSelect->findText(QStringLiteral("English"));
    ASSERT_GE(english, 0);
    QImage drawn(200, 20, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter p(&drawn);
        page->cbLangSelect->DrawItem(p, QRect(0, 0, 200, 20), english, false, false);
        // -1 is Qt's index for no entry, and the drawing has to accept it.
        page->cbLangSelect->DrawItem(p, QRect(0, 0, 0, 0), -1, false, false);
    }
    // The green of the flag is cut out (the list's colour shows), its red dot is drawn.
    EXPECT_EQ(QColor(drawn.pixel(2 + 1, 2 + 1)), page->cbLangSelect->BackColor());
    // The flag starts 2 pixels in from the left and the top of the row, so its pixel (5, 5) lands
    // on (7, 7).
    EXPECT_EQ(QColor(drawn.pixel(2 + 5, 2 + 5)), QColor(255, 0, 0));
    // A language without a bitmap has no flag.
    QImage plain(200, 20, QImage::Format_RGB32);
    {
        // This picture is not filled beforehand, so the check also needs DrawItem to paint the
        // background of the row.
        QPainter p(&plain);
        page->cbLangSelect->DrawItem(p, QRect(0, 0, 200, 20),
                                     page->cbLangSelect->findText(QStringLiteral("Deutsch")), false,
                                     false);
    }
    EXPECT_EQ(QColor(plain.pixel(2 + 5, 2 + 5)), page->cbLangSelect->BackColor());
}

// On a screen at a higher scale a flag has the screen's pixels: the shipped flags drawn
// for 200 % and 300 % beside the 100 % ones, keyed the same way (the corners), scaled down
// at 150 %; a flag with only its 100 % picture (the fixture's) is enlarged smoothly.
TEST_F(LanguagePageTest, FlagsAtTheScreensPixels) {
    const std::string shipped = std::string(QUORVEL_DIR) + "Data/Languages/Czech.bmp";
    const QPixmap one = LanguageFlagPixmap(shipped, 1.0);
    // The sizes expected below are multiples of this one, so the test stops if it differs.
    ASSERT_EQ(one.size(), QSize(22, 14));
    for (int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        const QImage fine = LanguageFlagPixmap(shipped, scale).toImage();
        // The size is in the screen's pixels: 44 x 28 at scale 2. With the pixel ratio of 2 the
        // flag still takes up 22 x 14 in the layout.
        ASSERT_EQ(fine.size(), QSize(22, 14) * scale);
        EXPECT_EQ(fine.devicePixelRatio(), scale);
        QImage drawn(QString::fromStdString(std::string(QUORVEL_DIR) + "Data/Languages/Czech@" +
                                            std::to_string(scale) + "x.bmp"));
        // A file that cannot be read gives a null image of size 0 x 0, which fails here before any
        // pixel is compared.
        ASSERT_EQ(drawn.size(), fine.size()) << "no flag drawn for this scale";
        // The corner block is transparent, the frame and the field are the drawn ones.
        for (int d = 0; d < scale; ++d) EXPECT_EQ(qAlpha(fine.pixel(d, d)), 0);
        // The first pixel to the right of the corner block: at scale 2, (0, 0) and (1, 1) are
        // transparent and (2, 0) is opaque.
        EXPECT_EQ(qAlpha(fine.pixel(scale, 0)), 255);
        // The mask drops the alpha byte, so only the colours are compared.
        EXPECT_EQ(fine.pixel(fine.width() / 2, fine.height() / 3) & 0xFFFFFF,
                  drawn.pixel(fine.width() / 2, fine.height() / 3) & 0xFFFFFF);
    }
    const QPixmap at150 = LanguageFlagPixmap(shipped, 1.5);
    // 22 x 1.5 = 33 and 14 x 1.5 = 21.
    EXPECT_EQ(at150.size(), QSize(33, 21));
    EXPECT_EQ(at150.devicePixelRatio(), 1.5);
    const QImage enlarged =
        LanguageFlagPixmap(folder.filePath(QStringLiteral("Data/English.bmp")).toStdString(), 2)
            .toImage();
    ASSERT_EQ(enlarged.size(), QSize(36, 24));
    // Doubling spreads the dot at (5, 5) over (10, 10) to (11, 11), so this pixel lies in it.
    // Smooth scaling may make it partly transparent, hence only alpha above 0 is asked for, while
    // its colour must stay pure red.
    const QColor dot = enlarged.pixelColor(11, 11);
    EXPECT_GT(dot.alpha(), 0);
    EXPECT_EQ(QColor(dot.red(), dot.green(), dot.blue()), QColor(255, 0, 0))
        << "the red dot, enlarged, with no green of the keyed field";
    EXPECT_EQ(qAlpha(enlarged.pixel(1, 1)), 0) << "the keyed green stays transparent";
}

TEST_F(LanguagePageTest, NoLanguageFilesEndTheProgram) {
    // The flag English.bmp stays behind, and a bitmap alone does not count as a language.
    for (const char* f : {"Data/Deutsch.qlg", "Data/English.qlg", "Data/Polski.qlg"})
        QFile::remove(folder.filePath(QString::fromLatin1(f)));
    popup->PageAs<TLanguagePage>(TPageId::LangSelect)->FillLanguageList();
    EXPECT_TRUE(noLanguages);
}

TEST_F(LanguagePageTest, AppliedTextsReachEveryPage) {
    auto* newGame = popup->PageAs<TNewGamePage>(TPageId::NewGame);
    auto* result = popup->PageAs<TGameOverPage>(TPageId::GameOver);
    auto* save = popup->PageAs<TSavePage>(TPageId::SaveGame);
    // Built in, before any language.
    EXPECT_EQ(newGame->cbPlayerBlackType->itemText(0), QStringLiteral("Gracz Lokalny"));
    // The pages add the number themselves, one more than the index: item 2 reads "Poziom 3" here,
    // and item 1 "Level 2" once English is loaded.
    EXPECT_EQ(newGame->cbPlayerWhiteLevel->itemText(2), QStringLiteral("Poziom 3"));
    EXPECT_EQ(result->cbSave->itemText(0), QStringLiteral("Don't save game"));

    SetApplyTexts([this] { popup->ApplyTexts(); });
    // Loading with true runs the callback set above, which hands the texts to the pages.
    ASSERT_TRUE(LoadLanguage(TCp1250Text("English"), true));
    SetApplyTexts({});
    EXPECT_EQ(newGame->cbPlayerBlackType->itemText(0), QStringLiteral("Person"));
    EXPECT_EQ(newGame->cbPlayerWhiteType->itemText(2), QStringLiteral("Network"));
    EXPECT_EQ(newGame->cbPlayerBlackLevel->itemText(1), QStringLiteral("Level 2"));
    // The items are replaced and not appended, so there are still three.
    EXPECT_EQ(newGame->cbPlayerBlackLevel->count(), 3);
    EXPECT_EQ(result->cbSave->itemText(2), QStringLiteral("Always"));
    // The file holds only "Comment"; the page adds the colon.
    EXPECT_EQ(save->lbSaveComment->text(), QStringLiteral("Comment:"));
    EXPECT_EQ(save->lbSaveCategory->text(), QStringLiteral("Category:"));
    // The ampersand stays in the text, where Qt takes it as the mark of the shortcut key K.
    EXPECT_EQ(popup->OkButton()->text(), QStringLiteral("O&K"));
    popup->SetPage(TPageId::NewGame);
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("New game"));
}
