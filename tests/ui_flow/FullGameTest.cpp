// The program as it starts: settings, splash loading, the game window and its popup.
// A game against the computer is played by mouse presses on the board until the result
// page shows; the game is saved and the window closed, which writes the settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "AddOnInstall.h"
#include "ArchiveCtrl.h"
#include "ContinueOffer.h"
#include "EventWait.h"
#include "FlatControls.h"
#include "Folders.h"
#include "GameAssist.h"
#include "GameKeeper.h"
#include "GameTypes.h"
#include "InstallView.h"
#include "KeptGame.h"
#include "LangText.h"
#include "MainWindow.h"
#include "QtTranslations.h"
#include "RegCtrl.h"
#include "Splash.h"
#include "UiData.h"
#include "pages/ConfigMultimediaPage.h"
#include "pages/ConfigPage.h"
#include "pages/GameOverPage.h"
#include "pages/LanguagePage.h"
#include "pages/OwnerDrawnCombo.h"
#include "pages/SavePage.h"

namespace {

// Every value of the main settings block, so that the store reads as a whole.
QString SettingsText(const QString& animationSpeed,
                     const QString& language = QStringLiteral("English")) {
    return QStringLiteral(
               "[Quorvel]\n"
               "PW_Name=sz:Player 2\nPB_Name=sz:Tester\nLanguage=sz:") +
           language +
           QStringLiteral(
               "\n"
               "PW_Type=dword:00000001\nPB_Type=dword:00000000\nPW_AILevel=dword:00000000\n"
               "PB_AILevel=dword:00000000\nAILibName=sz:quorvel.qai\nBackground%20Index=dword:"
               "00000000\n"
               "Disk%20Index=dword:00000000\nBackground%20Custom%20Color=dword:00000000\n"
               "Startup%20Type=dword:00000000\nAnimation%20Speed=") +
           animationSpeed +
           QStringLiteral(
               "\nSound%20Volume=dword:00000000\nCustom%20TCP%20Port=dword:00000000\n"
               "First%20Run=dword:00000000\nTCP%20Port=dword:00007d96\nSave%20Game=dword:00000002\n"
               "BPP=dword:00000000\nSkin=sz:\nAuto%20Lookup=dword:00000000\nShow%20Marks=dword:"
               "00000000\n"
               "Lookup%20Timeout=dword:000003e8\n");
}

// The popup showing modally right now, if any (the start-up language page has its own).
TfrmPopup* ShowingPopup() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmPopup*>(w); p && p->IsModal() && p->isVisible()) return p;
    return nullptr;
}

class ProgramFlow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        const QString dir = folder.path();
        ASSERT_TRUE(QFile::link(QStringLiteral(QUORVEL_DIR "Data"), dir + QStringLiteral("/Data")));
        ASSERT_TRUE(QFile::link(QStringLiteral(QUORVEL_DIR "quorvel.qai"),
                                dir + QStringLiteral("/quorvel.qai")));
        QDir(dir).mkpath(QStringLiteral("Skins"));
        SetProgramFolder(dir.toStdString() + "/");
        ResetUiPictures();
        ClearLanguageTexts();
        QDir().mkpath(QString::fromStdString(SettingsFilePath()).section(QLatin1Char('/'), 0, -2));
        QFile::remove(QString::fromStdString(SettingsFilePath()));
    }
    void TearDown() override {
        watcher.stop();
        program.reset();
        ClearLanguageTexts();
        SetApplyTexts({});
        SetProgramFolder("");
        ResetUiPictures();
    }
    void WriteSettings(const QString& text) {
        QFile f(QString::fromStdString(SettingsFilePath()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    // Start-up as the program entry runs it: settings, the language page when no
    // language is set, then the splash's loading.
    void Start() {
        program = std::make_unique<TProgram>();
        LoadSettings(program->Settings, program->Settings.FBlackPlayer,
                     program->Settings.FWhitePlayer);
        if (program->Game.Settings().FLanguage.empty()) {
            TStartupLanguagePage language(*program);
            bool chosen = false;
            language.Open([&chosen] { chosen = true; });
            ASSERT_TRUE(WaitUntil([&] { return chosen; }, kEventWaitMs, "a language chosen"));
        }
        TfrmSplash splash(*program);
        splash.LoadGame();
        ASSERT_TRUE(WaitUntil([&] { return splash.LoadingDone(); }, kEventWaitMs, "the loading"));
        ASSERT_NE(program->Main, nullptr);
        ASSERT_NE(program->Main->Popup(), nullptr);
    }
    // Runs `step` on every modal popup page that shows, until it returns false.
    void OnPopup(std::function<bool(TfrmPopup&)> step) {
        onPopup = std::move(step);
        watcher.setInterval(1);
        QObject::connect(&watcher, &QTimer::timeout, [this] {
            TfrmPopup* p = ShowingPopup();
            if (p && p->ModalResult() == mrNone && onPopup && !onPopup(*p)) onPopup = nullptr;
        });
        watcher.start();
    }
    // A new game from the new-game page as it stands (OK); true once it has begun.
    bool NewGameByOk() {
        OnPopup([](TfrmPopup& p) {
            p.btOKClick();
            return false;
        });
        program->Main->btNewGameClick();
        return WaitUntil(
            [&] { return program->Main->FPage == 1 && !program->Main->Popup()->IsModal(); },
            kEventWaitMs, "the new game begun");
    }
    // A left press on the board square (col, row), as the mouse gives it.
    void PressSquare(int col, int row) {
        auto* board = program->Main->findChild<TDisplay32*>("Display32");
        const QPointF pos(col * 43 + 21, row * 43 + 21);
        QMouseEvent press(QEvent::MouseButtonPress, pos, board->mapToGlobal(pos), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(board, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, board->mapToGlobal(pos),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(board, &release);
    }

    QTemporaryDir folder;
    std::unique_ptr<TProgram> program;
    QTimer watcher;
    std::function<bool(TfrmPopup&)> onPopup;
};

}  // namespace

TEST_F(ProgramFlow, WholeGameAgainstTheComputerEndsOnTheResultPageAndIsSaved) {
    WriteSettings(SettingsText(QStringLiteral("dword:00000000")));
    Start();
    TGame& game = program->Game;
    TfrmMain& main = *program->Main;
    ASSERT_EQ(game.Settings().FAnimationSpeed, 0);
    ASSERT_EQ(game.Settings().FSaveGameMode, sgmAlways);

    // New game: the page comes filled from the settings; OK starts the game.
    bool newGameSeen = false;
    OnPopup([&](TfrmPopup& p) {
        EXPECT_EQ(p.CurrentPage(), TPageId::NewGame);
        newGameSeen = true;
        p.btOKClick();
        return false;
    });
    main.btNewGameClick();
    ASSERT_TRUE(WaitUntil([&] { return newGameSeen && !main.Popup()->IsModal(); }, kEventWaitMs,
                          "the new-game page confirmed"));
    ASSERT_EQ(game.FBlack.Kind, kLocal);
    ASSERT_EQ(game.FWhite.Kind, kComputer);

    // The result page, then the save page with a comment.
    QString headline;
    bool saved = false;
    OnPopup([&](TfrmPopup& p) {
        if (p.CurrentPage() == TPageId::GameOver) {
            headline = p.PageAs<TGameOverPage>(TPageId::GameOver)->lbResult->text();
            EXPECT_EQ(p.PageAs<TGameOverPage>(TPageId::GameOver)->cbSave->currentIndex(),
                      sgmAlways);
            p.btOKClick();
            return true;
        }
        if (p.CurrentPage() == TPageId::SaveGame) {
            p.PageAs<TSavePage>(TPageId::SaveGame)
                ->edSaveComment->setPlainText(QStringLiteral("played by the test"));
            p.btOKClick();
            saved = true;
            return false;
        }
        ADD_FAILURE() << "unexpected page " << int(p.CurrentPage());
        p.CloseModal(mrCancel);
        return false;
    });

    // Black's moves: the first legal square each time black is to move.
    int blackMoves = 0;
    QElapsedTimer guard;
    guard.start();
    while (!saved && guard.elapsed() < 120000) {
        if (!game.GameEnded() && game.CurrentPlayer() == &game.FBlack &&
            !main.Presenter().AnimationTimerRunning() && !ShowingPopup()) {
            bool moved = false;
            for (int row = 0; row < 8 && !moved; ++row)
                for (int col = 0; col < 8 && !moved; ++col)
                    if (game.Position().FBoard[TSquare(col, row)] == kNone &&
                        game.Position().FlipCounts(TSquare(col, row), kBlack).Total > 0) {
                        const int before = game.Position().FMoveCount;
                        PressSquare(col, row);
                        moved = game.Position().FMoveCount != before;
                        EXPECT_TRUE(moved) << "a legal square was refused";
                        ++blackMoves;
                    }
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_TRUE(saved) << "the game did not reach the save page";
    EXPECT_GE(blackMoves, 2);
    EXPECT_TRUE(game.GameEnded());
    EXPECT_FALSE(headline.isEmpty());

    // The archive holds exactly this game.
    std::vector<TArchiveRecord> records;
    ASSERT_TRUE(ReadArchive(ArchiveFilePath(), records).Ok);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(QFileInfo(QString::fromStdString(ArchiveFilePath())).size(), 432);
    EXPECT_EQ(records[0].BlackName.Bytes(), "Tester");
    EXPECT_EQ(records[0].WhiteName.Bytes(), "Computer");
    EXPECT_EQ(records[0].Comment.Bytes(), "played by the test");
    EXPECT_EQ(records[0].MoveOrder, game.Position().FMoveOrder);
    EXPECT_EQ(records[0].Duration, game.FGameTime);
    EXPECT_EQ(game.Settings().FSaveGameMode, sgmAlways);
    // A game played to its end leaves nothing to continue.
    main.Helpers().Keeper().Flush();
    EXPECT_EQ(ReadKeptGame(KeptGamePath()).File, TKeptFile::None);

    // Closing the window writes the settings; "Always save game" is kept.
    main.close();
    TGame reread;
    LoadSettings(reread.Settings(), reread.FBlack, reread.FWhite);
    EXPECT_EQ(reread.Settings().FSaveGameMode, sgmAlways);
    EXPECT_EQ(reread.Settings().FLanguage.Bytes(), "English");
    EXPECT_EQ(reread.FBlack.Name.Bytes(), "Tester");
}

// Menu leaves a game at once, as always, but the game is kept: the menu offers it, also
// after the program was closed and started again (with other players of its own by then),
// and continuing brings back the board, the side to move and the computer at its level,
// which goes on answering. A new game gives the kept one up.
TEST_F(ProgramFlow, ALeftGameIsContinuedAfterARestartWithTheComputerAtItsLevel) {
    WriteSettings(SettingsText(QStringLiteral("dword:00000000"))
                      .replace(QStringLiteral("PW_AILevel=dword:00000000"),
                               QStringLiteral("PW_AILevel=dword:00000002")));
    Start();
    ASSERT_TRUE(NewGameByOk());
    auto blackToMove = [this](int moves) {
        TGame& g = program->Game;
        return WaitUntil([&g, this, moves] {
            return g.Position().FMoveCount == moves && g.CurrentPlayer() == &g.FBlack &&
                   !program->Main->Presenter().AnimationTimerRunning() && !g.ComputerThinking();
        });
    };
    auto playFirstLegal = [this] {
        const TSquare sq = program->Game.Position().LegalMoves(kBlack).front();
        PressSquare(sq.Col, sq.Row);
    };
    ASSERT_TRUE(blackToMove(0));
    playFirstLegal();
    ASSERT_TRUE(blackToMove(2)) << "black's move and the computer's reply";
    const TPosition left = program->Game.Position();
    auto continueButton = [this] {
        return program->Main->findChild<TFlatButton*>(QStringLiteral("btContinueGame"));
    };
    EXPECT_TRUE(continueButton()->isHidden()) << "no offer during the game";

    program->Main->btMenuClick();
    EXPECT_EQ(program->Main->FPage, 0);
    EXPECT_TRUE(continueButton()->isVisible());
    program->Main->close();
    program.reset();

    // The next start: the player's own choices are other ones by now.
    WriteSettings(SettingsText(QStringLiteral("dword:00000000"))
                      .replace(QStringLiteral("PW_Type=dword:00000001"),
                               QStringLiteral("PW_Type=dword:00000000")));
    Start();
    TfrmMain& main = *program->Main;
    TGame& game = program->Game;
    ASSERT_TRUE(continueButton()->isVisible()) << "offered at the start";
    const uint32_t played = main.Helpers().Keeper().Kept()->PlayedMs;
    EXPECT_GT(played, 0u);
    EXPECT_TRUE(continueButton()->toolTip().contains(QStringLiteral("Tester")));
    EXPECT_TRUE(main.FormKeyDown(Qt::Key_F2));
    ASSERT_EQ(main.FPage, 1);
    EXPECT_EQ(game.Position().FBoard, left.FBoard);
    EXPECT_EQ(game.Position().FMoveOrder, left.FMoveOrder);
    EXPECT_EQ(game.Position().FSideToMove, kBlack);
    EXPECT_EQ(game.FBlack.Name.Bytes(), "Tester");
    EXPECT_EQ(game.FWhite.Kind, kComputer);
    EXPECT_EQ(game.FWhite.Level, 2);
    EXPECT_EQ(game.Settings().FWhitePlayer.Kind, kLocal) << "the player's own choice stays";
    EXPECT_GE(main.Presenter().GameClockReading(), played) << "the clock counts on";
    EXPECT_TRUE(continueButton()->isHidden());
    EXPECT_TRUE(main.Helpers().Assist().UndoAvailable()) << "the moves are the game's own";

    // The game goes on: the computer answers black's next move.
    playFirstLegal();
    ASSERT_TRUE(blackToMove(4));
    main.btMenuClick();
    main.Helpers().Keeper().Flush();
    const TKeptRead kept = ReadKeptGame(KeptGamePath());
    ASSERT_EQ(kept.File, TKeptFile::Kept);
    EXPECT_EQ(kept.Game->Moves.Moves.size(), 4u) << "the last game left is the one kept";

    // A new game gives it up.
    ASSERT_TRUE(NewGameByOk());
    ASSERT_EQ(main.FPage, 1);
    main.Helpers().Keeper().Flush();
    EXPECT_EQ(ReadKeptGame(KeptGamePath()).File, TKeptFile::None);
    main.btMenuClick();
    EXPECT_TRUE(continueButton()->isHidden()) << "a game without a move is not kept";
}

// Something else where the unfinished game is kept (another program's file, a damaged
// one) is not offered and stays as it was through a game left unfinished.
TEST_F(ProgramFlow, AForeignFileWhereTheGameIsKeptStaysAsItWas) {
    WriteSettings(SettingsText(QStringLiteral("dword:00000000")));
    const QString path = QString::fromStdString(KeptGamePath());
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray foreign("Quorvel unfinished game 1\nblack 0 0 -\nwhite 1 0 -\nstart 0\n");
    // The next test in this process finds the folder as it was.
    const std::unique_ptr<const QString, void (*)(const QString*)> removed(
        &path, [](const QString* p) { QFile::remove(*p); });
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(foreign);
    }
    Start();
    auto* offer = program->Main->findChild<TFlatButton*>(QStringLiteral("btContinueGame"));
    EXPECT_TRUE(offer->isHidden()) << "a damaged file is no game to continue";
    ASSERT_TRUE(NewGameByOk());
    const TSquare sq = program->Game.Position().LegalMoves(kBlack).front();
    PressSquare(sq.Col, sq.Row);
    ASSERT_TRUE(WaitUntil([&] { return program->Game.Position().FMoveCount == 2; }));
    program->Main->btMenuClick();
    program->Main->close();
    program.reset();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), foreign);
}

TEST_F(ProgramFlow, DamagedSettingsGiveTheDefaultsAndAreWrittenWholeAtClose) {
    // One value of a foreign type spoils the whole block: no language, so the language
    // page comes first.
    WriteSettings(SettingsText(QStringLiteral("hex(7):01,02")));
    bool languagePageSeen = false;
    OnPopup([&](TfrmPopup& p) {
        EXPECT_EQ(p.CurrentPage(), TPageId::LangSelect);
        auto* page = p.PageAs<TLanguagePage>(TPageId::LangSelect);
        page->cbLangSelect->setCurrentIndex(
            page->cbLangSelect->findText(QStringLiteral("English")));
        languagePageSeen = true;
        p.btOKClick();
        return false;
    });
    Start();
    EXPECT_TRUE(languagePageSeen);
    EXPECT_EQ(program->Game.Settings().FLanguage.Bytes(), "English");
    EXPECT_EQ(LanguageText("POPUPGAMEOVER").LossyCp1250().Bytes(), "Game summary");
    EXPECT_NE(program->Game.FBlack.Name.Bytes(), "Tester");  // the default name

    program->Main->close();
    TGame reread;
    LoadSettings(reread.Settings(), reread.FBlack, reread.FWhite);
    EXPECT_EQ(reread.Settings().FLanguage.Bytes(), "English");  // the block reads whole again
    EXPECT_EQ(reread.Settings().FLibName, "quorvel.qai");
    QFile f(QString::fromStdString(SettingsFilePath()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("hex(7)"));
}

// The stored hosts with a gap in their numbering, as the join page would read them.
namespace {
const QString kGappedHosts =
    QStringLiteral("Hosts\\host02=sz:alpha.lan\nHosts\\host05=sz:beta.lan\n");

QStringList StoredHostNames() {
    QSettings raw(QString::fromStdString(SettingsFilePath()), QSettings::IniFormat);
    raw.beginGroup(QStringLiteral("Quorvel/Hosts"));
    return raw.childKeys();
}
}  // namespace

TEST_F(ProgramFlow, ARunWithoutTheJoinPageLeavesTheStoredHostsAsTheyAre) {
    WriteSettings(SettingsText(QStringLiteral("dword:00000000")) + kGappedHosts);
    Start();
    program->Main->close();
    EXPECT_EQ(StoredHostNames(), (QStringList{QStringLiteral("host02"), QStringLiteral("host05")}));
    TGame reread;
    LoadSettings(reread.Settings(), reread.FBlack, reread.FWhite);
    EXPECT_EQ(reread.Settings().FHosts, (std::vector<TCp1250Text>{Utf8ToCp1250Text("alpha.lan"),
                                                                  Utf8ToCp1250Text("beta.lan")}));
}

TEST_F(ProgramFlow, SetLanguageSavesTheChoiceAndLeavesTheStoredHostsAsTheyAre) {
    WriteSettings(QStringLiteral("[Quorvel]\n") + kGappedHosts);
    OnPopup([&](TfrmPopup& p) {
        EXPECT_EQ(p.CurrentPage(), TPageId::LangSelect);
        auto* page = p.PageAs<TLanguagePage>(TPageId::LangSelect);
        page->cbLangSelect->setCurrentIndex(
            page->cbLangSelect->findText(QStringLiteral("English")));
        p.btOKClick();
        return false;
    });
    program = std::make_unique<TProgram>();
    {
        TStartupLanguagePage language(*program);
        bool saved = false;
        language.SelectLanguageOnly([&saved] { saved = true; });
        ASSERT_TRUE(WaitUntil([&] { return saved; }, kEventWaitMs, "the choice saved"));
    }
    EXPECT_EQ(program->Main, nullptr) << "no game window";
    TGame reread;
    LoadSettings(reread.Settings(), reread.FBlack, reread.FWhite);
    EXPECT_EQ(reread.Settings().FLanguage.Bytes(), "English");
    EXPECT_EQ(StoredHostNames(), (QStringList{QStringLiteral("host02"), QStringLiteral("host05")}));
}

namespace {

// Runs `answer` on each modal dialog of type T that shows while the watch lives.
template <class T>
class TModalWatch {
public:
    explicit TModalWatch(std::function<void(T&)> answer) : answer_(std::move(answer)) {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
            if (d && d->isVisible()) answer_(*d);
        });
        timer_.start();
    }

private:
    std::function<void(T&)> answer_;
    QTimer timer_;
};

}  // namespace

// Qt's own buttons speak the language chosen in the settings: the colour dialog of the
// configuration in the running program, and the question when a skin is opened from
// the desktop.
TEST_F(ProgramFlow, QtsOwnButtonsSpeakTheChosenLanguage) {
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                       QStringLiteral("/qtbase_pl.qm")))
        GTEST_SKIP() << "Qt's translations (qt6-translations-l10n) are not installed";
    const QString skin = folder.path() + QStringLiteral("/Opened.qsk");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEL_DIR "Skins/Midnight.qsk"), skin));
    const struct {
        const char* language;
        const char* cancel;  // the colour dialog's Cancel
        const char* yes;     // the question's Yes and No
        const char* no;
    } rows[] = {
        {"Polski", "Anuluj", "&Tak", "&Nie"},
        {"English", "Cancel", "&Yes", "&No"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        WriteSettings(
            SettingsText(QStringLiteral("dword:00000000"), QString::fromLatin1(row.language)));
        Start();
        ASSERT_EQ(program->Game.Settings().FLanguage.Bytes(), row.language);

        // The configuration's custom board colour opens the colour dialog; cancelled.
        QString cancel;
        TModalWatch<QColorDialog> colourDialog([&](QColorDialog& d) {
            const auto* buttons = d.findChild<QDialogButtonBox*>();
            if (buttons && buttons->button(QDialogButtonBox::Cancel))
                cancel = buttons->button(QDialogButtonBox::Cancel)->text();
            d.reject();
        });
        bool configSeen = false, inside = false;
        OnPopup([&](TfrmPopup& p) {
            if (inside) return true;  // the colour dialog runs
            inside = true;
            configSeen = p.CurrentPage() == TPageId::Config;
            if (configSeen) {
                TConfigMultimediaPage* mm = p.PageAs<TConfigPage>(TPageId::Config)->Multimedia;
                mm->cbBackColor->setCurrentIndex(mm->cbBackColor->count() - 1);
                mm->cbBackColorClick();
            }
            p.CloseModal(mrCancel);
            return false;
        });
        program->Main->btConfigClick();
        EXPECT_TRUE(WaitUntil(
            [&] { return inside && !program->Main->Popup()->IsModal() && !cancel.isEmpty(); },
            kEventWaitMs, "the configuration and its colour dialog to close"));
        EXPECT_TRUE(configSeen);
        EXPECT_EQ(cancel, QString::fromUtf8(row.cancel));
        watcher.stop();
        program->Main->close();
        program.reset();

        // A skin opened from the desktop: the question, answered No.
        QString yes, no;
        TModalWatch<QMessageBox> question([&](QMessageBox& box) {
            if (box.button(QMessageBox::Yes)) yes = box.button(QMessageBox::Yes)->text();
            if (box.button(QMessageBox::No)) {
                no = box.button(QMessageBox::No)->text();
                box.button(QMessageBox::No)->click();
            } else {
                box.reject();
            }
        });
        TSettings settings;
        TInstallMessages messages;
        bool finished = false;
        EXPECT_FALSE(InstallSkin(skin.toStdString(), settings, messages, [&] { finished = true; }));
        EXPECT_TRUE(WaitUntil([&] { return finished; }, kEventWaitMs, "the question answered"));
        EXPECT_EQ(yes, QString::fromUtf8(row.yes));
        EXPECT_EQ(no, QString::fromUtf8(row.no));
        EXPECT_FALSE(QFile::exists(folder.path() + QStringLiteral("/Skins/Opened.qsk")));
    }
    ClearLanguageTexts();
    UseQtTranslations();
}
