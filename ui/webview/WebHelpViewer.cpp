// The help viewer module: the help page's HTML viewer on Qt WebEngine. The program loads
// this module the first time help is shown (HelpViewerModule.cpp), so the web engine
// starts then and not with the program.
//
// The viewer is silent: no dialogs of its own (script messages, file choosers, a context
// menu), no storage on disk, and every navigation is first put to the help page, which
// decides whether it is followed, plays the click sound for the user's own, and opens web
// addresses outside.
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QQuickWindow>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <exception>

#include "HelpViewer.h"

namespace {

THelpNavigationKind KindOf(QWebEnginePage::NavigationType type) {
    switch (type) {
        case QWebEnginePage::NavigationTypeLinkClicked:
            return THelpNavigationKind::LinkClicked;
        case QWebEnginePage::NavigationTypeTyped:
            return THelpNavigationKind::Typed;
        case QWebEnginePage::NavigationTypeFormSubmitted:
            return THelpNavigationKind::FormSubmitted;
        case QWebEnginePage::NavigationTypeBackForward:
            return THelpNavigationKind::BackForward;
        case QWebEnginePage::NavigationTypeReload:
            return THelpNavigationKind::Reload;
        case QWebEnginePage::NavigationTypeRedirect:
            return THelpNavigationKind::Redirect;
        default:
            return THelpNavigationKind::Other;
    }
}

// Finds the frame by its name in the frame document, replaces its document and gives it
// the keyboard within the page. Runs in the program's own script world, so it works while
// the documents' scripts are off.
constexpr const char* kLoadIntoFrameScript = R"JS(
(function (a) {
    var w = window.frames[a[0]];
    if (!w) {
        var e = document.getElementsByName(a[0]);
        for (var i = 0; i < e.length && !w; ++i) w = e[i].contentWindow;
    }
    if (!w) return false;
    w.location.replace(a[1]);
    w.focus();  // the keys scroll the topic
    return true;
})(%1)
)JS";

void MakeSilent(QWebEngineSettings* s) {
    // The help documents need no scripts; the program's own run in a world of their own.
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
}

class THelpWebPage : public QWebEnginePage {
public:
    THelpWebPage(QWebEngineProfile* profile, IHelpViewerHost* host, QObject* parent)
        : QWebEnginePage(profile, parent), host_(host) {
        MakeSilent(settings());
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return host_->BeforeNavigate(url, KindOf(type), isMainFrame);
    }
    // A link that asks for a window of its own: the address goes to the help page as a
    // followed link (a web address opens outside); a help document then loads here.
    QWebEnginePage* createWindow(WebWindowType) override {
        auto* catcher = new TNewWindowPage(profile(), this);
        return catcher;
    }
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override {
        return false;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override {
        return {};
    }

private:
    // Never shown: takes the first navigation of the new window and goes away.
    class TNewWindowPage : public QWebEnginePage {
    public:
        TNewWindowPage(QWebEngineProfile* profile, THelpWebPage* owner)
            : QWebEnginePage(profile, owner), owner_(owner) {
            MakeSilent(settings());
        }

    protected:
        bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
            if (!done_) {
                done_ = true;
                if (owner_->host_->BeforeNavigate(url, THelpNavigationKind::LinkClicked, true))
                    owner_->load(url);
                deleteLater();
            }
            return false;
        }

    private:
        THelpWebPage* owner_;
        bool done_ = false;
    };

    IHelpViewerHost* host_;
};

class TWebHelpViewer : public IHelpViewer {
public:
    TWebHelpViewer(QWidget* parent, IHelpViewerHost* host) {
        // No storage name: nothing of the viewer reaches the disk.
        profile_ = new QWebEngineProfile();
        profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile_->setSpellCheckEnabled(false);
        view_ = new QWebEngineView(parent);
        view_->setObjectName(QStringLiteral("wbHelp"));
        page_ = new THelpWebPage(profile_, host, view_);
        view_->setPage(page_);
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        view_->setFocusPolicy(Qt::ClickFocus);  // no tab stop
        view_->setToolTip(QString());
        QObject::connect(page_, &QWebEnginePage::loadStarted, [this] { frameReady_ = false; });
        QObject::connect(page_, &QWebEnginePage::loadFinished, [this](bool) {
            frameReady_ = true;
            RunPending();
        });
    }

    ~TWebHelpViewer() override {
        // The page before its profile.
        delete view_.data();
        delete profile_;
    }

    QWidget* Widget() override { return view_; }

    void Load(const QUrl& document) override {
        frameReady_ = false;
        page_->load(document);
    }

    void LoadIntoFrame(const QUrl& document, const QString& frameName) override {
        pending_ = document;
        pendingFrame_ = frameName;
        if (frameReady_) RunPending();
    }

    void Evaluate(const QString& script, std::function<void(const QVariant&)> done) override {
        if (!page_) return;
        page_->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                             [done = std::move(done)](const QVariant& v) {
                                 if (done) done(v);
                             });
    }

private:
    void RunPending() {
        if (pending_.isEmpty() || !page_) return;
        const QJsonArray args{pendingFrame_, pending_.toString(QUrl::FullyEncoded)};
        pending_.clear();
        const QString json = QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
        page_->runJavaScript(QString::fromLatin1(kLoadIntoFrameScript).arg(json),
                             QWebEngineScript::ApplicationWorld);
    }

    QWebEngineProfile* profile_ = nullptr;
    QPointer<QWebEngineView> view_;
    QPointer<THelpWebPage> page_;
    bool frameReady_ = false;
    QUrl pending_;
    QString pendingFrame_;
};

}  // namespace

extern "C" Q_DECL_EXPORT IHelpViewer* QuorvelCreateHelpViewer(QWidget* parent,
                                                              IHelpViewerHost* host,
                                                              int interfaceVersion) {
    if (interfaceVersion != kHelpViewerInterface || host == nullptr) return nullptr;
    // The engine shares an OpenGL context with the windows. Made now, when help is first
    // needed: made at start-up it would cost every run time and memory.
    static bool initialised = false;
    if (!initialised) {
        // On Wayland the help page is drawn inside the game window, a window made for
        // drawing in software: the view draws in software too. Asking for OpenGL there
        // would recreate the game window under the view, which a compositor without GPU
        // buffers does not survive.
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QtWebEngineQuick::initialize();
        initialised = true;
    }
    try {
        return new TWebHelpViewer(parent, host);
    } catch (const std::exception&) { return nullptr; }
}
