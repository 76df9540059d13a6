/*
 * Builds the graphs window and turns the result files of one assessment into a chart. Activate
 * does the reading once: it fills the substance list, derives the two output paths, lets
 * ReadOutput read the files that cover the listed substances and then ReadSelectedXPO the one file
 * of the selected substance, which is read again whenever the selection changes. ShowGraph then
 * makes a fresh chart window, lets the builder of the checked radio button add its lines, sets the
 * left axis and hands the chart to ShowChart. The builders share FPlotMin and FPlotMax, which are
 * reset for each graph, widened by the points and read at the end by FinishLeftAxis. The position
 * of an entry in the two combo boxes doubles as a column index into the results, so the order in
 * which they are filled matters.
 */
#include "frmGraphs_Unit.h"

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLegend>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "AssessmentResultViews.h"
#include "QORException.h"
#include "QORFormat.h"
#include "SubstanceLibrary.h"
#include "TModelManager.h"
#include "TdcAssessments_Unit.h"
#include "TfrmShowGraphs.h"
#include "TickGenerator_1.h"
#include "Utils.h"
#include "WaitCursor.h"

namespace {

const QString cInfoText = QStringLiteral(
    "Each graph gives the concentration of the substance dissolved in the water layer at the "
    "end of each hour averaged over all segments of the 100m evaluation part of the ditch as "
    "function of time for the year in which the 50th or 90th percentile annual maximum "
    "concentration of the substance is found.");

// Counts from 1 for 1 January, so 1 April is day 91, or 92 in a leap year, and 31 December is 365
// or 366.
int DayOfYear(TDateTime aDate) {
    return DateTimeToQDateTime(aDate).date().dayOfYear();
}

// Keeps the order of the box, with the assessment's own substance first. ReadOutput passes this
// list to the .out reader, and BuildTotal later finds a substance's column by its position in the
// box.
QStringList SubstanceList(const QComboBox* aBox) {
    QStringList list;
    for (int i = 0; i < aBox->count(); ++i) list << aBox->itemText(i);
    return list;
}

}  // namespace

TfrmGraphs::TfrmGraphs(QWidget* aParent, TSubstanceLibrary* aLibrary)
    : QDialog(aParent),
      FLibrary(aLibrary),
      FcbxSubstances(new QComboBox(this)),
      FrbPercentile(new QRadioButton(this)),
      FrbDailyMass(new QRadioButton(this)),
      FrbTotal(
          new QRadioButton(QStringLiteral("Average substance concentration (2000-2006)"), this)),
      FrbTWA(new QRadioButton(QStringLiteral("TWA:"), this)),
      FcmbTWA(new QComboBox(this)),
      FbtnShowGraph(new QPushButton(QStringLiteral("Show Graph"), this)),
      FbtnInfo(new QPushButton(QStringLiteral("Info..."), this)),
      FbtnClose(new QPushButton(QStringLiteral("Close"), this)) {
    setWindowTitle(QStringLiteral("Graphs"));
    FcbxSubstances->setObjectName(QStringLiteral("cbxSubstances"));
    FrbPercentile->setObjectName(QStringLiteral("rbPercentile"));
    FrbDailyMass->setObjectName(QStringLiteral("rbDailyMass"));
    FrbTotal->setObjectName(QStringLiteral("rbTotal"));
    FrbTWA->setObjectName(QStringLiteral("rbTWA"));
    FcmbTWA->setObjectName(QStringLiteral("cmbTWA"));
    FbtnShowGraph->setObjectName(QStringLiteral("btnShowGraph"));
    FbtnInfo->setObjectName(QStringLiteral("btnInfo"));
    FbtnClose->setObjectName(QStringLiteral("btnClose"));
    // The box is still empty here, so room for 24 characters is reserved for the entries that
    // ReadOutput adds later.
    FcmbTWA->setMinimumContentsLength(24);
    // Stays disabled until Activate has found valid results.
    FbtnShowGraph->setEnabled(false);

    auto* substanceGroup = new QGroupBox(QStringLiteral(" Select substance "), this);
    auto* substanceLayout = new QVBoxLayout(substanceGroup);
    substanceLayout->addWidget(FcbxSubstances);

    auto* selectGroup = new QGroupBox(QStringLiteral(" Select "), this);
    auto* selectLayout = new QGridLayout(selectGroup);
    // Adding the radio buttons to this layout makes the group box their parent. Radio buttons with
    // the same parent exclude each other, so at most one graph is chosen at a time.
    selectLayout->addWidget(FrbPercentile, 0, 0, 1, 2);
    selectLayout->addWidget(FrbDailyMass, 1, 0, 1, 2);
    selectLayout->addWidget(FrbTotal, 2, 0, 1, 2);
    selectLayout->addWidget(FrbTWA, 3, 0);
    selectLayout->addWidget(FcmbTWA, 3, 1);
    selectLayout->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FbtnShowGraph);
    buttons->addWidget(FbtnInfo);
    buttons->addStretch(1);
    buttons->addWidget(FbtnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(substanceGroup);
    layout->addWidget(selectGroup);
    layout->addLayout(buttons);

    // exec returns only when the chart window is closed. The chart is a local of ShowGraph, so a
    // replacement must not keep the reference after it returns.
    ShowChart = [](TfrmShowGraph& aChart) { aChart.exec(); };
    SetCaptions();
    connect(FbtnShowGraph, &QPushButton::clicked, this, [this] { Run([this] { ShowGraph(); }); });
    connect(FbtnInfo, &QPushButton::clicked, this, [] { InfoMes(cInfoText); });
    connect(FbtnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Both flags are needed: before Activate there is no output path to build a file name from,
    // and without valid output there are no other results to go with the series.
    connect(FcbxSubstances, &QComboBox::currentIndexChanged, this, [this] {
        if (FActivated && FValidOutput) Run([this] { ReadSelectedXPO(); });
    });
}

TfrmGraphs::~TfrmGraphs() = default;

// The assessment is kept as a pointer and must stay alive until Activate has used it. Call this
// before Activate: the paths and results are worked out once, so a later change does not reach
// them.
void TfrmGraphs::SetCurrentAssessment(TdciAssessments* aAssessment, const QString& aDataDir) {
    FCurrentAssessment = aAssessment;
    FDataDir = aDataDir;
}

// Arrives on every showing of the window; the FActivated check in Activate keeps the files from
// being read again.
void TfrmGraphs::showEvent(QShowEvent* aEvent) {
    QDialog::showEvent(aEvent);
    Run([this] { Activate(); });
}

void TfrmGraphs::Run(const std::function<void()>& aAction) {
    RunShowingErrors(aAction);
}

// Without an assessment it returns before the flag is set, so a later call can still do the work.
// The substance code and cultivation type must be set by then, because both the list and the
// choice of files depend on them.
void TfrmGraphs::Activate() {
    if (FActivated || FCurrentAssessment == nullptr) return;
    // Set before the reading, so a read that fails is not tried again when the window is shown.
    FActivated = true;
    fillcbxSubstances();
    // For assessment 12 the paths end in LIMNEX/12 and SUBSTANCE/12_sub. They carry no suffix; the
    // read methods append .out, .sum or .soram.
    const QString id = QString::number(FCurrentAssessment->GetASSESSMENTID());
    const QDir dataDir(FDataDir);
    FOutputPathLimnex = dataDir.filePath(QStringLiteral("LIMNEX/") + id);
    FOutputPathSubstance =
        dataDir.filePath(QStringLiteral("SUBSTANCE/") + id + QStringLiteral("_sub"));
    // The year that the captions show unless reading the files sets another.
    FResults.percentileYear = 1900;
    FTargetPercentile = FCurrentAssessment->GetPercentileSoilless();
    FValidOutput = ReadOutput();
    if (FValidOutput) ReadSelectedXPO();
    FbtnShowGraph->setEnabled(FValidOutput);
    SetCaptions();
}

// The assessment's substance, then its metabolites depth first, compartment by compartment.
void TfrmGraphs::fillcbxSubstances() {
    // Adding the first entry to an empty box selects it and would signal a change of substance.
    // That signal is held back; Activate reads the .xpo itself once the other files have proved
    // valid.
    const QSignalBlocker blocker(FcbxSubstances);
    FcbxSubstances->clear();
    FcbxSubstances->addItem(FSubstanceCode);
    if (FLibrary != nullptr) AddMetabolites(FCurrentAssessment->GetSubstanceGUID());
    FcbxSubstances->setCurrentIndex(0);
}

// Walks the tree recursively: if A forms B in water and D in sediment, and B forms C, the list
// reads A, B, C, D. Recirculation water counts only for substrate growing and soil only for
// ctSurfaceWater. A substance reached along two routes is listed once, at its first place.
void TfrmGraphs::AddMetabolites(const QString& aGUID) {
    QList<int> compartments;
    if (FCultivationType == ctSubstrate) compartments << cCompartmentRecWater;
    compartments << cCompartmentWater << cCompartmentSediment;
    if (FCultivationType == ctSurfaceWater) compartments << cCompartmentSoil;
    for (int compartment : compartments) {
        for (const TMetabolite& m : FLibrary->Metabolites(aGUID, compartment)) {
            const QString code = InfoValue(m.Info, QStringLiteral("SubstanceCode"));
            // A metabolite already listed is not walked again, so a cycle ends.
            if (FcbxSubstances->findText(code, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
                continue;
            // The code must be in the list before the recursive call, since the check above relies
            // on it to stop a cycle.
            FcbxSubstances->addItem(code);
            AddMetabolites(m.GUID);
        }
    }
}

QString TfrmGraphs::SelectedSubstance() const {
    return FcbxSubstances->currentText();
}

// Reads each header before its data and stops at the first failure, so a bad .soram leaves the
// .out and .sum unread. The graph choices are enabled or disabled to match the outcome.
bool TfrmGraphs::ReadOutput() {
    const TWaitCursor wait;
    const QStringList substances = SubstanceList(FcbxSubstances);
    bool valid = true;
    if (FCultivationType == ctSubstrate) {
        const QString soram = FOutputPathSubstance + QStringLiteral(".soram");
        valid = FResults.ReadHeaderSoram(soram) && FResults.ReadSoram(soram);
    }
    if (valid) {
        const QString out = FOutputPathLimnex + QStringLiteral(".out");
        valid = FResults.ReadHeaderOUT(out, substances) && FResults.ReadOUT(out, substances);
    }
    if (valid) FResults.ReadSUM(FOutputPathLimnex + QStringLiteral(".sum"));

    FrbPercentile->setEnabled(valid);
    FrbTWA->setEnabled(valid);
    FcmbTWA->setEnabled(valid);
    FrbTotal->setEnabled(valid);
    // The daily mass comes from the .soram file, which is read only for substrate growing.
    FrbDailyMass->setEnabled(valid && FCultivationType == ctSubstrate);
    FcmbTWA->clear();
    if (FrbTWA->isEnabled()) {
        // One entry for each item of slTWAs, in the same order. BuildTWA uses the index of the
        // chosen entry both for the period in slTWAs and for the column in the .xpo data, so
        // sorting or filtering here would pair a curve with the wrong period.
        for (const TTWA& twa : FResults.slTWAs)
            FcmbTWA->addItem(QORFormat(QStringLiteral("%s - TWA-%dd"), {twa.Name, twa.TWA}));
        FcmbTWA->setCurrentIndex(FcmbTWA->count() > 0 ? 0 : -1);
    }
    return valid;
}

// Replaces the series of the previously selected substance. The file name depends on the number of
// listed substances as well as on the selected one.
void TfrmGraphs::ReadSelectedXPO() {
    bool missing = false;
    const QString name = TGraphResultFiles::CreateCorrectFileName(
        FOutputPathLimnex, FcbxSubstances->count(), SelectedSubstance(), &missing);
    if (name.isEmpty()) {
        // Another compound's series must not be shown under this compound's name.
        FResults.ClearXPO();
        // When the search has set the missing flag, no message is given here.
        if (!missing) {
            ErrorMes(
                QORFormat(QStringLiteral("No exposure file of substance %s found (%s_<n>.xpo)"),
                          {SelectedSubstance(), FOutputPathLimnex}));
        }
    } else if (FResults.ReadHeaderXPO(name)) {
        FResults.ReadXPO(name);
    }
    // The percentile year may have changed with the file, and two of the captions show it.
    SetCaptions();
}

// With percentile 90 and year 2003 the first caption ends in "for the 90th percentile year: 2003".
// BuildPercentile and BuildDailyMass take these texts as window titles, so they must be up to date
// before a graph is built.
void TfrmGraphs::SetCaptions() {
    FrbPercentile->setText(QORFormat(QString::fromLatin1(cPercentileCaption),
                                     {FTargetPercentile, FResults.percentileYear}));
    FrbDailyMass->setText(QORFormat(QString::fromLatin1(cDailyMassCaption),
                                    {FTargetPercentile, FResults.percentileYear}));
}

// ---- the graphs ----

void TfrmGraphs::ShowGraph() {
    // Without a choice the chart would be empty, as if the results held no data.
    if (!FrbPercentile->isChecked() && !FrbTWA->isChecked() && !FrbTotal->isChecked() &&
        !FrbDailyMass->isChecked()) {
        InfoMes(QString::fromLatin1(cChooseGraphText));
        return;
    }
    // A local, so the window and the series it owns are gone when this method ends, also when a
    // builder throws. In that case the chart is not shown, and Run shows the message if the button
    // started it.
    TfrmShowGraph chart(this);
    chart.LeftAxis().SetTitle(QStringLiteral("Concentration [\u00b5g L-1]"));
    chart.BottomAxis().SetTitle(QStringLiteral("Time [daynumber]"));
    // Starting both bounds at 0 keeps zero on the axis: values from 0.2 to 0.5 give a range of 0
    // to 0.5 before headroom is added.
    FPlotMin = 0.0;
    FPlotMax = 0.0;
    BuildGraph(chart);
    FinishLeftAxis(chart);
    ShowChart(chart);
}

void TfrmGraphs::BuildGraph(TfrmShowGraph& aChart) {
    if (FrbPercentile->isChecked()) BuildPercentile(aChart);
    if (FrbTWA->isChecked()) BuildTWA(aChart);
    if (FrbTotal->isChecked()) BuildTotal(aChart);
    if (FrbDailyMass->isChecked()) BuildDailyMass(aChart);
}

void TfrmGraphs::AddLine(TfrmShowGraph& aChart, const QList<QPointF>& aPoints, const QString& aName,
                         bool aDotted) {
    auto* series = new QLineSeries;
    series->setName(aName);
    QPen pen(Qt::black);
    pen.setWidth(1);
    if (aDotted) pen.setStyle(Qt::DotLine);
    series->setPen(pen);
    series->append(aPoints);
    // An empty list leaves the range as it was, and the series is still added.
    for (const QPointF& p : aPoints) {
        FPlotMin = std::min(FPlotMin, p.y());
        FPlotMax = std::max(FPlotMax, p.y());
    }
    // The chart window owns the series from here on.
    aChart.AddSeries(series);
}

// Must run after the builder, when the range holds all points and any headroom.
void TfrmGraphs::FinishLeftAxis(TfrmShowGraph& aChart) {
    TChartAxis& axis = aChart.LeftAxis();
    axis.SetValueFormat(QStringLiteral("0.0e-0"));
    // With no points, or with zeros only, both bounds are still 0 and there is no span to divide
    // into ticks. The axis then gets no range or increment from here.
    if (FPlotMin > 0.0 || FPlotMax > 0.0) {
        double low = 0.0, high = 0.0, tick = 0.0;
        Generate(FPlotMin, FPlotMax, low, high, tick);
        // The axis ends exactly at the plot range; Generate supplies the step between the ticks.
        axis.SetMinMax(FPlotMin, FPlotMax);
        axis.SetIncrement(tick);
    }
    aChart.RefreshAxes();
}

void TfrmGraphs::BuildPercentile(TfrmShowGraph& aChart) {
    aChart.SetTitle(FrbPercentile->text());
    aChart.SetChartTitle(QORFormat(QStringLiteral("Average concentration of %s over 100m of "
                                                  "evaluation ditch, for the %2.0fth percentile "
                                                  "year."),
                                   {SelectedSubstance(), FTargetPercentile}));
    QList<QPointF> points;
    // Row 0 holds the times and row 1 the concentrations. When they are not there, the line has no
    // points and the chart shows empty.
    if (FResults.FAvgConc.size() >= 2) {
        for (int i = 0; i < FResults.nrOfValues; ++i)
            points.append({FResults.FAvgConc[0][i], FResults.FAvgConc[1][i]});
    }
    AddLine(aChart, points, SelectedSubstance(), false);
    // Leaves a tenth of headroom above the peak, so 2.0 becomes 2.2. It has to follow AddLine:
    // earlier it would multiply a maximum that is still 0.
    FPlotMax *= 1.1;
    aChart.BottomAxis().SetIncrement(40);
    aChart.Chart()->legend()->setVisible(false);
}

void TfrmGraphs::BuildTWA(TfrmShowGraph& aChart) {
    aChart.SetTitle(
        FrbTWA->text() + QStringLiteral(" - ") + FcmbTWA->currentText() +
        QStringLiteral(", for the") + QORFormat(QStringLiteral("%2.0fth"), {FTargetPercentile}) +
        QStringLiteral(" percentile year: ") + QString::number(FResults.percentileYear));
    aChart.SetChartTitle(
        QORFormat(QStringLiteral("Average concentration in 100m evaluation ditch "
                                 "of %s as function of time in the %2.0fth "
                                 "percentile year: %d"),
                  {SelectedSubstance(), FTargetPercentile, FResults.percentileYear}));
    // Checked before the index is used. The exception leaves ShowGraph before the chart is shown.
    if (FcmbTWA->count() == 0) {
        throw Exception(QORFormat(QStringLiteral("No exposure periods found in file %s.sum"),
                                  {FOutputPathLimnex}));
    }
    // Rows 0 and 1 are the time and the instantaneous concentration, so the first period is in row
    // 2 and the third in row 4.
    const int column = FcmbTWA->currentIndex() + 2;
    if (FcmbTWA->currentIndex() < 0 || FResults.nrOfValues <= 0) return;
    if (column >= FResults.FAvgConc.size()) {
        throw Exception(QORFormat(QStringLiteral("The exposure file of %s has no column for %s"),
                                  {SelectedSubstance(), FcmbTWA->currentText()}));
    }
    const TDoubleArray& time = FResults.FAvgConc[0];
    QList<QPointF> instantaneous, twa;
    for (int i = 0; i < FResults.nrOfValues; ++i) {
        instantaneous.append({time[i], FResults.FAvgConc[1][i]});
        twa.append({time[i], FResults.FAvgConc[column][i]});
    }
    // The range of both lines first: the area that greys the rest of the year spans it.
    for (const auto* points : {&instantaneous, &twa}) {
        for (const QPointF& p : *points) {
            FPlotMin = std::min(FPlotMin, p.y());
            FPlotMax = std::max(FPlotMax, p.y());
        }
    }
    // Done before the area is built, so that the grey reaches the top of the axis. The AddLine
    // calls below leave the maximum alone, because it is already at or above every point.
    FPlotMax *= 1.1;
    const double first = time.first();
    const double last = time.last();
    // The same index as in the box, which ReadOutput filled in the order of slTWAs.
    const TTWA& period = FResults.slTWAs.value(FcmbTWA->currentIndex());
    const int startDay = DayOfYear(period.StartRelevantPeriod);
    const int endDay = DayOfYear(period.EndRelevantPeriod);
    // A period that covers the whole year leaves nothing to grey. For days 91 to 273 the grey runs
    // from the first time to day 91 and from day 273 to the last time.
    if (startDay > 1 || endDay < 365) {
        auto* upper = new QLineSeries;
        // The upper edge runs along the maximum outside the period and drops to the minimum within
        // it. There it meets the lower edge, so the area has no height and the period stays white.
        upper->append({{first, FPlotMax},
                       {double(startDay), FPlotMax},
                       {double(startDay), FPlotMin},
                       {double(endDay), FPlotMin},
                       {double(endDay), FPlotMax},
                       {last, FPlotMax}});
        auto* lower = new QLineSeries;
        lower->append({{first, FPlotMin}, {last, FPlotMin}});
        auto* area = new QAreaSeries(upper, lower);
        // An area series does not own its two edge lines. As its children they live as long as the
        // area and are deleted with it.
        upper->setParent(area);
        lower->setParent(area);
        area->setName(QStringLiteral("relevant period"));
        area->setBrush(QColor(0xC0, 0xC0, 0xC0));
        QPen pen(QColor(0xC0, 0xC0, 0xC0));
        pen.setStyle(Qt::DotLine);
        area->setPen(pen);
        aChart.AddSeries(area);
        // Leaves just the two curves in the legend.
        aChart.HideFromLegend(area);
    }
    AddLine(aChart, instantaneous, QStringLiteral("instantaneous"), false);
    AddLine(aChart, twa, FcmbTWA->currentText(), true);
    aChart.BottomAxis().SetMinMax(first, last);
    aChart.BottomAxis().SetIncrement(40);
    aChart.Chart()->legend()->setVisible(true);
}

void TfrmGraphs::BuildTotal(TfrmShowGraph& aChart) {
    aChart.SetShowYears(true);
    aChart.SetTitle(FrbTotal->text());
    aChart.SetChartTitle(QORFormat(QStringLiteral("Average concentration of %s over 100m of "
                                                  "evaluation ditch, over the period 2000-2006."),
                                   {SelectedSubstance()}));
    // Row 0 of FAvgConc15 holds the times, so the entry at index 0 of the box is in row 1. With
    // nothing selected the index is -1 and s is 0, which would plot the times against themselves;
    // the method returns instead.
    const int s = FcbxSubstances->currentIndex() + 1;
    if (s < 1 || s >= FResults.FAvgConc15.size()) return;
    // The found flags have no time row and are therefore one position behind. After the message
    // the graph is still drawn.
    if (!FResults.FAvgConcFound.value(s - 1)) {
        ErrorMes(QORFormat(QStringLiteral("No values of %s found in file %s.out"),
                           {SelectedSubstance(), FOutputPathLimnex}));
    }
    const TWaitCursor wait;
    QList<QPointF> points;
    for (int i = 0; i < FResults.nrOfValuesOUT; ++i)
        points.append({FResults.FAvgConc15[0][i], FResults.FAvgConc15[s][i]});
    AddLine(aChart, points, SelectedSubstance(), false);
    // The axis starts at the start of the run, so that its first year is labelled too.
    if (!points.isEmpty())
        aChart.BottomAxis().SetMinMax(std::min(0.0, points.first().x()), points.last().x());
    // One step per year: the year labels read 2000 at 0, 2001 at 365 and 2002 at 730.
    aChart.BottomAxis().SetIncrement(365);
    aChart.Chart()->legend()->setVisible(false);
}

void TfrmGraphs::BuildDailyMass(TfrmShowGraph& aChart) {
    aChart.SetTitle(FrbDailyMass->text());
    aChart.SetChartTitle(QORFormat(QStringLiteral("Discharged daily mass to ditch of %s as "
                                                  "function of time for the %2.0fth percentile "
                                                  "year."),
                                   {SelectedSubstance(), FTargetPercentile}));
    aChart.LeftAxis().SetTitle(QStringLiteral("Discharged mass (kg ha-1 d-1)"));
    // A negative number means that the .soram results do not contain the substance; otherwise its
    // masses are in row k + 1, after the times in row 0.
    const int k = FResults.GetSubNr(SelectedSubstance());
    if (k < 0) {
        throw Exception(
            QORFormat(QStringLiteral("This substance %s is not calculated by the substance model."),
                      {SelectedSubstance()}));
    }
    const int year = FResults.percentileYear;
    // Days from the start of the file to noon on 1 January and on 31 December. For a start at noon
    // on 1 January 2000 and percentile year 2001 these are 366 and 730, which gives 365 points.
    const double a = EncodeDateTime(year, 1, 1, 12) - FResults.StartDateSoram;
    const double b = EncodeDateTime(year, 12, 31, 12) - FResults.StartDateSoram;
    // One line per day from the file's start on; a file that does not hold the whole year
    // is read only as far as it goes.
    const int first = std::max(0, int(std::trunc(a)));
    // The day offsets serve directly as indices, which relies on one value per day. When the year
    // lies entirely outside the file, last is below first and the loop adds no points.
    const int last = std::min(FResults.nrOfValuesSoram - 1, int(std::trunc(b)));
    // Compares the offsets before clamping, since first and last no longer show that days were cut
    // off. A run that starts after 1 January of the percentile year gives a negative offset and is
    // reported here.
    if (int(std::trunc(a)) < 0 || int(std::trunc(b)) > FResults.nrOfValuesSoram - 1) {
        ErrorMes(QORFormat(QStringLiteral("The result file %s.soram does not hold the whole "
                                          "percentile year %d: the graph shows the days it "
                                          "holds."),
                           {FOutputPathSubstance, year}));
    }
    const TWaitCursor wait;
    QList<QPointF> points;
    // Subtracting a moves the times so that noon on 1 January becomes 0 on the bottom axis.
    for (int i = first; i <= last; ++i)
        points.append({FResults.FMasOut[0][i] - a, FResults.FMasOut[k + 1][i]});
    AddLine(aChart, points, SelectedSubstance(), false);
    FPlotMax *= 1.1;
    aChart.BottomAxis().SetIncrement(40);
    aChart.Chart()->legend()->setVisible(false);
}

// ---- entry point ----

void ShowGraphs(QWidget* aParent, TdciAssessments* aAssessment, const QString& aDataDir,
                const QString& aSubstanceCode, TCultivationType aCultivationType) {
    // The three setters must come before Activate, which uses their values once to fill the list
    // and find the files.
    TfrmGraphs form(aParent, TModelManager::GetSingleton()->Library());
    form.SetCurrentAssessment(aAssessment, aDataDir);
    form.SetSubstanceCode(aSubstanceCode);
    form.SetCultivationType(aCultivationType);
    // The result files are read before the window shows: a failed read has shown its error,
    // and a window without results would offer nothing.
    form.Activate();
    if (!form.ValidOutput()) return;
    // Showing the window calls Activate again through showEvent, which returns at once because the
    // results are already there.
    form.exec();
}
