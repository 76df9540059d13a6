#pragma once
// The applications of one assessment: type, date, dosage and, for the types that need it,
// the application depth or the fraction intercepted by the crop.

#include "TfrmApplicationsBase.h"

class TfrmApplications : public TfrmApplicationsBase {
    Q_OBJECT

  public:
    explicit TfrmApplications(QWidget* aParent = nullptr);

    QLineEdit* edtApplicationsApplicationParameter() const { return FedtDepth; }
    QLineEdit* edtFractionIntercepted() const { return FedtFractionIntercepted; }

  protected:
    void InitGrid() override;
    void PopulateGridRow(int aRowIndex, TQORDatabaseClassItem* aItem) override;
    void ObjectControlsInterchange(bool aToObject, TQORDatabaseClassItem* aItem) override;
    void ApplicationTypeChosen(int aApplicationTypeID) override;

  private:
    QLineEdit* FedtDepth;
    QLineEdit* FedtFractionIntercepted;
    int FColumnID_ApplicationsApplicationParameter = 0;
};
