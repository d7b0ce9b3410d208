#pragma once
// For the start-up benchmark (QUORVEL_REPORT_STARTUP=help): opens help the way F1 does,
// once the game window is on screen, waits for the first painted help page and prints
// the time it took and the memory of the program and of the web engine's processes:
//
//   QUORVEL_HELP painted_ns=<ns from the request> vmrss_kb=<program>
//                engine_rss_kb=<sum over the engine's processes> pss_kb=<all, shared split>
//
// then ends the program. Prints "QUORVEL_HELP failed" when no help page shows.
#include <QImage>

class TfrmMain;

void ReportHelpOpening(TfrmMain& main);

// Whether a picture of the help viewer shows a page: drawn, not one plain colour, on the
// left (the frame document's navigation) and on the right (the topic).
bool LooksLikePaintedHelp(const QImage& viewer);
