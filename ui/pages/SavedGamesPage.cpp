/*
 * Lists the archive's games, filters them by category and player, and passes the chosen one on to
 * replay, export, analysis or deletion. Prepare loads the listing, resets the filters and calls
 * ApplyFilter, which fills shown_ with indexes into the listing; a row of the view is a position
 * in shown_, not in the archive. Selecting a row leads to ShowDetails, which writes the line under
 * the list. OkClicked leaves the chosen game in request_, where TakeRequest picks it up after the
 * page has closed. After a deletion the archive is read again, because the old indexes no longer
 * hold.
 */
#include "SavedGamesPage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "AnalysisPage.h"
#include "ArchiveDelete.h"
#include "FlatControls.h"
#include "GameDate.h"
#include "GameTimeText.h"
#include "LangText.h"
#include "ListPageParts.h"
#include "OpenDialog.h"
#include "OwnerDrawnCombo.h"
#include "PageText.h"
#include "Palette.h"
#include "SkinnedMessageBox.h"
#include "Transcript.h"
#include "TranscriptPage.h"

namespace {

constexpr int kRowHeight = 16;

// A player's name as the page shows it: an imported game may have none.
TUiText ShownName(const TCp1250Text& name) {
    const std::string& b = name.Bytes();
    // A name of nothing but spaces and tabs counts as missing, as does an empty one.
    if (b.find_first_not_of(" \t") != std::string::npos) return name;
    return LanguageLines().empty() ? TUiText(TCp1250Text("(bez nazwy)")) : LanguageText("NONAME");
}

// Columns of a row: date, names, score, category (x from the row's left, width).
constexpr int kDateX = 3, kDateW = 92;
// Names end at 98 + 160 = 258, two pixels before the score column at 260.
constexpr int kNamesX = 98, kNamesW = 160;
constexpr int kScoreX = 260, kScoreW = 44;
// The category has no fixed width: it gets what the row has left, so a row 360 wide gives it 360 -
// 310 - 2 = 48 pixels.
constexpr int kCategoryX = 310;

QString Elided(const QFontMetrics& fm, const QString& text, int width) {
    return fm.elidedText(text, Qt::ElideRight, width);
}

}  // namespace

// ---- the list ------------------------------------------------------------------------

int TSavedGamesModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent, which would be a row, has no children.
    return parent.isValid() ? 0 : int(page_.Shown().size());
}

// The row as one plain string, for whatever asks the model for text. The delegate does not use it;
// it draws its columns from the entry itself.
QVariant TSavedGamesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    const TArchiveEntry& e = page_.Listing().Entry(page_.Shown().at(size_t(index.row())));
    return QString::fromStdString(FormatGameDate(e.Start)) + QStringLiteral("  ") +
           QText(ShownName(e.BlackName)) + QStringLiteral(" - ") + QText(ShownName(e.WhiteName));
}

// Each row has the same height, which setUniformItemSizes on the view relies on.
QSize TSavedGamesDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kRowHeight};
}

// Draws one row from its archive entry. RowEntry passes the entry through the listing's Check, so
// that Damaged() can decide between the score and the damage word.
void TSavedGamesDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const TArchiveEntry& e = page_.RowEntry(index.row());
    const bool selected = option.state & QStyle::State_Selected;
    const QRect r = option.rect;
    p->save();
    p->fillRect(r, selected ? page_.SelectColor() : WinColor(kBoxBack));
    const QColor ink = selected ? QColor(Qt::white) : WinColor(kInkGrey);
    QFont font = QuorvelFont(11, false);
    p->setFont(font);
    const QFontMetrics fm(font);
    // Centres the line of text in the row: with height 16, ascent 11 and descent 3 the baseline
    // lies (16 + 11 - 3) / 2 = 12 below the top, and the text covers 1 to 15.
    const int baseline = r.top() + (r.height() + fm.ascent() - fm.descent()) / 2;
    p->setPen(ink);
    p->drawText(r.left() + kDateX, baseline, QString::fromStdString(FormatGameDate(e.Start)));
    font.setBold(true);
    p->setFont(font);
    // Names and score are drawn bold, so they must be shortened by the bold font's widths; the
    // regular metrics would let a long pair of names run into the score.
    const QFontMetrics bold(font);
    p->drawText(r.left() + kNamesX, baseline,
                Elided(bold,
                       QText(ShownName(e.BlackName)) + QStringLiteral(" \u2013 ") +
                           QText(ShownName(e.WhiteName)),
                       kNamesW));
    QString score;
    if (e.Damaged()) {
        // A selected row keeps its white ink, as the problem colour is meant for the normal
        // background.
        if (!selected) p->setPen(WinColor(kProblemText));
        score = QText(LanguageText("DAMAGED"));
    } else {
        score = QStringLiteral("%1\u2013%2").arg(e.Black).arg(e.White);
    }
    p->drawText(QRect(r.left() + kScoreX, r.top(), kScoreW, r.height()),
                Qt::AlignHCenter | Qt::AlignVCenter, Elided(bold, score, kScoreW));
    // Undoes the problem colour a damaged row may have set, before the category and focus frame
    // are drawn.
    p->setPen(ink);
    font.setBold(false);
    p->setFont(font);
    p->drawText(r.left() + kCategoryX, baseline,
                Elided(fm, QText(e.Category), r.width() - kCategoryX - 2));
    if (option.state & QStyle::State_HasFocus) {
        QPen pen(ink);
        pen.setStyle(Qt::DotLine);
        p->setPen(pen);
        // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width and height,
        // so both are reduced to keep the frame inside the row.
        p->drawRect(r.adjusted(0, 0, -1, -1));
    }
    p->restore();
}

// ---- the page ------------------------------------------------------------------------

TSavedGamesPage::TSavedGamesPage(TfrmPopup& popup)
    : TPopupPage(popup, TPageId::SavedGames, {"POPUPSAVEDGAMES", "Zapisane gry"}) {
    lbFilterCategory = MakePlainLabel(this, "lbFilterCategory");
    lbFilterCategory->setGeometry(15, 14, 70, 16);
    cbFilterCategory = MakeTopRowBox(*this, "cbFilterCategory", 85, 135, [this] { ApplyFilter(); });

    lbFilterName = MakePlainLabel(this, "lbFilterName");
    lbFilterName->setGeometry(230, 14, 50, 16);
    edFilterName = new TFlatEdit(this);
    edFilterName->setObjectName(QStringLiteral("edFilterName"));
    edFilterName->setGeometry(280, 12, 105, 21);
    edFilterName->setMaxLength(30);
    edFilterName->SetColorFlat(WinColor(kBoxBack));
    edFilterName->SetColorFocused(QColor(Qt::white));
    edFilterName->SetFontColor(WinColor(kInkGrey));
    connect(edFilterName, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });

    lvGames = new QListView(this);
    lvGames->setObjectName(QStringLiteral("lvGames"));
    lvGames->setGeometry(15, 40, 370, 130);
    lvGames->setUniformItemSizes(true);
    lvGames->setSelectionMode(QAbstractItemView::SingleSelection);
    lvGames->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvGames->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lvGames->setStyleSheet(QStringLiteral(
        "QListView { background: #F8F7EE; border: 1px solid #808080; outline: 0; }"));
    // The view owns neither its model nor its delegate: the page does, so that they go
    // with it.
    model_ = new TSavedGamesModel(*this);
    model_->setParent(this);
    lvGames->setModel(model_);
    auto* delegate = new TSavedGamesDelegate(*this);
    delegate->setParent(this);
    lvGames->setItemDelegate(delegate);
    // Sends the list's key presses through eventFilter, which handles Delete.
    lvGames->installEventFilter(this);
    // The view gets its selection model from setModel, so this connection has to come after it;
    // setting another model later would leave it on the old one.
    connect(lvGames->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { ShowDetails(); });
    connect(lvGames, &QAbstractItemView::doubleClicked, this, [this] { Popup().btOKClick(); });

    lbGameInfo = MakeMessageLine(*this, "lbGameInfo");

    btDelete = MakeRowButton(*this, "btDelete", 15, "Usuń", [this] { DeleteChosen(); });
    btExport = MakeRowButton(*this, "btExport", 100, "Eksport", [this] { OpenTranscript(false); });
    btImport = MakeRowButton(*this, "btImport", 185, "Import", [this] { OpenTranscript(true); });
    btAnalysis = MakeRowButton(*this, "btGameAnalysis", 225, "Analiza", [this] { OpenAnalysis(); });
    // Four buttons in the row, the count beside them.
    for (TFlatButton* b : {btDelete, btExport, btImport, btAnalysis}) b->resize(66, b->height());
    // With 66-pixel buttons the row starts at 15, 85, 155 and 225, leaving gaps of 4. The last
    // ends at 291, just before the count at 295.
    btExport->move(85, btExport->y());
    btImport->move(155, btImport->y());

    lbCount = MakePlainLabel(this, "lbCount");
    lbCount->setGeometry(295, 212, 90, 16);
    lbCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbCount->setFont(QuorvelFont(11, false));

    // The built-in texts, until a language file is applied.
    lbFilterCategory->setText(QStringLiteral("Kategoria:"));
    lbFilterName->setText(QStringLiteral("Gracz:"));
}

void TSavedGamesPage::ApplyTexts() {
    lbFilterCategory->setText(QText(LanguageText("FILTERCATEGORY") + ":"));
    lbFilterName->setText(QText(LanguageText("FILTERNAME") + ":"));
    btDelete->setText(QText(LanguageText("BTDELETE")));
    btExport->setText(QText(LanguageText("BTEXPORT")));
    btImport->setText(QText(LanguageText("BTIMPORT")));
    btAnalysis->setText(QText(LanguageText("BTANALYSIS")));
    // The combo box contains two translated entries besides the categories, so it is built again
    // in the new language.
    FillCategories();
}

void TSavedGamesPage::Activated() { LookLikeOk(*this, {btDelete, btExport, btImport, btAnalysis}); }

QColor TSavedGamesPage::SelectColor() const { return WinColor(Popup().FSelectColor); }

// Reads the archive at the path, or the usual archive file when it is empty, and starts with no
// request and no filter. The notice keeps one finding, in this order: a failed load, unread bytes
// at the end, no games.
void TSavedGamesPage::Prepare(const std::string& path) {
    request_.reset();
    notice_ = {};
    // Makes an unanswered delete question void: its answer is compared with this number.
    ++listingRead_;
    const TArchiveStatus status = listing_.Load(path.empty() ? ArchiveFilePath() : path);
    // The system's message is UTF-8 (in the user's language).
    if (!status.Ok)
        notice_ = FormatText(LanguageText("ARCHIVEERROR"), {Utf8ToCp1250Text(status.Error)});
    else if (listing_.TrailingBytes() > 0)
        notice_ = FormatText(LanguageText("ARCHIVEPARTIAL"), {int(listing_.TrailingBytes())});
    else if (listing_.Count() == 0) notice_ = LanguageText("ARCHIVEEMPTY");
    {
        // Clearing the field would otherwise run ApplyFilter while the combo box still lists the
        // previous categories. It runs once below, after both filters are reset.
        const QSignalBlocker block(edFilterName);
        edFilterName->clear();
    }
    FillCategories();
    ApplyFilter();
    lvGames->setFocus();
}

// Builds the items in the order ApplyFilter counts on: all categories at 0, the named ones from 1,
// and last, if some game has none, "no category".
void TSavedGamesPage::FillCategories() {
    categories_ = listing_.Categories();
    hasUncategorised_ = false;
    for (std::size_t i = 0; i < listing_.Count() && !hasUncategorised_; ++i)
        hasUncategorised_ = listing_.Entry(i).Category.empty();
    // Clearing and refilling move the current item, which would start ApplyFilter on a half-filled
    // box.
    const QSignalBlocker block(cbFilterCategory);
    cbFilterCategory->clear();
    cbFilterCategory->addItem(QText(LanguageText("ALLCATEGORIES")));
    for (const TCp1250Text& c : categories_) cbFilterCategory->addItem(QText(c));
    if (hasUncategorised_) cbFilterCategory->addItem(QText(LanguageText("NOCATEGORY")));
    cbFilterCategory->setCurrentIndex(0);
}

void TSavedGamesPage::ApplyFilter() {
    TArchiveFilter filter;
    const int item = cbFilterCategory->currentIndex();
    if (item > 0) {
        filter.AnyCategory = false;
        // Item n stands for categories_[n - 1]. With three categories, item 2 is categories_[1];
        // item 4 passes the test by no category, so the filter keeps an empty one and asks for
        // games without a category.
        if (std::size_t(item) <= categories_.size())
            filter.Category = categories_[size_t(item - 1)];
    }
    filter.Name = ToCp1250Text(edFilterName->text());
    shown_ = listing_.Select(filter);
    // The model takes its rows from shown_, so it is reset after the new selection is in place.
    model_->Reset();
    const QString count =
        QText(FormatText(LanguageText("GAMESCOUNT"), {int(shown_.size()), int(listing_.Count())}));
    // The small font, smaller still for a count too long for its place.
    for (int size = 11; size >= 8; --size) {
        // Tries 11, 10, 9 and 8 and stops at the first size that fits; a count too wide even at 8
        // stays at 8.
        lbCount->setFont(QuorvelFont(size, false));
        if (QFontMetrics(lbCount->font()).horizontalAdvance(count) <= lbCount->width()) break;
    }
    lbCount->setText(count);
    SelectRow(shown_.empty() ? -1 : 0);
    // SelectRow gives no change signal when there was no current row and there is none now, as
    // with a filter that matches nothing. The direct call updates the line in that case too.
    ShowDetails();
}

// The row must lie within shown_; at() throws for one outside it.
const TArchiveEntry& TSavedGamesPage::RowEntry(int row) {
    return listing_.Check(shown_.at(size_t(row)));
}

int TSavedGamesPage::CurrentRow() const {
    const QModelIndex i = lvGames->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// A row outside the list, such as -1 for an empty one, clears the current row instead.
void TSavedGamesPage::SelectRow(int row) {
    if (row < 0 || row >= int(shown_.size())) {
        lvGames->setCurrentIndex({});
        return;
    }
    const QModelIndex i = model_->index(row);
    lvGames->setCurrentIndex(i);
    lvGames->scrollTo(i);
}

// Gives the reason for a damaged record in the player's language, for an illegal move with its
// number and square. A record without a fault gives an empty text.
TUiText TSavedGamesPage::DamageText(const TArchiveEntry& e) const {
    switch (e.Fault) {
        case TRecordFault::TextTooLong:
            return LanguageText("DAMAGEDTEXT");
        case TRecordFault::MoveOrder:
            return LanguageText("DAMAGEDORDER");
        case TRecordFault::StartMarks:
            return LanguageText("DAMAGEDSTART");
        case TRecordFault::IllegalMove:
            return FormatText(LanguageText("DAMAGEDMOVE"),
                              {e.FaultMove, Utf8ToCp1250Text(SquareText(e.FaultSquare))});
        case TRecordFault::NoDate:
            return LanguageText("DAMAGEDDATE");
        case TRecordFault::None:
            break;
    }
    return {};
}

void TSavedGamesPage::ShowMessage(const TUiText& text, bool problem) {
    ShowMessageLine(*lbGameInfo, *this, text, problem);
}

TUiText TSavedGamesPage::Info() const { return ToCp1250Text(lbGameInfo->text()); }

// Fills the line under the list for the current row. A negative duration is shown as 0, since the
// cast to unsigned would turn -5 into 4294967291 seconds.
void TSavedGamesPage::ShowDetails() {
    const int row = CurrentRow();
    if (row < 0) {
        // With no row the notice stands alone. It is marked as a problem if the listing has games,
        // so the notice of an empty archive appears as plain information.
        ShowMessage(notice_, !notice_.empty() && listing_.Count() > 0);
        return;
    }
    const TArchiveEntry& e = RowEntry(row);
    if (e.Damaged()) {
        ShowMessage(FormatText(LanguageText("GAMEDAMAGED"), {DamageText(e)}), true);
        return;
    }
    // Moves and game time, then the comment on its own lines.
    TUiText text = FormatText(LanguageText("GAMEMOVES"), {e.Moves}) + "    " +
                   GameTimeText(uint32_t(std::max(e.Duration, 0)));
    if (!e.Comment.empty()) {
        // Each line break of the stored comment shows as one space.
        const std::string& stored = e.Comment.Bytes();
        std::string comment;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            // Only the pair \r\n counts as a break; either character alone is copied. In "a\r\nb"
            // the pair starts at 1, one space is added, the index skips the \n, and the result is
            // "a b".
            const bool lineBreak =
                stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n';
            comment += lineBreak ? ' ' : stored[i];
            if (lineBreak) ++i;
        }
        text += "\n" + TCp1250Text::FromBytes(comment);
    }
    if (!notice_.empty()) text = notice_ + "\n" + text;
    ShowMessage(text, false);
}

// The current row as a replay request; nothing when no row is chosen or its record is damaged.
// Replay, export and analysis all get their game here, so a damaged one is refused in one place.
std::optional<TReplayRequest> TSavedGamesPage::ChosenGame() {
    const int row = CurrentRow();
    if (row < 0) return std::nullopt;
    const std::size_t i = shown_[size_t(row)];
    const TArchiveEntry& e = listing_.Check(i);
    if (e.Damaged()) {
        // Another message, such as that of a failed deletion, may have replaced the reason, so it
        // is written again before the beep.
        ShowDetails();
        QApplication::beep();
        return std::nullopt;
    }
    TReplayRequest r;
    // The move list is dereferenced without a test, so this must stay behind the return for
    // damaged records.
    r.Game = *listing_.Moves(i);
    r.BlackName = e.BlackName;
    r.WhiteName = e.WhiteName;
    r.Start = e.Start;
    return r;
}

void TSavedGamesPage::OkClicked() {
    if (auto game = ChosenGame()) {
        // Stored before the close, so that the request is in place for whoever reacts to it.
        // Without a usable game the page stays open.
        request_ = std::move(game);
        Popup().CloseModal(mrOk);
    }
}

void TSavedGamesPage::EscapePressed() {
    request_.reset();
    TPopupPage::EscapePressed();
}

std::optional<TReplayRequest> TSavedGamesPage::TakeRequest() {
    auto r = std::move(request_);
    // A moved-from optional still counts as holding a value; without the reset a second call would
    // return an emptied request.
    request_.reset();
    return r;
}

// Asks before deleting the current game. Damaged records are accepted here, unlike in ChosenGame,
// so they can be removed from the list as well.
void TSavedGamesPage::DeleteChosen() {
    const int row = CurrentRow();
    if (row < 0) return;
    const std::size_t i = shown_[size_t(row)];
    const TArchiveEntry& e = listing_.Entry(i);
    const TUiText question =
        FormatText(LanguageText("DELETEASK"), {ShownName(e.BlackName), ShownName(e.WhiteName),
                                               TUiText::FromUtf8(FormatGameDate(e.Start))});
    // A given ask_ answers at once, so the listing can't be replaced in between and its number
    // needs no check.
    if (ask_) {
        if (ask_(question)) DeleteListed(i, row);
        return;
    }
    QMessageBox* box =
        NewMessageBox(QMessageBox::Question, QText(question), QMessageBox::NoButton, window());
    SkinMessageBox(*box, Popup());
    QPushButton* del = box->addButton(QText(LanguageText("BTDELETE")), QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(QText(LanguageText("BTCANCEL")), QMessageBox::RejectRole);
    // Enter in the box cancels; deleting takes a deliberate choice of the other button.
    box->setDefaultButton(cancel);
    // The list may be read anew before the answer comes: the game is deleted only from the
    // listing it was asked about.
    const unsigned listing = listingRead_;
    OpenDialog(
        box,
        [this, box, del, i, row, listing](int) {
            // The clicked button is compared instead of the result code, because for a box with
            // added buttons that code does not tell reliably which one was pressed. The index and
            // row were captured by value and mean something only for the listing they came from.
            if (box->clickedButton() == del && listing == listingRead_) DeleteListed(i, row);
        },
        this);
}

// Deletes entry i of the listing and reads the archive again; row is its place in the filtered
// list, used to choose a neighbour afterwards.
void TSavedGamesPage::DeleteListed(std::size_t i, int row) {
    const TDeleteResult result = DeleteListedGame(listing_, i);
    if (result.Outcome == TDeleteOutcome::Failed) {
        // Nothing was changed: the warning, with the system's reason, under the list.
        ShowMessage(FormatText(LanguageText("DELETEFAILED"), {Utf8ToCp1250Text(result.Error)}),
                    true);
        return;
    }
    // Read anew, the filter kept; the row below the deleted one (or the last) chosen.
    const std::string path = listing_.Path();
    // Both filters are noted now because Prepare resets them.
    const int category = cbFilterCategory->currentIndex();
    const QString name = edFilterName->text();
    Prepare(path);
    // The box may have lost an item, for instance with the last game of a category. Index 4 in a
    // box that now has 4 items is skipped, which leaves "all categories".
    if (category < cbFilterCategory->count()) cbFilterCategory->setCurrentIndex(category);
    edFilterName->setText(name);
    ApplyFilter();
    // Deleting row 4 of five leaves four rows, so min(4, 3) chooses row 3; deleting row 1 chooses
    // the new row 1. If no row is left, min(0, -1) gives -1 and clears the selection.
    SelectRow(std::min(row, int(shown_.size()) - 1));
    // Written last, because selecting a row and applying the filter both rewrite the line.
    if (result.Outcome == TDeleteOutcome::Changed)
        ShowMessage(LanguageText("ARCHIVECHANGED"), true);
}

// Import needs no chosen game, so it works with an empty list too. Export stays on this page when
// ChosenGame has none to give. Both tell the transcript page that they came from here.
void TSavedGamesPage::OpenTranscript(bool import) {
    auto* page = Popup().PageAs<TTranscriptPage>(TPageId::Transcript);
    if (!page) return;
    if (import) {
        page->PrepareImport(TPageId::SavedGames);
    } else {
        const auto game = ChosenGame();
        if (!game) return;
        page->PrepareExport(*game, TPageId::SavedGames);
    }
    Popup().SetPage(TPageId::Transcript);
}

void TSavedGamesPage::OpenAnalysis() {
    auto* page = Popup().PageAs<TAnalysisPage>(TPageId::Analysis);
    // For a damaged game this already shows the reason and beeps, so the return below needs no
    // message.
    const auto game = ChosenGame();
    if (!page || !game) return;
    page->Prepare(*game, TPageId::SavedGames);
    Popup().SetPage(TPageId::Analysis);
}

bool TSavedGamesPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvGames && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        Popup().Host().PlayClickSound();
        DeleteChosen();
        // Reports the key as handled, so the list does not process it as well.
        return true;
    }
    return TPopupPage::eventFilter(watched, event);
}

// Shows the page in the popup and passes the closing result to the callback. If the popup has no
// such page, the callback hears mrCancel at once, so a caller waiting for an answer still gets
// one.
void ShowSavedGames(TfrmPopup& popup, std::function<void(int)> then) {
    auto* page = popup.PageAs<TSavedGamesPage>(TPageId::SavedGames);
    if (!page) {
        if (then) then(mrCancel);
        return;
    }
    // The page is set and filled before the popup opens, so it appears with the archive already
    // read.
    popup.SetPage(TPageId::SavedGames);
    page->Prepare();
    popup.Open(std::move(then));
}
