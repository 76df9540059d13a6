/*
 * Shows a chart in a dialog with its title, two axes and a clickable legend, and prints it,
 * exports it or opens its editor. Series come in through AddSeries; each change of a series'
 * visibility goes through UpdateLegendMarkers and RefreshAxes, so that the legend and the ranges
 * follow what is shown. The title and the chart share one white panel, and that panel is what the
 * PNG, SVG and print paths render. The CSV export reads the points of the series instead.
 */
#include "TfrmShowGraphs.h"

#include <QAction>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenuBar>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QXYSeries>
#include <charconv>
#include <cmath>

#include "QORExtTypes.h"
#include "TfrmChartEditor.h"
#include "Utils.h"

namespace {

// Put before the names in the legend only. The series keep their plain names, which the CSV export
// writes.
const QString cChecked = QStringLiteral("\u2611 ");
const QString cUnchecked = QStringLiteral("\u2610 ");

// Quotes the text for CSV and doubles the quotes inside it, so that commas and quotes in a name do
// not split the field: a "b" becomes "a ""b""".
QString CsvText(const QString& aText) {
    QString text = aText;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

// An area series is represented by its upper line alone. Other series that are not of the x-y kind
// give no points.
QList<QPointF> SeriesPoints(QAbstractSeries* aSeries) {
    if (auto* area = qobject_cast<QAreaSeries*>(aSeries))
        return area->upperSeries() != nullptr ? area->upperSeries()->points() : QList<QPointF>();
    if (auto* xy = qobject_cast<QXYSeries*>(aSeries)) return xy->points();
    return {};
}

}  // namespace

// Turns a label that holds a day number into a year, 101 more than the year of its date: a day in
// 1900 shows as 2001. Text that is not a number, or a number too large in size, comes back
// unchanged. Days within one year give the same text, of which the axis shows only the first.
QString YearAxisLabel(const QString& aLabelText) {
    double day = 0.0;
    if (!ParseFloatC(aLabelText, day) || !std::isfinite(day) || std::fabs(day) > 3.0e6)
        return aLabelText;
    const QDate date = DateTimeToQDateTime(day).date();
    return QString::number(date.year() + 101);
}

// The chart view takes ownership of the chart, and the widgets and actions have Qt parents, so the
// destructor has nothing to delete by hand.
TfrmShowGraph::TfrmShowGraph(QWidget* aParent)
    : QDialog(aParent),
      FChartPanel(new QWidget(this)),
      FlblChartTitle(new QLabel(FChartPanel)),
      FChart(new QChart),
      FChartView(new QChartView(FChart, FChartPanel)),
      FactPrint(new QAction(QStringLiteral("Print"), this)),
      FactSave(new QAction(QStringLiteral("Save"), this)),
      FactEdit(new QAction(QStringLiteral("Edit"), this)) {
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(800, 560);

    // White panel: the title and the chart print and export together.
    FChartPanel->setObjectName(QStringLiteral("ChartPanel"));
    FChartPanel->setAutoFillBackground(true);
    QPalette white = FChartPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    FChartPanel->setPalette(white);
    FlblChartTitle->setObjectName(QStringLiteral("lblChartTitle"));
    FlblChartTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FlblChartTitle->setTextFormat(Qt::PlainText);
    FlblChartTitle->setWordWrap(true);
    FlblChartTitle->setContentsMargins(12, 0, 12, 0);
    FlblChartTitle->setVisible(false);

    FChart->setBackgroundBrush(Qt::white);
    FChart->setPlotAreaBackgroundVisible(false);
    FChart->legend()->setAlignment(Qt::AlignRight);
    FChartView->setRenderHint(QPainter::Antialiasing);
    FChartView->setFrameShape(QFrame::NoFrame);

    // The chart exists by now, which the axes need, and both axes must exist before RefreshAxes is
    // called below.
    FLeftAxis = std::make_unique<TChartAxis>(FChart, Qt::AlignLeft);
    QPen grid(QColor(0xC0, 0xC0, 0xC0));
    grid.setStyle(Qt::DotLine);
    FLeftAxis->Axis()->setGridLinePen(grid);
    FBottomAxis = std::make_unique<TChartAxis>(FChart, Qt::AlignBottom);
    FBottomAxis->SetValueFormat(QStringLiteral("0.#"));
    FBottomAxis->Axis()->setGridLineVisible(false);
    // Without series, both axes get the range 0 to 1, so the empty window already shows a proper
    // chart.
    RefreshAxes();

    auto* panelLayout = new QVBoxLayout(FChartPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(FlblChartTitle);
    panelLayout->addWidget(FChartView, 1);

    auto* menuBar = new QMenuBar(this);
    QMenu* chartMenu = menuBar->addMenu(QStringLiteral("&Chart"));
    chartMenu->addAction(FactPrint);
    chartMenu->addAction(FactSave);
    chartMenu->addAction(FactEdit);
    FactPrint->setObjectName(QStringLiteral("actPrint"));
    FactSave->setObjectName(QStringLiteral("actSave"));
    FactEdit->setObjectName(QStringLiteral("actEdit"));
    connect(FactPrint, &QAction::triggered, this, &TfrmShowGraph::Print);
    connect(FactSave, &QAction::triggered, this, &TfrmShowGraph::Save);
    connect(FactEdit, &QAction::triggered, this, &TfrmShowGraph::Edit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(FChartPanel, 1);

    // Save gets its file name by calling this member, and an empty name means that the user
    // cancelled.
    ChooseExportFile = [](QWidget* aParent) {
        const QStringList filters = {QStringLiteral("PNG image (*.png)"),
                                     QStringLiteral("SVG image (*.svg)"),
                                     QStringLiteral("CSV data (*.csv)")};
        const QStringList suffixes = {QStringLiteral("png"), QStringLiteral("svg"),
                                      QStringLiteral("csv")};
        QString filter = filters.first();
        // The dialog writes the format the user picked back to filter. With SVG picked, "plot"
        // becomes "plot.svg"; a name like "plot.v2" has no known suffix either and becomes
        // "plot.v2.svg".
        QString fileName = QFileDialog::getSaveFileName(aParent, QStringLiteral("Export chart"),
                                                        QString(), filters.join(u";;"), &filter);
        // A name typed without a known suffix gets the chosen format's.
        if (!fileName.isEmpty() && !suffixes.contains(QFileInfo(fileName).suffix().toLower()))
            fileName += u'.' + suffixes.value(filters.indexOf(filter), suffixes.first());
        return fileName;
    };
}

TfrmShowGraph::~TfrmShowGraph() = default;

void TfrmShowGraph::SetTitle(const QString& aTitle) {
    FTitle = aTitle;
    setWindowTitle(aTitle);
}

void TfrmShowGraph::SetShowYears(bool aShowYears) {
    FShowYears = aShowYears;
    if (aShowYears)
        FBottomAxis->SetLabelHook(YearAxisLabel);
    else
        FBottomAxis->SetLabelHook(nullptr);
    // The hook is applied only while labels are built, so they must be built again for the change
    // to show.
    RefreshAxes();
}

void TfrmShowGraph::SetChartTitle(const QString& aTitle) {
    FChartTitle = aTitle;
    // The line break leaves space above the title. It goes to the label only; FChartTitle keeps
    // the text as given.
    FlblChartTitle->setText(QStringLiteral("\n") + aTitle);
    FlblChartTitle->setVisible(!aTitle.isEmpty());
}

// The series must be in the chart before axes can be attached to it, and its legend markers exist
// only from then on. The chart takes ownership of the series. The click handler keeps a plain
// pointer, so the series has to stay alive as long as its marker can be clicked.
void TfrmShowGraph::AddSeries(QAbstractSeries* aSeries) {
    FChart->addSeries(aSeries);
    aSeries->attachAxis(FBottomAxis->Axis());
    aSeries->attachAxis(FLeftAxis->Axis());
    for (QLegendMarker* marker : FChart->legend()->markers(aSeries)) {
        connect(marker, &QLegendMarker::clicked, this, [this, aSeries] { ToggleSeries(aSeries); });
    }
    UpdateLegendMarkers();
    RefreshAxes();
}

// Removes the legend entry only: the series is still drawn and still counts for the axis ranges.
void TfrmShowGraph::HideFromLegend(QAbstractSeries* aSeries) {
    if (!FHiddenFromLegend.contains(aSeries)) FHiddenFromLegend.append(aSeries);
    UpdateLegendMarkers();
}

// The legend's entries act as check boxes that show and hide their series.
void TfrmShowGraph::ToggleSeries(QAbstractSeries* aSeries) {
    // The visibility changes first, because both calls below read it. A series switched off no
    // longer counts for an automatic range.
    aSeries->setVisible(!aSeries->isVisible());
    UpdateLegendMarkers();
    RefreshAxes();
}

void TfrmShowGraph::UpdateLegendMarkers() {
    for (QLegendMarker* marker : FChart->legend()->markers()) {
        QAbstractSeries* series = marker->series();
        // Qt hides the marker together with its series. Setting it visible again keeps the entry
        // there to be clicked, so that the series can be switched back on.
        marker->setVisible(!FHiddenFromLegend.contains(series));
        // The label is built afresh from the series' name each time, so the check marks do not
        // pile up.
        marker->setLabel((series->isVisible() ? cChecked : cUnchecked) + series->name());
    }
}

void TfrmShowGraph::RefreshAxes() {
    // Hidden series are left out. When none is visible, an automatic axis falls back to the range
    // 0 to 1.
    QList<QAbstractSeries*> shown;
    for (QAbstractSeries* series : FChart->series())
        if (series->isVisible()) shown.append(series);
    FLeftAxis->Refresh(shown);
    FBottomAxis->Refresh(shown);
}

bool TfrmShowGraph::ExportChart(const QString& aFileName) {
    // Brings the panel's size and layout up to date, for instance after a title was set, before
    // the panel is rendered.
    layout()->activate();
    const QString suffix = QFileInfo(aFileName).suffix().toLower();
    if (suffix == QStringLiteral("png")) return FChartPanel->grab().save(aFileName, "PNG");
    if (suffix == QStringLiteral("svg")) return WriteSvg(aFileName);
    if (suffix == QStringLiteral("csv")) return WriteCsv(aFileName);
    // The suffix alone decides the format; an unknown one writes nothing and counts as a failure.
    return false;
}

bool TfrmShowGraph::WriteSvg(const QString& aFileName) {
    // The size and the view box are both the panel's, so one SVG unit is one pixel of the panel.
    // They have to be set before painting begins.
    QSvgGenerator generator;
    generator.setFileName(aFileName);
    generator.setSize(FChartPanel->size());
    generator.setViewBox(FChartPanel->rect());
    generator.setTitle(FTitle);
    QPainter painter;
    if (!painter.begin(&generator)) return false;
    FChartPanel->render(&painter);
    // The painter must end first, as that completes the file whose size is then checked.
    return painter.end() && QFileInfo(aFileName).size() > 0;
}

QString CsvDayNumber(double aDays) {
    if (!std::isfinite(aDays)) return FormatFloatGeneral(aDays);
    // Rounded to a millionth of a day, less than a tenth of a second: far below the times
    // the model files give (to a thousandth of a day), far above what subtracting a start
    // time leaves behind (0.04200000000003 for 0.042). Then the shortest text that reads
    // back as that number.
    const double rounded = std::round(aDays * 1e6) / 1e6;
    char text[64];
    // A tiny negative number rounds to minus zero, which would be written as "-0"; it is replaced
    // by 0. The fixed format keeps exponents out of the column.
    const auto end = std::to_chars(text, text + sizeof text, rounded == 0.0 ? 0.0 : rounded,
                                   std::chars_format::fixed);
    return QString::fromLatin1(text, end.ptr - text);
}

// One line per point: the series' name, x and y, numbers with "." as decimal separator.
bool TfrmShowGraph::WriteCsv(const QString& aFileName) const {
    // The text goes to a temporary file that replaces the target only on commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile file(aFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray text = "Series,X,Y\r\n";
    // Runs over the chart's whole list, so series switched off or kept out of the legend are
    // exported too.
    for (QAbstractSeries* series : FChart->series()) {
        const QByteArray name = CsvText(series->name()).toUtf8();
        for (const QPointF& point : SeriesPoints(series)) {
            text += name + ',' + CsvDayNumber(point.x()).toLatin1() + ',' +
                    FormatFloatGeneral(point.y()).toLatin1() + "\r\n";
        }
    }
    // The result of write needs no check of its own: after a write error, commit returns false.
    file.write(text);
    return file.commit();
}

void TfrmShowGraph::PrintChart(QPrinter* aPrinter) {
    layout()->activate();
    QPainter painter;
    if (!painter.begin(aPrinter)) return;
    const QRectF page = aPrinter->pageLayout().paintRectPixels(aPrinter->resolution());
    const QSizeF source = FChartPanel->size();
    // The smaller ratio makes the whole panel fit without distortion. A page of 6000 by 4000
    // pixels and a panel of 800 by 500 give 7.5 and 8, so 7.5 is used.
    const double scale = std::min(page.width() / source.width(), page.height() / source.height());
    painter.scale(scale, scale);
    FChartPanel->render(&painter);
    painter.end();
}

void TfrmShowGraph::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(FTitle);
    // The preview asks for the pages through this signal, both to show them and to print them, so
    // both come from PrintChart.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &TfrmShowGraph::PrintChart);
    // The dialog would open at the size of its tool bar with a tiny page: it opens large
    // enough to read the chart, with the whole page in view.
    QSize size(cPreviewWidth, cPreviewHeight);
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    preview.resize(size);
    // The preview widget is a child inside Qt's dialog and has to be looked up; without it the
    // default zoom stays.
    if (auto* page = preview.findChild<QPrintPreviewWidget*>())
        page->setZoomMode(QPrintPreviewWidget::FitInView);
    preview.exec();
}

void TfrmShowGraph::Save() {
    const QString fileName = ChooseExportFile(this);
    if (fileName.isEmpty()) return;
    if (!ExportChart(fileName)) {
        ErrorMes(QStringLiteral("The chart could not be saved as \"%1\".").arg(fileName));
    }
}

void TfrmShowGraph::Edit() {
    // The editor changes this window itself when the user confirms, so the result of exec is not
    // needed.
    TfrmChartEditor editor(this);
    editor.exec();
}
