#pragma once
// The chart window's editor: the chart title, and each axis' title and range (from the
// data, or a fixed minimum, maximum and increment).

#include <QDialog>

class QCheckBox;
class QLineEdit;
class TChartAxis;
class TfrmShowGraph;

class TfrmChartEditor : public QDialog {
    Q_OBJECT
  public:
    // Shows aGraph's current settings; OK writes them back.
    explicit TfrmChartEditor(TfrmShowGraph* aGraph);

    struct TAxisControls {
        QLineEdit* Title;
        QCheckBox* Automatic;
        QLineEdit* Minimum;
        QLineEdit* Maximum;
        QLineEdit* Increment;
    };
    QLineEdit* edtChartTitle() const { return FedtChartTitle; }
    const TAxisControls& LeftAxis() const { return FLeft; }
    const TAxisControls& BottomAxis() const { return FBottom; }

    // Checks the numbers and applies them; shows what is wrong and stays open otherwise.
    void accept() override;

  private:
    TAxisControls AddAxisPage(const QString& aName, TChartAxis& aAxis);
    // Empty when the controls hold a valid setting, else the text that says what is wrong.
    static QString CheckAxis(const QString& aName, const TAxisControls& aControls, double& aMinimum,
                             double& aMaximum, double& aIncrement);
    static void ApplyAxis(const TAxisControls& aControls, TChartAxis& aAxis, double aMinimum,
                          double aMaximum, double aIncrement);

    TfrmShowGraph* FGraph;
    QLineEdit* FedtChartTitle;
    class QTabWidget* FTabs;
    TAxisControls FLeft;
    TAxisControls FBottom;
};
