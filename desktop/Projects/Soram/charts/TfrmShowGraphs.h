#pragma once
// The window that shows one chart of the graphs window, with print preview, export to
// PNG, SVG or CSV, and a small editor for the titles and axis ranges.

#include <QDialog>
#include <functional>
#include <memory>

#include "TChartAxis.h"

class QAbstractSeries;
class QAction;
class QChart;
class QChartView;
class QLabel;
class QPrinter;

// The label of a day number on the year axis: the year of that day (day 0 is
// 30 December 1899) plus 101, so 0 reads 2000 and 365 reads 2001. A text that is no
// number stays as it is.
QString YearAxisLabel(const QString& aLabelText);

// A day number (the charts' x values) as the CSV export writes it: rounded to a millionth of
// a day and written as the shortest text that reads back as that number, so that the noise
// of subtracting a start time does not show (0.042, not 0.04200000000003).
QString CsvDayNumber(double aDays);

class TfrmShowGraph : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmShowGraph(QWidget* aParent = nullptr);
    ~TfrmShowGraph() override;

    // The window caption and the editor's title.
    void SetTitle(const QString& aTitle);
    const QString& Title() const { return FTitle; }
    // Labels the bottom axis in years.
    void SetShowYears(bool aShowYears);
    bool ShowYears() const { return FShowYears; }

    // The text above the chart, left-aligned below one empty line.
    void SetChartTitle(const QString& aTitle);
    const QString& ChartTitle() const { return FChartTitle; }

    QChart* Chart() const { return FChart; }
    QChartView* ChartView() const { return FChartView; }
    TChartAxis& LeftAxis() { return *FLeftAxis; }
    TChartAxis& BottomAxis() { return *FBottomAxis; }
    // Adds a series on both axes; the window owns it then.
    void AddSeries(QAbstractSeries* aSeries);
    // Hides a series' entry in the legend.
    void HideFromLegend(QAbstractSeries* aSeries);
    // Works out both axes again after their settings or the data changed.
    void RefreshAxes();

    // The whole chart, title included, as an image file (.png or .svg) or as the series'
    // points (.csv); the format follows the file's suffix. False when the file could not
    // be written or the suffix is none of these.
    bool ExportChart(const QString& aFileName);
    // Draws the chart onto a printer's page, scaled to fit.
    void PrintChart(QPrinter* aPrinter);

    // The print preview's size when the screen allows it.
    static constexpr int cPreviewWidth = 1000;
    static constexpr int cPreviewHeight = 800;

    QAction* actPrint() const { return FactPrint; }
    QAction* actSave() const { return FactSave; }
    QAction* actEdit() const { return FactEdit; }

    // Asks for the export file (a save dialog); a test may replace it.
    std::function<QString(QWidget* aParent)> ChooseExportFile;

  private:
    void Print();
    void Save();
    void Edit();
    void ToggleSeries(QAbstractSeries* aSeries);
    void UpdateLegendMarkers();
    bool WriteCsv(const QString& aFileName) const;
    bool WriteSvg(const QString& aFileName);

    QString FTitle;
    bool FShowYears = false;
    QString FChartTitle;
    QWidget* FChartPanel;
    QLabel* FlblChartTitle;
    QChart* FChart;
    QChartView* FChartView;
    std::unique_ptr<TChartAxis> FLeftAxis;
    std::unique_ptr<TChartAxis> FBottomAxis;
    QList<QAbstractSeries*> FHiddenFromLegend;
    QAction* FactPrint;
    QAction* FactSave;
    QAction* FactEdit;
};
