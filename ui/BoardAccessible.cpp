/*
 * Answers assistive technology from a registry that ties each board widget to a game, a cursor
 * function and the latest news. RegisterAccessibleBoard fills the registry and installs the
 * factory, which builds a TBoardAccessible for registered widgets only. That table makes its cells
 * on demand, and the cells look their board up in the registry at each question instead of storing
 * text. The Notify functions and SetBoardNews send events that name a cell by its index, after
 * which a reader asks the cell again.
 */
#include "BoardAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <array>

#include "GameCtrl.h"
#include "LangText.h"
#include "pages/PageText.h"

namespace {

struct TBoardSource {
    // Borrowed, not owned: the game must stay alive until the board is gone or
    // ShowAccessibleBoardGame points elsewhere.
    const TGame* game = nullptr;
    // May be empty, so it is tested before each call.
    std::function<TSquare()> cursor;
    QString news;  // the latest announcement, the focused cell's description
};

// The registered boards (the game window's one; tests may make more).
QHash<const QObject*, TBoardSource>& Boards() {
    // Keyed by the widget's address; the entry goes when the widget is destroyed.
    static QHash<const QObject*, TBoardSource> boards;
    return boards;
}

QString Text(std::string_view key) { return QText(LanguageText(key)); }

QString ColumnName(int col) { return QString(QChar(u'A' + col)); }
QString RowName(int row) { return QString::number(row + 1); }

// Cells refer back to their board, so the cell methods that use it are defined after both classes.
class TBoardAccessible;

// One square of the board: a table cell without an object of its own.
class TCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TCellAccessible(TBoardAccessible& board, TSquare square) : board_(board), square_(square) {}

    bool isValid() const override;
    // With no object behind it, a cell is reached through its parent and its index.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters: with two base classes the table cell part may lie at another address
        // than the object itself, and the void pointer carries no type to correct it.
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return square_.Col; }
    int rowIndex() const override { return square_.Row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    TBoardAccessible& board_;
    TSquare square_;
};

// The board control: a table of 8 rows (1..8 from the top) and 8 columns (A..H).
class TBoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TBoardAccessible(QWidget* board) : QAccessibleWidget(board, QAccessible::Table) {}
    ~TBoardAccessible() override {
        // Each cell holds a reference to this board, so the cells must not outlive it. An id of 0
        // marks a cell that was never made.
        for (QAccessible::Id id : cellIds_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }

    const TBoardSource* Source() const {
        // Null once the board is no longer registered. The pointer leads into the hash, so use it
        // at once and do not keep it across a registration.
        auto it = Boards().constFind(object());
        return it == Boards().constEnd() ? nullptr : &*it;
    }
    QWidget* Board() const { return widget(); }

    // ---- QAccessibleInterface -----------------------------------------------------
    int childCount() const override { return 64; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= 64) return nullptr;
        // The first request makes the cell and registers it with Qt, which then owns it; later
        // requests find the same interface by its id.
        QAccessible::Id& id = cellIds_[static_cast<size_t>(index)];
        if (id == 0) {
            auto* cell = new TCellAccessible(const_cast<TBoardAccessible&>(*this),
                                             TSquare::FromRowMajor(index));
            id = QAccessible::registerAccessibleInterface(cell);
        }
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Looks only at cells already made, so a search does not create any.
        for (int i = 0; i < 64; ++i)
            if (cellIds_[static_cast<size_t>(i)] != 0 &&
                QAccessible::accessibleInterface(cellIds_[static_cast<size_t>(i)]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QRect r = rect();
        // The coordinates are screen pixels. Being inside the rectangle keeps both results within
        // 0 to 7, and a board under 8 pixels wide or high has no usable cells.
        if (!r.contains(x, y) || r.width() < 8 || r.height() < 8) return nullptr;
        // Multiplying before dividing keeps the precision: on a board 344 wide, 130 pixels in
        // gives 1040 / 344 = 3, column D.
        const int col = (x - r.left()) * 8 / r.width();
        const int row = (y - r.top()) * 8 / r.height();
        return child(TSquare{col, row}.RowMajor());
    }
    QAccessibleInterface* focusChild() const override {
        const TBoardSource* s = Source();
        const TSquare c = s && s->cursor ? s->cursor() : TSquare{};
        // A hidden cursor gives an invalid square, and then no cell has the focus.
        return c.Valid() ? child(c.RowMajor()) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return Text("A11YBOARD");
        // Only the name is replaced; the other texts stay those of the plain widget.
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        // Other interfaces are left to the widget's base class, so what it offers is kept.
        return QAccessibleWidget::interface_cast(t);
    }

    // ---- QAccessibleTableInterface: nothing is ever selected ------------------------
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // The table interface passes row then column, while TSquare takes the column first.
        const TSquare sq{column, row};
        return sq.Valid() ? child(sq.RowMajor()) : nullptr;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return ColumnName(column); }
    QString rowDescription(int row) const override { return RowName(row); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return 8; }
    int rowCount() const override { return 8; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // Registered on first use; 0 until then.
    mutable std::array<QAccessible::Id, 64> cellIds_{};
};

// A cell stops being valid as soon as its board leaves the registry, even if the interface still
// exists.
bool TCellAccessible::isValid() const { return board_.isValid() && board_.Source(); }
QAccessibleInterface* TCellAccessible::parent() const { return &board_; }
QAccessibleInterface* TCellAccessible::table() const { return &board_; }

QString TCellAccessible::text(QAccessible::Text t) const {
    const TBoardSource* s = board_.Source();
    // Without a registered board there is no game to read, so this test must come before the name.
    if (!s) return {};
    if (t == QAccessible::Name) return CellAccessibleName(*s->game, square_);
    // The news belongs to the cell under the cursor alone; the other cells have no description.
    if (t == QAccessible::Description && s->cursor && s->cursor() == square_) return s->news;
    return {};
}

QRect TCellAccessible::rect() const {
    const QRect r = board_.rect();
    // A board 344 wide gives cells of 43 pixels, so column 3 starts 129 pixels from the left edge.
    const int w = r.width() / 8, h = r.height() / 8;
    return {r.left() + square_.Col * w, r.top() + square_.Row * h, w, h};
}

QAccessible::State TCellAccessible::state() const {
    QAccessible::State st;
    st.focusable = true;
    const TBoardSource* s = board_.Source();
    // The board's visibility counts for its cells, which have no widget that could be hidden.
    if (!s || !board_.Board()->isVisible()) st.invisible = true;
    if (s && s->cursor && s->cursor() == square_) st.focused = true;
    return st;
}

QAccessibleInterface* BoardFactory(const QString&, QObject* object) {
    // Qt offers every kind of object here. Null declines it, so ordinary widgets keep their usual
    // interface, and a board has to be registered before its interface is first asked for.
    if (object && object->isWidgetType() && Boards().contains(object))
        return new TBoardAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

void SendCellEvent(QWidget* board, TSquare square, QAccessible::Event type) {
    if (!board || !square.Valid() || !Boards().contains(board)) return;
    QAccessibleEvent ev(board, type);
    // The event goes to the board and picks the cell by child index, so the index must follow the
    // same order as child().
    ev.setChild(square.RowMajor());
    QAccessible::updateAccessibility(&ev);
}

}  // namespace

void RegisterAccessibleBoard(QWidget* board, const TGame& game, std::function<TSquare()> cursor) {
    // The static's initialiser runs once, so further boards do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(BoardFactory);
        return true;
    }();
    (void)installed;
    // Registering the same board again replaces its entry and empties its news.
    Boards().insert(board, TBoardSource{&game, std::move(cursor), QString()});
    // The captured pointer serves only as the key to remove.
    QObject::connect(board, &QObject::destroyed, [board] { Boards().remove(board); });
}

void ShowAccessibleBoardGame(QWidget* board, const TGame& game) {
    auto it = Boards().find(board);
    // Swaps the game without sending an event; a reader learns of changed cells through
    // NotifyCellNameChanged. An unregistered board is ignored.
    if (it != Boards().end()) it->game = &game;
}

QString CellAccessibleName(const TGame& game, TSquare square) {
    const TPosition& pos = game.Position();
    const TSide disc = pos.FBoard[square];
    const TUiText what = LanguageText(disc == kBlack   ? "A11YBLACKDISC"
                                      : disc == kWhite ? "A11YWHITEDISC"
                                                       : "A11YEMPTY");
    const TSide mover = pos.FSideToMove;
    // A cell counts as a legal move only while the game runs and someone is to move; the side is
    // checked before IsLegal is asked about it.
    const bool legal = !game.GameEnded() && mover != kNone && pos.IsLegal(square, mover);
    const TUiText name = TUiText::FromUtf8(SquareName(square));
    return QText(FormatText(LanguageText(legal ? "A11YCELLLEGAL" : "A11YCELL"), {name, what}));
}

void NotifyCellFocus(QWidget* board, TSquare square) {
    // The news was for the cell that had the focus when it came; a cell the cursor moves
    // to is read by its name alone.
    auto it = Boards().find(board);
    // Cleared before the focus event goes out, because a reader may ask for the description as
    // soon as it arrives.
    if (it != Boards().end()) it->news.clear();
    SendCellEvent(board, square, QAccessible::Focus);
}

void NotifyCellNameChanged(QWidget* board, TSquare square) {
    SendCellEvent(board, square, QAccessible::NameChanged);
}

void SetBoardNews(QWidget* board, const QString& text) {
    auto it = Boards().find(board);
    if (it == Boards().end()) return;
    // Stored before the event, so a reader that answers it at once gets the new text. With a
    // hidden cursor the text is kept but no event is sent, as SendCellEvent drops invalid squares.
    it->news = text;
    if (it->cursor) SendCellEvent(board, it->cursor(), QAccessible::DescriptionChanged);
}
