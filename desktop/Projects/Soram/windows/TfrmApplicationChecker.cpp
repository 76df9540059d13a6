/*
 * Shows on which days of the years 2000 to 2006 the discharges and the applications of
 * FCurrentAssessment fall, and stores a target day per application and year. FillDischargeGrid
 * writes the discharges and the blocked days before them as texts into a TDayTable. Refresh lets
 * it add the applications and copies the table to the window, where the texts decide images and
 * colours. CheckAndSaveDischargeGrid takes the table without applications and places them itself
 * while storing the targets. FCurrentAssessment must be set before either runs.
 */
#include "TfrmApplicationChecker.h"

#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "DischargeCalendarImages.h"
#include "QORDatabaseConnection.h"
#include "QORException.h"
#include "QORFormat.h"
#include "SoramGrid.h"
#include "TdcApplications_Unit.h"
#include "TdcTargetApplications_Unit.h"
#include "TdcWaterModelDischarge_Unit.h"
#include "TdcWaterModelFiles_Unit.h"
#include "TdciAssessments_Unit.h"
#include "TfrmInformation_Unit.h"
#include "Utils.h"

namespace {

// Column 0 holds the day and the application numbers, columns 1 to 7 the years 2000 to 2006: the
// year is 1999 + column.
constexpr int cColumns = 8;
// The header and the 366 days of a leap year: 29 February has a row of its own, which is no
// day in the columns of the years without one.
constexpr int cRows = 367;
const QString cNoDay = QStringLiteral("-");
constexpr int cRowHeight = 18;
constexpr int cYearColumnWidth = 78;
// The window shows the whole width of the calendar and about a month of days.
constexpr int cWindowWidth = 1080;
constexpr int cWindowHeight = 720;
const QColor cDischargeBackground(0x80, 0x80, 0x80);  // grey
const QColor cBlockedColour(0xC0, 0xC0, 0xC0);        // silver
const QColor cNoDayBackground(0xE8, 0xE8, 0xE8);      // light grey
// The interval can only be checked against discharge days; the days come from the import of
// the water-model output (Help > Update).
const QString cNoDischargeDays = QStringLiteral(
    "The water-model file \"%1\" has no discharge days in 2000-2006, so the minimal interval "
    "between application and discharge was not checked: every application counts as valid. "
    "The discharge days come from Help > Update, importing the water-model output.");
const QString cNoWaterModelFile = QStringLiteral(
    "No water-model file belongs to this crop and nutrient emission period, so there are no "
    "discharge days and the minimal interval between application and discharge was not "
    "checked: every application counts as valid.");
const QString cTargetsNotStored =
    QStringLiteral("The target applications could not be stored; the earlier ones were kept: ");

QDate DateOf(TDateTime aDate) {
    return DateTimeToQDateTime(aDate).date();
}

// Day (row) aRow of the leap year 2000: its day and month.
QDate RowDate(int aRow) {
    // Row 1 is 1 January, row 60 is 29 February and row 366 is 31 December.
    return QDate(2000, 1, 1).addDays(aRow - 1);
}

// The row of a day and month.
int RowOf(const QDate& aDate) {
    // Counting in a leap year gives a day the same row for every year: 1 March is row 61 for 2001
    // too, where it is the 60th day.
    return QDate(2000, aDate.month(), aDate.day()).dayOfYear();
}

// The day aDate in the year aYear; 28 February for a 29 February that year has not.
QDate InYear(const QDate& aDate, int aYear) {
    const QDate date(aYear, aDate.month(), aDate.day());
    return date.isValid() ? date : QDate(aYear, 2, 28);
}

// The nearest day of the same year within aInterval days of aDate whose row aFree accepts,
// the earlier at equal distance; an invalid date for none. The days are those of the
// calendar: in a leap year 29 February lies between the 28th and 1 March.
template <class TFree>
QDate FindDate(const QDate& aDate, int aInterval, TFree aFree) {
    // The count begins at 1, because the callers have already found aDate itself unusable; an
    // interval of 0 gives no day. From 10 March with an interval of 2 the order is 9, 11, 8 and 12
    // March.
    for (int i = 1; i <= aInterval; ++i) {
        for (const QDate& day : {aDate.addDays(-i), aDate.addDays(i)}) {
            // A day over the turn of the year is passed over, since it belongs to another column:
            // from 2 January, two days back is 31 December and does not count.
            if (day.year() == aDate.year() && aFree(RowOf(day))) return day;
        }
    }
    return QDate();
}

}  // namespace

TfrmApplicationChecker::TfrmApplicationChecker(QWidget* aParent) : QDialog(aParent) {
    setWindowTitle(QStringLiteral("Check applications and discharges"));

    // The calendar: a fixed header row with the years, one row per day.
    auto* browse = new QGroupBox(QStringLiteral(" Browse discharges: "), this);
    FGrid = new TSoramGrid(browse);
    FGrid->setObjectName(QStringLiteral("grdDischarges"));
    FGrid->verticalHeader()->setMinimumSectionSize(cRowHeight);
    FGrid->verticalHeader()->setDefaultSectionSize(cRowHeight);
    FGrid->horizontalHeader()->setSortIndicatorShown(false);
    // The rows are fixed calendar days that other methods address by number, so no column may sort
    // them.
    FGrid->OnCanSort = [](int, bool& aDoSort) { aDoSort = false; };
    FGrid->setItemDelegate(new TDischargeCellDelegate(FGrid));
    FGrid->setIconSize(QSize(14, 14));
    FGrid->setWordWrap(false);
    auto* browseLayout = new QVBoxLayout(browse);
    browseLayout->addWidget(FGrid);

    auto* applications = new QGroupBox(QStringLiteral(" Applications: "), this);
    auto* buttons = new QHBoxLayout(applications);
    // From is the row before the first one looked at, and -1 stands for the current row: First
    // starts at 0 and looks at row 1, Last starts at 367 and looks back from row 366.
    const struct {
        const char* Caption;
        int From;
        int Step;
    } moves[] = {{"First", 0, 1}, {"Prev", -1, -1}, {"Next", -1, 1}, {"Last", cRows, -1}};
    for (const auto& m : moves) {
        auto* button = new QPushButton(QString::fromLatin1(m.Caption), applications);
        const int from = m.From;
        const int step = m.Step;
        connect(button, &QPushButton::clicked, this,
                [this, from, step] { SelectApplicationRow(from, step); });
        buttons->addWidget(button);
    }

    FLegend = new QGroupBox(QStringLiteral(" Legend: "), this);
    new QGridLayout(FLegend);

    auto* info = new QPushButton(QStringLiteral("Information"), this);
    connect(info, &QPushButton::clicked, this, [] {
        ShowInformation(
            QStringLiteral("The 'Check applications' screen is provided to help choosing a "
                           "suitable application date.\r\n"
                           "The diagram visualizes discharge dates and suitable \r\n(where "
                           "necessary: adjusted) application "
                           "dates.\r\nChanges in the target application date should be made in the "
                           "Application screen."));
    });

    FNoSolution = new QGroupBox(this);
    FNoSolution->setObjectName(QStringLiteral("gbNoSolution"));
    auto* noSolutionLayout = new QVBoxLayout(FNoSolution);
    auto* memo = new QLabel(
        QStringLiteral("No solution found for one or \nmore of your target \napplication "
                       "dates. You may \ntry an alternative \napplication target date \nand/or "
                       "search interval."),
        FNoSolution);
    memo->setStyleSheet(QStringLiteral("color: red"));
    noSolutionLayout->addWidget(memo);
    FNoSolution->hide();

    FNoDischarges = new QGroupBox(this);
    FNoDischarges->setObjectName(QStringLiteral("gbNoDischarges"));
    auto* noDischargesLayout = new QVBoxLayout(FNoDischarges);
    FNoDischargesText = new QLabel(FNoDischarges);
    FNoDischargesText->setWordWrap(true);
    FNoDischargesText->setTextFormat(Qt::PlainText);
    FNoDischargesText->setStyleSheet(QStringLiteral("color: red"));
    noDischargesLayout->addWidget(FNoDischargesText);
    FNoDischarges->hide();

    // The calendar on the left; navigation, legend and messages beside it.
    auto* side = new QVBoxLayout();
    side->addWidget(applications);
    side->addWidget(FLegend);
    side->addWidget(info, 0, Qt::AlignLeft);
    side->addWidget(FNoSolution);
    side->addWidget(FNoDischarges);
    side->addStretch(1);
    auto* body = new QHBoxLayout();
    body->addWidget(browse, 1);
    body->addLayout(side);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);
    CreateDischargeGrid();
    resize(cWindowWidth, cWindowHeight);
}

void TfrmApplicationChecker::CreateLegend() {
    auto* grid = static_cast<QGridLayout*>(FLegend->layout());
    // showEvent calls this each time, so the earlier entries go first. Deleting a layout item does
    // not delete its widget, which is why both are deleted.
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto swatch = [this](const QString& aText, const QColor& aBackground, const QColor& aFont) {
        auto* box = new QLabel(aText, FLegend);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedSize(64, cRowHeight);
        box->setAutoFillBackground(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, aBackground);
        palette.setColor(QPalette::WindowText, aFont);
        box->setPalette(palette);
        box->setFrameShape(QFrame::Box);
        return box;
    };
    auto image = [this](const QIcon& aIcon) {
        auto* label = new QLabel(FLegend);
        label->setPixmap(aIcon.pixmap(14, 14));
        label->setAlignment(Qt::AlignCenter);
        label->setFixedWidth(64);
        return label;
    };
    const struct {
        QWidget* Sample;
        const char* Caption;
    } entries[] = {
        {swatch(QStringLiteral("Discharge"), cDischargeBackground, Qt::white), "Day of discharge"},
        {swatch(QString(), cBlockedColour, cBlockedColour),
         "Minimal interval between\napplication and discharge"},
        {image(DischargeGridImage(diApplication)), "Application"},
        {image(DischargeGridImage(diNoSolution)), "No solution found"},
        {image(NewApplicationDateImage()), "New application date"},
    };
    int row = 0;
    for (const auto& e : entries) {
        grid->addWidget(e.Sample, row, 0, Qt::AlignCenter);
        grid->addWidget(new QLabel(QString::fromLatin1(e.Caption), FLegend), row, 1);
        ++row;
    }
}

int TfrmApplicationChecker::DayRow(TDateTime aDate) {
    return RowOf(DateOf(aDate));
}

bool TfrmApplicationChecker::InSimulatedYears(TDateTime aDate) {
    const int year = DateOf(aDate).year();
    return year >= 2000 && year <= 2006;
}

void TfrmApplicationChecker::SetSelectedDate(TDateTime aValue) {
    // The date is kept, so that Refresh can return to its row after it has rebuilt the grid.
    FSelectedDate = aValue;
    ShowRow(DayRow(aValue));
}

void TfrmApplicationChecker::ShowRow(int aRow) {
    // The day in the middle of the view, with the days around it; column 0 current.
    FGrid->SetRow(aRow);
    // aRow counts the header as row 0 and the table widget does not, hence aRow - 1 here and for
    // the item.
    FGrid->setCurrentCell(aRow - 1, 0);
    if (QTableWidgetItem* day = FGrid->item(aRow - 1, 0))
        FGrid->scrollToItem(day, QAbstractItemView::PositionAtCenter);
}

// Fills aGrid in passes that build on each other: dates, discharges, blocked days and, if
// aFillWithApps, applications. Later passes read the texts of earlier ones: "Discharge", "X" for
// blocked, "-" for no such day, "0" for an application on its own day, "1" for one without a
// solution, "2" for one that moved and "A (n)" for the day it moved to. FUncheckedIntervalNote is
// set on the way; it stays empty when a discharge day was placed.
void TfrmApplicationChecker::FillDischargeGrid(TDayTable& aGrid, bool aFillWithApps) {
    QOR_ASSERT(aGrid.ColCount() == cColumns,
               QORFormat(QStringLiteral("%s: nr of expected grid columns = %d, recieved %d "),
                         {QStringLiteral("FillDischargeGrid"), cColumns, aGrid.ColCount()}));
    QOR_ASSERT(aGrid.RowCount() == cRows,
               QORFormat(QStringLiteral("%s: nr of expected grid row = %d, recieved %d "),
                         {QStringLiteral("FillDischargeGrid"), cRows, aGrid.RowCount()}));
    for (int r = 1; r < cRows; ++r)
        aGrid.Cell(0, r) = RowDate(r).toString(QStringLiteral("dd-MM "));
    const int leapDay = RowOf(QDate(2000, 2, 29));
    // Columns 1 and 5, for 2000 and 2004, keep row 60 as a day.
    for (int c = 1; c < cColumns; ++c)
        if (!QDate::isLeapYear(1999 + c)) aGrid.Cell(c, leapDay) = cNoDay;

    TdcWaterModelFiles files;
    files.SetFilter(TrsdWaterModelFiles::NameHydrovanID() + QStringLiteral("=%d"), {FHydrovanID});
    files.SetFilter(TrsdWaterModelFiles::NameNutrientEmissionID() + QStringLiteral("=%d"),
                    {FNutrientEmissionID});
    files.Open();
    int placed = 0;
    // The note starts as the missing file or empty, and changes to cNoDischargeDays below when the
    // file gave no day in the seven years.
    FUncheckedIntervalNote = files.Eof() ? cNoWaterModelFile : QString();
    if (!files.Eof()) {
        const QString fileName = files.Item()->GetModelFileName();
        TdcWaterModelDischarge* discharges = files.Item()->WaterModelDischarge();
        discharges->Open();
        discharges->SortOnDischargeDate(true);
        int id = 0, month = 0, day = 0;
        try {
            for (int i = 0; i < discharges->Count(); ++i) {
                const TdciWaterModelDischarge* discharge = discharges->ItemAt(i);
                id = discharge->GetWATERMODELDISCHARGEID();
                const QDate d = DateOf(discharge->GetDischargeDate());
                month = d.month();
                day = d.day();
                // Days outside the seven simulated years have no column.
                if (!InSimulatedYears(discharge->GetDischargeDate())) continue;
                const int column = d.year() - 1999;
                aGrid.Cell(column, DayRow(discharge->GetDischargeDate())) =
                    QStringLiteral("Discharge");
                ++placed;
            }
        } catch (const std::exception& e) {
            ErrorMes(QORFormat(QStringLiteral("ID: %d , month: %d, day: %d "), {id, month, day}) +
                     QString::fromUtf8(e.what()) + QLatin1Char('"'));
        }
        discharges->Close();
        if (placed == 0) FUncheckedIntervalNote = cNoDischargeDays.arg(fileName);
    }
    files.Close();

    // The N - 1 days before a discharge are blocked, within its year.
    const int interval = FCurrentAssessment->GetInterval();
    for (int c = 1; c < cColumns; ++c) {
        const int year = 1999 + c;
        for (int r = 1; r < cRows; ++r) {
            // The capital D marks a discharge. Row 60 of a year without 29 February holds "-" and
            // is left out, so the date built next exists.
            if (!aGrid.Cell(c, r).contains(QLatin1Char('D'))) continue;
            const QDate discharge(year, RowDate(r).month(), RowDate(r).day());
            // With an interval of 4, a discharge on 10 March blocks 9, 8 and 7 March; an interval
            // of 1 or 0 blocks nothing.
            for (int k = 1; k < interval; ++k) {
                const QDate day = discharge.addDays(-k);
                // The column holds one year: a discharge on 2 January can block 1 January but not
                // the 31 December before it.
                if (day.year() != year) break;
                QString& cell = aGrid.Cell(c, RowOf(day));
                if (!cell.contains(QLatin1Char('D'))) cell = QStringLiteral("X");
            }
        }
    }
    if (!aFillWithApps) return;

    TdcApplications* applications = FCurrentAssessment->Applications();
    applications->Open();
    // Date order gives the numbers n shown in column 0 and lets the earlier application search for
    // a free day first.
    applications->SortOnApplicationDate(true);
    for (int n = 1; n <= applications->Count(); ++n) {
        const TdciApplications* a = applications->ItemAt(n - 1);
        const QDate wished = DateOf(a->GetApplicationDate());
        const int row = RowOf(wished);
        // Two applications on one day put both numbers behind the date, as the cell's earlier text
        // is kept. The bracket marks the row for SelectApplicationRow and ColourCells.
        aGrid.Cell(0, row) = QORFormat(QStringLiteral("%s (%d)"), {aGrid.Cell(0, row), n});
        for (int c = 1; c < cColumns; ++c) {
            // In a year without 29 February the own day of such an application is the 28th, while
            // column 0 shows its number at row 60.
            const QDate own = InYear(wished, 1999 + c);
            QString& cell = aGrid.Cell(c, RowOf(own));
            if (!cell.contains(QLatin1Char('D')) && cell != QStringLiteral("X") &&
                !cell.contains(QLatin1Char('0'))) {
                cell = QStringLiteral("0");
                continue;
            }
            // Marked as without a solution first; the mark turns to "2" when the search finds a
            // day.
            cell = QStringLiteral("1");
            const QDate found = FindDate(own, a->GetSearchInterval(), [&](int r) {
                const QString& t = aGrid.Cell(c, r);
                for (const char* s : {"D", "A", "0", "1", "2", "3"})
                    if (t.contains(QLatin1String(s))) return false;
                return t != QStringLiteral("X") && t != cNoDay;
            });
            if (found.isValid()) {
                // When the fourth application moves, its new day reads "A (4)" and its own day
                // "2".
                aGrid.Cell(c, RowOf(found)) = QORFormat(QStringLiteral("A (%d)"), {n});
                cell = QStringLiteral("2");
            }
        }
    }
    applications->Close();
}

// Places the applications on a fresh table and stores seven targets for each, replacing the stored
// ones. It returns whether all applications are valid; when the storing fails, it closes the lists
// and throws an Exception that begins with cTargetsNotStored.
bool TfrmApplicationChecker::CheckAndSaveDischargeGrid() {
    TDayTable grid;
    FillDischargeGrid(grid, false);
    TQORDatabase* db = TQORDatabaseConnection::GetSingleton()->QORDatabase();
    TdcApplications* applications = FCurrentAssessment->Applications();
    applications->Open();
    applications->SortOnApplicationDate(true);
    TdcTargetApplications targets;
    auto closeLists = [&] {
        targets.BulkIDsCancel();
        targets.Close();
        applications->Close();
    };
    bool allValid = true;
    try {
        // One ID is reserved per application and year: three applications ask for 21. Without
        // applications the target list is not opened.
        if (applications->Count() > 0) {
            targets.Open();
            targets.SetBulkIDs(QStringLiteral("TARGETAPPLICATIONS"), applications->Count() * 7);
        }
        // The old targets go, the new ones come and the applications' valid flags follow them
        // in one transaction: a failure keeps the old rows together with their flags.
        db->StartTransaction(xilReadCommitted);
        try {
            for (int i = 0; i < applications->Count(); ++i) {
                db->ExecuteDirect(QStringLiteral("DELETE * FROM TARGETAPPLICATIONS WHERE ") +
                                  QORFormat(QStringLiteral("APPLICATIONID = %d "),
                                            {applications->ItemAt(i)->GetAPPLICATIONID()}));
            }
            // The applications come in date order, and each call marks its days in the shared
            // table, so a later application finds them taken.
            for (int i = 0; i < applications->Count(); ++i)
                InsertTargets(grid, applications->ItemAt(i), targets);
            UpdateApplications(*applications, allValid);
            db->Commit();
        } catch (...) {
            db->Rollback();
            throw;
        }
    } catch (const std::exception& e) {
        // The flag whose save failed returns to its stored value, so the list can close.
        for (int i = 0; i < applications->Count(); ++i) {
            TdciApplications* a = applications->ItemAt(i);
            if (a->ItemState() == isEdited) a->CancelChanges();
        }
        closeLists();
        throw Exception(cTargetsNotStored + ErrorMessageOf(e));
    }
    closeLists();
    return allValid;
}

// Chooses and stores one target day per year and marks it in aGrid: "A" for the own day, "A_S" for
// a day found by the search, "A_ES" for the own day left for it and "A_E" for an own day without a
// solution. Each mark holds an A, by which later applications see the day as taken. The seven
// calls of GetNewID match the IDs that CheckAndSaveDischargeGrid reserved per application.
void TfrmApplicationChecker::InsertTargets(TDayTable& aGrid, const TdciApplications* aApplication,
                                           TdcTargetApplications& aTargets) {
    TQORDatabase* db = TQORDatabaseConnection::GetSingleton()->QORDatabase();
    const QDate wished = DateOf(aApplication->GetApplicationDate());
    for (int y = 1; y <= 7; ++y) {
        const int id = aTargets.GetNewID(QStringLiteral("TARGETAPPLICATIONS"));
        // The target is a day of the calendar of its year: a move over the end of February
        // counts 29 February in a leap year, and a target may fall on it.
        QDate date = InYear(wished, 1999 + y);
        bool valid = true;
        QString& cell = aGrid.Cell(y, RowOf(date));
        if (!cell.contains(QLatin1Char('D')) && cell != QStringLiteral("X") &&
            !cell.contains(QLatin1Char('A'))) {
            cell = QStringLiteral("A");
        } else {
            cell = QStringLiteral("A_E");
            // Say 10 March is a discharge and the minimal interval is 3: 9 and 8 March are
            // blocked, so the search refuses 9 March and takes 11 March if that day is free.
            const QDate found = FindDate(date, aApplication->GetSearchInterval(), [&](int r) {
                const QString& t = aGrid.Cell(y, r);
                return !t.contains(QLatin1Char('D')) && !t.contains(QLatin1Char('A')) &&
                       t != QStringLiteral("X") && t != cNoDay;
            });
            if (found.isValid()) {
                date = found;
                aGrid.Cell(y, RowOf(found)) = QStringLiteral("A_S");
                cell = QStringLiteral("A_ES");
            } else {
                // The row is still written, with the own day as its date and Valid false, so the
                // application has a target for this year too.
                valid = false;
            }
        }
        db->ExecuteDirect(
            QStringLiteral("INSERT INTO TARGETAPPLICATIONS (TargetApplicationID, ApplicationID, "
                           "ApplicationDate,  Valid) VALUES ") +
            QORFormat(QStringLiteral("( %d , %d, %s, %s ); "),
                      {id, aApplication->GetAPPLICATIONID(),
                       db->ServerDateTimeToStr(QDateTimeToDateTime(QDateTime(date, QTime(0, 0)))),
                       db->ServerBooleanToStr(valid)}));
    }
}

// Sets each application's valid flag from its targets and saves it: one invalid year makes the
// application invalid, and one such application makes aAllValid false. It runs after the inserts
// and inside the caller's transaction, because it opens the targets to read the new rows.
bool TfrmApplicationChecker::UpdateApplications(TdcApplications& aApplications, bool& aAllValid) {
    aAllValid = true;
    for (int i = 0; i < aApplications.Count(); ++i) {
        TdciApplications* a = aApplications.ItemAt(i);
        TdcTargetApplications* targets = a->TargetApplications();
        targets->Open();
        bool valid = true;
        // Stops at the first invalid target; an application without targets counts as valid.
        for (int t = 0; t < targets->Count() && valid; ++t) valid = targets->ItemAt(t)->GetValid();
        targets->Close();
        if (!valid) aAllValid = false;
        a->SetSkipIsLockedCheck(true);
        a->SetValidApplication(valid);
        a->Save();
    }
    return aAllValid;
}

// Empties the grid and gives it its fixed size, year headers and widths. ColumHeaderError starts
// again with false for each column, so a year without a solution at the last fill is judged anew.
void TfrmApplicationChecker::CreateDischargeGrid() {
    FGrid->clear();
    FGrid->SetColCount(cColumns);
    FGrid->SetRowCount(cRows);
    FGrid->SetCell(0, 0, QStringLiteral("date (Applic. Nr)"));
    FGrid->SetColWidth(0, 120);
    for (int c = 1; c < cColumns; ++c) {
        FGrid->SetCell(c, 0, QString::number(1999 + c));
        FGrid->SetColWidth(c, cYearColumnWidth);
    }
    ColumHeaderError.assign(cColumns, false);
    // Every year column stays in view.
    FGrid->setMinimumWidth(FGrid->horizontalHeader()->length() +
                           FGrid->verticalScrollBar()->sizeHint().width() +
                           2 * FGrid->frameWidth());
}

// Rebuilds the grid from the database. The table is filled in full before its texts are copied,
// because a later application can still change cells. Images and header errors follow from the
// copied texts, and ColourCells then reads them back from the grid.
void TfrmApplicationChecker::Refresh() {
    CreateDischargeGrid();
    TDayTable table;
    FillDischargeGrid(table, true);
    FNoSolution->hide();
    FNoDischargesText->setText(FUncheckedIntervalNote);
    FNoDischarges->setVisible(!FUncheckedIntervalNote.isEmpty());
    for (int r = 1; r < cRows; ++r) FGrid->SetCell(0, r, table.Cell(0, r));
    for (int c = 1; c < cColumns; ++c) {
        for (int r = 1; r < cRows; ++r) {
            const QString text = table.Cell(c, r);
            FGrid->SetCell(c, r, text);
            // A number shows its image (the cell's delegate draws it in the middle); a new
            // application day shows image 0 before its text.
            if (TDischargeCellDelegate::ImageOfText(text) >= 0)
                FGrid->SetCellAlignment(c, r, Qt::AlignCenter);
            // The bracket is tested before the 1, so that "A (1)", the new day of the first
            // application, is not taken for a missing solution.
            if (text.contains(QLatin1Char('(')))
                FGrid->SetCellIcon(c, r, DischargeGridImage(diApplication));
            else if (text.contains(QLatin1Char('1')))
                ColumHeaderError[c] = true;
        }
        if (ColumHeaderError[c] && FNoSolution->isHidden()) FNoSolution->show();
    }
    ColourCells();
    ShowRow(DayRow(FSelectedDate));
}

void TfrmApplicationChecker::SetFontColour(int aColumn, int aRow, const QColor& aColour) {
    // The header is kept apart from the cells, so row 0 goes to the header item and row r to table
    // row r - 1; an absent item is passed over.
    QTableWidgetItem* cell =
        aRow == 0 ? FGrid->horizontalHeaderItem(aColumn) : FGrid->item(aRow - 1, aColumn);
    if (cell) cell->setForeground(aColour);
}

void TfrmApplicationChecker::ColourCells() {
    for (int c = 1; c < cColumns; ++c) {
        if (ColumHeaderError[c]) SetFontColour(c, 0, Qt::red);
    }
    for (int r = 1; r < cRows; ++r) {
        const QString day = FGrid->Cell(0, r);
        if (day.contains(QLatin1Char('('))) {
            // The date cell of an application turns red when one of the years has a "1" in this
            // row, else dark green, both on yellow.
            bool noSolution = false;
            for (int c = 1; c < cColumns; ++c)
                noSolution = noSolution || FGrid->Cell(c, r) == QStringLiteral("1");
            FGrid->SetCellColors(0, r, Qt::yellow, noSolution ? Qt::red : Qt::darkGreen);
        }
        for (int c = 1; c < cColumns; ++c) {
            const QString text = FGrid->Cell(c, r);
            if (text.contains(QLatin1Char('D')) || text == QStringLiteral("1") ||
                text == QStringLiteral("2")) {
                FGrid->SetCellColors(c, r, cDischargeBackground, Qt::white);
            } else if (text == QStringLiteral("X")) {
                // Text and background share one colour, which hides the X.
                FGrid->SetCellColors(c, r, cBlockedColour, cBlockedColour);
            } else if (text == cNoDay) {
                FGrid->SetCellColors(c, r, cNoDayBackground, Qt::darkGray);
                FGrid->SetCellAlignment(c, r, Qt::AlignCenter);
                if (QTableWidgetItem* cell = FGrid->item(r - 1, c))
                    cell->setToolTip(QStringLiteral("%1 has no 29 February").arg(1999 + c));
            } else if (text.contains(QLatin1Char('('))) {
                SetFontColour(c, r, Qt::darkGreen);
            }
        }
    }
}

// Steps through the rows from aFrom until one holds an application number. A negative aFrom means
// the current row: Next at row 60 looks at row 61 first. When no such row follows, the selection
// stays where it is.
void TfrmApplicationChecker::SelectApplicationRow(int aFrom, int aStep) {
    const int from = aFrom < 0 ? FGrid->Row() : aFrom;
    for (int r = from + aStep; r >= 1 && r < cRows; r += aStep) {
        if (FGrid->Cell(0, r).contains(QLatin1Char('('))) {
            ShowRow(r);
            return;
        }
    }
}

void TfrmApplicationChecker::showEvent(QShowEvent* aEvent) {
    QDialog::showEvent(aEvent);
    CreateLegend();
    // Refresh can throw, and an exception must not leave a Qt event handler, so the call goes
    // through the method that catches it.
    RefreshShowingErrors();
}

void TfrmApplicationChecker::changeEvent(QEvent* aEvent) {
    QDialog::changeEvent(aEvent);
    // Every activation shows the applications and discharges as the database holds them.
    if (aEvent->type() == QEvent::ActivationChange && isVisible() && isActiveWindow() &&
        FCurrentAssessment)
        RefreshShowingErrors();
}

void TfrmApplicationChecker::RefreshShowingErrors() {
    // While the window waits to be hidden, further activations must not start another fill and
    // queue a second message.
    if (FClosingOnError) return;
    try {
        Refresh();
    } catch (const std::exception& e) {
        // The calendar cannot be shown: the window goes and says why. Once it is hidden, the
        // end of the error box activates no window that would read the database again.
        const QString message = ErrorMessageOf(e);
        FClosingOnError = true;
        // The hiding waits until the running event, which may be the show itself, is over. The
        // flag is released after the hiding, so that a later show fills the calendar again.
        QTimer::singleShot(0, this, [this, message] {
            hide();
            FClosingOnError = false;
            ErrorMes(message);
        });
    }
}
