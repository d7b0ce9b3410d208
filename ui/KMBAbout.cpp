/*
 * Gathers what the about box displays and opens it. Execute completes the empty version and
 * comment properties of its object, then builds the box from that object. The version,
 * licence-holder and account-name helpers are free functions that work from their arguments or the
 * system, so they need no about box. The maker's address and the author's name and mail are macros
 * that the build may define beforehand.
 */
#include "KMBAbout.h"

#include <pwd.h>
#include <unistd.h>

#include <utility>

#include "About.h"
#include "OpenDialog.h"
#include "ProgramVersion.h"

#ifndef QUORVEL_MAKER_WWW
#define QUORVEL_MAKER_WWW "https://quorvel.example.org/"
#endif
#ifndef QUORVEL_AUTHOR_NAME
#define QUORVEL_AUTHOR_NAME "Quorvel team"
#endif
#ifndef QUORVEL_AUTHOR_MAIL
#define QUORVEL_AUTHOR_MAIL "quorvel@example.org"
#endif

namespace {

constexpr TAboutLang kLang[2] = {
    {"About KMB Software application", "Written by", "This product is", "licensed", "to",
     "No data available"},
    {"Informacje o programie KMB Software", "Program napisał", "", "Licencję", "na program posiada",
     "Brak danych"},
};

}  // namespace

// Any value but 1 selects entry 0, so -1 or 7 can not index outside the table.
const TAboutLang& AboutLang(int lang) { return kLang[lang == 1 ? 1 : 0]; }

QString VersionText(int major, int minor, int release, int build) {
    // Release 0 is left out: 2, 1, 0, 345 gives "Version 2.1 (Build 345)", while release 3 gives
    // "Version 2.1.3 (Build 345)".
    if (release != 0)
        return QStringLiteral("Version %1.%2.%3 (Build %4)")
            .arg(major)
            .arg(minor)
            .arg(release)
            .arg(build);
    return QStringLiteral("Version %1.%2 (Build %3)").arg(major).arg(minor).arg(build);
}

TRegisteredLines RegisteredLines(const TRegistration& first, const TRegistration& second,
                                 const QString& noData) {
    const QString dot = QStringLiteral("• "), arrow = QStringLiteral("» ");
    TRegisteredLines lines;
    if (!first.Owner.isEmpty()) lines.User = dot + first.Owner;
    if (!first.Organization.isEmpty()) lines.Organization = dot + first.Organization;
    // The sources are never mixed: if the first knows only an organisation, User stays empty even
    // when the second has an owner.
    if (lines.User.isEmpty() && lines.Organization.isEmpty()) {
        lines.User = arrow + (second.Owner.isEmpty() ? noData : second.Owner);
        if (!second.Organization.isEmpty()) lines.Organization = arrow + second.Organization;
    }
    return lines;
}

QString FullNameFromGecos(const char* gecos) {
    if (gecos == nullptr) return {};
    const QString all = QString::fromUtf8(gecos);
    // "Full Name,Room 5" gives "Full Name"; text without a comma is taken whole.
    return all.section(QLatin1Char(','), 0, 0).trimmed();
}

TRegistration AccountRegistration() {
    TRegistration r;
    // Without an account entry getpwuid returns null and the owner stays empty. The entry lies in
    // storage that later calls may overwrite, so the name is copied out at once.
    if (const passwd* pw = getpwuid(getuid())) r.Owner = FullNameFromGecos(pw->pw_gecos);
    return r;
}

TKMBAbout::TKMBAbout() = default;

void TKMBAbout::GetFileVersion(int& major, int& minor, int& release, int& build) {
    const TFileVersion v = ProgramFileVersion();
    major = v.Major;
    minor = v.Minor;
    release = v.Release;
    build = v.Build;
}

QString TKMBAbout::GetVersionText() {
    int major = 0, minor = 0, release = 0, build = 0;
    GetFileVersion(major, minor, release, build);
    return VersionText(major, minor, release, build);
}

// QStringLiteral accepts only a literal, so a build's own definition must be a quoted string.
QString TKMBAbout::BuiltInWWW() { return QStringLiteral(QUORVEL_MAKER_WWW); }

QString TKMBAbout::BuiltInEmail() {
    return QStringLiteral("mailto:") + QStringLiteral(QUORVEL_AUTHOR_MAIL);
}

QString TKMBAbout::AuthorName() { return QString::fromUtf8(QUORVEL_AUTHOR_NAME); }

QString TKMBAbout::MakerName() { return QStringLiteral("KMB Software"); }

void TKMBAbout::Execute(QWidget* parent, std::function<void(int)> then) {
    // The empty properties from the program file and the built-in values.
    int major = 0, minor = 0, release = 0, build = 0;
    GetFileVersion(major, minor, release, build);
    // The result is stored in the object, so a later Execute keeps it. Version 2.1.3 becomes "2.1"
    // here.
    if (AppVer.isEmpty()) AppVer = QStringLiteral("%1.%2").arg(major).arg(minor);
    if (Comments.isEmpty()) Comments = QString::fromStdString(ProgramBuildDate());
    // The box, filled and shown modally; freed when it closes.
    OpenDialog(new TfrmAbout(*this, parent), std::move(then), parent);
}
