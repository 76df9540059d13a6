#pragma once
// Lays the applications of an assessment of a project with reused filter water over the
// greenhouse's discharge days of the years 2000 to 2006: an application keeps its day when
// it is usable, else moves to the nearest usable day within its search interval. The window
// shows this calendar; CheckAndSaveDischargeGrid stores the result as target applications
// (one per application and year) and sets each application's valid flag.

#include <QDialog>
#include <QString>
#include <vector>

#include "QORExtTypes.h"

class QTableWidget;
class QGroupBox;
class TdciAssessments;

// The work table of a computation: 8 columns (day label, years 2000 to 2006) and 366 rows
// (header, the days of the year 2001).
class TDayTable {
  public:
    TDayTable(int aColumns = 8, int aRows = 366)
        : FColumns(aColumns), FRows(aRows), FCells(std::size_t(aColumns * aRows)) {}
    int ColCount() const { return FColumns; }
    int RowCount() const { return FRows; }
    QString& Cell(int aColumn, int aRow) { return FCells[std::size_t(aRow * FColumns + aColumn)]; }

  private:
    int FColumns;
    int FRows;
    std::vector<QString> FCells;
};

class TfrmApplicationChecker : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmApplicationChecker(QWidget* aParent = nullptr);

    int HydrovanID() const { return FHydrovanID; }
    void SetHydrovanID(int aValue) { FHydrovanID = aValue; }
    int NutrientEmissionID() const { return FNutrientEmissionID; }
    void SetNutrientEmissionID(int aValue) { FNutrientEmissionID = aValue; }
    TdciAssessments* CurrentAssessment() const { return FCurrentAssessment; }
    void SetCurrentAssessment(TdciAssessments* aValue) { FCurrentAssessment = aValue; }
    TDateTime SelectedDate() const { return FSelectedDate; }
    void SetSelectedDate(TDateTime aValue);

    // Stores the target applications of the current assessment and the applications' valid
    // flags; true when every target application is valid.
    bool CheckAndSaveDischargeGrid();
    // Day labels, discharges and blocked days, and with aFillWithApps the applications.
    void FillDischargeGrid(TDayTable& aGrid, bool aFillWithApps);
    // Rebuilds the visible grid.
    void Refresh();

    // The row of a date's month and day in 2001 (29 February is the row of 28 February).
    static int DayRow(TDateTime aDate);

  protected:
    void showEvent(QShowEvent* aEvent) override;

  private:
    bool UpdateApplications(bool& aAllValid);
    void SelectApplicationRow(int aFrom, int aStep);

    int FHydrovanID = 0;
    int FNutrientEmissionID = 0;
    TdciAssessments* FCurrentAssessment = nullptr;
    TDateTime FSelectedDate = 0.0;
    std::vector<bool> ColumHeaderError = std::vector<bool>(8, false);
    QTableWidget* FGrid = nullptr;
    QGroupBox* FNoSolution = nullptr;
};
