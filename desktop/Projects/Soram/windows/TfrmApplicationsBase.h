#pragma once
// What the two applications windows share: the applications of one assessment in date
// order, the choice of the application type among the types of the project's cultivation,
// the application date as a day and month, the dosage, and the copy of an application with
// its target applications.

#include <memory>

#include "GeneralConstants.h"
#include "TfrmEditorBase.h"

class QComboBox;
class QFormLayout;
class TdcApplicationTypes;
class TdcApplications;
class TdciApplications;

class TfrmApplicationsBase : public TfrmEditorBase {
    Q_OBJECT

  public:
    // aTypeLabel and aDateLabel: the labels of the type choice and the date selector.
    TfrmApplicationsBase(const QString& aTypeLabel, const QString& aDateLabel,
                         QWidget* aParent = nullptr);
    ~TfrmApplicationsBase() override;

    TdciAssessments* CurrentAssessment() const { return FCurrentAssessment; }
    void SetCurrentAssessment(TdciAssessments* aValue) { FCurrentAssessment = aValue; }
    TCultivationType CultivationType() const { return FCultivationType; }
    // Soilless (1) gives the list cultivation type 1, both soil-bound types 2; any other
    // value leaves the list alone.
    void SetCultivationType(TCultivationType aValue);
    bool ApplicationsChanged() const { return Changed(); }

    TdcApplications* Applications() const { return FdcApplications.get(); }
    QComboBox* cbxApplicationType() const { return FcbxApplicationType; }
    TDayMonthSelector* dmsAppDate() const { return FdmsAppDate; }
    QLineEdit* edtApplicationsDosage() const { return FedtApplicationsDosage; }

  protected:
    TdciAssessments* EditedAssessment() const override { return FCurrentAssessment; }
    QFormLayout* EditFields() const { return FEditFields; }
    // The caption of an application type, through the second list of types.
    QString TypeCaption(int aApplicationTypeID);
    void SynccbApplicationTypes(int aApplicationTypeID);
    // Row to controls and back for the type, the date and the dosage; aApplication may be
    // null (no row: empty and disabled).
    void ShowCommonFields(TdciApplications* aApplication, bool aEditable);
    void TakeCommonFields(TdciApplications* aApplication);
    // The grid columns Nr., type, the hidden sort date, the date and the dosage, and their
    // cells.
    void AddCommonColumns(const QString& aTypeHeader, const QString& aDateHeader, int aDateWidth);
    void WriteCommonCells(int aRowIndex, TdciApplications* aApplication);
    // After the user chose a type and the row took it, before the controls are copied.
    virtual void ApplicationTypeChosen(int /*aApplicationTypeID*/) {}
    // The stored applications changed (saved, deleted or copied); for a copy this runs
    // after the binding stopped and before the list is reopened.
    virtual void RowsStored() {}
    // After such a change, once the grid shows the rows again.
    virtual void RowsShown() {}

    void InitDataset() override;
    void BeforeFirstStart() override;
    void DeleteExecute() override;
    void SaveExecute() override;
    void CopyExecute() override;

    TdciAssessments* FCurrentAssessment = nullptr;
    TCultivationType FCultivationType = ctUnknown;
    std::unique_ptr<TdcApplications> FdcApplications;

  private:
    void FillcbxApplicationTypes();
    void cbxApplicationTypeChange(int aIndex);

    std::unique_ptr<TdcApplicationTypes> FdcApplicationTypes;
    std::unique_ptr<TdcApplicationTypes> FdcApplicationTypes_1;
    QComboBox* FcbxApplicationType;
    TDayMonthSelector* FdmsAppDate;
    QLineEdit* FedtApplicationsDosage;
    QFormLayout* FEditFields;
    int FColumnID_ApplicationsApplicationNr = 0;
    int FColumnID_ApplicationsApplicationTypeID = 0;
    int FColumnID_ApplicationsApplicationDate = 0;
    int FColumnID_ApplicationsApplicationDateStr = 0;
    int FColumnID_ApplicationsDosage = 0;
};
