#include "ConfigSkinPage.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QStyledItemDelegate>

#include "FlatControls.h"
#include "GameCtrl.h"
#include "PageText.h"
#include "Shape.h"
#include "SkinCtrl.h"

namespace {

constexpr int kEntryHeight = 42;

// Draws the list's entries through the page.
class TSkinEntryDelegate : public QStyledItemDelegate {
public:
    explicit TSkinEntryDelegate(const TConfigSkinPage& page, QObject* parent)
        : QStyledItemDelegate(parent), page_(page) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        page_.lbSkinSelectDrawItem(*p, option.rect, index.row(),
                                   option.state & QStyle::State_Selected,
                                   option.state & QStyle::State_HasFocus);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), kEntryHeight};
    }

private:
    const TConfigSkinPage& page_;
};

// A file name as the file system spells it, for display.
QString FileNameText(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}

}  // namespace

TConfigSkinPage::TConfigSkinPage(QWidget* parent, TfrmPopup& popup)
    : TConfigSubPage(parent, popup, "tsSkin") {
    lbSkinSelect = new TFlatListBox(this);
    lbSkinSelect->setObjectName(QStringLiteral("lbSkinSelect"));
    lbSkinSelect->setGeometry(10, 5, 257, 181);
    lbSkinSelect->SetColor(WinColor(kPanelInputBack));
    lbSkinSelect->SetFontColor(WinColor(kPanelText));
    lbSkinSelect->SetColorBorder(WinColor(kPanelText));
    lbSkinSelect->setItemDelegate(new TSkinEntryDelegate(*this, lbSkinSelect));
    lbSkinSelect->setUniformItemSizes(true);
    lbSkinSelect->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbSkinSelect->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A click, also on the entry already chosen (the entry the press ends on); a choice
    // with the keys.
    connect(lbSkinSelect, &TFlatListBox::Chosen, this, [this] { lbSkinSelectClick(); });
}

void TConfigSkinPage::Fill(bool) {
    IConfigHost* host = Host();
    TGame* game = Game();
    filling_ = true;
    // FillSkinList: the entries and their previews on magenta.
    const TSkinList list =
        host ? FillSkinList(host->BoardPicture()) : TSkinList{{kDefaultSkinEntry}, {TBitmap32()}};
    entries_ = list.Entries;
    ilSkinPreview_.clear();
    for (const TBitmap32& preview : list.Previews)
        ilSkinPreview_.push_back(preview.Empty() ? QPixmap()
                                                 : MagentaKeyed(ImageFromBitmap(preview)));
    lbSkinSelect->clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        auto* item = new QListWidgetItem(lbSkinSelect);
        item->setSizeHint(QSize(lbSkinSelect->width(), kEntryHeight));
    }
    // SelectCurrentSkin.
    lbSkinSelect->setCurrentRow(
        SelectCurrentSkin(entries_, game ? game->Settings().FSkin : std::string()));
    filling_ = false;
}

void TConfigSkinPage::lbSkinSelectDrawItem(QPainter& p, const QRect& rect, int index, bool selected,
                                           bool focused) const {
    if (index < 0 || std::size_t(index) >= entries_.size()) return;
    p.save();
    // The entry colour: the popup's selection colour, or the list's.
    const uint32_t entryColor = selected ? Popup().FSelectColor : ToWinColor(lbSkinSelect->Color());
    p.fillRect(rect, WinColor(entryColor));
    // The preview, magenta transparent.
    const QPixmap& preview = ilSkinPreview_[std::size_t(index)];
    if (!preview.isNull())
        p.drawPixmap(rect.left() + 4, rect.top() + (rect.height() - kSkinPreviewSize) / 2, preview);
    // The entry taken apart, in the list's font, bold.
    const TSkinStrRec rec = DecodeSkinEntry(entries_[std::size_t(index)]);
    QFont bold = lbSkinSelect->font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(lbSkinSelect->FontColor());
    const QFontMetrics fmBold(bold);
    const int left = rect.left();
    if (entries_[std::size_t(index)] != kDefaultSkinEntry) {
        // Title; the lines and the file name smaller and regular.
        const QString title = QText(rec.Title);
        p.drawText(left + 46, rect.top() + 2 + fmBold.ascent(), title);
        const int w = fmBold.horizontalAdvance(title);
        QFont small = QuorvelFont(9, false);
        p.setFont(small);
        const QFontMetrics fmSmall(small);
        const int textRight = rect.right() - 2;
        auto elided = [&](const QString& s, int x) {
            return fmSmall.elidedText(s, Qt::ElideRight, std::max(0, textRight - x));
        };
        p.drawText(left + 48, rect.top() + 15 + fmSmall.ascent(), elided(QText(rec.Info1), 48));
        p.drawText(left + 48, rect.top() + 26 + fmSmall.ascent(), elided(QText(rec.Info2), 48));
        p.drawText(left + w + 50, rect.top() + 4 + fmSmall.ascent(),
                   elided(QStringLiteral("(%1)").arg(FileNameText(rec.FileName)), w + 50));
    } else {
        // "None", bold, in the middle of the entry by the height of "H".
        const int h = fmBold.boundingRect(QStringLiteral("H")).height();
        p.drawText(left + 46, rect.top() + (rect.height() - h) / 2 + fmBold.ascent(),
                   QText(rec.Title));
    }
    // A line along the entry's bottom, 16 darker in each colour byte.
    p.setPen(WinColor(SkinEntryLineColor(entryColor)));
    p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    // The focus rectangle.
    if (focused) {
        QPen pen(lbSkinSelect->FontColor());
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.adjusted(0, 0, -1, -2));
    }
    p.restore();
}

void TConfigSkinPage::lbSkinSelectClick() {
    // The click; the skin in use before.
    Popup().Host().PlayClickSound();
    TGame* game = Game();
    IConfigHost* host = Host();
    if (!game || entries_.empty()) return;
    const std::string before = game->Settings().FSkin;
    // An entry is always chosen.
    if (lbSkinSelect->currentRow() < 0) {
        const QSignalBlocker block(lbSkinSelect);
        lbSkinSelect->setCurrentRow(0);
    }
    const std::string entry = entries_[std::size_t(lbSkinSelect->currentRow())];
    const TSkinStrRec rec = DecodeSkinEntry(entry);
    // Busy until the end, also when a step fails.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestore {
        ~TRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // The new skin's name, loaded when it changed (the default skin when it fails).
    game->Settings().FSkin = entry == kDefaultSkinEntry ? std::string() : rec.FileName;
    if (!host) return;
    if (game->Settings().FSkin != before && !host->LoadSkin(game->Settings().FSkin))
        host->LoadSkin(kDefaultSkinFile);
    // Both windows take their shapes and repaint.
    host->SkinChanged();
    lbSkinSelect->viewport()->update();
}
