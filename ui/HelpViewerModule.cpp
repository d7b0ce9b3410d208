#include "HelpViewerModule.h"

#include <unistd.h>
#include <QByteArray>
#include <QFileInfo>
#include <QLibrary>
#include <QLibraryInfo>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "Folders.h"

namespace {

constexpr const char* kModuleName = "quorvel_help.so";

// Flags the help viewer's web engine starts with: nothing in the background, no updates
// of components, no reports, pings or logging; drawing in software (a help page needs no
// graphics card, and a virtual display has none to give).
constexpr const char* kEngineFlags[] = {
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-domain-reliability",
    "--disable-breakpad",
    "--no-pings",
    "--disable-gpu",
    "--disable-logging",
    "--log-level=3",
};

std::string& ModuleOverride() {
    static std::string path;
    return path;
}

bool ExecutableExists(const QString& path) {
    const QFileInfo f(path);
    return f.isFile() && f.isExecutable();
}

// The messages the web engine prints when, as here on purpose, it starts after the
// application: advice for programs that start it with the application.
// The same for running without the engine's sandbox, which the program chose (as root).
bool IsEngineStartAdvice(const QString& text) {
    return text.contains(QLatin1String("initialized from a plugin")) ||
           text.contains(QLatin1String("Sandboxing disabled by user")) ||
           text.contains(QLatin1String("QtWebEngineQuick::initialize() called with")) ||
           text.contains(QLatin1String("AA_ShareOpenGLContexts must be set before"));
}

QtMessageHandler& PreviousHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if ((type == QtWarningMsg || type == QtInfoMsg) && IsEngineStartAdvice(text)) return;
    if (type == QtInfoMsg && context.category &&
        qstrcmp(context.category, "qt.webenginecontext") == 0)
        return;
    if (QtMessageHandler previous = PreviousHandler()) previous(type, context, text);
    else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

TCreateHelpViewerProc LoadFactory() {
    static QLibrary* library = nullptr;
    static TCreateHelpViewerProc factory = nullptr;
    static bool tried = false;
    if (tried) return factory;
    tried = true;
    PrepareHelpViewerEnvironment();
    // The module stays loaded for the rest of the run: the engine can not be unloaded.
    library = new QLibrary(QString::fromStdString(HelpViewerModulePath()));
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    PreviousHandler() = qInstallMessageHandler(QuietHandler);
    if (library->load())
        factory = reinterpret_cast<TCreateHelpViewerProc>(library->resolve(kCreateHelpViewerName));
    return factory;
}

}  // namespace

std::string HelpViewerModulePath() {
    if (!ModuleOverride().empty()) return ModuleOverride();
    return ProgramFolder() + kModuleName;
}

void SetHelpViewerModulePath(const std::string& path) { ModuleOverride() = path; }

bool HelpViewerRuntimePresent() {
    if (!QFileInfo(QString::fromStdString(HelpViewerModulePath())).isFile()) return false;
    const QByteArray given = qgetenv("QTWEBENGINEPROCESS_PATH");
    if (!given.isEmpty()) return ExecutableExists(QString::fromLocal8Bit(given));
    return ExecutableExists(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                            QLatin1String("/QtWebEngineProcess"));
}

void PrepareHelpViewerEnvironment() {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const char* flag : kEngineFlags) {
        const QByteArray f(flag);
        const QByteArray name = f.left(f.indexOf('=') < 0 ? f.size() : f.indexOf('='));
        if (flags.contains(name)) continue;  // the caller's own value stands
        if (!flags.isEmpty()) flags += ' ';
        flags += f;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    // The engine's sandbox does not run as root; without it the engine would not start.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

std::unique_ptr<IHelpViewer> CreateHelpViewer(QWidget* parent, IHelpViewerHost& host) {
    const TCreateHelpViewerProc factory = LoadFactory();
    if (factory == nullptr) return nullptr;
    return std::unique_ptr<IHelpViewer>(factory(parent, &host, kHelpViewerInterface));
}
