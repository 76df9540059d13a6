/*
 * Works out the range and the labels of one chart axis and puts them on a Qt category axis. The
 * setters for range, format, increment and label hook store their values, and the axis shows them
 * after the next Refresh; a title shows at once. Refresh takes the range from the series it is
 * given when the axis is automatic, builds the list of positions and texts, and then replaces what
 * the Qt axis held.
 */
#include "TChartAxis.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QXYSeries>
#include <cmath>
#include <limits>

#include "FormatFloat.h"
#include "TickGenerator_1.h"

namespace {
// More labels than this would only overlap: the tick generator's distance is used then.
constexpr double cMaxLabels = 200;

// Widens the range passed in, so several series can be added up one after another. A null series
// changes nothing, and NaN or infinite points are skipped because one of them would spoil the
// whole range.
void ExtendRange(const QXYSeries* aSeries, bool aHorizontal, double& aMinimum, double& aMaximum) {
    if (aSeries == nullptr) return;
    for (const QPointF& point : aSeries->points()) {
        const double value = aHorizontal ? point.x() : point.y();
        if (!std::isfinite(value)) continue;
        aMinimum = std::min(aMinimum, value);
        aMaximum = std::max(aMaximum, value);
    }
}
}  // namespace

TChartAxis::TChartAxis(QChart* aChart, Qt::Alignment aAlignment) : FAxis(new QCategoryAxis) {
    FAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    aChart->addAxis(FAxis, aAlignment);
}

Qt::Orientation TChartAxis::Orientation() const {
    return FAxis->orientation();
}

void TChartAxis::SetTitle(const QString& aTitle) {
    FAxis->setTitleText(aTitle);
}

QString TChartAxis::Title() const {
    return FAxis->titleText();
}

void TChartAxis::SetMinMax(double aMinimum, double aMaximum) {
    FAutomatic = false;
    FMinimum = aMinimum;
    FMaximum = aMaximum;
}

void TChartAxis::DataRange(const QList<QAbstractSeries*>& aSeries, double& aMinimum,
                           double& aMaximum) const {
    const bool horizontal = Orientation() == Qt::Horizontal;
    aMinimum = std::numeric_limits<double>::infinity();
    aMaximum = -std::numeric_limits<double>::infinity();
    for (QAbstractSeries* series : aSeries) {
        if (auto* area = qobject_cast<QAreaSeries*>(series)) {
            ExtendRange(area->upperSeries(), horizontal, aMinimum, aMaximum);
            ExtendRange(area->lowerSeries(), horizontal, aMinimum, aMaximum);
        } else {
            ExtendRange(qobject_cast<QXYSeries*>(series), horizontal, aMinimum, aMaximum);
        }
    }
    // The range still runs from plus to minus infinity here when no finite point was found.
    if (aMinimum > aMaximum) {  // no data
        aMinimum = 0.0;
        aMaximum = 1.0;
    } else if (aMinimum == aMaximum) {
        // One single value, say 5, becomes the range 4 to 6, so that the axis has a length.
        aMinimum -= 1.0;
        aMaximum += 1.0;
    }
}

void TChartAxis::Refresh(const QList<QAbstractSeries*>& aSeries) {
    if (FAutomatic) DataRange(aSeries, FMinimum, FMaximum);
    FLabels.clear();
    if (FMaximum > FMinimum) {
        double tick = FIncrement;
        // The negated test also catches a NaN increment. A range of 0 to 1000 with increment 1
        // would need 1000 labels, so the generator sets tick instead.
        if (!(tick > 0.0) || (FMaximum - FMinimum) / tick > cMaxLabels) {
            double low = 0.0, high = 0.0;
            Generate(FMinimum, FMaximum, low, high, tick);
        }
        // A small tolerance keeps an end that lies on a tick despite rounding.
        const double slack = 1e-9 * tick;
        // Each position is a multiple of tick rather than a running sum, so rounding errors do not
        // add up. A range of 0.5 to 3 with tick 1 starts at k = 1 and gives 1, 2 and 3.
        for (double k = std::ceil((FMinimum - slack) / tick); k * tick <= FMaximum + slack; ++k) {
            const double value = k * tick;
            // Rounding up a small negative quotient gives minus zero, which is formatted as a
            // plain 0.
            QString text = FormatFloat(FValueFormat, std::fabs(value) < slack ? 0.0 : value);
            if (FLabelHook) text = FLabelHook(text);
            // The axis keeps one position per text: a repeated text is not shown again.
            const bool repeated =
                std::any_of(FLabels.cbegin(), FLabels.cend(),
                            [&text](const auto& aLabel) { return aLabel.second == text; });
            if (!repeated) FLabels.append({value, text});
        }
    }
    // The old texts must go first, as the axis would refuse a text it still holds.
    for (const QString& label : FAxis->categoriesLabels()) FAxis->remove(label);
    FAxis->setRange(FMinimum, FMaximum);
    FAxis->setStartValue(FMinimum);
    for (const auto& [value, text] : FLabels) FAxis->append(text, value);
}
