#pragma once
// The about box's data and its Execute: the texts that differ between the maker's
// programs, the fixed English and Polish texts of the box, the version text, and the
// registered user shown in the box.
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// The fixed texts of the about box in one language.
struct TAboutLang {
    const char* Caption;
    const char* WrittenBy;
    const char* Product;  // may be empty
    const char* Licensed;
    const char* To;
    const char* NoData;
};
// Lang 0 English, 1 Polish; anything else English.
const TAboutLang& AboutLang(int lang);

// "Version %d.%d.%d (Build %d)", or without the release when it is 0.
QString VersionText(int major, int minor, int release, int build);

// The owner and organisation to whom the system is registered, as one source knows them.
struct TRegistration {
    QString Owner;
    QString Organization;
};
// The two lines of the box: user and organisation.
struct TRegisteredLines {
    QString User;
    QString Organization;
};
// From the first source: "• " and each value that is not empty. Only when both come out
// empty, from the second: "» " and the owner, or "» " and `noData` without one; "» " and
// the organisation, or nothing.
TRegisteredLines RegisteredLines(const TRegistration& first, const TRegistration& second,
                                 const QString& noData);
// The full name in an account's comment field (GECOS): its first comma-separated field.
QString FullNameFromGecos(const char* gecos);
// This account: its full name as the owner; no organisation.
TRegistration AccountRegistration();

class TKMBAbout {
public:
    TKMBAbout();

    QString AppName;    // program name
    QString AppVer;     // short version; from the program's version when empty
    QImage AppLogo;     // icon of the header; the program's icon when null
    QString CopyYears;  // years of the copyright notice, "2025, 2026"
    QString Comments;   // comment line; the build date when empty
    QString WWW;        // the maker's web address; built in when empty
    QString Email;      // the author's "mailto:" link; built in when empty
    uint8_t Lang = 0;   // 0 English, 1 Polish
    QString License;    // file name of the licence in the program folder

    // The version of the program file: major, minor, release, build.
    static void GetFileVersion(int& major, int& minor, int& release, int& build);
    static QString GetVersionText();

    // Fills the empty properties, builds the box and shows it modally; returns at once.
    // `then` hears the box's result once it is closed (while `parent` lives); the box is
    // freed then.
    void Execute(QWidget* parent = nullptr, std::function<void(int)> then = {});

    // The maker's built-in values.
    static QString BuiltInWWW();
    static QString BuiltInEmail();
    static QString AuthorName();
    static QString MakerName();
};
