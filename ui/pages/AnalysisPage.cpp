/*
 * Has one game analysed and shows the result as a graph, a list of mistakes and a line of text.
 * Prepare comes first: it stores the game and either keeps a result it already has or calls Start.
 * The source's answers arrive through a callback in Progress, and once one has ended, ShowAnalysis
 * puts up the final state; Cancel and a missing source lead there too. run_ tells the current
 * analysis from earlier ones, so that late answers are dropped. ChooseStep records a jump before
 * the popup closes, and TakeAnalysisJump collects it afterwards.
 */
#include "AnalysisPage.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <array>
#include <utility>

#include "AnalysisGraph.h"
#include "FlatControls.h"
#include "GameCtrl.h"
#include "LangText.h"
#include "ListPageParts.h"
#include "NamedOpenings.h"
#include "OpeningLabel.h"
#include "PageText.h"
#include "Palette.h"

namespace {

// Used for the pixmap and for the list's icon size alike, so that the dots are drawn unscaled.
constexpr int kDotSize = 10;

// A dot in the colour of the mistake's size, for its row in the list.
QIcon SizeDot(TMistakeSize size) {
    QPixmap pm(kDotSize, kDotSize);
    // A new pixmap has undefined contents, so it is cleared before the dot is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 90), 1.0));
    p.setBrush(TAnalysisGraph::MistakeColor(size));
    // One pixel in from the edge: the circle spans 1 to 9 and its outline 0.5 to 9.5, inside the
    // 10-pixel picture.
    p.drawEllipse(QRectF(1, 1, kDotSize - 2, kDotSize - 2));
    return QIcon(pm);
}

// An invalid square is written as a dash, so that the row's text still has something in its place.
TCp1250Text SquareOf(TSquare sq) {
    return sq.Valid() ? Utf8ToCp1250Text(SquareName(sq)) : TCp1250Text("-");
}

}  // namespace

TAnalysisPage::TAnalysisPage(TfrmPopup& popup)
    : TPopupPage(popup, TPageId::Analysis, {"POPUPANALYSIS", "Analiza partii"}) {
    pbGraph = new TAnalysisGraph(this);
    pbGraph->setGeometry(15, 8, 370, 116);
    connect(pbGraph, &TAnalysisGraph::stepChosen, this, [this](int step) {
        Popup().Host().PlayClickSound();
        ChooseStep(step);
    });

    lbMistakes = new TFlatListBox(this);
    lbMistakes->setObjectName(QStringLiteral("lbMistakes"));
    lbMistakes->setGeometry(15, 130, 280, 72);
    lbMistakes->setFont(QuorvelFont(11, false));
    lbMistakes->setIconSize(QSize(kDotSize, kDotSize));
    lbMistakes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbMistakes->SetColor(WinColor(kBoxBack));
    lbMistakes->SetFontColor(WinColor(kInkGrey));
    lbMistakes->SetColorBorder(QColor(0x80, 0x80, 0x80));
    // Choosing a row marks its move on the graph; a click goes to its position.
    connect(lbMistakes, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means no current row, and the line saying there are no mistakes is a row without
        // an entry in mistakes_; neither may be used as an index.
        if (row >= 0 && row < int(mistakes_.size()))
            pbGraph->SetMarkedStep(mistakes_[size_t(row)].Number);
    });
    connect(lbMistakes, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = lbMistakes->row(item);
        if (row < 0 || row >= int(mistakes_.size())) return;
        Popup().Host().PlayClickSound();
        // A step counts the moves already played: move 12 was made in the position of step 11.
        ChooseStep(mistakes_[size_t(row)].Number - 1);
    });

    lbAnalysisInfo = MakePlainLabel(this, "lbAnalysisInfo");
    lbAnalysisInfo->setGeometry(15, 205, 275, 32);
    lbAnalysisInfo->setWordWrap(true);
    lbAnalysisInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbAnalysisInfo->setFont(QuorvelFont(11, false));

    pbProgress = new TFlatProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbAnalysis"));
    // The bar lies where the info text's second line would be (the label covers 205 to 237), so
    // Start cuts the label to 16 pixels while the bar shows and ShowAnalysis makes it 32 again.
    pbProgress->setGeometry(15, 224, 270, 10);
    pbProgress->SetRange(0, 100);
    pbProgress->SetBackColor(WinColor(kBoxBack));
    pbProgress->SetColor(WinColor(kInkGrey));
    pbProgress->SetContrast(160);
    pbProgress->hide();

    btAnalysisCancel =
        MakeRowButton(*this, "btAnalysisCancel", 305, "Anuluj", [this] { Cancel(); });
    btAnalysisCancel->hide();
    // Beside the list, once the analysis has ended.
    btAnalysisPlayOn =
        MakeRowButton(*this, "btAnalysisPlayOn", 300, "Graj dalej", [this] { PlayOn(); });
    btAnalysisPlayOn->setGeometry(300, 130, 85, 24);
    lbMistakes->installEventFilter(this);
}

bool TAnalysisPage::eventFilter(QObject* watched, QEvent* event) {
    // P plays on, also while the list has the keyboard (where a letter would search it).
    if (watched == lbMistakes && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift does not matter, but Ctrl+P and Alt+P pass through to the list.
        if (key->key() == Qt::Key_P &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            Popup().Host().PlayClickSound();
            PlayOn();
            return true;
        }
    }
    return TPopupPage::eventFilter(watched, event);
}

// With mistake 12 chosen this gives 11; with no row chosen, the marked step. No mark (-1) becomes
// 0, the start of the game.
int TAnalysisPage::PlayOnStep() const {
    const int row = lbMistakes->currentRow();
    if (row >= 0 && row < int(mistakes_.size())) return mistakes_[size_t(row)].Number - 1;
    return std::max(pbGraph->MarkedStep(), 0);
}

void TAnalysisPage::ApplyTexts() {
    btAnalysisCancel->setText(QText(LanguageText("BTCANCEL")));
    // No label stands beside these: their names are for a screen reader.
    pbGraph->setAccessibleName(QText(LanguageText("A11YGRAPH")));
    lbMistakes->setAccessibleName(QText(LanguageText("A11YMISTAKES")));
    pbProgress->setAccessibleName(QText(LanguageText("A11YANALYSISPROGRESS")));
    btAnalysisPlayOn->setText(QText(LanguageText("BTPLAYONSHORT")));
    btAnalysisPlayOn->setToolTip(QText(LanguageText("BTPLAYONHINT")));
    // The summary and the rows hold translated words, so a finished analysis is shown again in the
    // new language. A running one picks it up with its next progress report.
    if (prepared_ && !running_) ShowAnalysis();
}

void TAnalysisPage::Activated() {
    LookLikeOk(*this, {btAnalysisCancel, btAnalysisPlayOn});
    pbGraph->SetColors(WinColor(kBoxBack), WinColor(kInkGrey), QColor(0x80, 0x80, 0x80),
                       WinColor(Popup().FSelectColor));
    lbMistakes->SetColorItemSelected(WinColor(Popup().FSelectColor));
    lbMistakes->setFocus();
}

void TAnalysisPage::Prepare(const TReplayRequest& game, std::optional<TPageId> backPage) {
    backPage_ = backPage;
    // A jump nobody collected on an earlier visit must not be taken for one chosen on this visit.
    jump_.reset();
    // The same game again: what is known shows at once (a module may have been chosen
    // since that can analyse what this one could not, so only a complete analysis stays).
    const bool known = prepared_ && game.Game == game_.Game &&
                       (running_ || analysis_.End == TAnalysisEnd::Complete);
    // Stored even when the result is kept: only the Game part was compared, and a later jump
    // carries the whole request.
    game_ = game;
    prepared_ = true;
    if (known) return;
    Start();
}

void TAnalysisPage::SetMarkedStep(int step) { pbGraph->SetMarkedStep(step); }

void TAnalysisPage::Start() {
    IAnalysisSource* source = Popup().Host().Analysis();
    analysis_ = TAnalysedGame{};
    // The callback keeps this number. Cancel and the next Start raise run_, so an answer still on
    // its way from this run no longer matches and is ignored.
    const unsigned run = ++run_;
    running_ = true;
    module_ = source ? source->ModuleName() : std::string();
    pbGraph->Clear(int(game_.Game.Moves.size()));
    mistakes_.clear();
    lbMistakes->clear();
    pbProgress->SetPosition(0);
    pbProgress->show();
    btAnalysisCancel->show();
    btAnalysisPlayOn->hide();
    lbAnalysisInfo->resize(275, 16);
    ShowInfo(LanguageText("ANALYSISRUNNING"), false);
    if (source == nullptr) {
        analysis_.End = TAnalysisEnd::CannotAnalyse;
        running_ = false;
        ShowAnalysis();
        return;
    }
    // The state above is set before the call, so that an answer given during the call itself would
    // already count.
    source->Start(game_.Game, [this, run](const TAnalysedGame& sofar) {
        if (run == run_ && running_) Progress(sofar);
    });
}

void TAnalysisPage::Progress(const TAnalysedGame& sofar) {
    analysis_ = sofar;
    if (sofar.Ended()) {
        running_ = false;
        ShowAnalysis();
        return;
    }
    // The graph grows as the moves are judged.
    const int done = int(sofar.Moves.size()), total = std::max(sofar.Total, 1);
    // In whole percent: 15 of 60 moves give 25. Total is taken as at least 1, which keeps a report
    // with no moves from dividing by zero.
    pbProgress->SetPosition(done * 100 / total);
    pbGraph->SetAnalysis(sofar, int(game_.Game.Moves.size()));
    FillMistakes();
    ShowInfo(FormatText(LanguageText("ANALYSISPROGRESS"), {done, sofar.Total}), false);
}

// Does nothing unless an analysis is running, so ChooseStep and Leave can call it freely without
// turning a complete result into a cancelled one. The moves judged so far stay in analysis_ and
// are shown, but Prepare will start such a game afresh.
void TAnalysisPage::Cancel() {
    if (!running_) return;
    if (IAnalysisSource* source = Popup().Host().Analysis()) source->Cancel();
    ++run_;
    running_ = false;
    analysis_.End = TAnalysisEnd::Cancelled;
    ShowAnalysis();
}

void TAnalysisPage::ShowAnalysis() {
    pbProgress->hide();
    btAnalysisCancel->hide();
    btAnalysisPlayOn->show();
    lbAnalysisInfo->resize(370, 32);
    pbGraph->SetAnalysis(analysis_, int(game_.Game.Moves.size()));
    const auto [count, lost] = FillMistakes();
    // Said only of a complete analysis; after a partial one, an empty list proves nothing about
    // the moves not judged.
    if (analysis_.End == TAnalysisEnd::Complete && mistakes_.empty())
        lbMistakes->addItem(QText(LanguageText("ANALYSISNOMISTAKES")));
    const TUiText problem = AnalysisEndText(analysis_.End, module_, analysis_.FailedMove);
    if (!problem.empty()) {
        // A message about how the analysis ended replaces the summary. Cancelling was the player's
        // own choice, so it is not shown as a problem.
        ShowInfo(problem, analysis_.End != TAnalysisEnd::Cancelled);
        return;
    }
    TUiText summary =
        FormatText(LanguageText("ANALYSISSUMMARY"), {count[0], lost[0], count[1], lost[1]});
    if (const TNamedOpening* opening = TOpeningTable::Shipped().Reached(game_.Game))
        summary += TAsciiText(" ") + OpeningLine(opening);
    ShowInfo(summary, false);
}

std::pair<std::array<int, 2>, std::array<int, 2>> TAnalysisPage::FillMistakes() {
    mistakes_.clear();
    for (const TAnalysedMove& m : analysis_.Moves)
        if (MistakeSize(m.Loss()) != TMistakeSize::None) mistakes_.push_back(m);
    // Clearing the list loses the current row, and this runs on every progress report, so the row
    // number is kept and chosen again below if the list still reaches it.
    const int row = lbMistakes->currentRow();
    lbMistakes->clear();
    std::array<int, 2> count{}, lost{};  // black's, white's
    for (const TAnalysedMove& m : mistakes_) {
        const TUiText side = LanguageText(m.Side == kBlack ? "ANALYSISBLACK" : "ANALYSISWHITE");
        const TUiText text =
            FormatText(LanguageText("ANALYSISMISTAKE"),
                       {m.Number, side, SquareOf(m.Played), TUiText::FromUtf8(ValueText(m.Value)),
                        SquareOf(m.BestMove), TUiText::FromUtf8(ValueText(m.Best)), m.Loss()});
        lbMistakes->addItem(new QListWidgetItem(SizeDot(MistakeSize(m.Loss())), QText(text)));
        // Two black mistakes of 4 and 6 discs end as count[0] = 2 and lost[0] = 10.
        const size_t i = m.Side == kBlack ? 0 : 1;
        ++count[i];
        lost[i] += m.Loss();
    }
    if (row >= 0 && row < lbMistakes->count()) lbMistakes->setCurrentRow(row);
    return {count, lost};
}

void TAnalysisPage::ShowInfo(const TUiText& text, bool problem) {
    ShowMessageLine(*lbAnalysisInfo, *this, text, problem);
}

TUiText TAnalysisPage::Info() const { return ToCp1250Text(lbAnalysisInfo->text()); }

void TAnalysisPage::ChooseStep(int step, TJumpFor what) {
    Cancel();
    // Recorded before anything closes, since the popup's opener collects it afterwards. The step
    // is held between 0 and the number of moves: 70 in a game of 60 becomes 60.
    jump_ = TAnalysisJump{game_, std::clamp(step, 0, int(game_.Game.Moves.size())), what};
    // From the result page, the result page's own OK first (it may lead to the save page,
    // which closes the popup when done).
    if (backPage_ == TPageId::GameOver) {
        if (TPopupPage* result = Popup().Page(TPageId::GameOver)) {
            // Closing is now up to that page, so CloseModal below must not run as well.
            result->OkClicked();
            return;
        }
    }
    Popup().CloseModal(mrOk);
}

// Unlike ChooseStep, this records no jump.
void TAnalysisPage::Leave() {
    Cancel();
    if (backPage_) Popup().SetPage(*backPage_);
    else Popup().CloseModal(mrOk);
}

void TAnalysisPage::OkClicked() { Leave(); }

void TAnalysisPage::EscapePressed() {
    Popup().Host().PlayClickSound();
    Leave();
}

std::optional<TAnalysisJump> TAnalysisPage::TakeJump() {
    auto jump = std::move(jump_);
    // Moving out of an optional leaves it holding a moved-from value; without the reset a second
    // call would return an empty-looking jump.
    jump_.reset();
    return jump;
}

std::optional<TAnalysisJump> TakeAnalysisJump(TfrmPopup& popup) {
    auto* page = popup.PageAs<TAnalysisPage>(TPageId::Analysis);
    return page ? page->TakeJump() : std::nullopt;
}
