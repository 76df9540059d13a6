/*
 * Adds a list of mitigation rows and a fraction editor to the grid and navigator of
 * TfrmEditorBase, whose virtual methods are overridden here. The window owns its list but only
 * borrows the assessment, which has to be set before InitDataset runs.
 */
#pragma once
// The end-of-pipe removal fraction of the substance and of each metabolite of one
// assessment. The rows come from the assessments window; here only the fractions change.

#include <memory>

#include "TfrmEditorBase.h"

class QToolButton;
class TdcMitigation;

class TfrmMitigation : public TfrmEditorBase {
    Q_OBJECT

  public:
    explicit TfrmMitigation(QWidget* aParent = nullptr);
    ~TfrmMitigation() override;

    TdciAssessments* CurrentAssessment() const { return FCurrentAssessment; }
    // Only stores the pointer: rows that are already open are not loaded again.
    void SetCurrentAssessment(TdciAssessments* aValue) { FCurrentAssessment = aValue; }
    bool MitigationsChanged() const { return Changed(); }

    // The window keeps ownership, so the pointer is valid only as long as the window lives.
    TdcMitigation* MitigationList() const { return FdcMitigation.get(); }
    // The box holds the caption of the substance, not a GUID.
    QLineEdit* edtMitigationSubstanceGUID() const { return FedtMitigationSubstanceGUID; }
    QLineEdit* edtMitigationMitigation() const { return FedtMitigationMitigation; }
    QToolButton* btnInfoRemovalFraction() const { return FbtnInfoRemovalFraction; }

  protected:
    TdciAssessments* EditedAssessment() const override { return FCurrentAssessment; }
    void InitGrid() override;
    void PopulateGridRow(int aRowIndex, TQORDatabaseClassItem* aItem) override;
    void ObjectControlsInterchange(bool aToObject, TQORDatabaseClassItem* aItem) override;
    void InitDataset() override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

  private:
    TdciAssessments* FCurrentAssessment = nullptr;
    std::unique_ptr<TdcMitigation> FdcMitigation;
    QLineEdit* FedtMitigationSubstanceGUID;
    QLineEdit* FedtMitigationMitigation;
    QToolButton* FbtnInfoRemovalFraction;
    // Both column numbers are 0 until InitGrid has added the columns.
    int FColumnID_MitigationSubstanceCaption = 0;
    int FColumnID_MitigationMitigation = 0;
};
