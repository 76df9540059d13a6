/*
 * Lets the user edit the removal fraction in the mitigation rows of one assessment. EditMitigation
 * sets the assessment and then runs the dialog. InitDataset opens the rows of that assessment,
 * PopulateGridRow writes a row to the grid, and ObjectControlsInterchange moves the fraction
 * between a row and its edit box. The assessment has to be set before the rows are opened.
 */
#include "TfrmMitigation.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include "AssessmentEditors.h"
#include "TdcMitigation_Unit.h"
#include "TfrmInformation_Unit.h"

namespace {
const QString cRemovalInformation = QStringLiteral(
    "The removal fraction defines the reduction as fraction of the discharged mass.E.g. a "
    "removal fraction of 0.4 reduces the daily discharged mass to surface water with 40%.");
}  // namespace

// The list and the edit controls are created before Bind, because Bind receives a raw pointer to
// the list and the overrides work on these controls.
TfrmMitigation::TfrmMitigation(QWidget* aParent)
    : TfrmEditorBase({QStringLiteral("item of Mitigation"), QStringLiteral("%1 - Mitigation"),
                      QStringLiteral(" Browse end-of-pipe reduction "),
                      QStringLiteral(" Edit end-of-pipe reduction ")},
                     aParent) {
    FdcMitigation = std::make_unique<TdcMitigation>();
    FedtMitigationSubstanceGUID = new QLineEdit(EditBox());
    // The substance is for display only: it is disabled here, and ObjectControlsInterchange passes
    // false for it whatever the row allows.
    FedtMitigationSubstanceGUID->setEnabled(false);
    FedtMitigationMitigation = new QLineEdit(EditBox());
    FedtMitigationMitigation->setMaximumWidth(120);
    FbtnInfoRemovalFraction = new QToolButton(EditBox());
    FbtnInfoRemovalFraction->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    auto* fraction = new QHBoxLayout();
    fraction->addWidget(FedtMitigationMitigation);
    fraction->addWidget(FbtnInfoRemovalFraction);
    fraction->addStretch(1);
    auto* fields = new QFormLayout(EditBox());
    fields->addRow(QStringLiteral("Substance:"), FedtMitigationSubstanceGUID);
    fields->addRow(QStringLiteral("Removal fraction (0 - 1):"), fraction);

    // The rows belong to the substance and its metabolites: no inserting, deleting or
    // copying here.
    ShowNavigatorButtons({actFirst(), actSave(), actCancel(), actLast()});
    Grid()->installEventFilter(this);
    BindEdit(FedtMitigationMitigation);
    connect(FbtnInfoRemovalFraction, &QToolButton::clicked, this,
            [] { ShowInformation(cRemovalInformation); });
    Bind(FdcMitigation.get());
    resize(520, 420);
}

// Defined here, where TdcMitigation is a complete type: the unique_ptr has to delete it, and the
// header only declares the class.
TfrmMitigation::~TfrmMitigation() = default;

// Keeps the column numbers that PopulateGridRow uses, so it has to run before the first row is
// filled.
void TfrmMitigation::InitGrid() {
    TQORGUIConnector* gc = Connector();
    FColumnID_MitigationSubstanceCaption =
        gc->AddGridColumn(QStringLiteral("Substance"), 150, Qt::AlignLeft, ssAutomatic);
    FColumnID_MitigationMitigation =
        gc->AddGridColumn(QStringLiteral("Removal factor"), 200, Qt::AlignLeft, ssAutomatic);
}

// The cast below is unchecked, so the bound list may hold TdciMitigation items only.
void TfrmMitigation::PopulateGridRow(int aRowIndex, TQORDatabaseClassItem* aItem) {
    QOR_ASSERT(aItem, QStringLiteral("TfrmMitigation.PopulateGridRowMitigation : no row"));
    auto* mitigation = static_cast<TdciMitigation*>(aItem);
    Grid()->SetCell(FColumnID_MitigationSubstanceCaption, aRowIndex,
                    mitigation->GetSubstanceCaption());
    Grid()->SetCell(FColumnID_MitigationMitigation, aRowIndex,
                    QORDoubleToStr(mitigation->GetMitigation()));
}

// Passes the sort as a callback, so that OpenAssessmentRows decides when the rows are put in order
// of substance caption.
void TfrmMitigation::InitDataset() {
    OpenAssessmentRows(*FdcMitigation, FCurrentAssessment, TrsdMitigation::NameAssessmentID(),
                       [this] { FdcMitigation->SortOnSubstanceCaption(true); });
}

// To the controls, a null item empties both boxes and disables them, and a row enables the
// fraction box only when CanEdit allows it. To the object, only the fraction is written back, and
// a null item is ignored.
void TfrmMitigation::ObjectControlsInterchange(bool aToObject, TQORDatabaseClassItem* aItem) {
    auto* mitigation = static_cast<TdciMitigation*>(aItem);
    if (!aToObject) {
        TQORGUIConnector::SetTEdit(FedtMitigationSubstanceGUID,
                                   mitigation ? mitigation->GetSubstanceCaption() : QString(),
                                   false);
        TQORGUIConnector::SetTEdit(
            FedtMitigationMitigation,
            mitigation ? QORDoubleToStr(mitigation->GetMitigation()) : QString(),
            mitigation && mitigation->CanEdit());
        return;
    }
    if (mitigation)
        mitigation->SetMitigation(Connector()->TEditToDouble(FedtMitigationMitigation, Qt::white));
}

bool TfrmMitigation::eventFilter(QObject* aWatched, QEvent* aEvent) {
    // A row inserted here would have no substance, which this window cannot give it, and a
    // deleted row could not come back: the grid's Insert and Delete keys do nothing here.
    if (aWatched == Grid() &&
        (aEvent->type() == QEvent::KeyRelease || aEvent->type() == QEvent::KeyPress)) {
        // Returning true ends the handling of the event, so neither the grid nor the base filter
        // sees these two keys. Other keys and events go on to the base.
        const int key = static_cast<QKeyEvent*>(aEvent)->key();
        if (key == Qt::Key_Insert || key == Qt::Key_Delete) return true;
    }
    return TfrmEditorBase::eventFilter(aWatched, aEvent);
}

// The result tells whether mitigation rows changed, not how the dialog was closed. The form keeps
// only the pointer, so aAssessment has to live until exec returns.
bool EditMitigation(QWidget* aParent, TdciAssessments* aAssessment) {
    TfrmMitigation form(aParent);
    form.SetCurrentAssessment(aAssessment);
    form.exec();
    return form.MitigationsChanged();
}
