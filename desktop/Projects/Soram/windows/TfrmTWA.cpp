/*
 * Edits the exposure periods of one assessment below a read-only grid of standard periods. The
 * base class drives the window through the overrides here: InitGrid sets up the columns and copies
 * them to the upper grid, InitDataset loads the assessment's rows, and AfterFirstStart fills in
 * the standard periods. A row reaches the screen through PopulateGridRow and
 * ObjectControlsInterchange. Changes in the day selectors pass through PeriodChange, which keeps
 * the end from preceding the start. Both grids use the column indexes in the FColumnID fields, so
 * WritePeriodCells serves them both.
 */
#include "TfrmTWA.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "AssessmentEditors.h"
#include "DayMonthSelector.h"
#include "TdcDefaultTWA_Unit.h"
#include "TdcTWA_Unit.h"
#include "TfrmInformation_Unit.h"
#include "Utils.h"

namespace {
const QString cTWAInformation = QStringLiteral(
    "For the environmental risk assessment of plant protection products, and to appropriately "
    "link exposure and effect estimates, it generally makes no sense to select a time-window "
    "for the PEC estimate that is longer than the duration of the laboratory toxicity test "
    "that triggered the risk.");
}  // namespace

TfrmTWA::TfrmTWA(QWidget* aParent)
    : TfrmEditorBase(
          {QStringLiteral("item of TWA"), QStringLiteral("%1 - TWA"),
           QStringLiteral(" Browse exposure periods "), QStringLiteral(" Edit exposure period ")},
          aParent) {
    FdcTWA = std::make_unique<TdcTWA>();
    FdcDefaultTWA = std::make_unique<TdcDefaultTWA>();

    // The standard periods above the assessment's own.
    FgrdDefaultTWA = new TSoramGrid(gbBrowse());
    // The upper grid must exist before InitGrid runs, because InitGrid copies the headings and
    // widths into it.
    InitGridDefaultTWA();
    auto* lblDefaults = new QLabel(QStringLiteral("Defaults:"), gbBrowse());
    auto* lblAdditional = new QLabel(QStringLiteral("Additional (max 8 + 2):"), gbBrowse());
    // Inserting at 0, 1 and 2 pushes what the base class already placed in this layout down, so
    // the editable grid ends up under the second label.
    BrowseLayout()->insertWidget(0, lblDefaults);
    BrowseLayout()->insertWidget(1, FgrdDefaultTWA);
    BrowseLayout()->insertWidget(2, lblAdditional);

    FedtTWAName = new QLineEdit(EditBox());
    FedtTWATWA = new QLineEdit(EditBox());
    FedtTWATWA->setMaximumWidth(80);
    auto* gbPeriod = new QGroupBox(QStringLiteral(" Relevant period "), EditBox());
    FdmsStart = new TDayMonthSelector(gbPeriod);
    FdmsEnd = new TDayMonthSelector(gbPeriod);
    FdmsStart->init(2001);
    FdmsEnd->init(2001);
    FSpeedButton1 = new QToolButton(gbPeriod);
    FSpeedButton1->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    auto* periodFields = new QFormLayout();
    periodFields->addRow(QStringLiteral("Start:"), FdmsStart);
    periodFields->addRow(QStringLiteral("End:"), FdmsEnd);
    auto* period = new QHBoxLayout(gbPeriod);
    period->addLayout(periodFields);
    period->addWidget(FSpeedButton1, 0, Qt::AlignTop);
    period->addStretch(1);
    auto* fields = new QFormLayout();
    fields->addRow(QStringLiteral("Name:"), FedtTWAName);
    fields->addRow(QStringLiteral("Duration [d]:"), FedtTWATWA);
    auto* edit = new QHBoxLayout(EditBox());
    edit->addLayout(fields, 1);
    edit->addWidget(gbPeriod);

    BindEdit(FedtTWAName);
    BindEdit(FedtTWATWA);
    connect(FdmsStart, &TDayMonthSelector::OnChange, this,
            [this] { Run([this] { PeriodChange(true); }); });
    connect(FdmsEnd, &TDayMonthSelector::OnChange, this,
            [this] { Run([this] { PeriodChange(false); }); });
    connect(FSpeedButton1, &QToolButton::clicked, this, [] { ShowInformation(cTWAInformation); });

    Bind(FdcTWA.get());
    // The limit of eight periods also stands in CopyExecute, as a row count, and in the label
    // above the grid; a new limit has to be changed in all three.
    Connector()->SetMaxRow(8);
    resize(760, 600);
}

TfrmTWA::~TfrmTWA() {
    // The standard periods are opened only in InitDatasetDefaultTWA, so a window that never got
    // that far has nothing to close.
    if (FdcDefaultTWA->IsOpen()) FdcDefaultTWA->Close();
}

void TfrmTWA::InitGridDefaultTWA() {
    // The binding's grid layout, without whole-row selection: the grid only shows.
    TSoramGrid* grid = FgrdDefaultTWA;
    grid->SetRowCount(2);
    // Only the item ID column exists at this point; InitGrid raises the count once the columns of
    // the main grid are known.
    grid->SetColCount(1);
    QFont header = grid->horizontalHeader()->font();
    header.setBold(true);
    grid->horizontalHeader()->setFont(header);
    grid->verticalHeader()->setDefaultSectionSize(cGridDefaultRowHeight);
    grid->horizontalHeader()->setMinimumHeight(cGridFixedRowHeight);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Column 0 carries the item ID and is kept one pixel wide, so the visible columns start at 1.
    // The loops over columns in this class start there too.
    grid->SetColWidth(0, 1);
    grid->SetCell(0, 0, QLatin1String(cItemID));
    grid->setEnabled(false);
    QPalette palette = grid->palette();
    // setColor without a colour group sets the role for all groups, so the colours also hold in
    // the disabled state that the grid was just given.
    palette.setColor(QPalette::Base, cControlDisabledColor());
    palette.setColor(QPalette::Text, cControlTextDisabledColor());
    grid->setPalette(palette);
}

void TfrmTWA::InitGrid() {
    TQORGUIConnector* gc = Connector();
    // AddGridColumn returns the index of the new column. The cell writers use these stored
    // indexes, so columns can be reordered here without touching them.
    FColumnID_TWAName = gc->AddGridColumn(QStringLiteral("Name"), 170, Qt::AlignLeft, ssAlphabetic);
    FColumnID_TWATWA =
        gc->AddGridColumn(QStringLiteral("Duration [d]"), 90, Qt::AlignRight, ssNumeric);
    FColumnID_TWAStartRelevantPeriod = gc->AddGridColumn(QStringLiteral("Start Relevant Period"),
                                                         135, Qt::AlignRight, ssAlphabetic);
    FColumnID_TWAEndRelevantPeriod =
        gc->AddGridColumn(QStringLiteral("End Relevant Period"), 135, Qt::AlignRight, ssAlphabetic);
    // The same columns in the defaults grid, at the same indexes.
    FgrdDefaultTWA->SetColCount(Grid()->ColCount());
    for (int col = 1; col < Grid()->ColCount(); ++col) {
        FgrdDefaultTWA->SetCell(col, 0, Grid()->Cell(col, 0));
        FgrdDefaultTWA->SetColWidth(col, Grid()->ColWidth(col));
        FgrdDefaultTWA->SetCellAlignment(col, 0, Grid()->CellAlignment(col, 0));
    }
}

void TfrmTWA::WritePeriodCells(TSoramGrid* aGrid, int aRowIndex, const QString& aName, int aTWA,
                               TDateTime aStart, TDateTime aEnd) {
    aGrid->SetCell(FColumnID_TWAName, aRowIndex, aName);
    aGrid->SetCell(FColumnID_TWATWA, aRowIndex, QORIntegerToStr(aTWA));
    aGrid->SetCell(FColumnID_TWAStartRelevantPeriod, aRowIndex, KorvaModelDateToStr(aStart));
    aGrid->SetCell(FColumnID_TWAEndRelevantPeriod, aRowIndex, KorvaModelDateToStr(aEnd));
    // Row 0 is the heading row, and its alignment is the pattern for the data cells. The headings
    // must therefore be set before a row is written, which InitGrid does for both grids.
    for (int col = 1; col < aGrid->ColCount(); ++col)
        aGrid->SetCellAlignment(col, aRowIndex, aGrid->CellAlignment(col, 0));
}

void TfrmTWA::PopulateGridRow(int aRowIndex, TQORDatabaseClassItem* aItem) {
    QOR_ASSERT(aItem, QStringLiteral("TfrmTWA.PopulateGridRowTWA : no row"));
    auto* twa = static_cast<TdciTWA*>(aItem);
    WritePeriodCells(Grid(), aRowIndex, twa->GetCaption(), twa->GetTWA(),
                     twa->GetStartRelevantPeriod(), twa->GetEndRelevantPeriod());
}

void TfrmTWA::InitDataset() {
    OpenAssessmentRows(*FdcTWA, FCurrentAssessment, TrsdTWA::NameAssessmentID(),
                       [this] { FdcTWA->SortOnLocked(false); });
}

void TfrmTWA::BeforeFirstStart() {
    FdmsStart->init(2001);
    FdmsEnd->init(2001);
}

void TfrmTWA::AfterFirstStart() {
    // This has to wait until the main grid has its columns, since the standard periods are written
    // at those indexes and the widths of both grids are compared.
    InitDatasetDefaultTWA();
}

void TfrmTWA::InitDatasetDefaultTWA() {
    FdcDefaultTWA->Open();
    // One row more than there are periods, for the heading: three standard periods need four rows,
    // and the loop below fills rows 1 to 3.
    FgrdDefaultTWA->SetRowCount(FdcDefaultTWA->Count() + 1);
    int row = 0;
    for (FdcDefaultTWA->First(); !FdcDefaultTWA->Eof(); FdcDefaultTWA->Next()) {
        TdciDefaultTWA* period = FdcDefaultTWA->Item();
        ++row;
        FgrdDefaultTWA->SetCell(0, row, period->ItemID());
        WritePeriodCells(FgrdDefaultTWA, row, period->GetCaption(), period->GetTWA(),
                         period->GetStartRelevantPeriod(), period->GetEndRelevantPeriod());
    }
    // Both grids get the widths that the wider of them needs.
    for (int col = 1; col < Grid()->ColCount(); ++col) {
        // The main grid's current width is the lower limit, so a column can grow here but not
        // shrink: 90 against a needed 120 gives 120 in both grids, 135 against 100 leaves 135. The
        // cast is needed because QTableView makes sizeHintForColumn protected, while
        // QAbstractItemView keeps it public.
        const int width =
            std::max(Grid()->ColWidth(col),
                     static_cast<const QAbstractItemView*>(FgrdDefaultTWA)->sizeHintForColumn(col));
        Grid()->SetColWidth(col, width);
        FgrdDefaultTWA->SetColWidth(col, width);
    }
    // Tall enough for every standard period: the grid is disabled and cannot scroll.
    QHeaderView* header = FgrdDefaultTWA->horizontalHeader();
    // The header may not have been laid out yet, so the larger of its real and its suggested
    // height counts; the frame is added for top and bottom. With a header of 24, a frame of 1 and
    // three rows of 20 the grid becomes 24 + 2 + 60 = 86 high.
    int height =
        std::max(header->height(), header->sizeHint().height()) + 2 * FgrdDefaultTWA->frameWidth();
    for (int row = 0; row < FgrdDefaultTWA->rowCount(); ++row)
        height += FgrdDefaultTWA->rowHeight(row);
    FgrdDefaultTWA->setFixedHeight(height);
}

void TfrmTWA::ObjectControlsInterchange(bool aToObject, TQORDatabaseClassItem* aItem) {
    auto* twa = static_cast<TdciTWA*>(aItem);
    if (!aToObject) {
        // Filling the selectors would otherwise fire OnChange and run PeriodChange, as if the user
        // had edited the row. Start and end are also set one after the other, so the check could
        // meet a new start beside an old end.
        const QSignalBlocker blockStart(FdmsStart);
        const QSignalBlocker blockEnd(FdmsEnd);
        if (!twa) {
            SetItemID(QString());
            TQORGUIConnector::SetTEdit(FedtTWAName, QString(), false);
            TQORGUIConnector::SetTEdit(FedtTWATWA, QString(), false);
            // With no row selected the selectors show the whole year, 1 January to 31 December,
            // and are disabled together with the emptied text fields.
            FdmsStart->setDayMonthStr(1, 1);
            FdmsEnd->setDayMonthStr(31, 12);
            FdmsStart->setEnabled(false);
            FdmsEnd->setEnabled(false);
            return;
        }
        SetItemID(twa->ItemID());
        const bool editable = twa->CanEdit();
        TQORGUIConnector::SetTEdit(FedtTWAName, twa->GetCaption(), editable);
        TQORGUIConnector::SetTEdit(FedtTWATWA, QORIntegerToStr(twa->GetTWA()), editable);
        FdmsStart->setDayMonthDate(twa->GetStartRelevantPeriod());
        FdmsEnd->setDayMonthDate(twa->GetEndRelevantPeriod());
        FdmsStart->setEnabled(editable);
        FdmsEnd->setEnabled(editable);
        return;
    }
    if (!twa) return;
    twa->SetCaption(FedtTWAName->text());
    twa->SetTWA(Connector()->TEditToInteger(FedtTWATWA, Qt::white));
    twa->SetStartRelevantPeriod(FdmsStart->dayMonthDate());
    twa->SetEndRelevantPeriod(FdmsEnd->dayMonthDate());
}

// Runs after a change in one selector and pulls that selector back to the other's date if the end
// now lies before the start. With an end of 1 March, moving the start to 10 April sets the start
// to 1 March and raises the error. Equal dates are accepted, which is why the corrected state
// passes.
void TfrmTWA::PeriodChange(bool aStartChanged) {
    ControlChange();
    if (!(FdmsEnd->dayMonthDate() < FdmsStart->dayMonthDate())) return;
    // The selectors and the row keep the last accepted order of start and end.
    const QSignalBlocker blockStart(FdmsStart);
    const QSignalBlocker blockEnd(FdmsEnd);
    if (aStartChanged)
        FdmsStart->setDayMonthDate(FdmsEnd->dayMonthDate());
    else
        FdmsEnd->setDayMonthDate(FdmsStart->dayMonthDate());
    // The blocked selectors did not announce the correction, so the change is passed on by hand.
    // This happens before the throw, so the error leaves with the corrected dates already in
    // place.
    ControlChange();
    throw EQORStateValueError(
        aStartChanged ? QStringLiteral("Begin of period should be before End of period")
                      : QStringLiteral("End of period should be after Begin of period"));
}

void TfrmTWA::DeleteExecute() {
    // Override cursors form a stack, so this one must be taken off exactly once on either way out,
    // including when the base class throws.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TfrmEditorBase::DeleteExecute();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void TfrmTWA::CopyExecute() {
    // The row count includes the heading: seven periods make 8 rows and may be copied, eight make
    // 9 and the copy is refused.
    TCopySteps steps;
    // Only while there is room for one more period.
    steps.Before = [this] { return Grid()->RowCount() <= 8; };
    steps.Copy = [this](TQORDatabaseClassItem* aSource) -> TQORDatabaseClassItem* {
        auto* source = static_cast<TdciTWA*>(aSource);
        TdciTWA* copy = source->CopyItem(FdcTWA.get());
        // The suffix tells the copy from its source in the grid: "Spring" becomes "Spring_copy".
        copy->SetCaption(source->GetCaption() + QStringLiteral("_copy"));
        return copy;
    };
    steps.Details = [](TQORDatabaseClassItem* aSource, TQORDatabaseClassItem* aCopy) {
        static_cast<TdciTWA*>(aSource)->CopyDetails(static_cast<TdciTWA*>(aCopy));
    };
    steps.Reload = false;
    CopySelectedRow(steps);
}

bool EditTWA(QWidget* aParent, TdciAssessments* aAssessment) {
    TfrmTWA form(aParent);
    // The assessment has to be set before exec, because InitDataset reads it when the rows are
    // loaded. The result of exec is not used: the caller learns whether periods changed, not how
    // the window was closed.
    form.SetCurrentAssessment(aAssessment);
    form.exec();
    return form.TWAChanged();
}
