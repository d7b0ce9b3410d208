/*
 * Shows how a game ended and carries the player's save choice on to the next step. SetResult has
 * BuildGameOverText compose the texts, the cup's name and the applause flag from the game, then
 * fills the labels and preselects the stored save mode. OkClicked writes the choice back to the
 * game's settings and either closes the dialog or turns to the save page; the analysis button
 * leads to another page instead. The index in cbSave is itself the TSaveGameMode value, so the
 * order of its items, texts and pictures must follow that enum.
 */
#include "GameOverPage.h"

#include <QPainter>
#include <cstdlib>

#include "AnalysisPage.h"
#include "CountForm.h"
#include "FlatControls.h"
#include "GameCtrl.h"
#include "GameTimeText.h"
#include "GameTypes.h"
#include "LangText.h"
#include "ListPageParts.h"
#include "OwnerDrawnCombo.h"
#include "PageText.h"
#include "PictureNames.h"
#include "SavePage.h"
#include "ScreenPicture.h"
#include "Shape.h"
#include "UiData.h"

namespace {

constexpr uint32_t kResultColor = 0x5B5B5B;

// The picture of each save choice, drawn by the program when the window pictures carry
// none: a crossed circle, a disk, a disk with a repeat mark.
QPixmap DrawnSaveImage(int mode) {
    QPixmap pm(16, 16);
    // A new pixmap starts with undefined content, so it has to be cleared before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0xFF, 0xFF, 0xFF);
    if (mode == 0) {
        p.setPen(QPen(ink, 1.6));
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.drawLine(QPointF(4.5, 11.5), QPointF(11.5, 4.5));
        return pm;
    }
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    p.fillRect(QRectF(5, 3, 6, 4), ink);
    p.fillRect(QRectF(4.5, 9, 7, 4.5), ink);
    if (mode == 2) {
        p.setPen(QPen(QColor(0x88, 0x88, 0xAA), 1.2));
        // Qt counts arc angles in sixteenths of a degree, so 360 * 16 is the whole ellipse.
        p.drawArc(QRectF(5.5, 9.5, 5, 3.5), 0, 360 * 16);
    }
    return pm;
}

}  // namespace

TUiText PointsWord(int count) {
    // The plural rule follows the language in use, picked by its HELPPREFIX text; 22 takes
    // POINTS2-4 under the rule that counts it as few.
    switch (CountForm(count, CountRuleOfLanguage(LanguageText("HELPPREFIX").Utf8()))) {
        case TCountForm::Zero:
            return LanguageText("POINTS0");
        case TCountForm::One:
            return LanguageText("POINTS1");
        case TCountForm::Few:
            return LanguageText("POINTS2-4");
        default:
            return LanguageText("POINTSELSE");
    }
}

TUiText ShownPlayerName(const TPlayer& player) {
    switch (player.Kind) {
        case kComputer:
            return LanguageText("PLAYERCOMP");
        case kRemote:
            return "@" + player.Name.Text();
        default:
            return player.Name.Text();
    }
}

// The winner is taken as given, not worked out from the counts. With black winning 40 to 24, d is
// 16 and the margin line is BLACKADV filled with 16 and its points word; in a draw the margin
// stays empty and its line in the summary is blank.
TGameOverText BuildGameOverText(const TGame& game, TSide winner) {
    TGameOverText out;
    const int b = game.DiscCount(kBlack);
    const int w = game.DiscCount(kWhite);
    // The language texts become part of the format, so their placeholders are filled in this
    // order: black's count and word, white's count and word, then the margin and the time for the
    // two %s. A translation that drops or swaps a placeholder shifts what follows.
    const TUiText format = LanguageText("SUMMARY") + ":\r\n  " + LanguageText("BLACKPOINTS") +
                           "\r\n  " + LanguageText("WHITEPOINTS") + "\r\n  %s\r\n\r\n  %s";
    TUiText margin;
    const int d = std::abs(b - w);
    if (winner == kBlack || winner == kWhite) {
        const TPlayer& p = winner == kBlack ? game.FBlack : game.FWhite;
        out.Headline = FormatText(LanguageText("WINNERIS"), {ShownPlayerName(p)});
        margin = FormatText(LanguageText(winner == kBlack ? "BLACKADV" : "WHITEADV"),
                            {d, PointsWord(d)});
        out.Cup = winner == kBlack ? pic::kCupBlack : pic::kCupWhite;
        out.Applause = p.Kind == kLocal;
    } else {
        out.Headline = LanguageText("DRAW") + "!";
        out.Cup = pic::kCupDraw;
    }
    // A negative time counts as 0; cast as it is, -1 would become 4294967295.
    const TUiText time = GameTimeText(uint32_t(std::max<int32_t>(game.FGameTime, 0)));
    out.Summary = FormatText(format, {b, PointsWord(b), w, PointsWord(w), margin, time});
    return out;
}

TGameOverPage::TGameOverPage(TfrmPopup& popup)
    : TGameOverPageBase(popup, TPageId::GameOver, {"POPUPGAMEOVER", "Podsumowanie rozgrywki"}) {
    lbResult = MakePlainLabel(this, "lbResult");
    lbResult->setGeometry(20, 20, 356, 26);
    lbResult->setFont(QuorvelFont(19));
    QPalette pal = lbResult->palette();
    pal.setColor(QPalette::WindowText, WinColor(kResultColor));
    lbResult->setPalette(pal);

    lbResultComment = MakePlainLabel(this, "lbResultComment");
    lbResultComment->move(135, 80);
    lbResultComment->setFont(QuorvelFont(11));
    lbResultComment->setPalette(pal);
    lbResultComment->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    imCupWinner = MakePlainLabel(this, "imCupWinner");
    imCupWinner->move(32, 75);

    cbSave = new TOwnerDrawnCombo(this);
    cbSave->setObjectName(QStringLiteral("cbSave"));
    cbSave->setGeometry(135, 177, 150, 25);
    cbSave->SetItemHeight(19);
    cbSave->SetColors(QColor(0x88, 0x88, 0xAA), Qt::white);
    // Handed over as a function, so the colour is looked up when it is called and not fixed while
    // the page is built.
    cbSave->SetSelectColor([this] { return WinColor(Popup().FSelectColor); });
    cbSave->SetPictures(
        [](int i) {
            const QImage pic = UiPictureFrame(pic::kSaveImages, i);
            return pic.isNull() ? DrawnSaveImage(i) : MagentaKeyed(pic);
        },
        1, 2);
    cbSave->SetTextPlace(20, -1);
    // The three items must exist before ApplyTexts, since setItemText changes only items that are
    // there.
    for (const char* text : {"Don't save game", "Save game", "Always save game"})
        cbSave->addItem(QString::fromLatin1(text));
    // Qt emits activated for the user's choice alone, so the setCurrentIndex in SetResult makes no
    // click.
    connect(cbSave, &QComboBox::activated, this, [this] {
        if (Popup().isVisible()) Popup().Host().PlayClickSound();
    });

    btAnalysis = MakeRowButton(*this, "btGameAnalysis", 295, "Analiza", [this] { OpenAnalysis(); });
    btAnalysis->setGeometry(295, 177, 80, 25);
}

void TGameOverPage::Activated() { LookLikeOk(*this, {btAnalysis}); }

// Without a game, an analysis page or a replay request, the result page simply stays. The analysis
// is prepared before its page is shown, and is told to come back to this one.
void TGameOverPage::OpenAnalysis() {
    TGame* game = Popup().Host().Game();
    auto* page = Popup().PageAs<TAnalysisPage>(TPageId::Analysis);
    if (!game || !page) return;
    const auto request = ReplayRequestOfGame(*game);
    if (!request) return;
    page->Prepare(*request, TPageId::GameOver);
    Popup().SetPage(TPageId::Analysis);
}

void TGameOverPage::ApplyTexts() {
    const char* keys[3] = {"SAVENEVER", "SAVEGAME", "SAVEALWAYS"};
    for (int i = 0; i < 3; ++i) cbSave->setItemText(i, QText(LanguageText(keys[i])));
    btAnalysis->setText(QText(LanguageText("BTANALYSIS")));
}

QImage TGameOverPage::CupPicture(const std::string& name) const {
    // The cups are the renderer's: the board graphics the main window has loaded.
    const TG32ImageList* graphics = Popup().Host().Graphics();
    // Without loaded graphics the picture is null, which SetResult shows as an empty label of size
    // 0.
    return graphics ? ScreenPicture(graphics->Items, name, -1, PictureRatio()) : QImage();
}

// Call it once the game's disc counts are final. Without a game the page keeps what it showed
// before.
void TGameOverPage::SetResult(TSide winner) {
    TGame* game = Popup().Host().Game();
    if (!game) return;
    const TGameOverText text = BuildGameOverText(*game, winner);
    lbResult->setText(QText(text.Headline));
    QString summary = QText(text.Summary);
    // The summary is built with \r\n breaks; the label gets plain \n.
    summary.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lbResultComment->setText(summary);
    lbResultComment->adjustSize();
    const QImage cup = CupPicture(text.Cup);
    imCupWinner->setPixmap(QPixmap::fromImage(cup));
    imCupWinner->resize(cup.isNull() ? QSize(0, 0) : UiPictureSize(cup));
    if (text.Applause && game->FSoundAvailable) Popup().Host().PlayClapSound();
    // A stored mode beyond the list selects the first item.
    cbSave->setCurrentIndex(
        game->Settings().FSaveGameMode <= sgmAlways ? game->Settings().FSaveGameMode : 0);
}

// Choices 0 and 1 both leave sgmNever stored, while 2 stays stored and is preselected after the
// next game. The choice is kept in a local, so resetting the setting below doesn't stop this game
// from going to the save page.
void TGameOverPage::OkClicked() {
    TGame* game = Popup().Host().Game();
    // currentIndex() is -1 when nothing is selected, which counts as "Don't save game".
    const int choice = std::max(cbSave->currentIndex(), 0);
    if (game) game->Settings().FSaveGameMode = uint8_t(choice);
    if (choice == sgmNever || !game) {
        Popup().CloseModal(mrOk);
        return;
    }
    // "Save game" is offered once; the next game starts from "Don't save game" again.
    if (choice == sgmSaveThis) game->Settings().FSaveGameMode = sgmNever;
    // From here the save page has the dialog, so it is not closed; only when there is no such page
    // does OK end it at once.
    if (auto* save = Popup().PageAs<TSavePage>(TPageId::SaveGame)) {
        save->Prepare();
        Popup().SetPage(TPageId::SaveGame);
    } else {
        Popup().CloseModal(mrOk);
    }
}
