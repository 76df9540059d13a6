#pragma once
// The exposure periods of one assessment: the standard periods, read-only, over the
// assessment's own periods (at most eight), each a name, a duration in days and the
// relevant period of the year in which its window is searched.

#include <memory>

#include "TfrmEditorBase.h"

class QToolButton;
class TdcDefaultTWA;
class TdcTWA;

class TfrmTWA : public TfrmEditorBase {
    Q_OBJECT

  public:
    explicit TfrmTWA(QWidget* aParent = nullptr);
    ~TfrmTWA() override;

    TdciAssessments* CurrentAssessment() const { return FCurrentAssessment; }
    void SetCurrentAssessment(TdciAssessments* aValue) { FCurrentAssessment = aValue; }
    bool TWAChanged() const { return Changed(); }
    const QString& TWAItemID() const { return ItemID(); }
    void SetTWAItemID(const QString& aValue) { SetItemID(aValue); }

    TdcTWA* TWAList() const { return FdcTWA.get(); }
    TSoramGrid* grdDefaultTWA() const { return FgrdDefaultTWA; }
    QLineEdit* edtTWAName() const { return FedtTWAName; }
    QLineEdit* edtTWATWA() const { return FedtTWATWA; }
    TDayMonthSelector* dmsStart() const { return FdmsStart; }
    TDayMonthSelector* dmsEnd() const { return FdmsEnd; }
    QToolButton* SpeedButton1() const { return FSpeedButton1; }

  protected:
    TdciAssessments* EditedAssessment() const override { return FCurrentAssessment; }
    void InitGrid() override;
    void PopulateGridRow(int aRowIndex, TQORDatabaseClassItem* aItem) override;
    void ObjectControlsInterchange(bool aToObject, TQORDatabaseClassItem* aItem) override;
    void InitDataset() override;
    void BeforeFirstStart() override;
    void AfterFirstStart() override;
    void DeleteExecute() override;
    void CopyExecute() override;

  private:
    void InitGridDefaultTWA();
    void InitDatasetDefaultTWA();
    // The four cells of a period in a grid row, each with its header's alignment.
    void WritePeriodCells(TSoramGrid* aGrid, int aRowIndex, const QString& aName, int aTWA,
                          TDateTime aStart, TDateTime aEnd);
    // The period check after a change of one selector.
    void PeriodChange(bool aStartChanged);

    TdciAssessments* FCurrentAssessment = nullptr;
    std::unique_ptr<TdcTWA> FdcTWA;
    std::unique_ptr<TdcDefaultTWA> FdcDefaultTWA;
    TSoramGrid* FgrdDefaultTWA;
    QLineEdit* FedtTWAName;
    QLineEdit* FedtTWATWA;
    TDayMonthSelector* FdmsStart;
    TDayMonthSelector* FdmsEnd;
    QToolButton* FSpeedButton1;
    int FColumnID_TWAName = 0;
    int FColumnID_TWATWA = 0;
    int FColumnID_TWAStartRelevantPeriod = 0;
    int FColumnID_TWAEndRelevantPeriod = 0;
};
