/*
 * Provides what the application editors have in common: type, date and dosage as grid columns and
 * as edit fields, and the deleting, saving and copying of rows. A derived window passes its labels
 * to the constructor, adds its own fields and learns of a picked type through
 * ApplicationTypeChosen. Two separate lists of application types are kept, one to fill the combo
 * box and one to look up captions for the grid, so that a lookup does not replace the filter of
 * the other. The cultivation type must be set before the combo box is filled, since it selects the
 * types on offer.
 */
#include "TfrmApplicationsBase.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

#include "DayMonthSelector.h"
#include "TdcApplicationTypes_Unit.h"
#include "TdcApplications_Unit.h"
#include "Utils.h"

TfrmApplicationsBase::TfrmApplicationsBase(const QString& aTypeLabel, const QString& aDateLabel,
                                           QWidget* aParent)
    : TfrmEditorBase(
          {QStringLiteral("item of Applications"), QStringLiteral("%1 - Applications"),
           QStringLiteral(" Browse Applications "), QStringLiteral(" Edit Applications ")},
          aParent) {
    FcbxApplicationType = new QComboBox(EditBox());
    FcbxApplicationType->setMinimumWidth(260);
    FdmsAppDate = new TDayMonthSelector(EditBox());
    FdmsAppDate->init(2001);
    FedtApplicationsDosage = new QLineEdit(EditBox());
    FedtApplicationsDosage->setMaximumWidth(120);
    FEditFields = new QFormLayout(EditBox());
    FEditFields->addRow(aTypeLabel, FcbxApplicationType);
    FEditFields->addRow(aDateLabel, FdmsAppDate);
    FEditFields->addRow(QStringLiteral("Dosage [kg.ha-1]:"), FedtApplicationsDosage);

    // Created here so that the constructor of a derived window can already bind the list.
    FdcApplications = std::make_unique<TdcApplications>();
    FdcApplicationTypes = std::make_unique<TdcApplicationTypes>();
    FdcApplicationTypes_1 = std::make_unique<TdcApplicationTypes>();

    BindEdit(FedtApplicationsDosage);
    BindDayMonth(FdmsAppDate);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // showing another row does not count as picking a type.
    connect(FcbxApplicationType, &QComboBox::activated, this,
            [this](int aIndex) { Run([this, aIndex] { cbxApplicationTypeChange(aIndex); }); });
}

// Either list may never have been opened, for example when no caption was looked up, hence the
// test before closing.
TfrmApplicationsBase::~TfrmApplicationsBase() {
    for (auto* list : {FdcApplicationTypes.get(), FdcApplicationTypes_1.get()}) {
        if (list->IsOpen()) list->Close();
    }
}

// Passes 1 to the list for substrate, and 2 for surface water or ground water. Any other value is
// remembered here but leaves the list's own setting as it was.
void TfrmApplicationsBase::SetCultivationType(TCultivationType aValue) {
    FCultivationType = aValue;
    if (aValue == ctSubstrate)
        FdcApplications->SetCultivationType(1);
    else if (aValue == ctSurfaceWater || aValue == ctGroundWater)
        FdcApplications->SetCultivationType(2);
}

void TfrmApplicationsBase::InitDataset() {
    // The order is set before the rows are opened, so they arrive sorted by date; SaveExecute
    // relies on this when it starts again.
    FdcApplications->SetOrderBy(TrsdApplications::NameApplicationDate());
    OpenAssessmentRows(*FdcApplications, FCurrentAssessment, TrsdApplications::NameAssessmentID());
}

void TfrmApplicationsBase::BeforeFirstStart() {
    // Filled here and not in the constructor, because the cultivation type is set only after
    // construction.
    FillcbxApplicationTypes();
}

void TfrmApplicationsBase::FillcbxApplicationTypes() {
    // Soilless cultivation uses the techniques 1 to 4, soil-bound cultivation 5 to 8.
    const int first = FCultivationType == ctSubstrate ? 1 : 5;
    // Filters of an earlier fill are removed first. The two new ones together bound the range: a
    // first type of 5 gives >=5 and <=8.
    FdcApplicationTypes->ClearFilters();
    FdcApplicationTypes->SetFilter(
        TrsdApplicationTypes::NameAPPLICATIONTYPEID() + QStringLiteral(">=%d"), {first});
    FdcApplicationTypes->SetFilter(
        TrsdApplicationTypes::NameAPPLICATIONTYPEID() + QStringLiteral("<=%d"), {first + 3});
    FdcApplicationTypes->Open();
    FdcApplicationTypes->SortOnAPPLICATIONTYPEID(true);
    // Signals are held back while the box is rebuilt, because clearing it and adding the first
    // item change its current index.
    const QSignalBlocker blocker(FcbxApplicationType);
    FcbxApplicationType->clear();
    for (FdcApplicationTypes->First(); !FdcApplicationTypes->Eof(); FdcApplicationTypes->Next()) {
        TdciApplicationTypes* type = FdcApplicationTypes->Item();
        // The type's ID travels as item data: SynccbApplicationTypes searches for it and
        // cbxApplicationTypeChange reads it back, so the position in the box carries no meaning.
        FcbxApplicationType->addItem(type->GetCaption(), type->GetAPPLICATIONTYPEID());
    }
    // Qt selects the first item added to an empty box; this undoes it, so that no type seems
    // chosen before a row is shown.
    FcbxApplicationType->setCurrentIndex(-1);
}

void TfrmApplicationsBase::SynccbApplicationTypes(int aApplicationTypeID) {
    const QSignalBlocker blocker(FcbxApplicationType);
    // findData gives -1 for an ID that is not on offer, which leaves the box without a selection.
    FcbxApplicationType->setCurrentIndex(FcbxApplicationType->findData(aApplicationTypeID));
}

// Opens the second list filtered to one ID, so filling the grid costs one lookup for each row. An
// ID without a record gives an empty caption.
QString TfrmApplicationsBase::TypeCaption(int aApplicationTypeID) {
    FdcApplicationTypes_1->ClearFilters();
    FdcApplicationTypes_1->SetFilter(
        TrsdApplicationTypes::NameAPPLICATIONTYPEID() + QStringLiteral("=%d"),
        {aApplicationTypeID});
    FdcApplicationTypes_1->Open();
    return FdcApplicationTypes_1->Eof() ? QString() : FdcApplicationTypes_1->Item()->GetCaption();
}

void TfrmApplicationsBase::AddCommonColumns(const QString& aTypeHeader, const QString& aDateHeader,
                                            int aDateWidth) {
    // Header and width only: these columns sort in the grid's own way.
    TQORGUIConnector* gc = Connector();
    FColumnID_ApplicationsApplicationNr =
        gc->AddGridColumn(QStringLiteral("Nr."), 40, Qt::AlignLeft, ssAutomatic);
    FColumnID_ApplicationsApplicationTypeID =
        gc->AddGridColumn(aTypeHeader, 120, Qt::AlignLeft, ssAutomatic);
    // The date is held twice: this hidden column takes it as a plain number, the visible one after
    // it as formatted text.
    FColumnID_ApplicationsApplicationDate =
        gc->AddGridColumn(QStringLiteral("<sort>"), 0, Qt::AlignLeft, ssAutomatic);
    Grid()->setColumnHidden(FColumnID_ApplicationsApplicationDate, true);
    FColumnID_ApplicationsApplicationDateStr =
        gc->AddGridColumn(aDateHeader, aDateWidth, Qt::AlignLeft, ssAutomatic);
    FColumnID_ApplicationsDosage =
        gc->AddGridColumn(QStringLiteral("Dosage"), 65, Qt::AlignLeft, ssAutomatic);
}

void TfrmApplicationsBase::WriteCommonCells(int aRowIndex, TdciApplications* aApplication) {
    TSoramGrid* grid = Grid();
    // The number is the row's place in the grid, not a stored ID, so an application can get
    // another one when its date changes.
    grid->SetCell(FColumnID_ApplicationsApplicationNr, aRowIndex, QString::number(aRowIndex));
    grid->SetCell(FColumnID_ApplicationsApplicationTypeID, aRowIndex,
                  TypeCaption(aApplication->GetApplicationTypeID()));
    grid->SetCell(FColumnID_ApplicationsApplicationDate, aRowIndex,
                  FormatFloatGeneral(aApplication->GetApplicationDate()));
    grid->SetCell(FColumnID_ApplicationsApplicationDateStr, aRowIndex,
                  KorvaModelDateToStr(aApplication->GetApplicationDate()));
    grid->SetCell(FColumnID_ApplicationsDosage, aRowIndex,
                  QORDoubleToStr(aApplication->GetDosage()));
}

void TfrmApplicationsBase::ShowCommonFields(TdciApplications* aApplication, bool aEditable) {
    // Without the blocker, setting the date from code could reach the handler bound by
    // BindDayMonth as if the user had changed it.
    const QSignalBlocker blocker(FdmsAppDate);
    if (aApplication) {
        SynccbApplicationTypes(aApplication->GetApplicationTypeID());
        TQORGUIConnector::SetTComboBox(FcbxApplicationType, aEditable);
        FdmsAppDate->setDayMonthDate(aApplication->GetApplicationDate());
        FdmsAppDate->setEnabled(aEditable);
        TQORGUIConnector::SetTEdit(FedtApplicationsDosage,
                                   QORDoubleToStr(aApplication->GetDosage()), aEditable);
        return;
    }
    // No row is selected: the empty ID clears the type box, and today's date only fills the locked
    // date field.
    SynccbApplicationTypes(cDefaultEmptyValueForInteger);
    TQORGUIConnector::SetTComboBox(FcbxApplicationType, false);
    const QDate today = QDate::currentDate();
    FdmsAppDate->setDayMonthDate(EncodeDateTime(today.year(), today.month(), today.day()));
    FdmsAppDate->setEnabled(false);
    TQORGUIConnector::SetTEdit(FedtApplicationsDosage, QString(), false);
}

// Takes date and dosage only. The type is not read here, as cbxApplicationTypeChange writes it to
// the row at once.
void TfrmApplicationsBase::TakeCommonFields(TdciApplications* aApplication) {
    aApplication->SetApplicationDate(FdmsAppDate->dayMonthDate());
    aApplication->SetDosage(Connector()->TEditToDouble(FedtApplicationsDosage, Qt::white));
}

void TfrmApplicationsBase::cbxApplicationTypeChange(int aIndex) {
    auto* application = static_cast<TdciApplications*>(Connector()->SelectedObject());
    if (!application || aIndex < 0) return;
    const int typeID = FcbxApplicationType->itemData(aIndex).toInt();
    // The row gets the new type before the derived window and ControlChange run, because
    // ObjectControlsInterchange of the derived window decides by the row's type which field to
    // use.
    application->SetApplicationTypeID(typeID);
    ApplicationTypeChosen(typeID);
    ControlChange();
}

void TfrmApplicationsBase::DeleteExecute() {
    // The results are invalidated only when a row was really deleted, not when the deletion was
    // declined.
    if (Connector()->DeleteSelectedRow(true)) InvalidateAssessmentResults();
    // Reported as changed whatever the answer: the caller then distrusts the results.
    SetChanged(true);
    RowsStored();
    RowsShown();
}

void TfrmApplicationsBase::SaveExecute() {
    // When the save is not settled, nothing is reloaded, so the entries are not replaced by the
    // stored rows.
    if (!Settled(Connector()->SaveSelectedRow(false))) return;
    RowsStored();
    // Reloaded, so that the date order is restored; the row stays selected.
    Start();
    RowsShown();
}

// Hands the steps that are specific to applications to the general copying of the base class:
// CopyItem makes the new row in this window's list, CopyDetails then carries over what belongs to
// the source row. RowsStored is passed along as a step, while RowsShown follows once
// CopySelectedRow has returned.
void TfrmApplicationsBase::CopyExecute() {
    TCopySteps steps;
    steps.Copy = [this](TQORDatabaseClassItem* aSource) -> TQORDatabaseClassItem* {
        return static_cast<TdciApplications*>(aSource)->CopyItem(FdcApplications.get());
    };
    steps.Details = [](TQORDatabaseClassItem* aSource, TQORDatabaseClassItem* aCopy) {
        static_cast<TdciApplications*>(aSource)->CopyDetails(static_cast<TdciApplications*>(aCopy));
    };
    steps.AfterStop = [this] { RowsStored(); };
    CopySelectedRow(steps);
    RowsShown();
}
