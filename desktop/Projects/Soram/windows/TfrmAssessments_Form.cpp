// The layout of the assessments window: the top panel, the browse group with the grid and
// the navigator, the four tabs of the edit group, the main menu, and the wiring of the edit
// controls to the grid binding.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "ApplicationSettings.h"
#include "CommonVOXAConstants.h"
#include "DayMonthSelector.h"
#include "GeneralConstants.h"
#include "QORException.h"
#include "SubstanceComboBox.h"
#include "TDTG_unit.h"
#include "TModelManager.h"
#include "TSubstanceCheck_Unit.h"
#include "TVOXAInterface.h"
#include "TdcAssessments_Unit.h"
#include "TdcMitigation_Unit.h"
#include "TdciProjects_Unit.h"
#include "TfrmAssessments.h"
#include "TfrmInformation_Unit.h"
#include "TfrmProjects_Unit.h"
#include "Utils.h"

namespace {

// Shown by the "?" button of the time window group. Both information texts live at namespace
// scope, so the lambdas in ConnectEditEvents can use them without capturing anything.
const QString cTimeWindowInfo = QStringLiteral(
    "The maximum annual concentration will be selected from the period specified by the user.");
const QString cExposureInfo = QStringLiteral(
    "TWAs will be calculated for the relevant period specified by the user. The TWA is "
    "calculated from concentrations occurring in the surface water in the year containing the "
    "selected percentile of the maximum annual concentrations selected from a time series of 7 "
    "years.");

// aOwner becomes the Qt parent and deletes the action with itself. Without a hint no tooltip is
// set, and QAction then offers its own text as the tooltip, so ActionButton still has something to
// copy: "Show Graphs" gets a tooltip although no hint is given.
QAction* NewAction(QObject* aOwner, const QString& aText, const QString& aHint = QString()) {
    auto* action = new QAction(aText, aOwner);
    if (!aHint.isEmpty()) action->setToolTip(aHint);
    return action;
}

// Ties a push button to an action, because QPushButton has no default action as QToolButton has.
// Text and tooltip are copied once, so a later change to the action's text does not reach the
// button; only the enabled state is followed. The button starts enabled and is brought into line
// at the action's next change, so it should be made while the action is still enabled, as the
// callers here do.
QPushButton* ActionButton(QWidget* aParent, QAction* aAction, const QString& aText = QString()) {
    auto* button = new QPushButton(aText.isEmpty() ? aAction->text() : aText, aParent);
    button->setToolTip(aAction->toolTip());
    QObject::connect(button, &QPushButton::clicked, aAction, &QAction::trigger);
    // The button is the context object of this connection, so the connection ends with the button
    // and the lambda cannot run on a deleted one. QAction::changed carries no detail, hence the
    // state is read back from the action.
    QObject::connect(aAction, &QAction::changed, button,
                     [button, aAction] { button->setEnabled(aAction->isEnabled()); });
    return button;
}

}  // namespace

// ---- the form ----

void TfrmAssessments::BuildForm() {
    // The order matters. BuildMenu reuses actions made by the earlier builders: FactClose and
    // FactHelp from the top panel, FactContinue from the browse group and FactEditSubstances from
    // the assessment tab. ConnectEditEvents needs the edit controls to exist as signal senders.
    // ConnectActions comes last, when the panels and the menu have created their actions.
    setWindowTitle(QStringLiteral("Assessments"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    FpnlTop = BuildTopPanel();
    layout->addWidget(FpnlTop);
    FgrpBrowse = BuildBrowseGroup();
    // The stretch of 1 gives the browse group the extra height when the window grows; the top
    // panel and the edit group have none.
    layout->addWidget(FgrpBrowse, 1);
    FgrpEdit = BuildEditGroup();
    layout->addWidget(FgrpEdit);
    setCentralWidget(central);
    BuildMenu();
    ConnectEditEvents();
    ConnectActions();
    resize(1024, 718);
}

// Creates the actions first and then a flat button for each of them through ActionButton. The
// stretch between the two loops pushes Help and Exit to the right edge. The order in each list is
// the order on screen.
QWidget* TfrmAssessments::BuildTopPanel() {
    FactProjects = NewAction(this, QStringLiteral("Projects"), QStringLiteral("Open a project"));
    FactRun = NewAction(this, QStringLiteral("Calculate"),
                        QStringLiteral("Calculate selected assessments"));
    FactReport = NewAction(this, QStringLiteral("Assessment Report"));
    FactGraphs = NewAction(this, QStringLiteral("Show Graphs"));
    FactHelp = NewAction(this, QStringLiteral("Help"));
    FactClose = NewAction(this, QStringLiteral("Exit"));
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(panel);
    for (QAction* action : {FactProjects, FactRun, FactReport, FactGraphs}) {
        QPushButton* button = ActionButton(panel, action);
        button->setFlat(true);
        row->addWidget(button);
    }
    row->addStretch(1);
    for (QAction* action : {FactHelp, FactClose}) {
        QPushButton* button = ActionButton(panel, action);
        button->setFlat(true);
        row->addWidget(button);
    }
    // A plain button with no action behind it. Hidden explicitly, it stays hidden when the window
    // is shown, until setVisible(true) is called, and takes no room in the row meanwhile.
    FbtnGetSummary = new QPushButton(QStringLiteral("Summary"), panel);
    FbtnGetSummary->setVisible(false);
    row->addWidget(FbtnGetSummary);
    return panel;
}

// Puts the grid beside a column of navigator buttons, with the selection buttons and the check box
// in a row below. The grid has the stretch in both directions, so it takes the spare width and
// height.
QGroupBox* TfrmAssessments::BuildBrowseGroup() {
    auto* group = new QGroupBox(QStringLiteral(" Browse Assessments "), this);
    FgrdAssessments = new TSoramGrid(group);
    FactFirst = NewAction(this, QStringLiteral("First"), QStringLiteral("Go to the first item"));
    FactDelete = NewAction(this, QStringLiteral("Delete"), QStringLiteral("Delete selected item"));
    FactInsert = NewAction(this, QStringLiteral("Insert"), QStringLiteral("Add item"));
    FactSave = NewAction(this, QStringLiteral("Save"), QStringLiteral("Save user changes"));
    FactCancel = NewAction(this, QStringLiteral("Cancel"), QStringLiteral("Cancel user changes"));
    FactLast = NewAction(this, QStringLiteral("Last"), QStringLiteral("Go to the last item"));
    FactCopy = NewAction(this, QStringLiteral("Copy"), QStringLiteral("Copy the selected item"));
    auto* navigator = new QVBoxLayout();
    for (QAction* action :
         {FactFirst, FactDelete, FactInsert, FactSave, FactCancel, FactLast, FactCopy}) {
        auto* button = new QToolButton(group);
        // A default action keeps text, tooltip and enabled state of the tool button up to date by
        // itself, so these buttons need none of the wiring in ActionButton.
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setMinimumWidth(64);
        navigator->addWidget(button);
    }
    navigator->addStretch(1);
    auto* top = new QHBoxLayout();
    top->addWidget(FgrdAssessments, 1);
    top->addLayout(navigator);
    FbtnSelectAll = new QPushButton(QStringLiteral("Select all"), group);
    FbtnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    FbtnDeselectAll = new QPushButton(QStringLiteral("Deselect all"), group);
    FbtnDeselectAll->setObjectName(QStringLiteral("btnDeselectAll"));
    // The option appears twice: this checkable action goes into the Run menu in BuildMenu, and the
    // check box stands under the grid. They are separate objects, each with its own checked state.
    FactContinue = NewAction(this, QStringLiteral("&Continue multiple runs on error"));
    FactContinue->setCheckable(true);
    FchkContinue = new QCheckBox(QStringLiteral("Continue multiple runs on error"), group);
    auto* bottom = new QHBoxLayout();
    bottom->addWidget(FbtnSelectAll);
    bottom->addWidget(FbtnDeselectAll);
    bottom->addSpacing(20);
    bottom->addWidget(FchkContinue);
    bottom->addStretch(1);
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    return group;
}

// The order of the addTab calls sets the tab indexes: Assessment 0, Output options 1, Status 2,
// Comments 3. Inserting a tab shifts the ones after it. The builders make their pages with the
// window as parent, and addTab moves them into the tab widget, which owns them from then on.
QGroupBox* TfrmAssessments::BuildEditGroup() {
    auto* group = new QGroupBox(QStringLiteral(" Edit Assessments "), this);
    FpcAssessment = new QTabWidget(group);
    FpcAssessment->addTab(BuildAssessmentTab(), QStringLiteral("Assessment"));
    // This page is kept in a field, so code can refer to the tab by its widget rather than by its
    // index.
    FtabOutput = BuildOutputTab();
    FpcAssessment->addTab(FtabOutput, QStringLiteral("Output options"));
    FpcAssessment->addTab(BuildStatusTab(), QStringLiteral("Status"));
    auto* comments = new QWidget(FpcAssessment);
    FmmComments = new QPlainTextEdit(comments);
    auto* commentsLayout = new QVBoxLayout(comments);
    commentsLayout->addWidget(FmmComments);
    FpcAssessment->addTab(comments, QStringLiteral("Comments"));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(FpcAssessment);
    return group;
}

QWidget* TfrmAssessments::BuildAssessmentTab() {
    auto* page = new QWidget(this);
    FedtAssessmentsCaption = new QLineEdit(page);
    FedtAssessmentsDescription = new QLineEdit(page);
    FedtAssessmentsCropCode = new QLineEdit(page);
    // The code cannot be typed, only set by the program, which is why ConnectEditEvents has no
    // connection for this field.
    FedtAssessmentsCropCode->setReadOnly(true);
    FbtnCrop = new QPushButton(QStringLiteral("..."), page);
    FbtnCrop->setToolTip(QStringLiteral("Choose the crop"));
    FbtnCrop->setFixedWidth(32);
    FcbxSubstance = new TSubstanceComboBox(page);
    FcbxSubstance->setMinimumWidth(300);
    // One action serves two places: the Edit menu shows this text, and the button here shows the
    // icon text. Enabling or disabling the action therefore acts on both.
    FactEditSubstances = NewAction(this, QStringLiteral("&Substances..."),
                                   QStringLiteral("Open the substance library"));
    // The button beside the substance shows "...": a tool button takes its text from the
    // action's icon text again whenever the action changes (enabled or not).
    FactEditSubstances->setIconText(QStringLiteral("..."));
    FbtnSubstances = new QToolButton(page);
    FbtnSubstances->setDefaultAction(FactEditSubstances);
    FactEditMitigation = NewAction(this, QStringLiteral("Mitigation..."));
    FbtnMitigation = ActionButton(page, FactEditMitigation);
    FcbxEnableInterval =
        new QCheckBox(QStringLiteral("Manage application with regard to discharge?"), page);
    FedtInterval = new QLineEdit(page);
    FedtInterval->setMaximumWidth(60);
    FactEditApplications = NewAction(this, QStringLiteral("Applications..."));
    FbtnApplications = ActionButton(page, FactEditApplications);

    auto* crop = new QHBoxLayout();
    crop->addWidget(FedtAssessmentsCropCode, 1);
    crop->addWidget(FbtnCrop);
    auto* substance = new QHBoxLayout();
    substance->addWidget(FcbxSubstance, 1);
    substance->addWidget(FbtnSubstances);
    auto* fields = new QFormLayout();
    fields->addRow(QStringLiteral("Caption:"), FedtAssessmentsCaption);
    fields->addRow(QStringLiteral("Description:"), FedtAssessmentsDescription);
    fields->addRow(QStringLiteral("Crop:"), crop);
    fields->addRow(QStringLiteral("Substance:"), substance);

    auto* applications = new QGroupBox(page);
    auto* interval = new QHBoxLayout();
    interval->addWidget(new QLabel(
        QStringLiteral("Minimal interval between application and discharge [d] :"), applications));
    interval->addWidget(FedtInterval);
    interval->addStretch(1);
    auto* applicationsLayout = new QVBoxLayout(applications);
    applicationsLayout->addWidget(FcbxEnableInterval);
    applicationsLayout->addLayout(interval);
    applicationsLayout->addWidget(FbtnApplications, 0, Qt::AlignLeft);

    auto* right = new QVBoxLayout();
    right->addWidget(applications);
    right->addWidget(FbtnMitigation, 0, Qt::AlignLeft);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    // The width is shared 3 to 2: of 1000 pixels the fields get about 600 and the right column
    // about 400, spacing and minimum sizes aside.
    layout->addLayout(fields, 3);
    layout->addLayout(right, 2);
    return page;
}

QWidget* TfrmAssessments::BuildOutputTab() {
    auto* page = new QWidget(this);
    FgrpOutputOption = new QGroupBox(page);
    FrbOutputOption0 =
        new QRadioButton(QStringLiteral("Output needed for report"), FgrpOutputOption);
    FrbOutputOption1 = new QRadioButton(
        QStringLiteral("All needed for viewing graphical output with GUI"), FgrpOutputOption);
    // Both radio buttons have the group box as parent, which makes them exclude each other. One is
    // checked from the start, so the group is never without a choice.
    FrbOutputOption0->setChecked(true);
    auto* output = new QVBoxLayout(FgrpOutputOption);
    output->addWidget(FrbOutputOption0);
    output->addWidget(FrbOutputOption1);

    FgrpTimeWindow = new QGroupBox(
        QStringLiteral(" Time window for selecting the maximum concentration "), page);
    FdmsStart = new TDayMonthSelector(FgrpTimeWindow);
    FdmsEnd = new TDayMonthSelector(FgrpTimeWindow);
    FbtnTimeWindowInfo = new QPushButton(QStringLiteral("?"), FgrpTimeWindow);
    FbtnTimeWindowInfo->setFixedWidth(28);
    auto* window = new QHBoxLayout(FgrpTimeWindow);
    window->addWidget(FdmsStart);
    window->addWidget(new QLabel(QStringLiteral("to"), FgrpTimeWindow));
    window->addWidget(FdmsEnd);
    window->addStretch(1);
    window->addWidget(FbtnTimeWindowInfo);

    FgrpExposure = new QGroupBox(QStringLiteral(" Exposure "), page);
    FactEditTWA = NewAction(this, QStringLiteral("TWA..."));
    FbtnTWA = ActionButton(FgrpExposure, FactEditTWA);
    FbtnExposureInfo = new QPushButton(QStringLiteral("?"), FgrpExposure);
    FbtnExposureInfo->setFixedWidth(28);
    auto* exposure = new QHBoxLayout(FgrpExposure);
    exposure->addWidget(FbtnTWA);
    exposure->addStretch(1);
    exposure->addWidget(FbtnExposureInfo);

    FgrpSoilless = new QGroupBox(QStringLiteral(" Soilless  "), page);
    FcbxPercentile = new QComboBox(FgrpSoilless);
    // Index 0 is "50" and index 1 is "90". Adding items to an empty combo box makes the first one
    // current, so it starts at "50".
    FcbxPercentile->addItems({QStringLiteral("50"), QStringLiteral("90")});
    auto* soilless = new QHBoxLayout(FgrpSoilless);
    soilless->addWidget(new QLabel(QStringLiteral("Target percentile:"), FgrpSoilless));
    soilless->addWidget(FcbxPercentile);
    soilless->addStretch(1);

    auto* layout = new QGridLayout(page);
    layout->addWidget(FgrpOutputOption, 0, 0);
    layout->addWidget(FgrpTimeWindow, 0, 1);
    layout->addWidget(FgrpExposure, 1, 0);
    layout->addWidget(FgrpSoilless, 1, 1);
    // Row 2 holds no widget. It takes the spare height, so that the four groups stay together at
    // the top.
    layout->setRowStretch(2, 1);
    // Events of this page pass through the window's eventFilter first. FedtDataDir on the status
    // tab uses the same filter, so the handler has to tell them apart by the watched object.
    page->installEventFilter(this);
    return page;
}

QWidget* TfrmAssessments::BuildStatusTab() {
    auto* page = new QWidget(this);
    FcbxSelected = new QCheckBox(page);
    FmmErrorMessage = new QPlainTextEdit(page);
    // The memo is disabled and cannot scroll: it holds a failed model's lines, the program's
    // reason and the model's own words, one a line.
    FmmErrorMessage->setMaximumHeight(FmmErrorMessage->fontMetrics().lineSpacing() * 7 + 12);
    FdtpCreationDate = new QDateTimeEdit(page);
    FdtpModificationDate = new QDateTimeEdit(page);
    for (QDateTimeEdit* picker : {FdtpCreationDate, FdtpModificationDate}) {
        // Case matters in this format: MM is the month and mm the minutes. Without an AM/PM
        // marker, hh counts from 0 to 23.
        picker->setDisplayFormat(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
        picker->setEnabled(false);
    }
    // The check box row as high as the date rows, so that the rows of both columns line up.
    FcbxSelected->setMinimumHeight(FdtpCreationDate->sizeHint().height());
    FedtResults = new QLineEdit(page);
    FedtResults->setReadOnly(true);
    FedtDataDir = new QLineEdit(page);
    FedtDataDir->installEventFilter(this);
    auto* left = new QFormLayout();
    left->addRow(QStringLiteral("Selected for execution:"), FcbxSelected);
    left->addRow(QStringLiteral("ErrorMessage:"), FmmErrorMessage);
    auto* right = new QFormLayout();
    right->addRow(QStringLiteral("CreationDate:"), FdtpCreationDate);
    right->addRow(QStringLiteral("ModificationDate:"), FdtpModificationDate);
    right->addRow(QStringLiteral("Results:"), FedtResults);
    right->addRow(QStringLiteral("Output directory:"), FedtDataDir);
    // Both columns start at the top of the page; the space below them stays empty.
    auto* layout = new QHBoxLayout(page);
    // Each form layout goes into a box of its own with a stretch below it, and the equal factors
    // give both columns the same share of the width.
    for (QFormLayout* column : {left, right}) {
        auto* box = new QVBoxLayout();
        box->addLayout(column);
        box->addStretch(1);
        layout->addLayout(box, 1);
    }
    return page;
}

void TfrmAssessments::BuildMenu() {
    FactInputFiles = NewAction(this, QStringLiteral("&Input files ..."));
    FactErrorFiles = NewAction(this, QStringLiteral("&Error files ..."));
    FactOpenWebsite = NewAction(this, QStringLiteral("&Soram website ..."));
    FactUpdate = NewAction(this, QStringLiteral("&Update"));
    FactShowAbout = NewAction(this, QStringLiteral("&About Soram"));
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // A separate action, so the menu can have its own text with a mnemonic while the top panel
    // button keeps "Exit". Triggering is passed on to FactClose, so closing has a single route.
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    connect(exit, &QAction::triggered, FactClose, &QAction::trigger);
    // Copies the enabled state from FactClose to the menu entry. It runs one way only: changing
    // the entry does not change FactClose, so no loop can arise.
    connect(FactClose, &QAction::changed, exit,
            [this, exit] { exit->setEnabled(FactClose->isEnabled()); });
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(FactEditSubstances);
    // The list's Ctrl+F, named here: the menu shows the key without taking it from the list.
    FactFind = NewAction(this, QStringLiteral("&Find...\tCtrl+F"));
    edit->addAction(FactFind);
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(FactInputFiles);
    view->addSeparator();
    view->addAction(FactErrorFiles);
    menuBar()->addMenu(QStringLiteral("&Run"))->addAction(FactContinue);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QMenu* support = help->addMenu(QStringLiteral("&Soram User Support"));
    QAction* manual = support->addAction(QStringLiteral("&User manual Soram 1.1.1 ..."));
    connect(manual, &QAction::triggered, FactHelp, &QAction::trigger);
    support->addAction(FactOpenWebsite);
    help->addSeparator();
    help->addAction(FactUpdate);
    help->addAction(FactShowAbout);
}

// Routes user edits to the grid binding. Most of the signals used, textEdited, clicked and
// activated, come from the user and not from setText, setChecked or setCurrentIndex, so filling
// the controls from code does not report itself as an edit.
void TfrmAssessments::ConnectEditEvents() {
    // FgcAssessments is looked up when the signal arrives, not when the connection is made, so the
    // form can be wired before the binding exists; edits until then are dropped. The state test
    // lets a change through only while the binding is interactive.
    auto changed = [this] {
        if (FgcAssessments && FgcAssessments->State() == gsInteractive)
            Guarded([this] { FgcAssessments->ControlChangeEventHandler(); });
    };
    connect(FedtAssessmentsCaption, &QLineEdit::textEdited, this, changed);
    connect(FedtAssessmentsDescription, &QLineEdit::textEdited, this, changed);
    connect(FedtInterval, &QLineEdit::textEdited, this, changed);
    connect(FcbxEnableInterval, &QCheckBox::clicked, this, changed);
    // QPlainTextEdit has no signal for user edits alone: textChanged also fires when code sets the
    // text. Here the state test in the lambda is what keeps such changes from being handled as
    // edits.
    connect(FmmComments, &QPlainTextEdit::textChanged, this, changed);
    // The output options always go to the binding, which ignores them unless interactive.
    auto always = [this] {
        if (FgcAssessments) Guarded([this] { FgcAssessments->ControlChangeEventHandler(); });
    };
    connect(FrbOutputOption0, &QRadioButton::clicked, this, always);
    connect(FrbOutputOption1, &QRadioButton::clicked, this, always);
    // activated also fires when the user picks the item that is already current, so the handler
    // can be called without a real change.
    connect(FcbxPercentile, &QComboBox::activated, this, [this] { PercentileChosen(); });
    connect(FcbxSubstance, &QComboBox::activated, this, [this] { SubstanceChosen(); });
    // Both selectors share one handler; the pointer passed along tells it which end of the time
    // window moved.
    connect(FdmsStart, &TDayMonthSelector::OnChange, this, [this] { DayMonthChanged(FdmsStart); });
    connect(FdmsEnd, &TDayMonthSelector::OnChange, this, [this] { DayMonthChanged(FdmsEnd); });
    connect(FbtnTimeWindowInfo, &QPushButton::clicked, this,
            [] { ShowInformation(cTimeWindowInfo); });
    connect(FbtnExposureInfo, &QPushButton::clicked, this, [] { ShowInformation(cExposureInfo); });
}
