// Every page with the keyboard and a screen reader: Tab goes round every control the page
// shows, in reading order, each read with a name and the role of its kind; a click on a
// skinned button leaves the focus where it was, and Enter on a button reached by Tab
// presses that button, not the page's OK.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <set>
#include <vector>

#include "FlatControls.h"
#include "LangCtrl.h"
#include "PageFocus.h"
#include "PagesFixture.h"
#include "pages/NewGamePage.h"
#include "pages/OwnerDrawnCombo.h"
#include "pages/PageText.h"
#include "pages/TranscriptPage.h"

namespace {

// Opens the popup's pages in a real active window and checks focus, tab order and accessible names
// against the controls on screen. Show brings up a page and returns while it is still open, and
// TearDown closes it. The page tests compare two views of the same page: TabRound gives the order
// in which Tab travels, Reachable collects what ought to be on that route. The remaining tests
// press keys or click and then look at which widget has the focus, so they depend on the window
// being active first.
struct TPageRow {
    const char* name;
    TPageId page;
};

void PrintTo(const TPageRow& row, std::ostream* os) { *os << row.name; }

class PageFocus : public PopupPagesTest {
protected:
    void BeforePopup() override {
        SetProgramFolder(QUORVEL_DIR);
        // The real English texts are needed, since the tests require names that are not empty and
        // compare one with "Sound volume".
        ASSERT_TRUE(LoadLanguage(TCp1250Text("English"), false));
    }
    void TearDown() override {
        // Tests leave their page open, so the modal run is ended before the base fixture cleans
        // up. The null check covers a setup that failed before the popup existed.
        if (popup && popup->IsModal()) popup->CloseModal(mrCancel);
        PopupPagesTest::TearDown();
    }
    // The page on screen with the keys, as the player finds it.
    void Show(TPageId id) {
        host.game.NewBoard();
        // Texts go in before the page is opened, so names taken from labels are in the loaded
        // language.
        popup->ApplyTexts();
        popup->SetPage(id);
        // The result is of no interest here, hence the empty callback; Open does not wait for the
        // page to close, so the test goes on with it showing.
        popup->Open([](int) {});
        QApplication::setActiveWindow(popup.get());
        // QApplication::focusWidget is null unless a window of the application is active, so the
        // focus checks need this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(popup.get()));
    }
    // What Tab should reach: the controls on screen.
    std::set<QWidget*> Reachable() const {
        std::set<QWidget*> out;
        // The window test leaves out children that live in a window of their own, such as a combo
        // box's drop-down list. A widget with a focus proxy is left out because the proxy takes
        // the focus in its place. The set is ordered by pointer and says nothing about tab order.
        for (QWidget* w : popup->findChildren<QWidget*>())
            if (TakesPageFocus(*w) && w->window() == popup.get() && w->isVisible() &&
                w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
                out.insert(w);
        return out;
    }
    // In the popup's coordinates, so that controls nested in different parents can be compared by
    // position.
    QRect At(QWidget* w) const { return QRect(w->mapTo(popup.get(), QPoint(0, 0)), w->size()); }
};

class EveryPage : public PageFocus, public ::testing::WithParamInterface<TPageRow> {
protected:
    void SetUp() override { PageFocus::SetUp(); }
};

std::string Describe(QWidget* w) {
    return w->objectName().toStdString() + " (" + w->metaObject()->className() + ")";
}

// The roles a screen reader must hear for each kind of control.
bool RoleFits(QWidget* w, QAccessible::Role role) {
    // Must come before the button test: a QCheckBox is also a QAbstractButton and would otherwise
    // be required to have the Button role.
    if (qobject_cast<QCheckBox*>(w)) return role == QAccessible::CheckBox;
    if (qobject_cast<QAbstractButton*>(w)) return role == QAccessible::Button;
    if (qobject_cast<QComboBox*>(w)) return role == QAccessible::ComboBox;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return role == QAccessible::EditableText;
    if (qobject_cast<QAbstractItemView*>(w)) return role == QAccessible::List;
    if (qobject_cast<TFlatProgressBar*>(w)) return role == QAccessible::ProgressBar;
    // A kind of control not listed above fails the check, so a new kind on a page needs a line
    // here.
    return false;
}

}  // namespace

TEST_P(EveryPage, TabReachesEveryControlInReadingOrderEachNamed) {
    Show(GetParam().page);
    const std::vector<QWidget*> round = TabRound();
    const std::set<QWidget*> expected = Reachable();
    // With an empty set the loop below would check nothing and the test would pass.
    ASSERT_FALSE(expected.empty()) << "nothing on the page takes Tab";
    for (QWidget* w : expected)
        EXPECT_NE(std::find(round.begin(), round.end(), w), round.end())
            << Describe(w) << " is not reached by Tab";
    if (popup->OkButton()->isVisible()) {
        EXPECT_NE(std::find(round.begin(), round.end(), popup->OkButton()), round.end())
            << "Tab never reaches OK";
    }
    for (QWidget* w : round) {
        EXPECT_TRUE(w == popup.get() || popup->isAncestorOf(w))
            << Describe(w) << " outside the page";
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(iface, nullptr) << Describe(w);
        // Trimmed, so a name made only of spaces counts as missing.
        EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty())
            << Describe(w) << " has no name";
        EXPECT_TRUE(RoleFits(w, iface->role())) << Describe(w) << " has role " << iface->role();
        EXPECT_TRUE(iface->state().focusable) << Describe(w);
    }
    // Reading order: from the top, each row from the left, round once to the top again;
    // the popup's OK closes the round.
    std::vector<QWidget*> page;
    // OK is left out of the order check, since it closes the round wherever it stands on the page.
    for (QWidget* w : round)
        if (w != popup->OkButton()) page.push_back(w);
    // Counts the steps that go neither down nor right. Going round once needs a single one, from
    // the last control back to the first; a second means that the order jumps back somewhere in
    // between.
    int wraps = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        // The modulo pairs the last control with the first. A page with one control compares it
        // with itself, which counts as the same row and gives no wrap.
        const QRect a = At(page[i]), b = At(page[(i + 1) % page.size()]);
        // Tops up to 8 pixels apart count as one row, as controls of different heights may not
        // line up exactly. From a top of 100, a control at 105 is on the same row and must not
        // start further left, while one at 109 is below and may start anywhere.
        const bool below = b.top() > a.top() + 8;
        const bool onRowRight = std::abs(b.top() - a.top()) <= 8 && b.left() >= a.left();
        if (!below && !onRowRight) {
            ++wraps;
            EXPECT_LE(wraps, 1) << Describe(page[i]) << " then "
                                << Describe(page[(i + 1) % page.size()]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, EveryPage,
    ::testing::Values(TPageRow{"NewGame", TPageId::NewGame}, TPageRow{"Host", TPageId::Host},
                      TPageRow{"Result", TPageId::GameOver}, TPageRow{"Settings", TPageId::Config},
                      TPageRow{"Join", TPageId::Join}, TPageRow{"Language", TPageId::LangSelect},
                      TPageRow{"Chat", TPageId::Chat}, TPageRow{"Save", TPageId::SaveGame},
                      TPageRow{"SavedGames", TPageId::SavedGames},
                      TPageRow{"Transcript", TPageId::Transcript},
                      TPageRow{"Analysis", TPageId::Analysis}),
    [](const ::testing::TestParamInfo<TPageRow>& info) { return std::string(info.param.name); });

TEST_F(PageFocus, EverySettingsSectionIsReachedAndNamed) {
    Show(TPageId::Config);
    auto* sections = popup->findChild<QListWidget*>(QStringLiteral("flbConfig"));
    ASSERT_NE(sections, nullptr);
    for (int row = 0; row < sections->count(); ++row) {
        SCOPED_TRACE(sections->item(row)->text().toStdString());
        sections->setCurrentRow(row);
        // Chosen is emitted by hand in place of a player's pick, and pending events are run before
        // the controls are collected, so that both lists describe the section just chosen.
        emit static_cast<TFlatListBox*>(sections)->Chosen(row);
        QApplication::processEvents();
        const std::vector<QWidget*> round = TabRound();
        for (QWidget* w : Reachable())
            EXPECT_NE(std::find(round.begin(), round.end(), w), round.end())
                << Describe(w) << " is not reached by Tab";
        for (QWidget* w : round)
            EXPECT_FALSE(
                QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty())
                << Describe(w) << " has no name";
    }
}

TEST_F(PageFocus, AClickLeavesTheFocusAndEnterPressesTheButtonTabCameTo) {
    Show(TPageId::Transcript);
    auto* page = popup->PageAs<TTranscriptPage>(TPageId::Transcript);
    ASSERT_NE(page, nullptr);
    // The same text is expected on the clipboard after each press of Copy.
    page->SetText("f5d6c3");
    auto* copy = popup->findChild<TFlatButton*>(QStringLiteral("btCopy"));
    auto* text = popup->findChild<QPlainTextEdit*>(QStringLiteral("edText"));
    ASSERT_TRUE(copy && text);
    text->setFocus(Qt::MouseFocusReason);
    // A known other value, so that finding the moves there afterwards proves that the click copied
    // them.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), text) << "the mouse works as before";
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "f5d6c3");

    // Tab to Copy, then Enter: Copy, not the page's OK (which would leave the page).
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // The limit of ten ends the loop if Tab never comes to Copy, and the assertion below then
    // reports it.
    for (int i = 0; i < 10 && QApplication::focusWidget() != copy; ++i) Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), copy);
    Press(Qt::Key_Return);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "f5d6c3") << "Enter pressed Copy";
    EXPECT_EQ(popup->CurrentPage(), TPageId::Transcript) << "and not OK";
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(PageFocus, ALabelsNameFollowsTheLanguageAtOnce) {
    Show(TPageId::Config);
    auto* sections = static_cast<TFlatListBox*>(popup->findChild<QListWidget*>("flbConfig"));
    auto* volume = popup->findChild<QWidget*>(QStringLiteral("pbVolume"));
    ASSERT_TRUE(sections && volume);
    // Steps through the sections until the volume bar shows, so the test does not depend on which
    // section holds it.
    for (int row = 0; row < sections->count() && !volume->isVisible(); ++row) {
        sections->setCurrentRow(row);
        emit sections->Chosen(row);
    }
    ASSERT_TRUE(volume->isVisible());
    // Asks the accessibility interface anew at each call, so the second reading reflects the texts
    // after the language change.
    auto name = [volume] {
        return QAccessible::queryAccessibleInterface(volume)->text(QAccessible::Name).toStdString();
    };
    EXPECT_EQ(name(), "Sound volume") << "the label above it";
    // The settings change the language while the page is open.
    ASSERT_TRUE(LoadLanguage(TCp1250Text("Polski"), false));
    // Loading a language only changes the table of texts; the open page takes them over here, and
    // the bar's name must follow its label.
    popup->ApplyTexts();
    EXPECT_EQ(name(), QText(LanguageText("SOUNDVOLUME")).simplified().toStdString());
    // Rules out a pass in which both languages gave the same text.
    EXPECT_NE(name(), "Sound volume");
}

TEST_F(PageFocus, AKindChosenWithTheKeysKeepsTheFocusInItsBox) {
    Show(TPageId::NewGame);
    auto* page = popup->PageAs<TNewGamePage>(TPageId::NewGame);
    ASSERT_NE(page, nullptr);
    TOwnerDrawnCombo* kind = page->cbPlayerBlackType;
    for (int i = 0; i < 10 && QApplication::focusWidget() != kind; ++i) Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), kind);
    // The index must rise by exactly one, so the box has to start on an entry that is not its
    // last.
    const int before = kind->currentIndex();
    Press(Qt::Key_Down);
    EXPECT_EQ(kind->currentIndex(), before + 1);
    EXPECT_EQ(QApplication::focusWidget(), kind) << "the next arrow still goes to the box";
    // A click's choice moves on as before (to the name box of a person, else to OK).
    kind->setCurrentIndex(0);
    // Moves the focus away first, so that finding it in the name box afterwards is the work of
    // activated(0), the choice of a local person.
    popup->OkButton()->setFocus();
    emit kind->activated(0);
    EXPECT_EQ(QApplication::focusWidget(), page->edPlayerBlackName);
}
