/*
 * Builds the edit window for applications that carry a search interval and keeps it in step with
 * the checker that places them. The base window owns the list, the common fields and the storing;
 * the overrides here add the Valid and interval columns, the interval field and the notice.
 * Control goes from a stored change to RowsStored, where the checker runs, and then to RowsShown,
 * where an open calendar is refreshed. The assessment, the cultivation type and both ids must be
 * set before exec, because BeforeFirstStart hands the checker its inputs.
 */
#include "TfrmApplicationsReusedFilterWater.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "AssessmentEditors.h"
#include "DayMonthSelector.h"
#include "TdcApplications_Unit.h"
#include "TfrmApplicationChecker.h"
#include "TfrmInformation_Unit.h"

namespace {
const QString cSaveBeforeCheck = QLatin1String(cSaveBeforeContinuingQuery);
}  // namespace

TfrmApplicationsReusedFilterWater::TfrmApplicationsReusedFilterWater(QWidget* aParent)
    : TfrmApplicationsBase(QStringLiteral("Application type:"),
                           QStringLiteral("Intended application\ndate:"), aParent) {
    FfrmAppCheck = new TfrmApplicationChecker(this);
    // Non-modal, so that the calendar can stay open beside this window while another row is
    // selected; ObjectControlsInterchange then moves its date along.
    FfrmAppCheck->setWindowModality(Qt::NonModal);

    FedtApplicationsSearchInterval = new QLineEdit(EditBox());
    FedtApplicationsSearchInterval->setMaximumWidth(120);
    FbtnInfoExposure = new QToolButton(EditBox());
    FbtnInfoExposure->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    auto* interval = new QHBoxLayout();
    interval->addWidget(FedtApplicationsSearchInterval);
    interval->addWidget(FbtnInfoExposure);
    interval->addStretch(1);
    EditFields()->addRow(QStringLiteral("Acceptable change in\napplication date +/- [d]:"),
                         interval);
    FbtnApplicationChecker = new QPushButton(QStringLiteral("Check Applications ...."), EditBox());
    EditFields()->addRow(QString(), FbtnApplicationChecker);

    FgbxNoSolution = new QGroupBox(QStringLiteral(" "), EditBox());
    FmemNoSolution = new QPlainTextEdit(FgbxNoSolution);
    FmemNoSolution->setReadOnly(true);
    FmemNoSolution->setPlainText(QStringLiteral(
        "No solution found for one or more of your target\napplication dates. You may try an "
        "alternative\napplication target date and/or search interval. \n\nPress the check "
        "Applications button for more\ndetail"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    FmemNoSolution->setFont(tahoma);
    QPalette red = FmemNoSolution->palette();
    red.setColor(QPalette::Text, Qt::red);
    FmemNoSolution->setPalette(red);
    // The text has six lines, counting the blank one; eight line heights leave room for the frame
    // and margins, so it shows without scrolling.
    FmemNoSolution->setFixedHeight(8 * QFontMetrics(tahoma).lineSpacing());
    auto* noSolution = new QVBoxLayout(FgbxNoSolution);
    noSolution->addWidget(FmemNoSolution);
    // Hidden until Recheck has a result; BeforeFirstStart runs the first one.
    FgbxNoSolution->setVisible(false);
    EditFields()->addRow(FgbxNoSolution);

    BindEdit(FedtApplicationsSearchInterval);
    connect(FbtnInfoExposure, &QToolButton::clicked, this, [] {
        ShowInformation(
            QStringLiteral("Allowed deviation from target application date [d] (max. 7 days) "));
    });
    connect(FbtnApplicationChecker, &QPushButton::clicked, this,
            [this] { Run([this] { btnApplicationCheckerClick(true); }); });
    // Bound after the controls and the checker exist, because the interchange callback writes to
    // both.
    Bind(FdcApplications.get());
    resize(840, 660);
}

void TfrmApplicationsReusedFilterWater::InitGrid() {
    // PopulateGridRow addresses its cells by the ids kept here, so a column added here also needs
    // a SetCell there.
    FColumnID_ApplicationsValidApplication =
        Connector()->AddGridColumn(QStringLiteral("Valid"), 40, Qt::AlignLeft, ssAutomatic);
    AddCommonColumns(QStringLiteral("Application type"), QStringLiteral("Target Application Date"),
                     140);
    FColumnID_ApplicationsSearchInterval = Connector()->AddGridColumn(
        QStringLiteral("SearchInterval"), 110, Qt::AlignLeft, ssAutomatic);
}

void TfrmApplicationsReusedFilterWater::PopulateGridRow(int aRowIndex,
                                                        TQORDatabaseClassItem* aItem) {
    QOR_ASSERT(
        aItem,
        QStringLiteral("TfrmApplicationsReusedFilterWater.PopulateGridRowApplications : no row"));
    auto* application = static_cast<TdciApplications*>(aItem);
    Grid()->SetCell(
        FColumnID_ApplicationsValidApplication, aRowIndex,
        application->GetValidApplication() ? QStringLiteral("Yes") : QStringLiteral("No"));
    WriteCommonCells(aRowIndex, application);
    Grid()->SetCell(FColumnID_ApplicationsSearchInterval, aRowIndex,
                    QORIntegerToStr(application->GetSearchInterval()));
}

void TfrmApplicationsReusedFilterWater::ObjectControlsInterchange(bool aToObject,
                                                                  TQORDatabaseClassItem* aItem) {
    auto* application = static_cast<TdciApplications*>(aItem);
    if (!aToObject) {
        // Without a row the field is emptied and locked, and the calendar keeps its last date.
        if (!application) {
            ShowCommonFields(nullptr, false);
            TQORGUIConnector::SetTEdit(FedtApplicationsSearchInterval, QString(), false);
            return;
        }
        const bool editable = application->CanEdit();
        ShowCommonFields(application, editable);
        TQORGUIConnector::SetTEdit(FedtApplicationsSearchInterval,
                                   QORIntegerToStr(application->GetSearchInterval()), editable);
        // The calendar follows the selected application.
        FfrmAppCheck->SetSelectedDate(application->GetApplicationDate());
        return;
    }
    if (!application) return;
    TakeCommonFields(application);
    application->SetSearchInterval(
        Connector()->TEditToInteger(FedtApplicationsSearchInterval, Qt::white));
}

void TfrmApplicationsReusedFilterWater::BeforeFirstStart() {
    // The checker needs the ids and the assessment before Recheck uses them. Recheck in turn
    // precedes the base method, so that the placing is done before the window's first start goes
    // on.
    FfrmAppCheck->SetNutrientEmissionID(FNutrientEmissionID);
    FfrmAppCheck->SetHydrovanID(FHydrovanID);
    FfrmAppCheck->SetCurrentAssessment(FCurrentAssessment);
    Recheck();
    TfrmApplicationsBase::BeforeFirstStart();
}

void TfrmApplicationsReusedFilterWater::Recheck() {
    // A false result means that at least one application found no place, hence the negation.
    FgbxNoSolution->setVisible(!FfrmAppCheck->CheckAndSaveDischargeGrid());
}

void TfrmApplicationsReusedFilterWater::RowsStored() {
    // For a copy this falls between stopping the binding and reopening the list, so the reopened
    // rows carry the new placing results.
    Recheck();
}

void TfrmApplicationsReusedFilterWater::RowsShown() {
    // False, because RowsStored has already placed the applications for this change; the calendar
    // just has to be refreshed. A closed calendar stays closed.
    if (FfrmAppCheck->isVisible()) btnApplicationCheckerClick(false);
}

// Settles unsaved edits first, since the checker works on what is stored. A click then places the
// applications and reloads the grid, while a call with false goes straight to the calendar.
void TfrmApplicationsReusedFilterWater::btnApplicationCheckerClick(bool aByUser) {
    if (!Connector()->SelectedObject()) return;
    // Asked only when the row has unsaved changes; without changes the answer is No.
    if (!Settled(Connector()->SaveSelectedRow(cSaveBeforeCheck, mbYes | mbCancel))) return;
    if (aByUser) {
        Recheck();
        // Reloaded, so that the Valid column shows the new results.
        Start();
    }
    // Fetched again after Start, which reloads the list: a pointer taken before it could refer to
    // a row that is gone, and there may be no selection any more.
    auto* application = static_cast<TdciApplications*>(Connector()->SelectedObject());
    if (!application) return;
    FfrmAppCheck->SetSelectedDate(application->GetApplicationDate());
    // Shown beside this window; every showing computes the calendar anew.
    if (FfrmAppCheck->isVisible())
        FfrmAppCheck->Refresh();
    else
        FfrmAppCheck->show();
}

bool EditApplicationsReusedFilterWater(QWidget* aParent, TdciAssessments* aAssessment,
                                       TCultivationType aCultivationType, int aNutrientEmissionID,
                                       int aHydrovanID) {
    // The window lives on the stack and exec returns when it closes, so the change flag is read
    // while the form still exists. The caller learns from it whether stored applications changed.
    TfrmApplicationsReusedFilterWater form(aParent);
    form.SetCurrentAssessment(aAssessment);
    form.SetCultivationType(aCultivationType);
    form.SetNutrientEmissionID(aNutrientEmissionID);
    form.SetHydrovanID(aHydrovanID);
    form.exec();
    return form.ApplicationsChanged();
}
