// The about box: its version text, the registered user and its fall-backs, the links and
// their places in both languages, the signature's animation, and the keys that close it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <vector>

#include "About.h"
#include "EventWait.h"
#include "Folders.h"
#include "KMBAbout.h"
#include "LangText.h"
#include "ProgramVersion.h"
#include "Splash.h"
#include "URLLabel.h"

namespace {

// A zero release number is left out, while the build is shown even when it is zero: 1, 12, 0, 300
// gives "Version 1.12 (Build 300)" but 2, 3, 4, 5 gives "Version 2.3.4 (Build 5)".
TEST(AboutVersion, TextFromTheFourNumbers) {
    const struct {
        int major, minor, release, build;
        const char* text;
    } rows[] = {
        {1, 0, 0, 7, "Version 1.0 (Build 7)"},
        {2, 3, 4, 5, "Version 2.3.4 (Build 5)"},
        {0, 0, 0, 0, "Version 0.0 (Build 0)"},
        {1, 12, 0, 300, "Version 1.12 (Build 300)"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(VersionText(r.major, r.minor, r.release, r.build).toStdString(), r.text);
}

TEST(AboutVersion, TheProgramsOneVersionNumber) {
    // The project's VERSION reaches the about box and the splash alike.
    const TFileVersion v = ProgramFileVersion();
    EXPECT_EQ(v.Major, QUORVEL_VERSION_MAJOR);
    EXPECT_EQ(v.Minor, QUORVEL_VERSION_MINOR);
    EXPECT_EQ(v.Release, QUORVEL_VERSION_PATCH);
    EXPECT_EQ(v.Build, QUORVEL_VERSION_TWEAK);
    EXPECT_EQ(TKMBAbout::GetVersionText(), VersionText(v.Major, v.Minor, v.Release, v.Build));
    // Called without numbers, VersionText gives the short form: major and minor only, after a
    // plain "v".
    EXPECT_EQ(VersionText(), QStringLiteral("v %1.%2").arg(v.Major).arg(v.Minor));
    // The comment is the build date: the day the program's own file was compiled, which
    // is this test's day or, in a build that went on past midnight, the day before. ISO
    // dates compare as text.
    const std::string built = ProgramBuildDate();
    // An ASSERT, because the indexes 4 and 7 below need a string of full length.
    ASSERT_EQ(built.size(), 10u);
    EXPECT_EQ(built[4], '-');
    EXPECT_EQ(built[7], '-');
    EXPECT_LE(built, IsoDateFromCompilerDate(__DATE__));
}

TEST(AboutVersion, BuildDateFromTheCompilersDate) {
    // The compiler pads a one-digit day with a space, so "Jan  1 2027" must come out with "01". An
    // unknown month or a text cut short gives an empty string, not half a date.
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"Dec 14 2026", "2026-12-14"},
        {"Jan  1 2027", "2027-01-01"},
        {"Sep 30 1999", "1999-09-30"},
        {"Foo 14 2026", ""},
        {"Dec 14", ""},
        {"", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(IsoDateFromCompilerDate(r.in), r.out) << r.in;
}

TEST(AboutUser, RegisteredLinesAndTheirFallBacks) {
    const QString noData = QStringLiteral("No data available");
    // The bullet tells where a line came from: "•" for the first source, "»" for the second or for
    // the no-data text. The second source counts only when the first is empty in both fields, so
    // {"", "Club"} beside {"Other", "Org"} leaves the user line empty and does not borrow "Other".
    const struct {
        const char* what;
        TRegistration first, second;
        const char* user;
        const char* organization;
    } rows[] = {
        {"the account's full name", {"Anna Nowak", ""}, {}, "• Anna Nowak", ""},
        {"owner and organisation", {"Anna Nowak", "Club"}, {}, "• Anna Nowak", "• Club"},
        {"only an organisation", {"", "Club"}, {"Other", "Org"}, "", "• Club"},
        {"nothing anywhere", {}, {}, "» No data available", ""},
        {"the second source", {}, {"Jan", "Firma"}, "» Jan", "» Firma"},
        {"the second source without owner", {}, {"", "Firma"}, "» No data available", "» Firma"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const TRegisteredLines lines = RegisteredLines(r.first, r.second, noData);
        EXPECT_EQ(lines.User, QString::fromUtf8(r.user));
        EXPECT_EQ(lines.Organization, QString::fromUtf8(r.organization));
    }
}

// The name is whatever stands before the first comma, with the spaces around it trimmed: "  Jan
// ,x" gives "Jan". An empty first field gives an empty name, and the fields after it are not
// tried.
TEST(AboutUser, FullNameIsTheFirstFieldOfTheAccountComment) {
    const struct {
        const char* gecos;
        const char* name;
    } rows[] = {
        {"Anna Nowak,Room 12,555-1234,,", "Anna Nowak"},
        {"Zażółć Gęślą", "Zażółć Gęślą"},
        {",Room 12", ""},
        {"", ""},
        {"  Jan  ,x", "Jan"},
    };
    for (const auto& r : rows) EXPECT_EQ(FullNameFromGecos(r.gecos), QString::fromUtf8(r.name));
    // A null comment is valid input. QString() compares equal to an empty string, so a null or an
    // empty result passes.
    EXPECT_EQ(FullNameFromGecos(nullptr), QString());
}

// Gives each test an empty program folder of its own, so a licence document exists only if the
// test writes it, and a filled-in TKMBAbout. Tests change `about` before they build the form from
// it.
class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // QTemporaryDir::path() has no slash at its end, so one is added here.
        SetProgramFolder(folder.path().toStdString() + "/");
        about.AppName = QString::fromUtf8("Quorvel™");
        about.CopyYears = QStringLiteral("2025, 2026");
        about.Comments = QStringLiteral("2026-12-14");
    }
    // The program folder outlives the fixture, whereas the temporary folder is deleted with it.
    // Without this reset later tests would be left with a path that no longer exists.
    void TearDown() override { SetProgramFolder(""); }
    // A failed ASSERT leaves only this helper, not the test that called it. The file is flushed
    // and closed when `f` goes out of scope, so it is complete on return.
    void WriteLicence(const char* name) {
        QFile f(folder.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body>MIT</body></html>");
    }
    QTemporaryDir folder;
    TKMBAbout about;
};

TEST_F(AboutBoxTest, EnglishLinesAndTheLicenceLink) {
    // Written before the form is built, so the document is there whenever the form looks for it.
    WriteLicence("license.htm");
    about.License = QStringLiteral("license.htm");
    TfrmAbout form(about);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("About KMB Software application"));
    EXPECT_EQ(form.size(), QSize(339, 251));
    EXPECT_EQ(form.lbProgramName->text(), QString::fromUtf8("KMB Software ® Quorvel™"));
    EXPECT_EQ(form.lbCopyrights->text(), QString::fromUtf8("Copyright © 2025, 2026 KMB Software"));
    EXPECT_EQ(form.lbVersion->text(), TKMBAbout::GetVersionText());
    EXPECT_EQ(form.lbComment->text(), QStringLiteral("2026-12-14"));
    EXPECT_EQ(form.lbWritten->text(), QStringLiteral("Written by "));
    EXPECT_EQ(form.lbProduct->text(), QStringLiteral("This product is "));
    EXPECT_EQ(form.lbLicense->text(), QStringLiteral("licensed"));
    EXPECT_EQ(form.lbLicensedto->text(), QStringLiteral(" to:"));
    // Each link right after its neighbour.
    EXPECT_EQ(form.lbAuthorMail->x(), form.lbWritten->geometry().right() + 1);
    // QRect::right() is x + width - 1, so one more is the first pixel past the label: at x 10 and
    // 50 wide, right() is 59 and the neighbour starts at 60.
    EXPECT_EQ(form.lbLicense->x(), form.lbProduct->geometry().right() + 1);
    EXPECT_EQ(form.lbLicensedto->x(), form.lbLicense->geometry().right() + 1);
    // The licence document exists: a link in the highlight colour, with the hand.
    EXPECT_EQ(form.LicensePath(), folder.path() + "/license.htm");
    EXPECT_EQ(form.lbLicense->ColorCold(), form.palette().color(QPalette::Highlight));
    EXPECT_TRUE(form.lbLicense->UnderlineHot());
    EXPECT_EQ(form.lbLicense->cursor().shape(), Qt::PointingHandCursor);
    // The built-in addresses fill what the program left empty.
    EXPECT_EQ(form.lbLink->text(), TKMBAbout::BuiltInWWW());
    EXPECT_EQ(form.lbAuthorMail->toolTip(), TKMBAbout::BuiltInEmail());
    EXPECT_EQ(form.btOK->geometry(), QRect(246, 6, 86, 23));
}

TEST_F(AboutBoxTest, PolishLinesLicensedAtTheProductLabelsPlaceAndAPlainLicenceWithoutFile) {
    about.Lang = 1;
    about.License = QStringLiteral("licencja.htm");  // not in the folder
    TfrmAbout form(about);
    form.show();
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Informacje o programie KMB Software"));
    EXPECT_EQ(form.lbWritten->text(), QString::fromUtf8("Program napisał "));
    EXPECT_TRUE(form.lbProduct->text().isEmpty());
    EXPECT_EQ(form.lbLicense->text(), QString::fromUtf8("Licencję"));
    // The Polish sentence begins with the licence word. The product label is therefore empty, and
    // the licence label takes its place instead of following it.
    EXPECT_EQ(form.lbLicense->x(), form.lbProduct->x());
    EXPECT_EQ(form.lbLicensedto->text(), QStringLiteral(" na program posiada:"));
    EXPECT_EQ(form.lbLicensedto->x(), form.lbLicense->geometry().right() + 1);
    // No licence document: plain text, no underline, no hand.
    EXPECT_TRUE(form.LicensePath().isEmpty());
    EXPECT_EQ(form.lbLicense->ColorCold(), form.palette().color(QPalette::WindowText));
    // With the hot colour equal to the cold one, hovering over the plain text changes nothing.
    EXPECT_EQ(form.lbLicense->ColorHot(), form.palette().color(QPalette::WindowText));
    EXPECT_FALSE(form.lbLicense->UnderlineHot());
    EXPECT_NE(form.lbLicense->cursor().shape(), Qt::PointingHandCursor);
    // The user line is this account's name or the Polish no-data text.
    const TRegisteredLines lines =
        RegisteredLines(AccountRegistration(), {}, QString::fromUtf8("Brak danych"));
    // The expected line is worked out from the account running the test, so the check holds
    // whether or not that account has a full name.
    EXPECT_EQ(form.lbUserName->text(), lines.User);
    EXPECT_TRUE(form.lbOrganization->text().isEmpty());
}

TEST_F(AboutBoxTest, SignatureSlidesUpAndFadesInToAlpha120) {
    TfrmAbout form(about);
    // The offset falls by one a step from 160 and stops at 0. The alpha is 120 minus the offset,
    // but not below 0: it stays 0 up to step 40, is 1 at step 41 (offset 119) and 60 at step 100.
    const struct {
        int steps, offset, alpha;
    } rows[] = {{0, 160, 0},   {30, 130, 0},  {40, 120, 0}, {41, 119, 1},
                {100, 60, 60}, {160, 0, 120}, {170, 0, 120}};
    int done = 0;
    for (const auto& r : rows) {
        // `done` carries over from row to row on the same form, so the rows must be in rising
        // order of steps. The row for 41 takes just one step after the row for 40.
        for (; done < r.steps; ++done) form.IdleStep();
        SCOPED_TRACE(r.steps);
        EXPECT_EQ(form.PaintBox->Offset(), r.offset);
        EXPECT_EQ(form.PaintBox->MasterAlpha(), r.alpha);
    }
}

TEST_F(AboutBoxTest, OpensAtOnceAndEnterAndEscapeCloseLikeOk) {
    // Return is the main key and Enter the one on the keypad. Escape must give Accepted too, where
    // a plain QDialog would reject.
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        // Empty means not answered yet, which a plain int could not tell from a result of 0, the
        // value of QDialog::Rejected.
        std::optional<int> result;
        about.Execute(nullptr, [&](int r) { result = r; });
        // The box is on screen, waiting for nobody: the caller is back already.
        QPointer<TfrmAbout> shown;
        // Execute hands back no pointer to the box, so it is looked up among the top-level
        // windows. The visibility test passes over a box that is closed but not yet freed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TfrmAbout*>(w); form && form->isVisible()) shown = form;
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isModal());
        EXPECT_FALSE(result.has_value());
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(shown, &e);
        // The answer may arrive after the key event has been handled, hence the wait. It is an
        // ASSERT because the next line reads the optional.
        ASSERT_TRUE(WaitUntil([&] { return result.has_value(); }, kEventWaitMs, "the answer"));
        EXPECT_EQ(*result, int(QDialog::Accepted));
        // Nothing here deletes the box, so it has to free itself once it has answered.
        EXPECT_TRUE(WaitUntil([&] { return Deleted(shown); }, kEventWaitMs, "the box freed"));
    }
}

// The addresses the desktop was asked to open.
class TDesktopCatcher : public QObject {
    Q_OBJECT
public:
    // From here on QDesktopServices::openUrl hands these three schemes to Open instead of starting
    // a browser or mail program. The slot is found by its name, which needs Q_OBJECT and the moc
    // file included at the end.
    TDesktopCatcher() {
        for (const char* scheme : {"https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    // Handlers are registered for the whole process, so they must go before this object does.
    ~TDesktopCatcher() override {
        for (const char* scheme : {"https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // In the order of the calls, which the tests rely on when they index it.
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& url) { Opened.push_back(url); }
};

// Sends a whole left click straight to the widget. The buttons argument is the state after the
// event, so the press carries LeftButton and the release NoButton.
void Click(QWidget* w) {
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

TEST_F(AboutBoxTest, LinksOpenThroughTheDesktop) {
    WriteLicence("license.htm");
    about.License = QStringLiteral("license.htm");
    about.WWW = QStringLiteral("https://www.example.org/quorvel/");
    about.Email = QStringLiteral("mailto:author@example.org?subject=Quorvel 1.0");
    TfrmAbout form(about);
    form.show();
    // Must be in place before the first click, or the links would go to the real desktop.
    TDesktopCatcher desktop;
    Click(form.lbLink);
    Click(form.lbAuthorMail);
    Click(form.lbLicense);
    ASSERT_EQ(desktop.Opened.size(), 3);
    EXPECT_EQ(desktop.Opened[0], QUrl(QStringLiteral("https://www.example.org/quorvel/")));
    EXPECT_EQ(desktop.Opened[1].scheme(), QStringLiteral("mailto"));
    // A mailto address has no host part; QUrl keeps the recipient in the path and the subject in
    // the query.
    EXPECT_EQ(desktop.Opened[1].path(), QStringLiteral("author@example.org"));
    // Decoded in full, since the space in the subject may be held as %20.
    EXPECT_EQ(desktop.Opened[1].query(QUrl::FullyDecoded), QStringLiteral("subject=Quorvel 1.0"));
    EXPECT_EQ(desktop.Opened[2], QUrl::fromLocalFile(folder.path() + "/license.htm"));
    // The plain licence text of a box without the document opens nothing.
    about.License = QStringLiteral("missing.htm");
    TfrmAbout plain(about);
    plain.show();
    Click(plain.lbLicense);
    // Still the three from the first box: the click on the plain text added none.
    EXPECT_EQ(desktop.Opened.size(), 3);
}

TEST_F(AboutBoxTest, TabGoesFromOkToTheLinksWhichTheKeysAndAScreenReaderFollow) {
    about.WWW = QStringLiteral("https://www.example.org/quorvel/");
    about.Email = QStringLiteral("mailto:author@example.org");
    TfrmAbout form(about);
    form.show();
    // QApplication::focusWidget() is null while no window of the program is active, and the key
    // helper below depends on it.
    QApplication::setActiveWindow(&form);
    TDesktopCatcher desktop;
    // Keys go to whichever widget has the focus, as real typing would. The ASSERT leaves only the
    // lambda, so the test itself carries on after a failure.
    auto key = [](int k) {
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    };
    EXPECT_EQ(QApplication::focusWidget(), form.btOK) << "Enter closes the box at first";
    std::vector<QWidget*> reached;
    // Six presses are an upper bound. The check below asks only that both links are among the
    // widgets reached, not at which press.
    for (int i = 0; i < 6; ++i) {
        key(Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    for (TURLLabel* link : {form.lbLink, form.lbAuthorMail}) {
        EXPECT_NE(std::find(reached.begin(), reached.end(), link), reached.end())
            << link->objectName().toStdString() << " is not reached by Tab";
        // Qt owns the interface, so the test does not delete it.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(link);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Link);
        EXPECT_EQ(iface->text(QAccessible::Name), link->text());
    }
    // Space on the address follows it; a screen reader's press follows the mail link.
    form.lbLink->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    // Exactly one opening also shows that moving through the links with Tab followed none of them.
    ASSERT_EQ(desktop.Opened.size(), 1);
    EXPECT_EQ(desktop.Opened[0], QUrl(QStringLiteral("https://www.example.org/quorvel/")));
    QAccessibleInterface* mail = QAccessible::queryAccessibleInterface(form.lbAuthorMail);
    ASSERT_NE(mail->actionInterface(), nullptr);
    // The focus is still on the address link, so a mailto opening proves that the action follows
    // its own label and not the focused one.
    mail->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(desktop.Opened.size(), 2);
    EXPECT_EQ(desktop.Opened[1].scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(form.isVisible()) << "following a link leaves the box open";
}

TEST(URLLabel, HotWhileHoveredAndTheUnderlineComesBack) {
    // All four pairs matter. With an underlined font and UnderlineHot off, hovering has to take
    // the underline away and leaving has to bring it back; a label that simply cleared the
    // underline on leaving would fail there.
    for (bool underlinedBefore : {false, true}) {
        for (bool underlineHot : {true, false}) {
            SCOPED_TRACE(
                QStringLiteral("%1 %2").arg(underlinedBefore).arg(underlineHot).toStdString());
            TURLLabel l;
            QFont f = l.font();
            f.setUnderline(underlinedBefore);
            l.setFont(f);
            l.SetColorCold(Qt::darkBlue);
            l.SetColorHot(Qt::red);
            l.SetUnderlineHot(underlineHot);
            EXPECT_EQ(l.TextColor(), QColor(Qt::darkBlue));
            // Sent directly, so the real mouse pointer plays no part.
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QApplication::sendEvent(&l, &enter);
            EXPECT_EQ(l.TextColor(), QColor(Qt::red));
            EXPECT_EQ(l.font().underline(), underlineHot);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&l, &leave);
            EXPECT_EQ(l.TextColor(), QColor(Qt::darkBlue));
            EXPECT_EQ(l.font().underline(), underlinedBefore);
        }
    }
    TURLLabel defaults;
    EXPECT_EQ(defaults.ColorCold(), QColor(Qt::black));
    EXPECT_EQ(defaults.ColorHot(), QColor(0x00, 0x87, 0xFF));
    EXPECT_TRUE(defaults.UnderlineHot());
}

TEST(AboutFromTheMainWindow, LogoSetsLanguageAndLicenceFromTheHelpPrefix) {
    // Here the program's real folder is used, not a temporary one, because the shipped licence
    // documents are checked.
    SetProgramFolder(QUORVEL_DIR);
    // Only "pl" selects Polish; another prefix, such as "de", falls back to English and its
    // licence.
    const struct {
        const char* prefix;
        int lang;
        const char* licence;
    } rows[] = {{"pl", 1, "licencja.htm"}, {"en", 0, "license.htm"}, {"de", 0, "license.htm"}};
    TProgram p;
    TfrmMain w(p.Game, p.Display, p.AI, p.AIView);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.prefix);
        // The texts are shared by the whole program, so each row starts with none but its own
        // prefix.
        ClearLanguageTexts();
        SetLanguageText("HELPPREFIX", TCp1250Text::FromBytes(r.prefix));
        w.imKMBSoftwareLogoClick();
        // The box is open once the click returns.
        QString title, licence;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TfrmAbout*>(t); form && form->isVisible()) {
                // Read before accept(), as the box may be freed once it is closed. If no box is
                // found both strings stay empty and the checks below fail.
                title = form->windowTitle();
                licence = form->LicensePath();
                // Closed here so that the next row's search meets only its own box.
                form->accept();
            }
        EXPECT_EQ(w.KMBAbout1.Lang, r.lang);
        EXPECT_EQ(w.KMBAbout1.License, QString::fromLatin1(r.licence));
        EXPECT_EQ(title, QString::fromUtf8(AboutLang(r.lang).Caption));
        // The shipped licence documents lie beside the program.
        EXPECT_EQ(licence, QStringLiteral(QUORVEL_DIR) + r.licence);
    }
    // Both settings outlast the test and would otherwise reach the ones run after it.
    ClearLanguageTexts();
    SetProgramFolder("");
}

}  // namespace

#include "AboutTest.moc"
