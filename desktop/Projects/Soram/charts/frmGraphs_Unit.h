#pragma once
// The graphs window of an assessment: four graphs of one substance or metabolite, read from
// the result files of the model chain (TGraphResultFiles) and shown in the chart window:
// the concentration in the percentile year, a TWA curve against it, the concentration over
// the whole simulated period and, for soilless cultivation, the mass discharged per day.

#include <QDialog>
#include <functional>

#include "GeneralConstants.h"
#include "TGraphResultFiles.h"

class QComboBox;
class QPushButton;
class QRadioButton;
class TSubstanceLibrary;
class TdciAssessments;
class TfrmShowGraph;

inline constexpr const char* cPercentileCaption =
    "Average substance concentration for the %2.0fth percentile year: %d";
inline constexpr const char* cDailyMassCaption =
    "Discharged daily mass to ditch for the %2.0fth percentile year: %d";
// "Show Graph" with none of the graphs under " Select " chosen.
inline constexpr const char* cChooseGraphText = "Choose a graph under Select first.";

class TfrmGraphs : public QDialog {
    Q_OBJECT
  public:
    // The library gives the metabolites of the assessment's substance; it is not owned.
    TfrmGraphs(QWidget* aParent, TSubstanceLibrary* aLibrary);
    ~TfrmGraphs() override;

    // The assessment and its data folder.
    void SetCurrentAssessment(TdciAssessments* aAssessment, const QString& aDataDir);
    void SetSubstanceCode(const QString& aCode) { FSubstanceCode = aCode; }
    void SetCultivationType(TCultivationType aType) { FCultivationType = aType; }

    // Fills the substance list and reads the result files; done once, on the first
    // activation of the window.
    void Activate();
    bool ValidOutput() const { return FValidOutput; }
    const TGraphResultFiles& Results() const { return FResults; }
    QString OutputPathLimnex() const { return FOutputPathLimnex; }

    // "Show Graph": builds the chosen graph in a new chart window and shows it (ShowChart).
    void ShowGraph();
    // Shows a built chart window; modal by default, a test may look at it instead.
    std::function<void(TfrmShowGraph& aChart)> ShowChart;

  protected:
    void showEvent(QShowEvent* aEvent) override;

  private:
    void fillcbxSubstances();
    void AddMetabolites(const QString& aGUID);
    bool ReadOutput();
    // Reads the .xpo of the selected substance; the previous series are forgotten when none
    // is found.
    void ReadSelectedXPO();
    void SetCaptions();
    void BuildGraph(TfrmShowGraph& aChart);
    void BuildPercentile(TfrmShowGraph& aChart);
    void BuildTWA(TfrmShowGraph& aChart);
    void BuildTotal(TfrmShowGraph& aChart);
    void BuildDailyMass(TfrmShowGraph& aChart);
    // Adds a black line of the points and widens the plot range by their values.
    void AddLine(TfrmShowGraph& aChart, const QList<QPointF>& aPoints, const QString& aName,
                 bool aDotted);
    void FinishLeftAxis(TfrmShowGraph& aChart);
    QString SelectedSubstance() const;
    // Runs an action of the window; a failure shows its message.
    void Run(const std::function<void()>& aAction);

    TSubstanceLibrary* FLibrary;
    TdciAssessments* FCurrentAssessment = nullptr;
    QString FDataDir;
    QString FSubstanceCode;
    TCultivationType FCultivationType = ctUnknown;
    bool FActivated = false;
    bool FValidOutput = false;
    QString FOutputPathLimnex;
    QString FOutputPathSubstance;
    double FTargetPercentile = 0.0;
    TGraphResultFiles FResults;
    double FPlotMin = 0.0;
    double FPlotMax = 0.0;

    QComboBox* FcbxSubstances;
    QRadioButton* FrbPercentile;
    QRadioButton* FrbDailyMass;
    QRadioButton* FrbTotal;
    QRadioButton* FrbTWA;
    QComboBox* FcmbTWA;
    QPushButton* FbtnShowGraph;
    QPushButton* FbtnInfo;
    QPushButton* FbtnClose;
};
