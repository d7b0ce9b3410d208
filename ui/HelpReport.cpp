/*
 * Measures how long help takes to appear and how much memory it costs, reading the memory figures
 * from /proc. ReportHelpOpening notes the time, starts a polling timer and triggers the help
 * click; each tick grabs the viewer's picture until LooksLikePaintedHelp accepts it or a minute
 * has passed. One result line is then printed and the application exits with 0 or 1.
 */
#include "HelpReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <set>

#include "HelpViewer.h"
#include "MainWindow.h"
#include "pages/HelpPage.h"

namespace {

// A field of /proc/<pid>/status or smaps_rollup in kB ("VmRSS:", "Pss:"); 0 when absent.
long ProcKb(const QString& file, const char* field) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray key(field);
    // The colon in the key matters: "Pss:" does not match a "Pss_Anon:" line. From "VmRSS:   1234
    // kB" the key is cut off, the rest trimmed, and the first word gives 1234.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The processes below this one (the web engine's helpers), found by their parents.
QList<long> Descendants() {
    QMap<long, long> parentOf;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const long pid = name.toLong(&ok);
        if (!ok) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray s = stat.readAll();
        // The fields after the command name, which may itself hold blanks.
        const QList<QByteArray> rest = s.mid(s.lastIndexOf(')') + 2).split(' ');
        // For "12 (a b) S 7 ..." the list starts at "S", so rest[1] is the parent, 7.
        if (rest.size() > 1) parentOf[pid] = rest[1].toLong();
    }
    QList<long> found;
    std::set<long> known{long(QCoreApplication::applicationPid())};
    // The map runs by pid, not by ancestry, so a child may come before its parent; passes repeat
    // until one adds nothing. The known set also keeps a pid from being listed twice.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it)
            if (known.count(it.value()) && !known.count(it.key())) {
                known.insert(it.key());
                found.push_back(it.key());
                grew = true;
            }
    }
    return found;
}

long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

int DistinctColours(const QImage& img, const QRect& area) {
    std::set<QRgb> colours;
    // Clipping keeps pixel() inside the image, and an empty area yields 0. Sampling skips every
    // other row and column.
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2) colours.insert(img.pixel(x, y));
    return int(colours.size());
}

}  // namespace

bool LooksLikePaintedHelp(const QImage& viewer) {
    if (viewer.isNull()) return false;
    const int w = viewer.width(), h = viewer.height();
    // At width 900 the left area is columns 0 to 224 and the right one 300 to 899; the strip
    // between them is not judged.
    return DistinctColours(viewer, QRect(0, 0, w / 4, h)) >= 4 &&
           DistinctColours(viewer, QRect(w / 3, 0, w - w / 3, h)) >= 8;
}

void ReportHelpOpening(TfrmMain& main) {
    TfrmPopup* popup = main.Popup();
    auto* page = popup ? popup->PageAs<THelpPage>(TPageId::Help) : nullptr;
    if (!page || !popup->FHelpAvailable) {
        std::printf("QUORVEL_HELP failed\n");
        std::fflush(stdout);
        QCoreApplication::exit(1);
        return;
    }
    const long long asked = NowNs();
    auto* poll = new QTimer(&main);
    auto* clock = new QElapsedTimer;
    clock->start();
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, &main, [poll, clock, page, asked] {
        IHelpViewer* viewer = page->Viewer();
        const bool painted = viewer && viewer->Widget()->isVisible() &&
                             LooksLikePaintedHelp(viewer->Widget()->grab().toImage());
        if (!painted && clock->elapsed() < 60000) return;
        const long long at = NowNs();
        // Stopped before clock is freed, because every tick reads clock.
        poll->stop();
        delete clock;
        if (!painted) {
            std::printf("QUORVEL_HELP failed\n");
        } else {
            // Pss divides shared pages among their users, so it can be summed over processes; a
            // process that has gone by now adds 0.
            long engineRss = 0, pss = ProcKb(QStringLiteral("/proc/self/smaps_rollup"), "Pss:");
            for (long pid : Descendants()) {
                engineRss += ProcKb(QStringLiteral("/proc/%1/status").arg(pid), "VmRSS:");
                pss += ProcKb(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), "Pss:");
            }
            std::printf("QUORVEL_HELP painted_ns=%lld vmrss_kb=%ld engine_rss_kb=%ld pss_kb=%ld\n",
                        at - asked, ProcKb(QStringLiteral("/proc/self/status"), "VmRSS:"),
                        engineRss, pss);
        }
        std::fflush(stdout);
        QCoreApplication::exit(painted ? 0 : 1);
    });
    poll->start();
    // As F1 does.
    main.btHelpClick();
}
