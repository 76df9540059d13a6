#pragma once
// The applications of an assessment of a soilless project whose greenhouses reuse filter
// water, with a search interval: each application date is a target that the application
// checker places, in every simulated year, on an allowed day within the application's
// search interval. The placing runs again after every stored change; a red notice says
// when an application could not be placed, and the checker's calendar opens on request.

#include "TfrmApplicationsBase.h"

class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TfrmApplicationChecker;

class TfrmApplicationsReusedFilterWater : public TfrmApplicationsBase {
    Q_OBJECT

  public:
    explicit TfrmApplicationsReusedFilterWater(QWidget* aParent = nullptr);

    int HydrovanID() const { return FHydrovanID; }
    void SetHydrovanID(int aValue) { FHydrovanID = aValue; }
    int NutrientEmissionID() const { return FNutrientEmissionID; }
    void SetNutrientEmissionID(int aValue) { FNutrientEmissionID = aValue; }

    TfrmApplicationChecker* frmAppCheck() const { return FfrmAppCheck; }
    QLineEdit* edtApplicationsSearchInterval() const { return FedtApplicationsSearchInterval; }
    QToolButton* btnInfoExposure() const { return FbtnInfoExposure; }
    QPushButton* btnApplicationChecker() const { return FbtnApplicationChecker; }
    QGroupBox* gbxNoSolution() const { return FgbxNoSolution; }
    QPlainTextEdit* memNoSolution() const { return FmemNoSolution; }

  protected:
    void InitGrid() override;
    void PopulateGridRow(int aRowIndex, TQORDatabaseClassItem* aItem) override;
    void ObjectControlsInterchange(bool aToObject, TQORDatabaseClassItem* aItem) override;
    void BeforeFirstStart() override;
    void RowsStored() override;
    void RowsShown() override;

  private:
    // The checker places the applications again and stores the result; the notice shows
    // whether every application found its place.
    void Recheck();
    // aByUser: a click on the check button, which places the applications first.
    void btnApplicationCheckerClick(bool aByUser);

    TfrmApplicationChecker* FfrmAppCheck;
    int FHydrovanID = 0;
    int FNutrientEmissionID = 0;
    QLineEdit* FedtApplicationsSearchInterval;
    QToolButton* FbtnInfoExposure;
    QPushButton* FbtnApplicationChecker;
    QGroupBox* FgbxNoSolution;
    QPlainTextEdit* FmemNoSolution;
    int FColumnID_ApplicationsValidApplication = 0;
    int FColumnID_ApplicationsSearchInterval = 0;
};
