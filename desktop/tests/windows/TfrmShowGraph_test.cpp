// The chart window: axis labels, year labels, export files, printing and the editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>

#include "QORDialogs.h"
#include "TfrmChartEditor.h"
#include "TfrmShowGraphs.h"

namespace {

// Tests the chart window from its axis labels to its exported files, its printing and its editor.
// Series enter through AddSeries, which brings the automatic ranges and labels up to date; the
// tests then change an axis or trigger an action and compare label texts, file bytes or the form's
// state. A label is a pair of axis position and text, and the first two helpers split them.
// ChartExportTest gives the export and print tests a shown form with two series and a temporary
// folder. The preview and the editor opened by an action are modal, so a zero timer queued
// beforehand works on them from inside.
QStringList LabelTexts(const TChartAxis& aAxis) {
    QStringList texts;
    for (const auto& label : aAxis.Labels()) texts << label.second;
    return texts;
}

// The positions stay day numbers even when the texts read as years.
QList<double> LabelValues(const TChartAxis& aAxis) {
    QList<double> values;
    for (const auto& label : aAxis.Labels()) values << label.first;
    return values;
}

QLineSeries* Line(const QString& aName, const QList<QPointF>& aPoints) {
    auto* series = new QLineSeries;
    series->setName(aName);
    series->append(aPoints);
    return series;
}

// A file that cannot be opened gives an empty array, so the comparison after it fails. It is read
// without the Text flag, so CR LF line ends arrive unchanged.
QByteArray ReadAll(const QString& aPath) {
    QFile file(aPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(YearAxisLabelTest, DayNumbersReadAsYearsFrom2000) {
    // A year is 365 days with no leap days: 730 gives 2002 and 2555, which is 7 x 365, gives 2007.
    // Near the start, 1 still reads 2000 but 2 already reads 2001. Text that is no number comes
    // back as it is, empty text included.
    const QList<QPair<QString, QString>> cases = {
        {"0", "2000"},   {"1", "2000"},    {"2", "2001"},    {"365", "2001"},
        {"730", "2002"}, {"1460", "2004"}, {"2190", "2006"}, {"2555", "2007"},
        {"-1", "2000"},  {"abc", "abc"},   {"", ""}};
    for (const auto& [text, year] : cases)
        EXPECT_EQ(YearAxisLabel(text), year) << text.toStdString();
}

TEST(ChartWindowTest, StartsWithTheChartsDefaults) {
    TfrmShowGraph form;
    form.SetTitle(QStringLiteral("Graph 1"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Graph 1"));
    EXPECT_FALSE(form.ShowYears());
    // At most one decimal and none for whole numbers, so day 1 is labelled "1".
    EXPECT_EQ(form.BottomAxis().ValueFormat(), QStringLiteral("0.#"));
    EXPECT_FALSE(form.BottomAxis().Axis()->isGridLineVisible());
    EXPECT_TRUE(form.LeftAxis().Axis()->isGridLineVisible());
    EXPECT_EQ(form.LeftAxis().Axis()->gridLinePen().style(), Qt::DotLine);
    EXPECT_EQ(form.actPrint()->text(), QStringLiteral("Print"));
    EXPECT_EQ(form.actSave()->text(), QStringLiteral("Save"));
    EXPECT_EQ(form.actEdit()->text(), QStringLiteral("Edit"));
}

TEST(ChartWindowTest, AutomaticAxesSpanTheDataWithTickLabels) {
    TfrmShowGraph form;
    form.AddSeries(Line(QStringLiteral("conc"), {{0, 0.5}, {4.5, 3.3}, {9, 1.0}}));
    // The range is exactly that of the data, 0.5 to 3.3, with no margin and no rounding to a tick.
    EXPECT_DOUBLE_EQ(form.LeftAxis().Minimum(), 0.5);
    EXPECT_DOUBLE_EQ(form.LeftAxis().Maximum(), 3.3);
    // range 2.8: tick 0.5 from the generator, labels at its multiples inside the range
    EXPECT_EQ(LabelTexts(form.LeftAxis()), (QStringList{"0.5", "1", "1.5", "2", "2.5", "3"}));
    // range 9: s = 9, tick 1; "0.#" on the bottom axis
    EXPECT_EQ(LabelTexts(form.BottomAxis()),
              (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(form.BottomAxis().Axis()->min(), 0.0);
    EXPECT_EQ(form.BottomAxis().Axis()->max(), 9.0);
    // The chart draws the Qt axis, so its labels must match those kept in TChartAxis.
    EXPECT_EQ(form.BottomAxis().Axis()->categoriesLabels(), LabelTexts(form.BottomAxis()));
}

TEST(ChartWindowTest, FixedRangeWithIncrementAndScientificFormat) {
    TfrmShowGraph form;
    form.AddSeries(Line(QStringLiteral("conc"), {{0, 0.0}, {40, 0.011}}));
    // The exponent has a sign only when it is negative: 0 becomes 0.0e0 and 0.012 becomes 1.2e-2.
    form.LeftAxis().SetValueFormat(QStringLiteral("0.0e-0"));
    form.LeftAxis().SetMinMax(0.0, 0.012);
    // Both ends get a label: 0 to 0.012 in steps of 0.002 makes seven. The last one, 6 x 0.002,
    // must not be lost to floating point rounding.
    form.LeftAxis().SetIncrement(0.002);
    form.BottomAxis().SetIncrement(40);
    // Called after all the setters, so the labels and the Qt axis show their combined result.
    form.RefreshAxes();
    EXPECT_EQ(LabelTexts(form.LeftAxis()),
              (QStringList{"0.0e0", "2.0e-3", "4.0e-3", "6.0e-3", "8.0e-3", "1.0e-2", "1.2e-2"}));
    EXPECT_EQ(form.LeftAxis().Axis()->max(), 0.012);
    EXPECT_EQ(LabelTexts(form.BottomAxis()), (QStringList{"0", "40"}));
}

TEST(ChartWindowTest, YearLabelsOnTheBottomAxisOnly) {
    TfrmShowGraph form;
    form.AddSeries(Line(QStringLiteral("total"), {{0, 1}, {2555, 2}}));
    // Steps of 365 from 0 to 2555 give eight labels, one for each year from 2000 to 2007.
    form.BottomAxis().SetIncrement(365);
    form.SetShowYears(true);
    EXPECT_EQ(LabelTexts(form.BottomAxis()),
              (QStringList{"2000", "2001", "2002", "2003", "2004", "2005", "2006", "2007"}));
    EXPECT_EQ(LabelValues(form.BottomAxis()).at(1), 365.0);
    // The left axis starts at 1, which YearAxisLabel would turn into 2000; it must stay a plain
    // number.
    EXPECT_EQ(LabelTexts(form.LeftAxis()).first(), QStringLiteral("1"));
    form.SetShowYears(false);
    EXPECT_EQ(LabelTexts(form.BottomAxis()).at(1), QStringLiteral("365"));
}

TEST(ChartWindowTest, LegendEntriesShowAndHideTheirSeries) {
    TfrmShowGraph form;
    auto* line = Line(QStringLiteral("instantaneous"), {{0, 1}, {10, 5}});
    auto* high = Line(QStringLiteral("peak"), {{0, 1}, {10, 50}});
    form.AddSeries(line);
    form.AddSeries(high);
    EXPECT_DOUBLE_EQ(form.LeftAxis().Maximum(), 50.0);
    QLegendMarker* marker = form.Chart()->legend()->markers(high).first();
    EXPECT_TRUE(marker->label().endsWith(QStringLiteral("peak")));
    // The label ends with the series name but changes while the series is hidden, so this text is
    // kept to compare after the second click.
    const QString checked = marker->label();
    // Emitting the signal stands in for a mouse click, so the form need not be shown.
    emit marker->clicked();
    EXPECT_FALSE(high->isVisible());
    EXPECT_NE(marker->label(), checked);
    // The range follows the series that are shown.
    EXPECT_DOUBLE_EQ(form.LeftAxis().Maximum(), 5.0);
    emit marker->clicked();
    EXPECT_TRUE(high->isVisible());
    EXPECT_EQ(marker->label(), checked);

    auto* area = new QAreaSeries(Line(QString(), {{0, 0}, {10, 60}}));
    form.AddSeries(area);
    form.HideFromLegend(area);
    EXPECT_FALSE(form.Chart()->legend()->markers(area).first()->isVisible());
    // Hidden from the legend is not hidden from the chart: the area's peak of 60 still raises the
    // range above the 50 of the line.
    EXPECT_DOUBLE_EQ(form.LeftAxis().Maximum(), 60.0);
}

// Each test gets its own folder and form, so a title, hook or file from one test does not reach
// the next. FForm is declared after FDir and is therefore destroyed before the folder is removed.
class ChartExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FForm.SetTitle(QStringLiteral("Export"));
        FForm.SetChartTitle(QStringLiteral("Average concentration"));
        // The quotes in the name and the very small y value matter for the CSV test, which checks
        // how both are written.
        FForm.AddSeries(Line(QStringLiteral("conc \"a\""), {{0, 0.5}, {1.25, 3.3e-7}}));
        FForm.AddSeries(Line(QStringLiteral("twa"), {{2, 1}}));
        FForm.show();
        // show leaves layout and painting to the event loop; running it here lets the chart take
        // its size before a test exports it.
        QApplication::processEvents();
    }
    QTemporaryDir FDir;
    TfrmShowGraph FForm;
};

TEST_F(ChartExportTest, PngIsAReadableImageOfTheChart) {
    const QString path = FDir.filePath(QStringLiteral("chart.png"));
    ASSERT_TRUE(FForm.ExportChart(path));
    QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 300);
    EXPECT_GT(image.height(), 200);
    // Not a blank page: the series and labels are drawn in dark colours on white.
    int dark = 0;
    // Every second pixel in both directions is sampled, a quarter of the image, and a grey value
    // below 128 counts as dark.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 50);
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(Qt::white));
}

TEST_F(ChartExportTest, SvgIsAValidDrawingWithTheTitle) {
    const QString path = FDir.filePath(QStringLiteral("chart.svg"));
    ASSERT_TRUE(FForm.ExportChart(path));
    const QByteArray svg = ReadAll(path);
    EXPECT_TRUE(svg.contains("<svg"));
    // The title is searched for as text, so the drawing must keep it as characters and not as
    // outlines.
    EXPECT_TRUE(svg.contains("Average concentration"));
    QSvgRenderer renderer(path);
    EXPECT_TRUE(renderer.isValid());
}

TEST_F(ChartExportTest, CsvHoldsEveryPointOfEverySeries) {
    const QString path = FDir.filePath(QStringLiteral("chart.csv"));
    ASSERT_TRUE(FForm.ExportChart(path));
    // Series names stand in quotes and a quote inside is doubled: conc "a" becomes "conc ""a""".
    // The series follow in the order they were added, and each line, the last included, ends with
    // CR LF.
    EXPECT_EQ(ReadAll(path), QByteArray("Series,X,Y\r\n"
                                        "\"conc \"\"a\"\"\",0,0.5\r\n"
                                        "\"conc \"\"a\"\"\",1.25,3.3E-7\r\n"
                                        "\"twa\",2,1\r\n"));
}

// The x values are day numbers, differences of the times the model files give to a
// thousandth of a day: written to a millionth of a day, as the shortest text of that number,
// without what the subtraction left behind.
TEST(CsvDayNumberTest, DayNumbersAreWrittenWithoutTheNoiseOfTheirSubtraction) {
    // Rounding to six decimals decides each case: 1/24 becomes 0.041667, and 0.0000004 is under
    // half a millionth and becomes 0. A negative number that rounds to zero loses its sign, and
    // 0.0000016 is written as 0.000002, without an exponent.
    const struct {
        double Days;
        const char* Text;
    } cases[] = {
        {1461.083 - 1461.041, "0.042"},
        {2556.958 - 0.042, "2556.916"},
        {36526.5 - 36526.25, "0.25"},
        {1.0 / 24.0, "0.041667"},
        {0.0000004, "0"},
        {-0.0000004, "0"},
        {-0.0, "0"},
        {0.0000016, "0.000002"},
        {-1.5, "-1.5"},
        {365.0, "365"},
        {40000.123456789, "40000.123457"},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvDayNumber(c.Days), QLatin1String(c.Text)) << c.Text;
}

TEST(CsvDayNumberTest, ThePointsOfASeriesAreWrittenWithTheirDayNumbers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TfrmShowGraph form;
    // The first x is a difference that leaves rounding noise, which the file must not show. This
    // rounding is for x alone: the export test keeps y at 3.3E-7, which six decimals would turn
    // into 0.
    form.AddSeries(Line(QStringLiteral("c"), {{1461.083 - 1461.041, 0.5}, {0.125, 2.0}}));
    const QString path = dir.filePath(QStringLiteral("chart.csv"));
    ASSERT_TRUE(form.ExportChart(path));
    EXPECT_EQ(ReadAll(path), QByteArray("Series,X,Y\r\n\"c\",0.042,0.5\r\n\"c\",0.125,2\r\n"));
}

TEST_F(ChartExportTest, UnknownSuffixOrUnwritableFolderFails) {
    // The suffix picks the format, and bmp is not among those offered. The folder "missing" does
    // not exist, so the CSV and the PNG writer must each report the failure.
    EXPECT_FALSE(FForm.ExportChart(FDir.filePath(QStringLiteral("chart.bmp"))));
    EXPECT_FALSE(FForm.ExportChart(FDir.filePath(QStringLiteral("missing/chart.csv"))));
    EXPECT_FALSE(FForm.ExportChart(FDir.filePath(QStringLiteral("missing/chart.png"))));
}

TEST_F(ChartExportTest, SaveActionWritesTheChosenFile) {
    const QString path = FDir.filePath(QStringLiteral("saved.csv"));
    // This hook takes the place of the file dialog; an empty path, as used further down, means the
    // user cancelled.
    FForm.ChooseExportFile = [&path](QWidget*) { return path; };
    FForm.actSave()->trigger();
    EXPECT_TRUE(ReadAll(path).startsWith("Series,X,Y\r\n"));
    // Cancelling the dialog writes nothing.
    FForm.ChooseExportFile = [](QWidget*) { return QString(); };
    FForm.actSave()->trigger();
}

TEST_F(ChartExportTest, SaveActionReportsAFileThatCouldNotBeWritten) {
    QStringList messages;
    const TMessageDlgHandler previous =
        SetMessageDlgHandler([&messages](const QString& aText, TMsgDlgType, int) {
            messages << aText;
            return mrOk;
        });
    const QString path = FDir.filePath(QStringLiteral("missing/chart.csv"));
    FForm.ChooseExportFile = [&path](QWidget*) { return path; };
    FForm.actSave()->trigger();
    // The handler refers to the local messages, so the previous one goes back before the ASSERT,
    // which can leave the test early.
    SetMessageDlgHandler(previous);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(path));
}

TEST_F(ChartExportTest, PrintsOntoAPage) {
    const QString path = FDir.filePath(QStringLiteral("chart.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    // PDF output goes to a file, so no real printer is needed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    FForm.PrintChart(&printer);
    // The file is read straight away, so PrintChart must have finished painting when it returns;
    // until then the PDF is incomplete.
    const QByteArray pdf = ReadAll(path);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 1000);
}

// The preview opens large enough to read, with the whole page in view.
TEST_F(ChartExportTest, ThePrintPreviewShowsTheWholePageAtAReadableSize) {
    QSize size;
    // Starts with values that fail the checks below, so a preview that never opened cannot pass.
    QPrintPreviewWidget::ZoomMode zoomMode = QPrintPreviewWidget::CustomZoom;
    double zoom = 0;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        size = preview->size();
        auto* page = preview->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(page, nullptr);
        zoomMode = page->zoomMode();
        zoom = page->zoomFactor();
        // Ends the modal loop; without it the trigger below would not return.
        preview->reject();
    });
    FForm.actPrint()->trigger();
    // 800 x 600 or, on a smaller screen, most of it.
    const QSize screen = FForm.screen()->availableGeometry().size();
    // On an 800 x 600 screen the limits drop to 680 x 510; on a screen 1024 wide, 85 percent is
    // 870, so 800 holds.
    EXPECT_GE(size.width(), std::min(800, screen.width() * 85 / 100));
    EXPECT_GE(size.height(), std::min(600, screen.height() * 85 / 100));
    EXPECT_EQ(zoomMode, QPrintPreviewWidget::FitInView);
    // A landscape page fitted into that window is shown at least at a fifth of its size.
    EXPECT_GT(zoom, 0.2);
}

TEST(ChartEditorTest, AppliesTitlesAndAFixedRange) {
    TfrmShowGraph form;
    form.SetTitle(QStringLiteral("Graph 2"));
    form.AddSeries(Line(QStringLiteral("conc"), {{0, 1}, {100, 4}}));
    QString editorTitle;
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<TfrmChartEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editorTitle = editor->windowTitle();
        editor->edtChartTitle()->setText(QStringLiteral("New title"));
        editor->LeftAxis().Title->setText(QStringLiteral("Concentration"));
        // The typed limits belong to a fixed range, so the automatic one is switched off along
        // with them.
        editor->LeftAxis().Automatic->setChecked(false);
        editor->LeftAxis().Minimum->setText(QStringLiteral("0"));
        editor->LeftAxis().Maximum->setText(QStringLiteral("5"));
        editor->LeftAxis().Increment->setText(QStringLiteral("2.5"));
        // Accepting carries the fields over to the chart: 0 to 5 in steps of 2.5 gives the three
        // labels checked below.
        editor->accept();
    });
    form.actEdit()->trigger();
    EXPECT_EQ(editorTitle, QStringLiteral("Graph 2"));
    EXPECT_EQ(form.ChartTitle(), QStringLiteral("New title"));
    EXPECT_EQ(form.LeftAxis().Title(), QStringLiteral("Concentration"));
    EXPECT_FALSE(form.LeftAxis().Automatic());
    EXPECT_EQ(LabelTexts(form.LeftAxis()), (QStringList{"0", "2.5", "5"}));
    EXPECT_TRUE(form.BottomAxis().Automatic());
}

TEST(ChartEditorTest, RefusesAReversedRangeAndStaysOpen) {
    TfrmShowGraph form;
    form.AddSeries(Line(QStringLiteral("conc"), {{0, 1}, {100, 4}}));
    QStringList messages;
    const TMessageDlgHandler previous =
        SetMessageDlgHandler([&messages](const QString& aText, TMsgDlgType, int) {
            messages << aText;
            return mrOk;
        });
    // The editor is not run modally here, so accept can be called several times and the dialog
    // looked at after each refusal.
    TfrmChartEditor editor(&form);
    editor.BottomAxis().Automatic->setChecked(false);
    editor.BottomAxis().Minimum->setText(QStringLiteral("10"));
    editor.BottomAxis().Maximum->setText(QStringLiteral("5"));
    editor.accept();
    // A dialog's result is Rejected until it is accepted, so this shows that accept was stopped by
    // the check.
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    editor.BottomAxis().Maximum->setText(QStringLiteral("1,5"));
    editor.accept();
    // With 10 to 50 the range is now valid, which leaves the increment as the one thing to refuse.
    editor.BottomAxis().Maximum->setText(QStringLiteral("50"));
    editor.BottomAxis().Increment->setText(QStringLiteral("-1"));
    editor.accept();
    SetMessageDlgHandler(previous);
    EXPECT_EQ(messages, (QStringList{"Bottom axis: the maximum must be greater than the minimum.",
                                     "Bottom axis: the minimum and the maximum must be numbers.",
                                     "Bottom axis: the increment must be a number of 0 or more."}));
    // None of the refused input reached the chart: the axis is still automatic and ends at the
    // data's 100.
    EXPECT_TRUE(form.BottomAxis().Automatic());
    EXPECT_DOUBLE_EQ(form.BottomAxis().Maximum(), 100.0);
}

}  // namespace
