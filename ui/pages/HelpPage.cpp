/*
 * Keeps one help viewer, loads documents into it and decides what its links may do.
 * SetFrameDocument gives the path first; PrepareViewer then creates the viewer on demand, and
 * LoadTopic puts a topic into its content frame. PlaceViewer shares the area between the note and
 * the viewer, and runs whenever either may have changed. While a document loads, the viewer asks
 * BeforeNavigate whether to follow an address.
 */
#include "HelpPage.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QWidget>

#include "FlatControls.h"
#include "HelpNavigation.h"
#include "HelpViewerModule.h"
#include "LangCtrl.h"
#include "LangText.h"
#include "PageText.h"

namespace {

QUrl DocumentUrl(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path));
}

// Gives the content frame the document's focus, so that the keys scroll the topic rather
// than the frame document around it.
constexpr const char* kFocusFrameScript = R"JS(
(function (name) {
    var e = document.getElementsByName(name);
    if (e.length && e[0].contentWindow) e[0].contentWindow.focus();
    else window.focus();
})(%1)
)JS";

}  // namespace

THelpPage::THelpPage(TfrmPopup& popup)
    : THelpPageBase(popup, TPageId::Help, {"POPUPHELP", "Pomoc Quorvel"}) {
    lbHelpNote = MakePlainLabel(this, "lbHelpNote");
    lbHelpNote->setWordWrap(true);
    lbHelpNote->setFont(QuorvelFont());  // its own, so its height is known when placed
    lbHelpNote->hide();
}

void THelpPage::ApplyTexts() {
    const bool note = HelpInEnglishInstead();
    lbHelpNote->setText(note ? QText(LanguageText("HELPINENGLISH")) : QString());
    lbHelpNote->setVisible(note);
    PlaceViewer();
}

void THelpPage::PlaceViewer() {
    QRect area(16, 15, 368, 221);
    // isHidden() tells the note's own state; isVisible() would also be false while the page itself
    // is not on screen.
    if (!lbHelpNote->isHidden()) {
        const int h =
            QFontMetrics(lbHelpNote->font())
                .boundingRect(QRect(0, 0, area.width(), 1000), Qt::TextWordWrap, lbHelpNote->text())
                .height();
        lbHelpNote->setGeometry(area.left(), area.top(), area.width(), h);
        // Only the top edge moves, the bottom stays: a note 26 high puts the viewer at 44 with a
        // height of 192.
        area.setTop(area.top() + h + 3);
    }
    if (viewer_ && viewer_->Widget()) viewer_->Widget()->setGeometry(area);
}

// The viewer before the page's own widgets go.
THelpPage::~THelpPage() { viewer_.reset(); }

// The path is kept even without a viewer, for PrepareViewer to load later. An empty path leaves an
// existing viewer's document in place.
void THelpPage::SetFrameDocument(const std::string& path) {
    const bool changed = path != frameDocument_;
    frameDocument_ = path;
    // A viewer that shows the help of another language loads the new one.
    if (changed && viewer_ && !path.empty()) viewer_->Load(DocumentUrl(path));
}

bool THelpPage::PrepareViewer() {
    if (viewer_) return true;
    // A failed creation is not tried again, but a missing path is no failure: once one is set, the
    // next call can succeed.
    if (viewerFailed_ || frameDocument_.empty()) return false;
    viewer_ = CreateHelpViewer(this, *this);
    if (!viewer_ || !viewer_->Widget()) {
        viewer_.reset();
        viewerFailed_ = true;
        return false;
    }
    QWidget* view = viewer_->Widget();
    PlaceViewer();
    view->show();
    viewer_->Load(DocumentUrl(frameDocument_));
    return true;
}

// True means that the viewer is there, not that a topic was loaded.
bool THelpPage::LoadTopic(const std::string& path) {
    if (!PrepareViewer()) return false;
    // An empty path (a name that would leave the help folder) loads nothing.
    if (!path.empty())
        viewer_->LoadIntoFrame(DocumentUrl(path), QString::fromLatin1(kHelpTargetFrame));
    return true;
}

void THelpPage::Shown(TStartAction) {
    if (!viewer_) return;
    viewer_->Widget()->setFocus(Qt::OtherFocusReason);
    // The quotes make the name a string literal in the script, so the name must hold no quote or
    // backslash itself.
    const QString name = QStringLiteral("\"%1\"").arg(QLatin1String(kHelpTargetFrame));
    viewer_->Evaluate(QString::fromLatin1(kFocusFrameScript).arg(name), nullptr);
}

bool THelpPage::BeforeNavigate(const QUrl& url, THelpNavigationKind kind, bool mainFrame) {
    const THelpNavigation n = DecideHelpNavigation(url, kind);
    if (n.ClickSound) Popup().Host().PlayClickSound();
    if (n.OpenOutside) QDesktopServices::openUrl(url);
    // Only documents for a frame within are noted, not the frame document around them.
    if (n.FollowInside && !mainFrame) lastFrameDocument_ = url;
    return n.FollowInside;
}

void SetUpHelp(TfrmPopup& popup) {
    const std::string path = HelpFramePath();
    popup.FHelpAvailable = !path.empty() && QFileInfo(QString::fromStdString(path)).isFile() &&
                           HelpViewerRuntimePresent();
    // An empty path when help is unavailable makes PrepareViewer refuse, so no viewer is created.
    if (auto* page = popup.PageAs<THelpPageBase>(TPageId::Help))
        page->SetFrameDocument(popup.FHelpAvailable ? path : std::string());
}
