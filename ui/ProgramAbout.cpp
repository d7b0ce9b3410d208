/*
 * Gathers the about box's data anew on each call; of the four version numbers, the mail subject
 * carries just major and minor.
 */
#include "ProgramAbout.h"

#include "PictureNames.h"
#include "ProgramVersion.h"
#include "UiData.h"

TKMBAbout ProgramAbout() {
    TKMBAbout about;
    about.AppName = QString::fromUtf8("Quorvel™");
    about.AppLogo = UiPicture(pic::kAboutAppLogo);
    about.CopyYears = QStringLiteral("2026");
    const TFileVersion v = ProgramFileVersion();
    about.Email = TKMBAbout::BuiltInEmail() +
                  QStringLiteral("?subject=Quorvel %1.%2").arg(v.Major).arg(v.Minor);
    return about;
}
