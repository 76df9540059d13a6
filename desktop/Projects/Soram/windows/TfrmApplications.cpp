/*
 * Edits the single number that an application carries beside type, date and dosage. Two edit boxes
 * share that one property: the application type decides whether the number counts as a depth, as
 * an intercepted fraction or not at all. ObjectControlsInterchange moves the values between the
 * row object and the boxes in both directions, and ApplicationTypeChosen switches the boxes when
 * the base class reports a newly picked type. EditApplications runs the window modally for one
 * assessment.
 */
#include "TfrmApplications.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

#include "AssessmentEditors.h"
#include "TdcApplications_Unit.h"
#include "Utils.h"

TfrmApplications::TfrmApplications(QWidget* aParent)
    : TfrmApplicationsBase(QStringLiteral("ApplicationType:"), QStringLiteral("Application Date:"),
                           aParent) {
    auto* parameter = new QGroupBox(QStringLiteral(" Application parameter: "), EditBox());
    FedtDepth = new QLineEdit(parameter);
    FedtFractionIntercepted = new QLineEdit(parameter);
    for (QLineEdit* edit : {FedtDepth, FedtFractionIntercepted}) {
        edit->setMaximumWidth(120);
        BindEdit(edit);
    }
    auto* fields = new QFormLayout(parameter);
    fields->addRow(QStringLiteral("Depth [m]:"), FedtDepth);
    fields->addRow(QStringLiteral("Fraction intercepted [-]:"), FedtFractionIntercepted);
    EditFields()->addRow(parameter);
    // The base constructor has already created the list. The two edits must exist before it is
    // bound, because their pointers have no initial value and ObjectControlsInterchange uses them.
    Bind(FdcApplications.get());
    resize(780, 560);
}

void TfrmApplications::InitGrid() {
    AddCommonColumns(QStringLiteral("ApplicationType"), QStringLiteral("Application Date"), 110);
    FColumnID_ApplicationsApplicationParameter = Connector()->AddGridColumn(
        QStringLiteral("Application parameter"), 140, Qt::AlignLeft, ssAutomatic);
}

void TfrmApplications::PopulateGridRow(int aRowIndex, TQORDatabaseClassItem* aItem) {
    QOR_ASSERT(aItem, QStringLiteral("TfrmApplications.PopulateGridRowApplications : no row"));
    auto* application = static_cast<TdciApplications*>(aItem);
    WriteCommonCells(aRowIndex, application);
    const int type = application->GetApplicationTypeID();
    // The cell stays blank for a type that needs neither value, whatever number the row holds.
    Grid()->SetCell(FColumnID_ApplicationsApplicationParameter, aRowIndex,
                    DoNeedDepth(type) || DoNeedFractionIntercepted(type)
                        ? QORDoubleToStr(application->GetApplicationParameter())
                        : QString());
}

// With aToObject false the row is shown, and a null row blanks and locks the boxes; with true the
// boxes are written to the row, and a null row is ignored.
void TfrmApplications::ObjectControlsInterchange(bool aToObject, TQORDatabaseClassItem* aItem) {
    auto* application = static_cast<TdciApplications*>(aItem);
    if (!aToObject) {
        if (!application) {
            ShowCommonFields(nullptr, false);
            TQORGUIConnector::SetTEdit(FedtDepth, QString(), false);
            TQORGUIConnector::SetTEdit(FedtFractionIntercepted, QString(), false);
            return;
        }
        const bool editable = application->CanEdit();
        ShowCommonFields(application, editable);
        const int type = application->GetApplicationTypeID();
        const QString parameter = QORDoubleToStr(application->GetApplicationParameter());
        const bool depth = DoNeedDepth(type);
        const bool fraction = DoNeedFractionIntercepted(type);
        // The box that the type calls for gets the stored number, the other is blanked and locked.
        // With 0.3 stored and a type that needs only a depth, the depth box shows 0.3 and the
        // fraction box is empty.
        TQORGUIConnector::SetTEdit(FedtDepth, depth ? parameter : QString(), depth && editable);
        TQORGUIConnector::SetTEdit(FedtFractionIntercepted, fraction ? parameter : QString(),
                                   fraction && editable);
        return;
    }
    if (!application) return;
    TakeCommonFields(application);
    // The type is read from the row, not from the combo box: cbxApplicationTypeChange has stored
    // it there as soon as it was picked.
    const int type = application->GetApplicationTypeID();
    if (DoNeedDepth(type)) {
        application->SetApplicationParameter(Connector()->TEditToDouble(FedtDepth, Qt::white));
        TQORGUIConnector::SetTEdit(FedtFractionIntercepted, QString(), false);
    } else if (DoNeedFractionIntercepted(type)) {
        application->SetApplicationParameter(
            Connector()->TEditToDouble(FedtFractionIntercepted, Qt::white));
        TQORGUIConnector::SetTEdit(FedtDepth, QString(), false);
    } else {
        TQORGUIConnector::SetTEdit(FedtDepth, QString(), false);
        TQORGUIConnector::SetTEdit(FedtFractionIntercepted, QString(), false);
        // Overwrites the number left from an earlier type, so that a type without a parameter
        // keeps no stale depth or fraction.
        application->SetApplicationParameter(cDefaultEmptyValueForDouble);
    }
}

void TfrmApplications::ApplicationTypeChosen(int aApplicationTypeID) {
    const bool depth = DoNeedDepth(aApplicationTypeID);
    const bool fraction = DoNeedFractionIntercepted(aApplicationTypeID);
    // The depth text is kept when the box is locked or unlocked, so changing between types that
    // need a depth does not lose the entry.
    TQORGUIConnector::SetTEdit(FedtDepth, FedtDepth->text(), depth);
    // A new choice of the fraction type starts from half the dosage intercepted.
    TQORGUIConnector::SetTEdit(FedtFractionIntercepted,
                               fraction ? QStringLiteral("0.5") : FedtFractionIntercepted->text(),
                               fraction);
}

bool EditApplications(QWidget* aParent, TdciAssessments* aAssessment,
                      TCultivationType aCultivationType) {
    TfrmApplications form(aParent);
    // Both values are set before the window runs: the rows are opened for this assessment, and the
    // cultivation type selects the application types on offer.
    form.SetCurrentAssessment(aAssessment);
    form.SetCultivationType(aCultivationType);
    form.exec();
    return form.ApplicationsChanged();
}
