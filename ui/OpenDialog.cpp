#include "OpenDialog.h"

#include <QDialog>
#include <utility>

void OpenDialog(QDialog* dialog, std::function<void(int result)> then, QObject* context) {
    // Freed once closed, whether or not the one that asked still listens.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    if (then)
        QObject::connect(dialog, &QDialog::finished, context ? context : dialog,
                         [then = std::move(then)](int result) { then(result); });
    // As modal as a dialog that waits: nothing else of the program takes input meanwhile.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

QMessageBox* NewMessageBox(QMessageBox::Icon icon, const QString& text,
                           QMessageBox::StandardButtons buttons, QWidget* parent) {
    auto* box = new QMessageBox(icon, QStringLiteral("Quorvel"), text, buttons, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}
