#pragma once
// Page 11, the saved games: the archive's games newest first (date, names, final score,
// category), filtered by category and by a player's name; the chosen game's comment and
// length below. OK (or Enter, or a double click) replays the chosen game on the main
// board; Delete asks first and takes it out of the archive; Export and Import lead to the
// transcript page (12). A damaged record is listed and says what is wrong when chosen.
#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveList.h"
#include "Popup.h"
#include "ReplayRequest.h"
#include "UiText.h"

class QLabel;
class QListView;
class TFlatButton;
class TFlatEdit;
class TOwnerDrawnCombo;
class TSavedGamesPage;

// The rows of the list: the listing's selection, each row drawn from its entry (the
// score is found when the row is first drawn).
class TSavedGamesModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TSavedGamesModel(TSavedGamesPage& page) : page_(page) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void Reset() {
        beginResetModel();
        endResetModel();
    }

private:
    TSavedGamesPage& page_;
};

class TSavedGamesDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TSavedGamesDelegate(TSavedGamesPage& page) : page_(page) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override;

private:
    TSavedGamesPage& page_;
};

class TSavedGamesPage : public TPopupPage {
    Q_OBJECT
public:
    explicit TSavedGamesPage(TfrmPopup& popup);

    // Reads the archive (the game's own, or `path`) and fills the list, newest first.
    void Prepare(const std::string& path = {});
    void OkClicked() override;
    void EscapePressed() override;
    void Activated() override;
    void ApplyTexts() override;

    // The game to replay once the page closed with OK; taken once.
    std::optional<TReplayRequest> TakeRequest();
    void SetRequest(const TReplayRequest& request) { request_ = request; }

    // What the list shows: indices into Listing(), newest first.
    TArchiveListing& Listing() { return listing_; }
    const std::vector<std::size_t>& Shown() const { return shown_; }
    // The listing entry of a shown row, checked (score, damage) on first use.
    const TArchiveEntry& RowEntry(int row);
    int CurrentRow() const;
    void SelectRow(int row);
    QColor SelectColor() const;

    // The filter of the page's boxes; the list follows each change.
    void ApplyFilter();
    // Deletes the chosen game once the user agrees (`ask` replaces the question box in
    // tests: true to delete). The box opens and this returns at once; the deletion follows
    // the answer.
    void DeleteChosen();
    void SetDeleteQuestion(std::function<bool(const TUiText& question)> ask) {
        ask_ = std::move(ask);
    }
    // The text under the list (messages, the chosen game's details).
    TUiText Info() const;

    TOwnerDrawnCombo* cbFilterCategory = nullptr;
    TFlatEdit* edFilterName = nullptr;
    QListView* lvGames = nullptr;
    QLabel* lbFilterCategory = nullptr;
    QLabel* lbFilterName = nullptr;
    QLabel* lbGameInfo = nullptr;
    QLabel* lbCount = nullptr;
    TFlatButton* btDelete = nullptr;
    TFlatButton* btExport = nullptr;
    TFlatButton* btImport = nullptr;
    TFlatButton* btAnalysis = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillCategories();
    void ShowDetails();
    void ShowMessage(const TUiText& text, bool problem);
    // The chosen game's replay, or a message why it has none.
    std::optional<TReplayRequest> ChosenGame();
    void OpenTranscript(bool import);
    // The analysis page for the chosen game; back here with OK.
    void OpenAnalysis();
    TUiText DamageText(const TArchiveEntry& e) const;
    // Deletes listed game `i`, shown in row `row`, and shows the list read anew.
    void DeleteListed(std::size_t i, int row);

    TArchiveListing listing_;
    std::vector<std::size_t> shown_;
    TSavedGamesModel* model_ = nullptr;
    std::vector<TCp1250Text> categories_;  // of the category box's items 1..
    bool hasUncategorised_ = false;
    TUiText notice_;  // a message about the archive as a whole
    std::optional<TReplayRequest> request_;
    std::function<bool(const TUiText&)> ask_;
    unsigned listingRead_ = 0;  // counts the readings of the archive
};

// Opens the saved-games page (the archive read anew) and returns at once; `then` hears how
// it closed: mrOk when a game is to be replayed, taken with TakeRequest().
void ShowSavedGames(TfrmPopup& popup, std::function<void(int)> then);
