/*
 * Lets the user browse, edit, copy, delete and open projects in one dialog. BuildForm creates the
 * controls, and the constructor then ties the grid, the project list and the edit controls
 * together through FgcProjects, whose callbacks fill grid rows and move values between a project
 * and the controls. Start, OpenProject and SelectProject make sure the list is open before they
 * start this binding on a row. Edits reach the binding through one change handler, and leaving the
 * window by opening or cancelling first passes CanClose, which settles unsaved changes.
 */
#include "TfrmProjects_Unit.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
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
#include "ApplicationTitle.h"
#include "GeneralConstants.h"
#include "QORException.h"
#include "TRunFolders.h"
#include "TdcAssessments_Unit.h"
#include "TdcProjects_Unit.h"
#include "TdciProjects_Unit.h"
#include "Utils.h"

namespace {

// The order fixes the stored value: the button at index i stands for nutrient emission ID i + 2,
// so the first text is ID 2 and the last is ID 5. A text inserted in the middle would give stored
// projects another period.
const QStringList cNutrientPeriods = {
    QStringLiteral("2015-2017"), QStringLiteral("2015-2017 (filter water reused)"),
    QStringLiteral("2018-2020"), QStringLiteral("2018-2020 (filter water reused)")};

// An empty date becomes an empty cell instead of a formatted date.
QString DateTimeText(TDateTime aValue) {
    if (IsEmptyDouble(aValue)) return QString();
    return DateTimeToQDateTime(aValue).toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
}

// Each button gets its list position as id, so that checkedId can serve as an item index. Without
// an explicit id Qt would assign negative numbers. The box is the parent of the group, the layout
// and the buttons and deletes them.
QButtonGroup* RadioGroup(QGroupBox* aBox, const QStringList& aItems) {
    auto* group = new QButtonGroup(aBox);
    auto* layout = new QVBoxLayout(aBox);
    for (int i = 0; i < aItems.size(); ++i) {
        auto* button = new QRadioButton(aItems[i], aBox);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}

QAction* NavigatorAction(QWidget* aOwner, const QString& aText, const QString& aToolTip) {
    auto* action = new QAction(aText, aOwner);
    action->setToolTip(aToolTip);
    return action;
}

}  // namespace

// Gives -1 when no button is checked, a value the callers take into their arithmetic.
int TfrmProjects::ItemIndex(const QButtonGroup* aGroup) {
    return aGroup->checkedId();
}

// A negative index clears the choice, and an index without a button leaves the choice as it was.
// The signals of the group are blocked meanwhile.
void TfrmProjects::SetItemIndex(QButtonGroup* aGroup, int aIndex) {
    const QSignalBlocker blocker(aGroup);
    if (aIndex < 0) {
        if (QAbstractButton* checked = aGroup->checkedButton()) {
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // lifted for this one step.
            aGroup->setExclusive(false);
            checked->setChecked(false);
            aGroup->setExclusive(true);
        }
        return;
    }
    if (QAbstractButton* button = aGroup->button(aIndex)) button->setChecked(true);
}

// BuildForm comes first because the binding needs the grid and the actions made there. The
// callbacks are set here but do their work only on controls that already exist.
TfrmProjects::TfrmProjects(QWidget* aParent) : QDialog(aParent) {
    BuildForm();
    FdcProjects = std::make_unique<TdcProjects>();
    FgcProjects = std::make_unique<TQORGUIConnector>(QStringLiteral("item of Projects"));
    FgcProjects->SetGrid(FgrdProjects);
    FgcProjects->SetObjectList(FdcProjects.get());
    FgcProjects->SetInitGridSetter([this] { InitGridProjects(); });
    FgcProjects->SetPopulateGridRow(
        [this](int aRow, TQORDatabaseClassItem* aItem) { PopulateGridRowProjects(aRow, aItem); });
    FgcProjects->SetObjectControlsInterchange([this](bool aToObject, TQORDatabaseClassItem* aItem) {
        ObjectControlsInterchangeProjects(aToObject, aItem);
    });
    FgcProjects->SetActions(
        {FactDelete, FactInsert, FactSave, FactCancelProjects, FactFirst, FactLast, FactCopy});
    FpcEdit->setCurrentIndex(0);
}

TfrmProjects::~TfrmProjects() {
    // The binding goes before the list, because it was given raw pointers to the list and the
    // grid.
    FgcProjects.reset();
    if (FdcProjects && FdcProjects->IsOpen()) {
        // An exception that left the destructor would end the program, so a failing Close is
        // caught here.
        try {
            FdcProjects->Close();
        } catch (const Exception&) {
            // Unsaved rows are dropped with the list at the end of the program.
        }
    }
}

void TfrmProjects::BuildForm() {
    setWindowTitle(QStringLiteral("Projects"));

    // Browse: the grid and the navigator.
    auto* gbBrowse = new QGroupBox(QStringLiteral(" Browse Projects "), this);
    FgrdProjects = new TSoramGrid(gbBrowse);
    FactFirst = NavigatorAction(this, QStringLiteral("First"), QStringLiteral("First row"));
    FactDelete = NavigatorAction(this, QStringLiteral("Delete"), QStringLiteral("Delete row"));
    FactInsert = NavigatorAction(this, QStringLiteral("Insert"), QStringLiteral("Insert row"));
    FactSave = NavigatorAction(this, QStringLiteral("Save"), QStringLiteral("Save changes"));
    FactCancelProjects =
        NavigatorAction(this, QStringLiteral("Cancel"), QStringLiteral("Cancel changes"));
    FactLast = NavigatorAction(this, QStringLiteral("Last"), QStringLiteral("Last row"));
    FactCopy = NavigatorAction(this, QStringLiteral("Copy"), QStringLiteral("Copy project"));
    auto* navigator = new QVBoxLayout();
    // A tool button with a default action follows its text, tooltip and enabled state, so
    // disabling the action also disables the button.
    for (QAction* action :
         {FactFirst, FactDelete, FactInsert, FactSave, FactCancelProjects, FactLast, FactCopy}) {
        auto* button = new QToolButton(gbBrowse);
        button->setDefaultAction(action);
        button->setMinimumWidth(64);
        navigator->addWidget(button);
    }
    navigator->addStretch(1);
    auto* browseLayout = new QHBoxLayout(gbBrowse);
    browseLayout->addWidget(FgrdProjects, 1);
    browseLayout->addLayout(navigator);

    // Edit: two tabs.
    auto* gbEdit = new QGroupBox(QStringLiteral(" Edit Projects "), this);
    FpcEdit = new QTabWidget(gbEdit);
    auto* general = new QWidget(FpcEdit);
    FedtProjectsCaption = new QLineEdit(general);
    FedtProjectsDescription = new QLineEdit(general);
    FdtpCreationDate = new QDateTimeEdit(general);
    FdtpModificationDate = new QDateTimeEdit(general);
    for (QDateTimeEdit* picker : {FdtpCreationDate, FdtpModificationDate}) {
        picker->setDisplayFormat(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
        // Both dates are for display: the pickers stay disabled here and in each later
        // SetTDateTimePicker call.
        picker->setEnabled(false);
    }
    FgbCultivationType = new QGroupBox(QStringLiteral(" Cultivation - assessment type: "), general);
    // The cultivation texts of the types 1, 2 and 3: item index = type - 1.
    FrgrCultivationType = RadioGroup(FgbCultivationType, {cSUBSTRATE, cSURFACEWATER, cGROUNDWATER});
    FgbNutrientEmission =
        new QGroupBox(QStringLiteral(" Nutrient emission reference period: "), general);
    FrgrNutrientEmission = RadioGroup(FgbNutrientEmission, cNutrientPeriods);
    auto* fields = new QFormLayout();
    fields->addRow(QStringLiteral("Caption:"), FedtProjectsCaption);
    fields->addRow(QStringLiteral("Description:"), FedtProjectsDescription);
    fields->addRow(QStringLiteral("CreationDate:"), FdtpCreationDate);
    fields->addRow(QStringLiteral("ModificationDate:"), FdtpModificationDate);
    auto* radios = new QHBoxLayout();
    radios->addWidget(FgbCultivationType);
    radios->addWidget(FgbNutrientEmission);
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addLayout(fields);
    generalLayout->addLayout(radios);
    generalLayout->addStretch(1);
    FpcEdit->addTab(general, QStringLiteral("General"));
    auto* comments = new QWidget(FpcEdit);
    FmmComments = new QPlainTextEdit(comments);
    auto* commentsLayout = new QVBoxLayout(comments);
    commentsLayout->addWidget(FmmComments);
    FpcEdit->addTab(comments, QStringLiteral("Comments"));
    auto* editLayout = new QVBoxLayout(gbEdit);
    editLayout->addWidget(FpcEdit);

    // Bottom buttons.
    FactOpen = new QAction(QStringLiteral("Open"), this);
    FactCancel = new QAction(QStringLiteral("Cancel"), this);
    FactHelp = new QAction(QStringLiteral("Help"), this);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    // Unlike the navigator buttons, these copy the text once and only trigger the action. A later
    // change to the action's text or enabled state does not reach the button.
    for (QAction* action : {FactOpen, FactCancel, FactHelp}) {
        auto* button = new QPushButton(action->text(), this);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        buttons->addWidget(button);
    }
    FbtnOpenAssessments = new QPushButton(QStringLiteral("Open Assessments"), this);
    // Hidden from the start, although its enabled state still follows the current grid row.
    FbtnOpenAssessments->setVisible(false);
    buttons->addWidget(FbtnOpenAssessments);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbBrowse, 1);
    layout->addWidget(gbEdit);
    layout->addLayout(buttons);
    resize(775, 662);

    // Every edit goes to the binding.
    auto changed = [this] {
        // FgcProjects is null while the form is being built and again once the destructor has
        // reset it, so signals at those times are ignored.
        if (FgcProjects) FgcProjects->ControlChangeEventHandler();
    };
    // textEdited and idClicked fire only for input by the user, so filling those controls from a
    // project does not count as an edit. dateTimeChanged and textChanged also fire when the
    // program sets a value.
    connect(FedtProjectsCaption, &QLineEdit::textEdited, this, changed);
    connect(FedtProjectsDescription, &QLineEdit::textEdited, this, changed);
    connect(FdtpCreationDate, &QDateTimeEdit::dateTimeChanged, this, changed);
    connect(FdtpModificationDate, &QDateTimeEdit::dateTimeChanged, this, changed);
    connect(FrgrCultivationType, &QButtonGroup::idClicked, this, changed);
    connect(FrgrNutrientEmission, &QButtonGroup::idClicked, this, changed);
    connect(FmmComments, &QPlainTextEdit::textChanged, this, changed);

    connect(FactDelete, &QAction::triggered, this, [this] { Run([this] { DeleteProject(); }); });
    connect(FactInsert, &QAction::triggered, this,
            [this] { Run([this] { FgcProjects->InsertRow(); }); });
    connect(FactSave, &QAction::triggered, this,
            [this] { Run([this] { FgcProjects->SaveSelectedRow(false); }); });
    connect(FactCancelProjects, &QAction::triggered, this,
            [this] { Run([this] { FgcProjects->CancelChangesSelectedRow(true); }); });
    connect(FactFirst, &QAction::triggered, this,
            [this] { Run([this] { FgcProjects->GotoFirstRow(); }); });
    connect(FactLast, &QAction::triggered, this,
            [this] { Run([this] { FgcProjects->GotoLastRow(); }); });
    connect(FactCopy, &QAction::triggered, this, [this] { Run([this] { CopyProject(); }); });
    // CanClose has already settled unsaved changes, and done does not pass through reject, so the
    // question is not asked a second time.
    connect(FactOpen, &QAction::triggered, this, [this] {
        if (CanClose()) done(QDialog::Accepted);
    });
    connect(FactCancel, &QAction::triggered, this, &TfrmProjects::reject);
    connect(FactHelp, &QAction::triggered, this, [] { DoShellExecute(HelpFileURL()); });
    // A double-click takes the same path as the Open button, including CanClose.
    FgrdProjects->OnDblClick = [this] { FactOpen->trigger(); };
    // The list's Ctrl+F, named in the list's pop-up menu (the key stays the list's own).
    FactFind = new QAction(QStringLiteral("Find...\tCtrl+F"), this);
    connect(FactFind, &QAction::triggered, this, [this] {
        Run([this] {
            if (FgcProjects->State() == gsInteractive) FgcProjects->FindRow(true);
        });
    });
    auto* gridMenu = new QMenu(FgrdProjects);
    gridMenu->addAction(FactFind);
    FgrdProjects->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FgrdProjects, &QWidget::customContextMenuRequested, this,
            [this, gridMenu](const QPoint& aPos) {
                gridMenu->popup(FgrdProjects->viewport()->mapToGlobal(aPos));
            });
    // Row 0 of the grid holds the headings, so a project is current only from row 1 on.
    connect(FgrdProjects, &QTableWidget::currentCellChanged, this,
            [this] { FbtnOpenAssessments->setEnabled(FgrdProjects->Row() >= 1); });
}

void TfrmProjects::Run(const std::function<void()>& aAction) {
    // The actions that work on rows come through here, so that their errors are handled in one
    // place instead of leaving a Qt slot.
    RunShowingErrors(aAction);
}

// ---- the binding's callbacks ----

void TfrmProjects::InitGridProjects() {
    FgrdProjects->horizontalHeader()->setStretchLastSection(false);
    // The column numbers are kept for PopulateGridRowProjects, so the columns have to be added
    // before any row is filled.
    FColumnID_ProjectsID =
        FgcProjects->AddGridColumn(QStringLiteral("ID"), 20, Qt::AlignRight, ssNumeric);
    FColumnID_ProjectsCaption =
        FgcProjects->AddGridColumn(QStringLiteral("Caption"), 120, Qt::AlignLeft, ssAlphabetic);
    FColumnID_ProjectsDescription =
        FgcProjects->AddGridColumn(QStringLiteral("Description"), 150, Qt::AlignLeft, ssAlphabetic);
    FColumnID_ProjectsCultivationType = FgcProjects->AddGridColumn(
        QStringLiteral("CultivationType"), 140, Qt::AlignLeft, ssNumeric);
    FColumnID_ProjectsCreationDate = FgcProjects->AddGridColumn(QStringLiteral("CreationDate"), 115,
                                                                Qt::AlignRight, ssAlphabetic);
    FColumnID_ProjectsModificationDate = FgcProjects->AddGridColumn(
        QStringLiteral("ModificationDate"), 115, Qt::AlignRight, ssAlphabetic);
}

void TfrmProjects::PopulateGridRowProjects(int aRowIndex, TQORDatabaseClassItem* aItem) {
    QOR_ASSERT(aItem, QStringLiteral("TfrmProjects.PopulateGridRowProjects : no row"));
    auto* project = static_cast<TdciProjects*>(aItem);
    const int id = project->GetPROJECTID();
    // A row without an ID shows an empty cell instead of the number that marks an empty integer.
    FgrdProjects->SetCell(FColumnID_ProjectsID, aRowIndex,
                          IsEmptyInteger(id) ? QString() : QString::number(id));
    FgrdProjects->SetCell(FColumnID_ProjectsCaption, aRowIndex, project->GetCaption());
    FgrdProjects->SetCell(FColumnID_ProjectsDescription, aRowIndex, project->GetDescription());
    FgrdProjects->SetCell(FColumnID_ProjectsCultivationType, aRowIndex,
                          GetCultivationText(project->GetCultivationType()));
    FgrdProjects->SetCell(FColumnID_ProjectsCreationDate, aRowIndex,
                          DateTimeText(project->GetCreationDate()));
    FgrdProjects->SetCell(FColumnID_ProjectsModificationDate, aRowIndex,
                          DateTimeText(project->GetModificationDate()));
    // Each cell takes over the alignment of the heading in row 0, so data and headings line up in
    // every column.
    for (int col = 0; col < FgrdProjects->ColCount(); ++col)
        FgrdProjects->SetCellAlignment(col, aRowIndex, FgrdProjects->CellAlignment(col, 0));
}

// An inserted project is not stored yet and counts as having none, without opening anything. For a
// stored project each call opens and closes its assessment list, so the list is not left open for
// later callers.
bool TfrmProjects::HasAssessments(TdciProjects* aProject) const {
    if (aProject->ItemState() == isInserted) return false;
    TdcAssessments* assessments = aProject->Assessments();
    assessments->Open();
    const bool has = assessments->HasItems();
    assessments->Close();
    return has;
}

// With aToObject false the controls are filled from aItem, or emptied and disabled when it is
// null. With aToObject true the controls are written to aItem, which must then not be null.
void TfrmProjects::ObjectControlsInterchangeProjects(bool aToObject, TQORDatabaseClassItem* aItem) {
    auto* project = static_cast<TdciProjects*>(aItem);
    if (!aToObject) {
        if (project) {
            const bool enabled = project->CanEdit();
            TQORGUIConnector::SetTEdit(FedtProjectsCaption, project->GetCaption(), enabled);
            TQORGUIConnector::SetTEdit(FedtProjectsDescription, project->GetDescription(), enabled);
            // The cultivation type and the nutrient period are locked as soon as the project has
            // assessments, while caption, description and comment stay editable.
            const bool typeEnabled = enabled && !HasAssessments(project);
            // Stored types start at 1 and buttons at 0: type 3 checks button 2. This has to come
            // before the test below, which reads the choice back from the group.
            SetItemIndex(FrgrCultivationType, project->GetCultivationType() - 1);
            FgbCultivationType->setEnabled(typeEnabled);
            if (ItemIndex(FrgrCultivationType) == 0) {
                FgbNutrientEmission->setEnabled(typeEnabled);
                // ID 4 checks button 2. ID 1 gives -1, which leaves no period checked.
                SetItemIndex(FrgrNutrientEmission, project->GetNutrientEmissionID() - 2);
            } else {
                FgbNutrientEmission->setEnabled(false);
                SetItemIndex(FrgrNutrientEmission, -1);
            }
            TQORGUIConnector::SetTDateTimePicker(FdtpCreationDate, project->GetCreationDate(),
                                                 false);
            TQORGUIConnector::SetTDateTimePicker(FdtpModificationDate,
                                                 project->GetModificationDate(), false);
            TQORGUIConnector::SetTMemo(FmmComments, project->GetComment(), enabled);
        } else {
            TQORGUIConnector::SetTEdit(FedtProjectsCaption, QString(), false);
            TQORGUIConnector::SetTEdit(FedtProjectsDescription, QString(), false);
            SetItemIndex(FrgrCultivationType, 1);
            FgbCultivationType->setEnabled(false);
            SetItemIndex(FrgrNutrientEmission, -1);
            FgbNutrientEmission->setEnabled(false);
            // A picker cannot show an empty value, so a fixed date stands in when there is no
            // project.
            const TDateTime start = EncodeDateTime(1900, 1, 1);
            TQORGUIConnector::SetTDateTimePicker(FdtpCreationDate, start, false);
            TQORGUIConnector::SetTDateTimePicker(FdtpModificationDate, start, false);
            TQORGUIConnector::SetTMemo(FmmComments, QString(), false);
        }
        return;
    }
    project->SetCaption(FedtProjectsCaption->text());
    project->SetDescription(FedtProjectsDescription->text());
    const int type = ItemIndex(FrgrCultivationType);
    project->SetCultivationType(type + 1);
    // The second and third type have no nutrient period: they get the fixed ID 1, and the period
    // buttons are cleared and locked at once, so the controls match the object.
    if (type == 1 || type == 2) {
        project->SetNutrientEmissionID(1);
        SetItemIndex(FrgrNutrientEmission, -1);
        FgbNutrientEmission->setEnabled(false);
    } else {
        // This runs each time the controls are written back with the first type chosen, and may
        // open the assessment list each time. Switching back to this type makes the periods
        // available again.
        FgbNutrientEmission->setEnabled(!HasAssessments(project));
        // With no period checked the index is -1 and the ID becomes 1, the same value the other
        // types get. Button 3 gives ID 5.
        project->SetNutrientEmissionID(ItemIndex(FrgrNutrientEmission) + 2);
    }
    // The pickers show whole seconds: only a real change of a date is taken over.
    auto picked = [](const QDateTimeEdit* aPicker, TDateTime aStored) {
        // Dates count in days, so the factor 86400 turns the difference into seconds. A stored
        // time that lies 0.4 seconds from the picker gives 0.4, which is below 1, and the stored
        // value stays. A difference of 1 second or more, or an empty stored date, takes the
        // picker's value.
        const TDateTime value = QDateTimeToDateTime(aPicker->dateTime());
        return !IsEmptyDouble(aStored) && std::abs(value - aStored) * 86400.0 < 1.0 ? aStored
                                                                                    : value;
    };
    project->SetCreationDate(picked(FdtpCreationDate, project->GetCreationDate()));
    project->SetModificationDate(picked(FdtpModificationDate, project->GetModificationDate()));
    project->SetComment(FmmComments->toPlainText());
    // Called last, so that the setter for the modification date above cannot overwrite what it
    // does.
    project->AdjustLastModified();
}

// ---- list and start ----

void TfrmProjects::InitDatasetProjects() {
    // Opening and sorting happen once: while the list stays open, a restart of the binding uses it
    // without opening it again.
    if (!FdcProjects->IsOpen()) {
        FdcProjects->Open();
        FdcProjects->SortOnPROJECTID(true);
    }
}

void TfrmProjects::OpenProject(const QString& aID) {
    InitDatasetProjects();
    // The binding is stopped before it starts on another row.
    if (FgcProjects->State() != gsStopped) FgcProjects->Stop();
    FgcProjects->Start(aID);
    // Tells Start, which also runs when the window is first shown, to keep the row selected here
    // instead of going to FItemID.
    FStartedOnce = true;
}

// Starts the binding again and keeps the selected row where possible. The first start, or one
// without a selected row, uses FItemID.
void TfrmProjects::Start() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The ID is read before Stop, while the binding still knows the selected row.
        const QString keep = FStartedOnce && FgcProjects->SelectedRowIndex() >= 1
                                 ? FgcProjects->ItemIDOfRowIndex(FgcProjects->SelectedRowIndex())
                                 : FItemID;
        if (FgcProjects->State() == gsInteractive) FgcProjects->Stop();
        InitDatasetProjects();
        FgcProjects->Start(keep);
        FStartedOnce = true;
    } catch (...) {
        // Override cursors are stacked, so the wait cursor has to be removed on the failing path
        // too, or it would stay for the whole program.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    FgrdProjects->setFocus();
}

// Restarts the binding on the row that was selected, or with an empty ID when there was none, and
// blocks in exec. True means the user opened a project; a cancelled dialog gives false.
bool TfrmProjects::SelectProject() {
    const int row = FgcProjects->SelectedRowIndex();
    const QString id = row >= 1 ? FgcProjects->ItemIDOfRowIndex(row) : QString();
    if (FgcProjects->State() != gsStopped) FgcProjects->Stop();
    InitDatasetProjects();
    FgcProjects->Start(id);
    return exec() == QDialog::Accepted;
}

// The cast is unchecked and relies on the bound list holding TdciProjects items. Callers test the
// result for null.
TdciProjects* TfrmProjects::GetSelectedProject() const {
    return static_cast<TdciProjects*>(FgcProjects->SelectedObject());
}

void TfrmProjects::showEvent(QShowEvent* aEvent) {
    QDialog::showEvent(aEvent);
    // Centring and the first load happen once; showing the window again keeps its position and
    // rows.
    if (FFormActivated) return;
    FFormActivated = true;
    // The centre of the window is put on the centre of the usable screen. With 1920 x 1080
    // available from the origin and a window of 775 x 662, that is (959, 539) minus (387, 330), so
    // the corner goes to (572, 209).
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowTitle(QStringLiteral("%1 - Projects").arg(ApplicationTitle()));
    Run([this] { Start(); });
}

void TfrmProjects::changeEvent(QEvent* aEvent) {
    QDialog::changeEvent(aEvent);
    // Only the loss of activation by a visible window matters here; other changes need no
    // reminder.
    if (aEvent->type() != QEvent::ActivationChange || isActiveWindow() || !isVisible()) return;
    // The binding may not exist yet when an early change event arrives. An available Save action
    // is taken as the sign of unsaved changes.
    if (!FgcProjects || !FgcProjects->ActionStatus().Save) return;
    // Posted: the reminder comes after the switch to another window has ended; the
    // binding's own questions (modal boxes of this program) are no switch.
    QTimer::singleShot(0, this, [this] {
        // The conditions are tested again because the window may have been hidden, activated or
        // saved between posting and running. With this as context object, the call is dropped when
        // the window is destroyed first.
        if (!isVisible() || isActiveWindow() || QApplication::activeModalWidget()) return;
        if (!FgcProjects->ActionStatus().Save) return;
        activateWindow();
        InfoMes(QStringLiteral(
            "Changes have not been saved to this item of Projects, save or cancel first."));
    });
}

bool TfrmProjects::CanClose() {
    // Starting from mrCancel keeps the window open when saving throws and Run has handled the
    // error. Only a yes or a no from SaveSelectedRow allows closing.
    TModalResult answer = mrCancel;
    Run([&] { answer = FgcProjects->SaveSelectedRow(true); });
    return answer == mrYes || answer == mrNo;
}

void TfrmProjects::reject() {
    // Cancel, Escape and the close box (through the dialog's close event) all come here.
    if (CanClose()) QDialog::reject();
}

// ---- actions ----

void TfrmProjects::DeleteProject() {
    // Counts the assessments first, asks when there are any, deletes the row and then removes the
    // run folders. An inserted project has neither stored assessments nor folders, so those steps
    // are skipped for it.
    TdciProjects* project = GetSelectedProject();
    if (!project) return;
    int count = 0;
    if (project->ItemState() != isInserted) {
        TdcAssessments* assessments = project->Assessments();
        assessments->Open();
        count = assessments->Count();
        assessments->Close();
    }
    bool goOn = true;
    if (count > 0) {
        goOn = MessageDlg(QStringLiteral("Deleting this item will also delete %1 item(s) from "
                                         "table Assessments, do you want to continue ?")
                              .arg(count),
                          mtConfirmation, mbOK | mbCancel) == mrOk;
    }
    if (!goOn) return;
    // State and ID are read before the row is deleted, because the project object must not be used
    // afterwards.
    const bool stored = project->ItemState() != isInserted;
    const int projectID = stored ? project->GetPROJECTID() : 0;
    // The argument is true only when the question above was not asked. The folders are touched
    // only after a successful delete of a stored project, so a refused delete leaves them in
    // place.
    if (!FgcProjects->DeleteSelectedRow(count == 0) || !stored) return;
    // The project's folder holds only the run folders of its assessments.
    const TRunFolders folders = TRunFolders::OfUsersDataFolder();
    // The project is already gone at this point, so a failure here gives a warning with the folder
    // path and does not undo the delete.
    if (!folders.RemoveProjectDir(projectID))
        Warning(QStringLiteral("The project was deleted, but the run folders of its assessments "
                               "could not be removed:\r%1")
                    .arg(folders.ProjectDir(projectID, false)));
}

void TfrmProjects::CopyProject() {
    // Unsaved changes are settled before copying, and any answer other than yes or no stops the
    // copy. The selected project is fetched only afterwards, so the pointer belongs to the state
    // after saving.
    const TModalResult answer = FgcProjects->SaveSelectedRow(true);
    if (answer != mrYes && answer != mrNo) return;
    TdciProjects* source = GetSelectedProject();
    if (!source) return;
    TdciProjects* copy = source->CopyItem(FdcProjects.get());
    // The ID is kept as a string, so that the copy can be found both for the clean-up and for the
    // final selection.
    const QString copyID = copy->ItemID();
    try {
        // The copy itself is saved before its details are added. Both steps share one try block,
        // so a failure in either removes the whole copy.
        copy->Save();
        source->CopyDetails(copy);
    } catch (...) {
        // The copy goes again, also from the database when it was saved.
        if (FdcProjects->LocateByItemID(copyID, false)) FdcProjects->Delete();
        // The grid is started again without a chosen row, since the list has changed, and the
        // error then goes on to Run.
        FgcProjects->Stop();
        FgcProjects->Start(QString());
        throw;
    }
    // Restarting brings the new project into the grid and selects it.
    FgcProjects->Stop();
    FgcProjects->Start(copyID);
}
