// The eight colours of a skin on the controls of both windows, the configuration page's
// included, as the skin table names them.
#include <gtest/gtest.h>

#include <QApplication>

#include "FlatControls.h"
#include "Folders.h"
#include "LangText.h"
#include "SkinColors.h"
#include "Splash.h"
#include "WindowFixture.h"
#include "pages/ConfigMultimediaPage.h"
#include "pages/OwnerDrawnCombo.h"

namespace {

// Each test gets a fresh window and popup with a made-up skin applied straight from memory, so the
// expected colours depend on no skin file. The tests then read the colours back from the controls
// by object name.
class SkinColorsTest : public TWindowTest {
protected:
    void SetUp() override {
        // The base set-up must come first: it makes the window and its popup, and both are
        // dereferenced below.
        TWindowTest::SetUp();
        // Eight colours that differ from each other and from every built-in one.
        for (int i = 0; i < 4; ++i) {
            // Each step adds one to all three colour bytes: M runs from 0x102030 to 0x132333 and P
            // from 0x605040 to 0x635343. The two ranges never meet, so a control given the wrong
            // entry fails its check.
            colors.M[size_t(i)] = 0x00102030u + 0x00010101u * uint32_t(i);
            colors.P[size_t(i)] = 0x00605040u + 0x00010101u * uint32_t(i);
        }
        ApplySkinColors(*w, w->Popup(), colors);
    }
    // Searches the main window's descendants first and the popup's second, so a name found in both
    // gives the main window's control. The result is null when neither has the name, and also when
    // the named object is not a T.
    template <typename T>
    T* Find(const char* name) const {
        T* found = w->findChild<T*>(QString::fromLatin1(name));
        if (!found) found = w->Popup()->findChild<T*>(QString::fromLatin1(name));
        return found;
    }
    // Expected values as the controls report them; i runs from 0 to 3.
    QColor M(int i) const { return WinColor(colors.M[size_t(i)]); }
    QColor P(int i) const { return WinColor(colors.P[size_t(i)]); }

    TSkinColors colors;
};

// Reads the palette entry, not drawn pixels, so the widget need not be painted.
QColor TextOf(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

}  // namespace

TEST_F(SkinColorsTest, SkinnedButtonsOfBothWindows) {
    for (const char* name : {"btNewGame", "btJoinGame", "btHelp", "btConfig", "btClose", "btMenu",
                             "btChat", "btOK", "btEmail", "btWWW"}) {
        SCOPED_TRACE(name);
        auto* b = Find<TFlatButton>(name);
        // A missing control ends the whole test here, before the pointer is used; the trace tells
        // which name it was.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Color(), M(0));
        EXPECT_EQ(b->ColorBorder(), M(1));
        EXPECT_EQ(b->ColorHighLight(), M(1));
        EXPECT_EQ(b->ColorShadow(), M(1));
        EXPECT_EQ(b->FontColor(), M(1));
        EXPECT_EQ(b->ColorDown(), M(2));
        EXPECT_EQ(b->ColorFocused(), M(3));
    }
}

TEST_F(SkinColorsTest, InputsListsAndTheConfigurationPanel) {
    for (const char* name : {"cbAnimSpeed", "cbAIModule", "cbStartupType", "cbPortType",
                             "cbLangSelect", "cbSave", "cbSaveCategory"}) {
        SCOPED_TRACE(name);
        auto* box = Find<TOwnerDrawnCombo>(name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->BackColor(), M(2));
        EXPECT_EQ(box->TextColor(), P(3));
    }
    for (const char* name : {"edTCPPort", "edLookupTimeout"}) {
        auto* ed = Find<TFlatEdit>(name);
        ASSERT_NE(ed, nullptr) << name;
        EXPECT_EQ(ed->ColorFlat(), M(2)) << name;
        EXPECT_EQ(ed->ColorFocused(), M(2)) << name;  // the background with the focus too
        EXPECT_EQ(ed->FontColor(), P(3)) << name;
    }
    auto* skins = Find<TFlatListBox>("lbSkinSelect");
    ASSERT_NE(skins, nullptr);
    EXPECT_EQ(skins->Color(), M(2));
    EXPECT_EQ(skins->FontColor(), P(3));

    auto* sections = Find<TFlatListBox>("flbConfig");
    ASSERT_NE(sections, nullptr);
    EXPECT_EQ(sections->ColorItemSelected(), M(3));
    // Border and item frame take the panel's own background, P2 as checked below, so only the
    // selection frame in P3 stands out from it.
    EXPECT_EQ(sections->ColorBorder(), P(2));
    EXPECT_EQ(sections->ColorItemFrame(), P(2));
    EXPECT_EQ(sections->ColorSelectionFrame(), P(3));
    EXPECT_EQ(sections->FontColor(), P(3));
    EXPECT_EQ(Find<QWidget>("pnlConfig")->palette().color(QPalette::Window), P(2));
    EXPECT_EQ(TextOf(Find<QWidget>("shpLine")), P(3));

    for (const char* name : {"cbDoLookup", "cbMarkNewDisks"}) {
        auto* check = Find<TFlatCheckBox>(name);
        ASSERT_NE(check, nullptr) << name;
        // Plain, focused and pressed share M2: the state of the box does not change its
        // background.
        EXPECT_EQ(check->Color(), M(2)) << name;
        EXPECT_EQ(check->ColorFocused(), M(2)) << name;
        EXPECT_EQ(check->ColorDown(), M(2)) << name;
        EXPECT_EQ(check->ColorCheck(), P(3)) << name;
        EXPECT_EQ(check->ColorBorder(), P(3)) << name;
        EXPECT_EQ(check->FontColor(), P(3)) << name;
    }
    for (const char* name :
         {"lbConfigTitle", "lbBackColor", "lbAnimSpeed", "lbSoundVolume", "lbName", "lbVersion",
          "lbAuthor", "lbCopyrights", "lbComment", "lbAIName", "lbAIVersion", "lbAIAuthor",
          "lbAICopyrights", "lbAIComment", "lbStartupType", "lbPort", "lbLookupTimeout",
          "lbTimeUnit"}) {
        auto* l = Find<QLabel>(name);
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(TextOf(l), P(3)) << name;
    }
}

TEST_F(SkinColorsTest, VolumeButtonsBarAndArrowGlyphs) {
    auto* bar = Find<TFlatProgressBar>("pbVolume");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->BarColor(), P(3));
    EXPECT_EQ(bar->BackColor(), P(2));
    for (const char* name : {"btVolUp", "btVolDown"}) {
        SCOPED_TRACE(name);
        auto* b = Find<TFlatButton>(name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Color(), P(2));
        // Pressing is the one state that changes the background; the focus leaves it at P2.
        EXPECT_EQ(b->ColorDown(), M(3));
        EXPECT_EQ(b->ColorFocused(), P(2));
        EXPECT_EQ(b->ColorBorder(), P(3));
        EXPECT_EQ(b->ColorHighLight(), P(3));
        EXPECT_EQ(b->ColorShadow(), P(3));
        // The 9 x 9 arrow sits in the middle of the 13 x 13 button, in P3: its widest
        // column is x 5 (left arrow) or x 3 (right arrow) of the glyph.
        const QImage img = b->grab().toImage();
        // The 2 added to each position is the margin (13 - 9) / 2. For btVolDown the widest column
        // is image x 2 + 5 = 7, for btVolUp 2 + 3 = 5, checked near both its ends at y 3 and 9.
        // These are image pixels, so they hold at a device pixel ratio of 1.
        const int widest = QString::fromLatin1(name) == QStringLiteral("btVolDown") ? 5 : 3;
        EXPECT_EQ(img.pixelColor(2 + widest, 2 + 1), P(3));
        EXPECT_EQ(img.pixelColor(2 + widest, 2 + 7), P(3));
        // Glyph columns run from 0 to 8, so 8 - widest is the mirrored column: x 5 for btVolDown
        // and x 7 for btVolUp. An arrow pointing the wrong way would have P3 there.
        EXPECT_NE(img.pixelColor(2 + 8 - widest, 2 + 1), P(3)) << "the other side is open";
    }
}

TEST_F(SkinColorsTest, TextsAndBackgroundsOfBothWindows) {
    for (const char* name :
         {"lbGameTime", "lbGameTurn", "lbOpening", "lbCurPos", "lbHint", "lbWarningMessage",
          "lbSaveComment", "lbSaveCategory", "lbResult", "lbResultComment"}) {
        auto* l = Find<QLabel>(name);
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(TextOf(l), P(0)) << name;
    }
    EXPECT_EQ(w->palette().color(QPalette::Window), P(1));
    EXPECT_EQ(w->Popup()->palette().color(QPalette::Window), P(1));
    // These two popup fields hold the raw 32-bit number, so they are compared with the table entry
    // itself and not with a QColor.
    EXPECT_EQ(w->Popup()->FFontColor, colors.P[0]);
    EXPECT_EQ(w->Popup()->FSelectColor, colors.M[3]);
}

TEST_F(SkinColorsTest, ShippedSkinsLoadWithTheirOwnColours) {
    ASSERT_TRUE(w->PrepareForm());
    // The byte order matters when reading these: 0x00008A3A is blue 0, green 138, red 58.
    const struct {
        const char* file;
        uint32_t m3, p2;  // 0x00BBGGRR as the files hold them
    } rows[] = {{"quorvel.dat", 0x00D16865, 0x00008A3A},
                {"Midnight.qsk", 0x00D67B2E, 0x003A2416},
                {"Parchment.qsk", 0x002E78C0, 0x0026426B}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        // Each skin loads over the one before. All rows differ in both colours, from each other
        // and from the set-up's, so a colour left over from an earlier skin fails.
        ASSERT_TRUE(w->LoadSkin(row.file));
        EXPECT_EQ(w->Popup()->FSelectColor, row.m3);
        EXPECT_EQ(Find<QWidget>("pnlConfig")->palette().color(QPalette::Window), WinColor(row.p2));
        // The background widths are the same for all three skins; only the colours vary by row.
        EXPECT_EQ(w->Display().MainBackground().Width(), 566);
        EXPECT_EQ(w->Display().PopupBackground().Width(), 400);
    }
    // A skin that cannot be found is reported through the return value.
    EXPECT_FALSE(w->LoadSkin("missing.qsk"));
}
