#include "QuorvelMessage.h"

#include <QMessageBox>

#include "pages/PageText.h"

void QuorvelMessage(QWidget* parent, const TUiText& text, bool error) {
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Warning, QStringLiteral("Quorvel"),
                    QText(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    if (error) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}
