#pragma once
// The graph of a reviewed game: the evaluation after every move from black's view (up is
// good for black), an exact value as a filled dot and an estimate as a ring, each mistake
// circled in the colour of its size, and the position shown in the replay as a line. A
// click chooses the position nearest to it.
#include <QColor>
#include <QWidget>
#include <optional>
#include <vector>

#include "AnalysisSource.h"

class TAnalysisGraph : public QWidget {
    Q_OBJECT
public:
    explicit TAnalysisGraph(QWidget* parent = nullptr);

    // The analysis so far of a game of `moves` moves (steps not judged yet stay empty).
    void SetAnalysis(const TAnalysedGame& analysis, int moves);
    void Clear(int moves) { SetAnalysis({}, moves); }
    // The step marked by the line; -1 for none.
    void SetMarkedStep(int step);
    int MarkedStep() const { return marked_; }
    void SetColors(const QColor& back, const QColor& ink, const QColor& frame, const QColor& mark);

    int Steps() const { return steps_; }
    // The evaluation at step 0..Steps() from black's view, when known.
    std::optional<int> ValueAt(int step) const;
    bool ExactAt(int step) const;
    // The values shown from +Scale() at the top to -Scale() at the bottom.
    int Scale() const;
    // Where step `step` and value `value` are drawn, and the step a click at x chooses.
    QPointF PointOf(int step, int value) const;
    int StepAt(int x) const;

    // The colour of a mistake of each size (none: no mark).
    static QColor MistakeColor(TMistakeSize size);

signals:
    void stepChosen(int step);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    QRectF Plot() const;

    std::vector<std::optional<int>> values_;  // by step 0..steps_
    std::vector<bool> exact_;
    std::vector<TMistakeSize> mistakes_;  // by step: the size of the move that led there
    int steps_ = 0;
    int marked_ = -1;
    QColor back_{0xF8, 0xF7, 0xEE}, ink_{0x57, 0x57, 0x57}, frame_{0x80, 0x80, 0x80},
        mark_{0x65, 0x68, 0xD1};
};
