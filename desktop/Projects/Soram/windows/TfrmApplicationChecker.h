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

class QColor;
class QGroupBox;
class QLabel;
class TSoramGrid;
class TdcApplications;
class TdcTargetApplications;
class TdciApplications;
class TdciAssessments;

// The work table of a computation: 8 columns (day label, years 2000 to 2006) and 367 rows
// (header, the 366 days of a leap year; 29 February is "-", no day, in the other years).
class TDayTable {
  public:
    TDayTable(int aColumns = 8, int aRows = 367)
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
    // flags; true when every target application is valid. When they cannot be stored the
    // earlier targets and flags stay and the failure is raised.
    bool CheckAndSaveDischargeGrid();
    // Day labels, discharges and blocked days, and with aFillWithApps the applications.
    void FillDischargeGrid(TDayTable& aGrid, bool aFillWithApps);
    // Rebuilds the visible grid.
    void Refresh();
    // The legend of the calendar's colours and images.
    void CreateLegend();

    // Empty when the discharge days of the last fill checked the interval; otherwise why it
    // was not checked, naming the water-model file without discharge days.
    const QString& UncheckedIntervalNote() const { return FUncheckedIntervalNote; }

    TSoramGrid* grdDischarges() const { return FGrid; }
    // A year's header is red when an application has no solution in that year.
    bool ColumnHasError(int aColumn) const { return ColumHeaderError.at(std::size_t(aColumn)); }

    // The row of a date's month and day (in the calendar of the leap year 2000).
    static int DayRow(TDateTime aDate);
    // A date in the years 2000 to 2006, the columns of the calendar.
    static bool InSimulatedYears(TDateTime aDate);

  protected:
    void showEvent(QShowEvent* aEvent) override;
    void changeEvent(QEvent* aEvent) override;

  private:
    // Sets each application's valid flag from its stored targets; the list is open.
    bool UpdateApplications(TdcApplications& aApplications, bool& aAllValid);
    // Places one application in each of the seven years of aGrid and inserts its targets
    // with ids of aTargets' block.
    void InsertTargets(TDayTable& aGrid, const TdciApplications* aApplication,
                       TdcTargetApplications& aTargets);
    // An empty calendar: header row with the years, day rows.
    void CreateDischargeGrid();
    // Discharge, blocked and application days in their colours; empty cells keep the grid's.
    void ColourCells();
    void SetFontColour(int aColumn, int aRow, const QColor& aColour);
    // Selects the next row from aFrom (-1: the selected row) in direction aStep whose day
    // holds an application.
    void SelectApplicationRow(int aFrom, int aStep);
    // Selects the day row aRow and scrolls it into the middle of the view.
    void ShowRow(int aRow);
    // Refresh for the window's own events: a failure hides the window and shows its message.
    void RefreshShowingErrors();

    int FHydrovanID = 0;
    int FNutrientEmissionID = 0;
    TdciAssessments* FCurrentAssessment = nullptr;
    TDateTime FSelectedDate = 0.0;
    std::vector<bool> ColumHeaderError = std::vector<bool>(8, false);
    TSoramGrid* FGrid = nullptr;
    QGroupBox* FLegend = nullptr;
    QGroupBox* FNoSolution = nullptr;
    QGroupBox* FNoDischarges = nullptr;
    QLabel* FNoDischargesText = nullptr;
    QString FUncheckedIntervalNote;
    bool FClosingOnError = false;
};
