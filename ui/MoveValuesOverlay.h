#pragma once
// The values of the legal moves drawn over the board: on every legal square a small plate
// with its value in discs (exact values bold on a solid plate, estimates on a see-through
// one with a dotted edge), the best moves on a plate of the skin's selection colour with a
// ring round the square. It lies over the board control and lets the mouse through.
#include <QColor>
#include <QWidget>
#include <optional>

#include "AnalysisSource.h"

class TMoveValuesOverlay : public QWidget {
    Q_OBJECT
public:
    explicit TMoveValuesOverlay(QWidget* board);

    void Show(const TMoveValues& values);
    void Clear();
    bool HasValues() const { return values_.has_value(); }
    const std::optional<TMoveValues>& Values() const { return values_; }
    // Whether `sq` is drawn as a best move.
    bool IsBest(TSquare sq) const;
    void SetBestColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<TMoveValues> values_;
    QColor best_{0x65, 0x68, 0xD1};
};
