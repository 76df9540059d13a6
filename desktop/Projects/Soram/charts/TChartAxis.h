#pragma once
// One axis of the chart window: title, value format, range (from the data or fixed) and
// increment, with labels worked out here so that formats such as "0.#" and "0.0e-0" and
// the window's own label texts (years) can be shown.

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QAbstractSeries;
class QCategoryAxis;
class QChart;

class TChartAxis {
  public:
    // Creates the axis on aChart at aAlignment (Qt::AlignLeft or Qt::AlignBottom).
    TChartAxis(QChart* aChart, Qt::Alignment aAlignment);

    QCategoryAxis* Axis() const { return FAxis; }
    Qt::Orientation Orientation() const;

    void SetTitle(const QString& aTitle);
    QString Title() const;
    // A picture of FormatFloat; "#,##0.###" at first.
    void SetValueFormat(const QString& aFormat) { FValueFormat = aFormat; }
    const QString& ValueFormat() const { return FValueFormat; }
    // Distance between labels; 0 lets the tick generator choose.
    void SetIncrement(double aIncrement) { FIncrement = aIncrement; }
    double Increment() const { return FIncrement; }
    // Automatic: the range spans the data of the chart's series.
    void SetAutomatic(bool aAutomatic) { FAutomatic = aAutomatic; }
    bool Automatic() const { return FAutomatic; }
    // Fixes the range (automatic off).
    void SetMinMax(double aMinimum, double aMaximum);
    double Minimum() const { return FMinimum; }
    double Maximum() const { return FMaximum; }
    // Changes a label text before it is shown (the formatted value in, the label out).
    void SetLabelHook(std::function<QString(const QString&)> aHook) { FLabelHook = aHook; }

    // Works out the range (when automatic) and the labels again, and shows them.
    void Refresh(const QList<QAbstractSeries*>& aSeries);
    // Label positions and texts as last shown.
    const QList<QPair<double, QString>>& Labels() const { return FLabels; }

  private:
    void DataRange(const QList<QAbstractSeries*>& aSeries, double& aMinimum,
                   double& aMaximum) const;

    QCategoryAxis* FAxis;
    QString FValueFormat = QStringLiteral("#,##0.###");
    double FIncrement = 0.0;
    bool FAutomatic = true;
    double FMinimum = 0.0;
    double FMaximum = 1.0;
    std::function<QString(const QString&)> FLabelHook;
    QList<QPair<double, QString>> FLabels;
};
