#include "RecordFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "LangText.h"
#include "OpenDialog.h"
#include "PageText.h"
#include "Popup.h"

namespace {

QString LanguageOr(const char* key, const char* builtIn) {
    return LanguageLines().empty() ? QString::fromUtf8(builtIn) : QText(LanguageText(key));
}

// The record types as the dialog's filters, the chosen format's first.
QStringList RecordFilters(bool ggf) {
    QStringList filters{LanguageOr("FORMATMOVES", "Lista ruchów") + QStringLiteral(" (*.txt)"),
                        LanguageOr("FORMATGGF", "Zapis GGF") + QStringLiteral(" (*.ggf)")};
    if (ggf) filters.swapItemsAt(0, 1);
    filters << LanguageOr("ALLFILES", "Wszystkie pliki") + QStringLiteral(" (*)");
    return filters;
}

// Where a record is saved or opened first: the player's documents, else the home folder.
QString RecordFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}  // namespace

void AskRecordFile(TPopupPage& page, TRecordFileUse use, bool ggf,
                   std::function<void(const QString& path)> then) {
    QWidget* game = page.window();
    auto* dialog = new QFileDialog(game);
    dialog->setObjectName(QStringLiteral("dlgRecordFile"));
    // Qt's own dialog (chosen before anything else is set): one the program can keep over
    // the game window, where a desktop's dialog (such as a portal's) opens where it likes.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowTitle(QText(page.Caption()));
    dialog->setDirectory(RecordFolder());
    dialog->setNameFilters(RecordFilters(ggf));
    if (use == TRecordFileUse::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(ggf ? QStringLiteral("ggf") : QStringLiteral("txt"));
        dialog->selectFile(ggf ? QStringLiteral("game.ggf") : QStringLiteral("game.txt"));
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    if (page.Popup().InsideMain()) {
        // Where the program can not place a window of its own (Wayland), the dialog is
        // drawn inside the game window, over the page that asked.
        dialog->setWindowFlags(Qt::Widget);
        dialog->setGeometry(game->rect());
        dialog->raise();
    }
    OpenDialog(
        dialog,
        [dialog, then = std::move(then)](int result) {
            if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
                then(dialog->selectedFiles().constFirst());
        },
        &page);
}
