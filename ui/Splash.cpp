#include "Splash.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "Cp1250.h"
#include "FlatControls.h"
#include "Folders.h"
#include "G32ImageList.h"
#include "HelpReport.h"
#include "LangCtrl.h"
#include "LangText.h"
#include "LanguageFonts.h"
#include "PictureNames.h"
#include "ProgramVersion.h"
#include "QtTranslations.h"
#include "QuorvelMessage.h"
#include "RegCtrl.h"
#include "UiData.h"
#include "WhileAlive.h"
#include "WindowControls.h"
#include "pages/HelpPage.h"
#include "pages/PageText.h"

namespace {

constexpr TAsciiText kDataFailureText =
    "Cannot load required file(s). Application will be terminated.\r\nPlease try to re-install "
    "Quorvel.";

long VmRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

QString VersionText() {
    const TFileVersion v = ProgramFileVersion();
    return QStringLiteral("v %1.%2").arg(v.Major).arg(v.Minor);
}

void PreparePopupBackground(TProgram& program) {
    TPictureCollection list;
    try {
        list.LoadFile(DataFolder() + "quorvel.dat");
        list.FindPicture("popup").CopyToBitmap(program.Display.PopupBackground());
    } catch (const std::exception&) {
        // Without the picture the popup stays rectangular on its plain colour.
    }
    list.Clear();
}

TStartupLanguagePage::TStartupLanguagePage(TProgram& program) : program_(program), host_(program) {
    PreparePopupBackground(program);
    popup_ = std::make_unique<TfrmPopup>(host_);
}

void TStartupLanguagePage::Open(std::function<void()> then) {
    popup_->ShowLangSelect([then = std::move(then)](int) {
        if (then) then();
    });
}

void TStartupLanguagePage::SelectLanguageOnly(std::function<void()> then) {
    TSettings& settings = program_.Settings;
    LoadSettings(settings, settings.FBlackPlayer, settings.FWhitePlayer);
    Open([&settings, then = std::move(then)] {
        // The join page was not opened: the stored hosts stay as they are.
        SaveSettings(settings, settings.FBlackPlayer, settings.FWhitePlayer);
        if (then) then();
    });
}

// ---- TfrmSplash ----------------------------------------------------------------------

TfrmSplash::TfrmSplash(TProgram& program)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      program_(program) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Quorvel"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x3A, 0x8A, 0x00));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(QuorvelFont(11, false));  // plain Tahoma, not the game window's bold

    // The hourglass while loading.
    QApplication::setOverrideCursor(Qt::WaitCursor);

    imSplash = new QLabel(this);
    imSplash->setObjectName(QStringLiteral("imSplash"));
    imSplash->setTextFormat(Qt::PlainText);
    imSplash->setGeometry(0, 0, 400, 80);
    const QImage picture = UiPicture(pic::kSplash);
    if (!picture.isNull()) {
        imSplash->setPixmap(QPixmap::fromImage(picture));
        imSplash->resize(UiPictureSize(picture));
    }

    // The version.
    lbVersion = new QLabel(this);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    lbVersion->setTextFormat(Qt::PlainText);
    lbVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lbVersion->setGeometry(350, 64, 46, 13);
    lbVersion->setText(VersionText());

    lbProgress = new QLabel(this);
    lbProgress->setObjectName(QStringLiteral("lbProgress"));
    lbProgress->setTextFormat(Qt::PlainText);
    lbProgress->setGeometry(7, 62, 118, 13);

    pbLoading = new TFlatProgressBar(this);
    pbLoading->setObjectName(QStringLiteral("pbLoading"));
    pbLoading->setGeometry(125, 58, 220, 14);
    pbLoading->SetAnimated(false);
    pbLoading->SetBackColor(QColor(0x3A, 0x8A, 0x00));
    pbLoading->SetColor(Qt::white);
    pbLoading->SetContrast(1);
    pbLoading->SetRange(0, 9);
    pbLoading->SetPosition(0);

    // Loading starts a second after the splash appeared.
    timer1_.setInterval(1000);
    timer1_.setSingleShot(true);
    connect(&timer1_, &QTimer::timeout, this, &TfrmSplash::Timer1Timer);
    timer1_.start();
    waitClock_.start();

    // As large as the splash picture; centred on the screen.
    setFixedSize(imSplash->width(), imSplash->height());
    CentreOnScreen(*this);

    // The first progress text.
    lbProgress->setText(QStringLiteral("Initialization..."));
}

TfrmSplash::~TfrmSplash() {
    if (!loaded_) QApplication::restoreOverrideCursor();
}

void TfrmSplash::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!loaded_) {
        timer1_.start();
        waitClock_.restart();
    }
}

void TfrmSplash::Timer1Timer() {
    timer1_.stop();
    waitedNs_ = waitClock_.nsecsElapsed();
    LoadGame();
}

void TfrmSplash::Step(int position) {
    pbLoading->SetPosition(position);
    ShowProgress();
}

void TfrmSplash::ShowProgress() {
    // The loading steps run one after another on this thread: paint the splash now,
    // without letting other events in between.
    if (isVisible()) repaint();
}

void TfrmSplash::LoadGame() {
    if (loaded_) return;
    loaded_ = true;
    TGame& game = program_.Game;

    // The game window and its data.
    lbProgress->setText(QStringLiteral("Loading data..."));
    Step(1);
    // The game window.
    program_.Main =
        std::make_unique<TfrmMain>(game, program_.Display, program_.AI, program_.AIView);
    TfrmMain& main = *program_.Main;
    Step(2);
    // Its data; without them the program ends.
    lbProgress->setText(QStringLiteral("Preparing graphics..."));
    ShowProgress();
    if (!main.PrepareForm()) {
        QApplication::restoreOverrideCursor();
        OpenQuorvelMessage(nullptr, QText(TCp1250Text(kDataFailureText)), TMessageKind::Error,
                           [] { std::exit(1); });
        return;
    }
    Step(3);
    // The popup window.
    main.CreatePopup(&program_.UDPServer);
    Step(4);
    SetApplyTexts([&main] { main.ApplyTexts(); });
    LoadLanguageFirst();
}

void TfrmSplash::LoadLanguageFirst() {
    // The language, until one loads: the language page until the choice is one that loads.
    if (!LoadLanguage(program_.Game.Settings().FLanguage.Text(), true)) {
        QApplication::restoreOverrideCursor();
        program_.Main->Popup()->ShowLangSelect(WhileAlive(this, [this](int) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            LoadLanguageFirst();
        }));
        return;
    }
    LoadWithLanguage();
}

void TfrmSplash::LoadWithLanguage() {
    TGame& game = program_.Game;
    TfrmMain& main = *program_.Main;
    TfrmPopup& popup = *main.Popup();
    UseQtTranslations();  // Qt's own dialogs in the same language
    UseLanguageFonts();   // Chinese and Japanese in their own forms
    Step(5);
    // Help: the document of the language and the viewer's runtime must exist (the
    // viewer itself starts when help is first shown).
    lbProgress->setText(QStringLiteral("Preparing help..."));
    ShowProgress();
    SetUpHelp(popup);
    main.ChangeMPage(0);
    Step(6);
    // Colour depth: warn once about fewer than 16 bits per pixel; the loading goes on once
    // the warning is closed.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const int bits = screen->depth();
        if (bits < 16) {
            const bool warn = game.Settings().FLowColor;
            game.Settings().FLowColor = false;
            if (warn) {
                popup.ShowWarning(FormatText(LanguageText("LOWBPP"), {bits}),
                                  WhileAlive(this, [this](int) { LoadSkinsAndShow(); }));
                return;
            }
        }
    }
    LoadSkinsAndShow();
}

void TfrmSplash::LoadSkinsAndShow() {
    TGame& game = program_.Game;
    TfrmMain& main = *program_.Main;
    Step(7);
    // The built-in skin.
    lbProgress->setText(QStringLiteral("Loading skin..."));
    ShowProgress();
    main.LoadSkin("quorvel.dat");
    Step(8);
    // Sound output; the program runs silent when it can't start.
    lbProgress->setText(QStringLiteral("Preparing sound..."));
    ShowProgress();
    game.FSoundAvailable = main.Sound().Start();
    Step(9);
    // The chosen skin; forgotten when its file is gone.
    if (!main.LoadSkin(game.Settings().FSkin)) game.Settings().FSkin.clear();
    Step(10);
    // The game window replaces the splash.
    main.show();
    main.raise();
    main.activateWindow();
    hide();
    QApplication::restoreOverrideCursor();
    done_ = true;
    // The moment the game window is on screen, for the start-up benchmark: once the
    // events that show it have run.
    if (program_.ReportStartup) QTimer::singleShot(0, this, &TfrmSplash::ReportStartup);
}

void TfrmSplash::ReportStartup() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("QUORVEL_STARTUP shown_ns=%lld splash_wait_ns=%lld vmrss_kb=%ld\n",
                (long long)now.tv_sec * 1000000000LL + now.tv_nsec, (long long)waitedNs_,
                VmRssKb());
    std::fflush(stdout);
    // "help": go on to open help and report that too.
    if (qgetenv("QUORVEL_REPORT_STARTUP") == "help" && program_.Main) {
        ReportHelpOpening(*program_.Main);
        return;
    }
    QCoreApplication::exit(0);
}
