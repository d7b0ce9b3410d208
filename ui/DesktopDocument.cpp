/*
 * Hands an existing path to the desktop as a file URL, anything else as a strictly parsed URL.
 */
#include "DesktopDocument.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void OpenDesktopDocument(const std::string& address) {
    const QString a = QString::fromStdString(address);
    if (QFileInfo::exists(a)) QDesktopServices::openUrl(QUrl::fromLocalFile(a));
    else QDesktopServices::openUrl(QUrl(a, QUrl::StrictMode));
}
