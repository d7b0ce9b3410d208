/*
 * Turns an analysed game into vectors indexed by step, where step 0 is the position before the
 * first move, and draws them as a scaled curve. SetAnalysis refills the vectors together, so they
 * share the length steps_ + 1; the painting and the queries read from them. PointOf maps a step
 * and value to pixels, and StepAt maps a pixel column back to a step, both through Plot. A click
 * only emits stepChosen: the marked line moves when the owner calls SetMarkedStep.
 */
#include "AnalysisGraph.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "FlatControls.h"

namespace {

// The left margin is the wide one because the axis labels are drawn in it.
constexpr qreal kLeft = 24, kRight = 7, kTop = 7, kBottom = 7;  // margins of the plot

}  // namespace

TAnalysisGraph::TAnalysisGraph(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pbAnalysisGraph"));
    setCursor(Qt::PointingHandCursor);
}

void TAnalysisGraph::SetAnalysis(const TAnalysedGame& analysis, int moves) {
    steps_ = std::max(moves, 0);
    // Everything is reset first, so a shorter or empty analysis leaves nothing behind from the
    // last one.
    values_.assign(size_t(steps_ + 1), std::nullopt);
    exact_.assign(size_t(steps_ + 1), false);
    mistakes_.assign(size_t(steps_ + 1), TMistakeSize::None);
    // Graph point i is the position after move First - 1 + i.
    for (size_t i = 0; i < analysis.Graph.size(); ++i) {
        // With First = 1 the first graph point lands on step 0; with First = 11 it lands on step
        // 10, and the steps before it stay empty.
        const int step = analysis.First - 1 + int(i);
        if (step < 0 || step > steps_) continue;
        values_[size_t(step)] = analysis.Graph[i].Black;
        exact_[size_t(step)] = analysis.Graph[i].Exact;
    }
    // Move numbers start at 1, so entry 0 stays None: no move led to the starting position.
    for (const TAnalysedMove& m : analysis.Moves)
        if (m.Number >= 1 && m.Number <= steps_)
            mistakes_[size_t(m.Number)] = MistakeSize(m.Loss());
    // A mark that still fits the new length is kept, so repeated updates during an analysis do not
    // lose it.
    if (marked_ > steps_) marked_ = -1;
    update();
}

void TAnalysisGraph::SetMarkedStep(int step) {
    marked_ = step >= 0 && step <= steps_ ? step : -1;
    update();
}

void TAnalysisGraph::SetColors(const QColor& back, const QColor& ink, const QColor& frame,
                               const QColor& mark) {
    back_ = back;
    ink_ = ink;
    frame_ = frame;
    mark_ = mark;
    update();
}

std::optional<int> TAnalysisGraph::ValueAt(int step) const {
    // (Before the first game is set there are no steps at all.)
    if (step < 0 || step > steps_ || size_t(step) >= values_.size()) return std::nullopt;
    return values_[size_t(step)];
}

bool TAnalysisGraph::ExactAt(int step) const {
    // The bounds are tested before the vector is read; a step with no value yet also gives false.
    return step >= 0 && step <= steps_ && size_t(step) < exact_.size() && exact_[size_t(step)];
}

int TAnalysisGraph::Scale() const {
    // A step of 8 discs above the largest value, at least 16, at most 64.
    int most = 0;
    for (const auto& v : values_)
        if (v) most = std::max(most, std::abs(*v));
    // A largest value of 15 gives 23 / 8 * 8 = 16, while 16 gives 24, so the curve stays clear of
    // the edge until the cap of 64. With no values the result is 16.
    return std::clamp((most + 8) / 8 * 8, 16, 64);
}

QRectF TAnalysisGraph::Plot() const {
    return QRectF(kLeft, kTop, width() - kLeft - kRight, height() - kTop - kBottom);
}

QPointF TAnalysisGraph::PointOf(int step, int value) const {
    const QRectF plot = Plot();
    // A game without moves puts step 0 at the left edge instead of dividing by zero.
    const qreal x = plot.left() + (steps_ > 0 ? plot.width() * qreal(step) / qreal(steps_) : 0.0);
    // Pixel y grows downwards, hence the minus: at scale 16 a value of 8 lies a quarter of the
    // plot's height above the centre.
    const qreal y = plot.center().y() - plot.height() / 2 * qreal(value) / qreal(Scale());
    return {x, y};
}

int TAnalysisGraph::StepAt(int x) const {
    if (steps_ <= 0) return 0;
    const QRectF plot = Plot();
    // The inverse of x in PointOf. With a plot 300 wide and 60 steps, x = 37 is 13 pixels in,
    // giving 2.6 and so step 3; the clamp makes clicks in the margins choose the first or last
    // step.
    const qreal t = (qreal(x) - plot.left()) / plot.width() * steps_;
    return std::clamp(int(std::lround(t)), 0, steps_);
}

QColor TAnalysisGraph::MistakeColor(TMistakeSize size) {
    switch (size) {
        case TMistakeSize::Small:
            return QColor(0xE8, 0xB4, 0x10);
        case TMistakeSize::Medium:
            return QColor(0xEE, 0x72, 0x12);
        case TMistakeSize::Large:
            return QColor(0xD0, 0x22, 0x22);
        case TMistakeSize::None:
            break;
    }
    // An invalid colour stands for no mark; paintEvent skips None before it asks for a colour.
    return {};
}

void TAnalysisGraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel frame on pixel centres, so antialiasing does not
    // smear it over two rows.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.fillRect(rect(), back_);
    p.setPen(frame_);
    p.drawRect(box);

    const QRectF plot = Plot();
    const int scale = Scale();
    // The axis: +scale, 0 and -scale, the half-way lines faint.
    QFont small = QuorvelFont(9, false);
    p.setFont(small);
    for (int v : {scale, scale / 2, 0, -scale / 2, -scale}) {
        const qreal y = PointOf(0, v).y();
        QColor line = ink_;
        line.setAlpha(v == 0 ? 150 : 45);
        QPen pen(line, 1.0, v == 0 ? Qt::SolidLine : Qt::DotLine);
        p.setPen(pen);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // The half-way lines get no label.
        if (v == scale / 2 || v == -scale / 2) continue;
        p.setPen(ink_);
        const QString label = v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v);
        p.drawText(QRectF(1, y - 7, kLeft - 4, 14), Qt::AlignRight | Qt::AlignVCenter, label);
    }

    // The line through the known values, each run of known steps on its own; the area to
    // the zero line dark where black leads, light where white does.
    const qreal zero = PointOf(0, 0).y();
    std::vector<QPolygonF> runs;
    QPolygonF run;
    for (int s = 0; s <= steps_; ++s) {
        // Values at steps 0, 1, 2, 4 and 5 give two runs; the gap at 3 is not bridged by a line.
        if (const auto v = ValueAt(s)) {
            run << PointOf(s, *v);
        } else if (!run.isEmpty()) {
            runs.push_back(run);
            run.clear();
        }
    }
    // The last run has no unknown step after it to close it.
    if (!run.isEmpty()) runs.push_back(run);
    for (const QPolygonF& r : runs) {
        QPolygonF area = r;
        // Closes the shape along the zero line, under the last point and then the first. A run of
        // one point has no area or line and shows only as its dot.
        area << QPointF(r.last().x(), zero) << QPointF(r.first().x(), zero);
        QPainterPath path;
        path.addPolygon(area);
        p.setPen(Qt::NoPen);
        p.save();
        // The same path is filled twice, clipped first to the part above zero and then to the part
        // below, so a run that crosses zero needs no splitting.
        p.setClipRect(QRectF(plot.left(), 0, plot.width() + 1, zero));
        p.setBrush(QColor(0x20, 0x20, 0x20, 70));
        p.drawPath(path);
        p.setClipRect(QRectF(plot.left(), zero, plot.width() + 1, height() - zero));
        p.setBrush(QColor(0xFF, 0xFF, 0xFF, 170));
        p.drawPath(path);
        // Drops the clip, which would otherwise cut the curve and everything drawn after it.
        p.restore();
        p.setPen(QPen(ink_, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(r);
    }

    // The position the replay shows.
    if (marked_ >= 0) {
        const qreal x = PointOf(marked_, 0).x();
        p.setPen(QPen(mark_, 2.0));
        p.drawLine(QPointF(x, plot.top() - 3), QPointF(x, plot.bottom() + 3));
    }

    // Mistakes circled by size, then the points: exact filled, estimated a ring.
    for (int s = 1; s <= steps_; ++s) {
        const auto v = ValueAt(s);
        const TMistakeSize size = mistakes_[size_t(s)];
        if (!v || size == TMistakeSize::None) continue;
        const qreal r = size == TMistakeSize::Large ? 6.5 : size == TMistakeSize::Medium ? 5 : 3.8;
        p.setPen(QPen(MistakeColor(size), 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(PointOf(s, *v), r, r);
    }
    for (int s = 0; s <= steps_; ++s) {
        const auto v = ValueAt(s);
        if (!v) continue;
        p.setPen(QPen(ink_, 1.0));
        // Filling an estimate with the background colour hides the curve beneath it, so it reads
        // as a ring.
        p.setBrush(ExactAt(s) ? QBrush(ink_) : QBrush(back_));
        p.drawEllipse(PointOf(s, *v), 1.9, 1.9);
    }
}

void TAnalysisGraph::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || steps_ <= 0) return;
    emit stepChosen(StepAt(e->position().toPoint().x()));
}
