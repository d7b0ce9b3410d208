#pragma once
// What the new-game page shows while it carries a given start position: the position as a
// small board, where it comes from and who is to move, and that a network game is not
// offered for it (the session's packets carry only the four start layouts).
#include <QColor>
#include <QWidget>
#include <optional>

#include "GivenStart.h"

class QLabel;

class TGivenStartView : public QWidget {
    Q_OBJECT
public:
    // Laid over the whole page; only the board and the lines take room.
    explicit TGivenStartView(QWidget* page);

    // The lines in `ink`, the popup's text colour.
    void Show(const std::optional<TGivenStart>& given, const QColor& ink);
    void ApplyTexts();
    // The lines as shown (for the tests and screen readers).
    QString Line() const;
    QString NetworkLine() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<TGivenStart> given_;
    QLabel* lbFrom_ = nullptr;
    QLabel* lbNoNetwork_ = nullptr;
};
