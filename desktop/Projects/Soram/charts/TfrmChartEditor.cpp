/*
 * Lets the user edit the title and both axes of a chart window in a tabbed dialog. The constructor
 * copies the graph's current settings into edit fields, and the graph is not touched while the
 * user types. On OK, accept first checks both axes, then writes the title and the axis settings to
 * the graph and has it redraw its axes. Cancel drops the fields and leaves the graph as it was.
 */
#include "TfrmChartEditor.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "QORExtTypes.h"
#include "TfrmShowGraphs.h"
#include "Utils.h"

namespace {

QString NumberText(double aValue) {
    return FormatFloatGeneral(aValue);
}

}  // namespace

TfrmChartEditor::TfrmChartEditor(TfrmShowGraph* aGraph)
    : QDialog(aGraph),
      FGraph(aGraph),
      FedtChartTitle(new QLineEdit(this)),
      FTabs(new QTabWidget(this)) {
    // This is the graph window's caption; the title that can be edited is the one above the chart.
    setWindowTitle(aGraph->Title());
    FedtChartTitle->setObjectName(QStringLiteral("edtChartTitle"));
    FedtChartTitle->setText(aGraph->ChartTitle());
    auto* chartPage = new QWidget(FTabs);
    auto* chartForm = new QFormLayout(chartPage);
    chartForm->addRow(QStringLiteral("Title:"), FedtChartTitle);
    FTabs->addTab(chartPage, QStringLiteral("Chart"));
    FLeft = AddAxisPage(QStringLiteral("Left axis"), aGraph->LeftAxis());
    FBottom = AddAxisPage(QStringLiteral("Bottom axis"), aGraph->BottomAxis());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmChartEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FTabs);
    layout->addWidget(buttons);
}

TfrmChartEditor::TAxisControls TfrmChartEditor::AddAxisPage(const QString& aName,
                                                            TChartAxis& aAxis) {
    auto* page = new QWidget(FTabs);
    auto* form = new QFormLayout(page);
    // The initialisers must stay in the order of the fields of TAxisControls, as four of the five
    // have the same type and a swap would still compile.
    TAxisControls controls{new QLineEdit(aAxis.Title(), page),
                           new QCheckBox(QStringLiteral("Automatic range"), page),
                           new QLineEdit(NumberText(aAxis.Minimum()), page),
                           new QLineEdit(NumberText(aAxis.Maximum()), page),
                           new QLineEdit(NumberText(aAxis.Increment()), page)};
    controls.Automatic->setChecked(aAxis.Automatic());
    form->addRow(QStringLiteral("Title:"), controls.Title);
    form->addRow(QString(), controls.Automatic);
    form->addRow(QStringLiteral("Minimum:"), controls.Minimum);
    form->addRow(QStringLiteral("Maximum:"), controls.Maximum);
    form->addRow(QStringLiteral("Increment (0: automatic):"), controls.Increment);
    // The controls are captured by value: the local struct is gone when the signal arrives, while
    // the widgets it points to live on with the page.
    auto enableRange = [controls](bool aAutomatic) {
        controls.Minimum->setEnabled(!aAutomatic);
        controls.Maximum->setEnabled(!aAutomatic);
    };
    // The box was set before the signal was connected, so the starting state has to be applied by
    // hand.
    enableRange(aAxis.Automatic());
    connect(controls.Automatic, &QCheckBox::toggled, this, enableRange);
    FTabs->addTab(page, aName);
    return controls;
}

QString TfrmChartEditor::CheckAxis(const QString& aName, const TAxisControls& aControls,
                                   double& aMinimum, double& aMaximum, double& aIncrement) {
    // The increment is checked first because it applies to automatic and fixed ranges alike.
    if (!ParseFloatC(aControls.Increment->text(), aIncrement) || aIncrement < 0)
        return aName + QStringLiteral(": the increment must be a number of 0 or more.");
    // The minimum and maximum keep the caller's values here; ApplyAxis does not use them for an
    // automatic range.
    if (aControls.Automatic->isChecked()) return {};
    if (!ParseFloatC(aControls.Minimum->text(), aMinimum) ||
        !ParseFloatC(aControls.Maximum->text(), aMaximum))
        return aName + QStringLiteral(": the minimum and the maximum must be numbers.");
    // Written as a negation so that a NaN is refused too. Equal ends, such as 5 and 5, are also
    // refused.
    if (!(aMaximum > aMinimum))
        return aName + QStringLiteral(": the maximum must be greater than the minimum.");
    return {};
}

void TfrmChartEditor::ApplyAxis(const TAxisControls& aControls, TChartAxis& aAxis, double aMinimum,
                                double aMaximum, double aIncrement) {
    aAxis.SetTitle(aControls.Title->text());
    aAxis.SetIncrement(aIncrement);
    // SetMinMax switches the automatic range off itself, so one call is enough in either case.
    if (aControls.Automatic->isChecked())
        aAxis.SetAutomatic(true);
    else
        aAxis.SetMinMax(aMinimum, aMaximum);
}

void TfrmChartEditor::accept() {
    // Both axes are read into locals before anything is applied. An error on the bottom axis
    // therefore leaves the left axis unchanged as well.
    double leftMin = 0, leftMax = 0, leftInc = 0, bottomMin = 0, bottomMax = 0, bottomInc = 0;
    QString problem = CheckAxis(QStringLiteral("Left axis"), FLeft, leftMin, leftMax, leftInc);
    if (problem.isEmpty())
        problem =
            CheckAxis(QStringLiteral("Bottom axis"), FBottom, bottomMin, bottomMax, bottomInc);
    if (!problem.isEmpty()) {
        ErrorMes(problem);
        // Leaving without QDialog::accept keeps the dialog open with the user's input.
        return;
    }
    FGraph->SetChartTitle(FedtChartTitle->text());
    ApplyAxis(FLeft, FGraph->LeftAxis(), leftMin, leftMax, leftInc);
    ApplyAxis(FBottom, FGraph->BottomAxis(), bottomMin, bottomMax, bottomInc);
    // The new ranges and increments are only stored so far; this works out the labels and shows
    // them.
    FGraph->RefreshAxes();
    QDialog::accept();
}
