#pragma once
// Page 4, help: the HTML viewer of the help documents at (16, 15), 368 x 221. The frame
// document of the language holds a content frame named "Quorvel - Main", into which the
// program loads single topics. The viewer (a web engine) is created the first time help
// is needed, not at start-up; it keeps its document between showings. A language without
// help of its own shows the English help under a line that says so (lbHelpNote); the
// viewer then starts below it.
#include <QUrl>
#include <memory>
#include <string>

#include "HelpViewer.h"
#include "LangCtrl.h"
#include "Popup.h"

// The name the frame documents give their content frame.
inline constexpr const char* kHelpTargetFrame = "Quorvel - Main";

class THelpPage : public THelpPageBase, public IHelpViewerHost {
    Q_OBJECT
public:
    explicit THelpPage(TfrmPopup& popup);
    ~THelpPage() override;

    void SetFrameDocument(const std::string& path) override;
    bool PrepareViewer() override;
    bool LoadTopic(const std::string& path) override;
    void ApplyTexts() override;
    // On screen: the keyboard goes to the topic, so that it scrolls at once.
    void Shown(TStartAction action) override;

    // The viewer's navigation check (wbBeforeNavigate): the click sound for what the user
    // starts, web and mail addresses through the desktop, help documents inside.
    bool BeforeNavigate(const QUrl& url, THelpNavigationKind kind, bool mainFrame) override;

    // The viewer; null until help was first needed.
    IHelpViewer* Viewer() const { return viewer_.get(); }
    // The last document a frame of the viewer was allowed to load (for tests and tools).
    QUrl LastFrameDocument() const { return lastFrameDocument_; }

    QLabel* lbHelpNote = nullptr;

private:
    void PlaceViewer();
    std::string frameDocument_;
    std::unique_ptr<IHelpViewer> viewer_;
    bool viewerFailed_ = false;
    QUrl lastFrameDocument_;
};

// Start-up, after the language is settled: help is available when the frame document of
// the language exists and the viewer's runtime is there. Sets FHelpAvailable and hands
// the frame document to the help page; starts no web engine.
void SetUpHelp(TfrmPopup& popup);
