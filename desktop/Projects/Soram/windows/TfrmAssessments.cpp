/*
 * Runs the main window in which the assessments of the selected project are listed, edited and
 * saved. A connector binds the list to the grid and the edit controls: it calls back to fill a
 * grid row, to show a row in the controls or to read the controls into the row. Start and
 * refreshGrid stop the binding, reopen the list for the project and start the binding again at a
 * remembered row. Substance names in the grid come from the substance box, so ReInitVoxa, which
 * refills that box, has to run before rows can show them. What can be edited depends on the row's
 * CanEdit and on the project's cultivation type.
 */
#include "TfrmAssessments.h"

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
#include "ApplicationTitle.h"
#include "CommonVOXAConstants.h"
#include "DayMonthSelector.h"
#include "GeneralConstants.h"
#include "ModelErrorText.h"
#include "QORException.h"
#include "SubstanceComboBox.h"
#include "TDTG_unit.h"
#include "TModelManager.h"
#include "TSubstanceCheck_Unit.h"
#include "TVOXAInterface.h"
#include "TdcAssessments_Unit.h"
#include "TdcMitigation_Unit.h"
#include "TdciProjects_Unit.h"
#include "TfrmInformation_Unit.h"
#include "TfrmProjects_Unit.h"
#include "Utils.h"

namespace {

const QString cNoAssessmentsHint = QStringLiteral(
    "No assessments; add an assessment by clicking on the plus-sign on the right hand side. "
    "\n\r\n\rHide this message next time?  ");
const QString cRegDoShow = QStringLiteral("DoShow");
const QString cOutputTabInfo = QStringLiteral(
    "For Soilbound-groundwater assessments graphs are not made. Consequently the output tab is "
    "not applicable");
const QString cVersionsFailed = QStringLiteral(
    "Failed to initialize VOXA with modelversion %1. VOXA now has no modelversion context!");

// An empty date gives an empty cell instead of a made-up day; 1 March 2024 becomes 01-03-2024.
QString ShortDate(TDateTime aValue) {
    if (IsEmptyDouble(aValue)) return QString();
    return DateTimeToQDateTime(aValue).toString(QStringLiteral("dd-MM-yyyy"));
}

// The pickers show whole seconds: only a real change of a date is taken over.
TDateTime PickedDateTime(const QDateTimeEdit* aPicker, TDateTime aStored) {
    const TDateTime value = QDateTimeToDateTime(aPicker->dateTime());
    // Date values count days, so the factor 86400 turns the difference into seconds. A stored time
    // of 12:00:00.4 shown as 12:00:00 differs by 0.4 and the stored value stays; a picker moved by
    // a minute differs by 60 and its value is taken. An empty stored date has nothing to keep, so
    // the picker's value is used.
    return !IsEmptyDouble(aStored) && std::abs(value - aStored) * 86400.0 < 1.0 ? aStored : value;
}

}  // namespace

TfrmAssessments::TfrmAssessments(QWidget* aParent) : QMainWindow(aParent) {
    // The form comes first: the connector is given its grid and actions, and the lines at the end
    // of the constructor write to its controls.
    BuildForm();
    FdcAssessments = std::make_unique<TdcAssessments>();
    FgcAssessments = std::make_unique<TQORGUIConnector>(QStringLiteral("item of Assessments"));
    FgcAssessments->SetGrid(FgrdAssessments);
    FgcAssessments->SetObjectList(FdcAssessments.get());
    FgcAssessments->SetInitGridSetter([this] { InitGridAssessments(); });
    FgcAssessments->SetPopulateGridRow([this](int aRow, TQORDatabaseClassItem* aItem) {
        PopulateGridRowAssessments(aRow, aItem);
    });
    FgcAssessments->SetObjectControlsInterchange(
        [this](bool aToObject, TQORDatabaseClassItem* aItem) {
            ObjectControlsInterchangeAssessments(aToObject, aItem);
        });
    FgcAssessments->SetAfterSaveHandler(
        [this](TQORDatabaseClassItem* aItem) { AfterSaveAssessments(aItem); });
    FgcAssessments->SetActions(
        {FactDelete, FactInsert, FactSave, FactCancel, FactFirst, FactLast, FactCopy});
    try {
        iVoxa = TVOXAInterface::GetSingleton();
    } catch (const Exception&) {
        // Without a library the substance list stays empty until a project is opened.
    }
    FactContinue->setChecked(true);
    // Passed on explicitly, so that the model manager and the menu item begin with the same
    // setting.
    TModelManager::GetSingleton()->SetContinueOnError(FactContinue->isChecked());
    // No row is bound yet; the list is first opened in showEvent, through Start. Until then the
    // controls are empty and locked.
    ShowNoAssessment();
    UpdateActions();
}

TfrmAssessments::~TfrmAssessments() {
    // The binding goes before the list, because it works on the list and the grid through plain
    // pointers.
    FgcAssessments.reset();
    if (FdcAssessments && FdcAssessments->IsOpen()) {
        try {
            FdcAssessments->Close();
        } catch (const Exception&) {
            // Unsaved rows are dropped with the list at the end of the program.
        }
    }
    FreeSubstances();
}

void TfrmAssessments::Guarded(const std::function<void()>& aAction) {
    RunShowingErrors(aAction);
}

// ---- the binding's callbacks ----

void TfrmAssessments::InitGridAssessments() {
    FgrdAssessments->horizontalHeader()->setStretchLastSection(false);
    int counter = 0;
    // The counter is raised before use, so the first column gets id 1 and column 0 stays without a
    // header from here. The count is one more than the last id: Selected has id 1 with a count of
    // 2, and the ninth column, ModificationDate, ends with a count of 10.
    auto add = [this, &counter](const char* aHeader, int aWidth) {
        ++counter;
        FgrdAssessments->SetColCount(counter + 1);
        FgrdAssessments->SetCell(counter, 0, QString::fromLatin1(aHeader));
        FgrdAssessments->SetColWidth(counter, aWidth);
        return counter;
    };
    FColumnID_AssessmentsSelected = add("Selected", 60);
    // Wide enough for ids of four digits in the grid's font.
    FColumnID_AssessmentsID = add("ID", 40);
    FColumnID_AssessmentsCaption = add("Caption", 120);
    FColumnID_AssessmentsDescription = add("Description", 205);
    FColumnID_AssessmentsResults = add("Results", 55);
    FColumnID_AssessmentsSubstance = add("Substance", 190);
    FColumnID_AssessmentsCrop = add("Crop", 110);
    FColumnID_AssessmentsCreationDate = add("CreationDate", 90);
    FColumnID_AssessmentsModificationDate = add("ModificationDate", 110);
}

void TfrmAssessments::PopulateGridRowAssessments(int aRowIndex, TQORDatabaseClassItem* aItem) {
    QOR_ASSERT(aItem, QStringLiteral("TfrmAssessments.PopulateGridRowAssessments : no row"));
    auto* a = static_cast<TdciAssessments*>(aItem);
    const int id = a->GetASSESSMENTID();
    TSoramGrid* grid = FgrdAssessments;
    // Written as text with the same constant that HintAt compares against; changing one without
    // the other would make the hint wrong.
    grid->SetCell(FColumnID_AssessmentsSelected, aRowIndex,
                  QLatin1String(a->GetSelectedForExecution() ? cBoolTrueLocal : cBoolFalseLocal));
    grid->SetCell(FColumnID_AssessmentsID, aRowIndex,
                  IsEmptyInteger(id) ? QString() : QString::number(id));
    grid->SetCell(FColumnID_AssessmentsCaption, aRowIndex, a->GetCaption());
    grid->SetCell(FColumnID_AssessmentsDescription, aRowIndex, a->GetDescription());
    grid->SetCell(FColumnID_AssessmentsResults, aRowIndex,
                  a->GetValidResults() ? QStringLiteral("True") : QStringLiteral("False"));
    // Looked up among the items of the substance box. A GUID that is not in the box, or a box not
    // yet filled, leaves the cell empty.
    grid->SetCell(FColumnID_AssessmentsSubstance, aRowIndex,
                  GetSubstanceNameFromGUID(a->GetSubstanceGUID()));
    grid->SetCell(FColumnID_AssessmentsCrop, aRowIndex,
                  GetDTGCaption(a->GetCropCode(), ProjectCultivationType()));
    grid->SetCell(FColumnID_AssessmentsCreationDate, aRowIndex, ShortDate(a->GetCreationDate()));
    grid->SetCell(FColumnID_AssessmentsModificationDate, aRowIndex,
                  ShortDate(a->GetModificationDate()));
}

QString TfrmAssessments::HintAt(int aCol, int aRow) const {
    // Row 0 is the header, so hints start at row 1 and appear in the Selected column alone.
    if (aCol != FColumnID_AssessmentsSelected || aRow < 1) return QString();
    return FgrdAssessments->Cell(aCol, aRow) == QLatin1String(cBoolTrueLocal)
               ? QStringLiteral("Selected for calculation")
               : QStringLiteral("Not selected for calculation");
}

void TfrmAssessments::InstallGridHint() {
    FgrdAssessments->OnHint = [this] {
        // The cursor position is global, while columnAt and rowAt expect viewport coordinates.
        const QPoint at = FgrdAssessments->viewport()->mapFromGlobal(QCursor::pos());
        // The view counts data rows from 0 and the grid from 1, with the header as 0. Below the
        // last row rowAt gives -1, which becomes 0 and is turned down by HintAt.
        return HintAt(FgrdAssessments->columnAt(at.x()), FgrdAssessments->rowAt(at.y()) + 1);
    };
}

void TfrmAssessments::ObjectControlsInterchangeAssessments(bool aToObject,
                                                           TQORDatabaseClassItem* aItem) {
    auto* assessment = static_cast<TdciAssessments*>(aItem);
    if (aToObject) {
        ReadAssessment(assessment);
    } else if (assessment) {
        ShowAssessment(assessment);
    } else {
        ShowNoAssessment();
    }
    // Both directions end here, because showing a row and taking over an edit can each change
    // which actions are possible.
    UpdateActions();
}

bool TfrmAssessments::ProjectReusesFilterWater() const {
    return FProject && FProject->SoillessWithReusedFilterWater();
}

int TfrmAssessments::ProjectCultivationType() const {
    // Without a project the type is unknown, so the comparisons with a particular type elsewhere
    // in this window fail and the special cases stay off.
    return FProject ? FProject->GetCultivationType() : int(ctUnknown);
}

void TfrmAssessments::ShowAssessment(TdciAssessments* a) {
    // Remembered as the row to return to: refreshGrid restarts at it, and so does Start when no
    // row is selected in a running binding.
    FItemID = a->ItemID();
    const bool enabled = a->CanEdit();
    const int type = ProjectCultivationType();
    const bool groundWater = type == ctGroundWater;
    TQORGUIConnector::SetTEdit(FedtAssessmentsCaption, a->GetCaption(), enabled);
    TQORGUIConnector::SetTEdit(FedtAssessmentsDescription, a->GetDescription(), enabled);
    FedtAssessmentsCropCode->setText(GetDTGCaption(a->GetCropCode(), type));
    FbtnCrop->setEnabled(enabled);
    if (ProjectReusesFilterWater()) {
        TQORGUIConnector::SetTCheckBox(FcbxEnableInterval, a->GetEnableInterval(), enabled);
        // A switched-off interval is shown as a locked 0, whatever number the row holds. The row's
        // own value is shown, or a blank for an empty one, when the interval is on.
        if (a->GetEnableInterval()) {
            const int interval = a->GetInterval();
            TQORGUIConnector::SetTEdit(
                FedtInterval, IsEmptyInteger(interval) ? QString() : QString::number(interval),
                enabled);
        } else {
            TQORGUIConnector::SetTEdit(FedtInterval, QStringLiteral("0"), false);
        }
    } else {
        TQORGUIConnector::SetTCheckBox(FcbxEnableInterval, false, false);
        TQORGUIConnector::SetTEdit(FedtInterval, QString(), false);
    }
    FbtnApplications->setEnabled(true);
    TQORGUIConnector::SetTCheckBox(FcbxSelected, a->GetSelectedForExecution(), false);
    // The stored comma text of a failed model is shown one item a line, without quotes.
    TQORGUIConnector::SetTMemo(FmmErrorMessage, ReadableErrorMessage(a->GetErrorMessage()), false);
    // Taken back from the memo rather than from the row, since the readable form differs from the
    // stored text. ReadAssessment compares with this, so an untouched memo does not write the
    // reformatted text into the row.
    FShownErrorMessage = FmmErrorMessage->toPlainText();
    TQORGUIConnector::SetTMemo(FmmComments, a->GetComment(), enabled);
    TQORGUIConnector::SetTDateTimePicker(FdtpCreationDate, a->GetCreationDate(), false);
    TQORGUIConnector::SetTDateTimePicker(FdtpModificationDate, a->GetModificationDate(), false);
    // The folder depends on the project id, so it is set before DataDir is read. The tooltip must
    // then be filled before ShowDataDir, which shortens the text it finds there.
    if (FProject) a->SetDataDir(FProject->GetPROJECTID());
    FedtDataDir->setToolTip(a->DataDir());
    ShowDataDir();
    TQORGUIConnector::SetTEdit(FedtResults,
                               a->GetValidResults() ? QStringLiteral("available")
                                                    : QStringLiteral("not available or invalid"),
                               false);
    FedtResults->setEnabled(false);
    // Selected silently, so that showing a row does not run SubstanceChosen as if the user had
    // picked something.
    SynccbxSubstances(a->GetSubstanceGUID());
    TQORGUIConnector::SetTComboBox(FcbxSubstance, enabled);
    FdmsStart->setDayMonthDate(a->GetMaxConcWindowStart());
    FdmsEnd->setDayMonthDate(a->GetMaxConcWindowEnd());
    // The time window needs an editable row and a project that is not of the ground water type.
    FdmsStart->setEnabled(enabled && !groundWater);
    FdmsEnd->setEnabled(enabled && !groundWater);
    {
        // Blocked while the stored choice is shown, so that no handler takes this for an edit by
        // the user. Any stored option other than 1 shows the first button.
        const QSignalBlocker b0(FrbOutputOption0), b1(FrbOutputOption1);
        (a->GetOutputOption() == 1 ? FrbOutputOption1 : FrbOutputOption0)->setChecked(true);
    }
    for (QGroupBox* group : {FgrpOutputOption, FgrpExposure, FgrpTimeWindow, FgrpSoilless})
        group->setEnabled(!groundWater && enabled);
    // Depends on the cultivation type and not on CanEdit, unlike the groups above.
    FbtnTWA->setEnabled(!groundWater);
    SyncPercentileSoilles(a->GetPercentileSoilless());
    FcbxPercentile->setEnabled(enabled && type == ctSubstrate);
}

void TfrmAssessments::ShowDataDir() {
    // The full folder is the tooltip; the field shows it shortened to its current width.
    const QFontMetrics metrics(FedtDataDir->font());
    // Four pixels are kept free: a field 200 wide gets text of at most 196. The lower bound of 0
    // covers a field that is narrower than that. The event filter calls this again on each resize,
    // starting from the full path in the tooltip, so a widened field shows more again.
    TQORGUIConnector::SetTEdit(FedtDataDir,
                               metrics.elidedText(FedtDataDir->toolTip(), Qt::ElideMiddle,
                                                  std::max(0, FedtDataDir->width() - 4)),
                               false);
    FedtDataDir->setEnabled(false);
}

void TfrmAssessments::ShowNoAssessment() {
    TQORGUIConnector::SetTEdit(FedtAssessmentsCaption, QString(), false);
    TQORGUIConnector::SetTEdit(FedtAssessmentsDescription, QString(), false);
    FedtAssessmentsCropCode->clear();
    FbtnCrop->setEnabled(false);
    TQORGUIConnector::SetTCheckBox(FcbxEnableInterval, false, false);
    TQORGUIConnector::SetTEdit(FedtInterval,
                               ProjectReusesFilterWater() ? QStringLiteral("0") : QString(), false);
    FbtnApplications->setEnabled(false);
    TQORGUIConnector::SetTCheckBox(FcbxSelected, false, false);
    TQORGUIConnector::SetTMemo(FmmErrorMessage, QString(), false);
    TQORGUIConnector::SetTMemo(FmmComments, QString(), false);
    // A fixed date fills the pickers while there is no row; they are locked and nothing is stored
    // from here.
    const TDateTime start = EncodeDateTime(1900, 1, 1);
    TQORGUIConnector::SetTDateTimePicker(FdtpCreationDate, start, false);
    TQORGUIConnector::SetTDateTimePicker(FdtpModificationDate, start, false);
    FedtDataDir->setToolTip(QString());
    ShowDataDir();
    TQORGUIConnector::SetTEdit(FedtResults, QString(), false);
    FedtResults->setEnabled(false);
    // The whole year 2001, the same year the selectors are initialised with in showEvent.
    FdmsStart->setDayMonthDate(EncodeDate(2001, 1, 1));
    FdmsEnd->setDayMonthDate(EncodeDate(2001, 12, 31));
    FdmsStart->setEnabled(false);
    FdmsEnd->setEnabled(false);
    FrbOutputOption0->setChecked(true);
    for (QGroupBox* group : {FgrpOutputOption, FgrpExposure, FgrpTimeWindow, FgrpSoilless})
        group->setEnabled(false);
    // Switched off for ground water; for other types the button keeps the state it had.
    if (ProjectCultivationType() == ctGroundWater) FbtnTWA->setEnabled(false);
    SyncPercentileSoilles(50);
    FcbxPercentile->setEnabled(false);
    // Index -1 clears the choice, and doing so silently keeps SubstanceChosen from running.
    FcbxSubstance->SelectSilently(-1);
    TQORGUIConnector::SetTComboBox(FcbxSubstance, false);
}

// Copies the controls into the row after an edit; nothing is stored in the database here. The
// interval field is also rewritten on the way, because ticking or clearing its box changes whether
// it can be edited.
void TfrmAssessments::ReadAssessment(TdciAssessments* a) {
    a->SetCaption(FedtAssessmentsCaption->text());
    a->SetDescription(FedtAssessmentsDescription->text());
    a->SetSubstanceGUID(GetSelectedSubstanceGUID());
    if (ProjectReusesFilterWater()) {
        a->SetEnableInterval(FcbxEnableInterval->isChecked());
        // The number is read even when the box is clear. If a 5 is in the field when the box is
        // cleared, the row takes 5 and the field then shows a locked 0, which a later edit reads
        // in its place.
        a->SetInterval(FgcAssessments->TEditToInteger(FedtInterval, cControlEnabledColor()));
        if (a->GetEnableInterval() && a->CanEdit()) {
            const int interval = a->GetInterval();
            // A number that could be read is written back in its normal form. After a reading
            // error the user's text is left in the field, which stays open for correction.
            if (!FgcAssessments->ControlDecodingError())
                TQORGUIConnector::SetTEdit(
                    FedtInterval, IsEmptyInteger(interval) ? QString() : QString::number(interval),
                    true);
            else
                FedtInterval->setReadOnly(false);
        } else {
            TQORGUIConnector::SetTEdit(FedtInterval, QStringLiteral("0"), false);
        }
    } else {
        // Without reused filter water the interval has no meaning, so the row gets it switched off
        // and empty, whatever it held before.
        a->SetEnableInterval(false);
        a->SetInterval(cDefaultEmptyValueForInteger);
    }
    a->SetSelectedForExecution(FcbxSelected->isChecked());
    // Only a memo that differs from what it was shown changes the stored message.
    if (FmmErrorMessage->toPlainText() != FShownErrorMessage)
        a->SetErrorMessage(FmmErrorMessage->toPlainText());
    // Compared with the stored date through PickedDateTime, so that an edit elsewhere does not cut
    // off the part of a second that the picker cannot show.
    a->SetCreationDate(PickedDateTime(FdtpCreationDate, a->GetCreationDate()));
    a->SetModificationDate(PickedDateTime(FdtpModificationDate, a->GetModificationDate()));
    a->SetComment(FmmComments->toPlainText());
    a->SetMaxConcWindowStart(FdmsStart->dayMonthDate());
    a->SetMaxConcWindowEnd(FdmsEnd->dayMonthDate());
    // Converted from the item text in the same way as in SyncPercentileSoilles, so a value stored
    // here is found again there by exact comparison.
    a->SetPercentileSoilless(FcbxPercentile->currentText().toDouble());
    a->SetOutputOption(FrbOutputOption1->isChecked() ? 1 : 0);
    // Comes after SetModificationDate, so that the older date read from the picker does not
    // replace what this call sets.
    a->AdjustLastModified();
}

void TfrmAssessments::AfterSaveAssessments(TQORDatabaseClassItem* aItem) {
    auto* a = static_cast<TdciAssessments*>(aItem);
    // A save that changed no values leaves the results valid. Otherwise they belong to earlier
    // input and are invalidated.
    if (!a || !a->ValuesChanged()) return;
    FRefreshGrid = true;
    a->InvalidateResults();
}

// ---- edit events ----

void TfrmAssessments::ControlChangeAssessments() {
    FgcAssessments->ControlChangeEventHandler();
}

// Takes over the changed date and then checks the order of the period; equal dates pass. With a
// period of 1 April to 30 June, choosing 15 July as the start puts the start back to 30 June, the
// other end, and not to the earlier 1 April. The exception carries the message to Guarded, after
// the controls and the row agree again.
void TfrmAssessments::DayMonthChanged(TDayMonthSelector* aChanged) {
    Guarded([this, aChanged] {
        FgcAssessments->ControlChangeEventHandler();
        if (FdmsEnd->dayMonthDate() >= FdmsStart->dayMonthDate()) return;
        const bool start = aChanged == FdmsStart;
        TDayMonthSelector* other = start ? FdmsEnd : FdmsStart;
        aChanged->setDayMonthDate(other->dayMonthDate());
        // The row takes the value set back, so that it holds what the window shows.
        FgcAssessments->ControlChangeEventHandler();
        throw Exception(start ? QStringLiteral("Begin of period should be before End of period")
                              : QStringLiteral("End of period should be after Begin of period"));
    });
}

void TfrmAssessments::SubstanceChosen() {
    Guarded([this] {
        TdciAssessments* a = GetSelectedAssessment();
        // Outside the interactive state the box is being filled or the list reopened, and a change
        // then is not a choice for the selected row.
        if (!a || FgcAssessments->State() != gsInteractive) return;
        const QString guid = GetSelectedSubstanceGUID();
        a->SetSubstanceGUID(guid);
        // Stored together with the GUID, because the two must describe the same substance.
        // ReadAssessment, which the handler below leads to, sets the GUID again but not the
        // checksum, so this is where it follows the choice. Without a library it is empty.
        a->SetSubstanceCheckSum(iVoxa ? iVoxa->GetSubstanceChecksumByGUID(guid) : QString());
        FgcAssessments->ControlChangeEventHandler();
    });
}

void TfrmAssessments::PercentileChosen() {
    Guarded([this] {
        TdciAssessments* a = GetSelectedAssessment();
        if (a && FgcAssessments->State() == gsInteractive)
            a->SetPercentileSoilless(FcbxPercentile->currentText().toDouble());
        // Called last, so that the binding sees the row with the new percentile.
        FgcAssessments->ControlChangeEventHandler();
    });
}

bool TfrmAssessments::eventFilter(QObject* aWatched, QEvent* aEvent) {
    // The shortened path depends on the field's width. The event is not consumed, so the field
    // still handles its own resize.
    if (aWatched == FedtDataDir && aEvent->type() == QEvent::Resize) ShowDataDir();
    // For ground water projects a press on the output tab is answered with an explanation and
    // consumed by returning true, so it goes no further.
    if (aWatched == FtabOutput && aEvent->type() == QEvent::MouseButtonPress &&
        ProjectCultivationType() == ctGroundWater) {
        InfoMes(cOutputTabInfo);
        return true;
    }
    return QMainWindow::eventFilter(aWatched, aEvent);
}

// ---- substances ----

void TfrmAssessments::FreeSubstances() {
    slSubstances.reset();
}

void TfrmAssessments::FetchSubstances() {
    // The old list is dropped before the library is asked again. The interface pointer is renewed
    // as well, since ReInitVoxa may have replaced the singleton.
    FreeSubstances();
    slSubstances = std::make_unique<TVOXAList>();
    iVoxa = TVOXAInterface::GetSingleton();
    iVoxa->GetSubstancesGUIDList(true, false, *slSubstances);
}

void TfrmAssessments::fillcbxSubstances() {
    // FetchSubstances has to run first; it creates the list that is read here.
    QOR_ASSERT(slSubstances != nullptr, QStringLiteral("Substance list not defined"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        FcbxSubstance->ClearItems();
        const QString yes = iVoxa->BooleanTrue();
        const QString incomplete = iVoxa->IncompleteAttributeName();
        const QString incompleteMetabs = iVoxa->IncompleteMetabsAttributeName();
        for (int i = 0; i < slSubstances->Count(); ++i) {
            const TVOXAList* info = slSubstances->Objects(i);
            if (!info) continue;
            // Either mark is enough: a complete substance with incomplete metabolites is labelled
            // too. Incomplete substances stay in the list and can be chosen.
            const bool notComplete =
                info->Values(incomplete) == yes || info->Values(incompleteMetabs) == yes;
            FcbxSubstance->AddItem(info->Values(QLatin1String(cVOXA_SubstanceCode)),
                                   notComplete ? QStringLiteral("(incomplete)") : QString(),
                                   info->Values(QLatin1String(cVOXA_Name)),
                                   info->Values(QLatin1String(cVOXA_SubstanceGUID)));
        }
        FcbxSubstance->FitDropDownWidth();
    } catch (...) {
        // Qt keeps override cursors on a stack, so each set needs one restore on the failing path
        // too; without it the wait cursor would stay for the whole program.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

int TfrmAssessments::GetSubstanceIndexFromGUID(const QString& aGUID) const {
    for (int i = 0; i < FcbxSubstance->ItemCount(); ++i)
        if (FcbxSubstance->ItemGUID(i) == aGUID) return i;
    // No match; SelectSilently takes this as no selection, and the name and code lookups turn it
    // into an empty text.
    return -1;
}

QString TfrmAssessments::GetSubstanceNameFromGUID(const QString& aGUID) const {
    const int index = GetSubstanceIndexFromGUID(aGUID);
    if (index < 0) return QString();
    // Both texts go in with one arg call, so a percent sign with a digit inside a code is not
    // mistaken for the second place marker. Code AB and name Abc give "AB - Abc".
    return QStringLiteral("%1 - %2").arg(
        FcbxSubstance->ItemText(index, TSubstanceComboBox::colCode),
        FcbxSubstance->ItemText(index, TSubstanceComboBox::colName));
}

QString TfrmAssessments::GetSubstanceCodeFromGUID(const QString& aGUID) const {
    const int index = GetSubstanceIndexFromGUID(aGUID);
    return index < 0 ? QString() : FcbxSubstance->ItemText(index, TSubstanceComboBox::colCode);
}

QString TfrmAssessments::GetSelectedSubstanceGUID() const {
    return FcbxSubstance->ItemGUID(FcbxSubstance->currentIndex());
}

void TfrmAssessments::SynccbxSubstances(const QString& aGUID) {
    FcbxSubstance->SelectSilently(GetSubstanceIndexFromGUID(aGUID));
}

void TfrmAssessments::SyncPercentileSoilles(double aValue) {
    for (int i = 0; i < FcbxPercentile->count(); ++i) {
        // Exact comparison works because both sides come from the same item texts: 50 finds the
        // item "50". A value without an item leaves the earlier choice standing.
        if (FcbxPercentile->itemText(i).toDouble() == aValue) {
            const QSignalBlocker blocker(FcbxPercentile);
            FcbxPercentile->setCurrentIndex(i);
            return;
        }
    }
}

// Brings the mitigation rows in line with the assessment's substance. They are left alone while
// the substance is the same, so values entered in them survive. Otherwise the list is emptied and
// built anew: one row for the substance and one for each metabolite found, so two metabolites give
// three rows.
void TfrmAssessments::UpdateMitigation(TdciAssessments* aAssessment) {
    if (!aAssessment) return;
    TdcMitigation* mitigation = aAssessment->Mitigation();
    mitigation->Open();
    try {
        const QString guid = aAssessment->GetSubstanceGUID();
        bool rebuild = !mitigation->HasItems();
        if (!rebuild) {
            // The first row stands for the whole list. The rebuild below adds the substance itself
            // before its metabolites, and that order must stay, or this comparison would look at a
            // metabolite and rebuild needlessly.
            mitigation->First();
            if (mitigation->Item()->GetSubstanceGUID() != guid) {
                while (mitigation->Count() > 0) {
                    // Moved to the first row before each delete, so that there is a current row
                    // until the count reaches 0.
                    mitigation->First();
                    mitigation->Delete();
                }
                rebuild = true;
            }
        }
        if (rebuild) {
            AddMitigationRow(mitigation, guid, GetSubstanceCodeFromGUID(guid));
            TVOXAList metabolites;
            // Asked for the recirculation water compartment, so metabolites of other compartments
            // do not get a row from here.
            TVOXAInterface::GetSingleton()->GetMetaboliteGUIDList(
                guid, cVOXA_CompartmentIDRecirculationWater, true, true, metabolites);
            for (int i = 0; i < metabolites.Count(); ++i) {
                const TVOXAList* info = metabolites.Objects(i);
                AddMitigationRow(mitigation, info->Values(QLatin1String(cVOXA_SubstanceGUID)),
                                 info->Values(QLatin1String(cVOXA_SubstanceCode)));
            }
        }
    } catch (...) {
        // Closed on failure as well as at the end, to match the Open above; the error then goes on
        // to the caller.
        mitigation->Close();
        throw;
    }
    mitigation->Close();
}

// ---- list, project and start ----

TdciAssessments* TfrmAssessments::GetSelectedAssessment() const {
    // With the binding stopped and the list closed there is no row to ask for. An open list or a
    // running binding is left to the connector to answer.
    if (FgcAssessments->State() == gsStopped && !FdcAssessments->IsOpen()) return nullptr;
    return static_cast<TdciAssessments*>(FgcAssessments->SelectedObject());
}

void TfrmAssessments::SetProject(TdciProjects* aProject) {
    FProject = aProject;
    FProjectItemID = aProject ? aProject->ItemID() : QString();
    // The list gets a project id when there is a project; otherwise it keeps the last one, and
    // InitDatasetAssessments filters and locks it instead.
    if (aProject) FdcAssessments->SetProjectID(aProject->GetPROJECTID());
}

void TfrmAssessments::InitDatasetAssessments() {
    // Taken anew at every opening, because the selected project may have changed since the last
    // one.
    SetProject(FProjects ? FProjects->GetSelectedProject() : nullptr);
    if (FdcAssessments->IsOpen()) FdcAssessments->Close();
    // Without a project the list is empty and locked: the window shows nothing to edit.
    FdcAssessments->SetFilter(TrsdAssessments::NameProjectID() + QStringLiteral("=%d"),
                              {FProject ? FProject->GetPROJECTID() : -1});
    // Opened after the filter is set, so that it loads this project's rows: project 12 filters on
    // 12, no project on -1. The binding must be stopped by the caller, since the rows are replaced
    // here.
    FdcAssessments->Open();
    FdcAssessments->SetObjectListLocked(!FProject || FProject->IsLocked());
    FdcAssessments->SetCultivationType(GetCultivationType(ProjectCultivationType()));
}

void TfrmAssessments::Start() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const bool interactive = FgcAssessments->State() == gsInteractive;
        const int row = FgcAssessments->SelectedRowIndex();
        // Read before Stop, while the row index still refers to a row. A running binding with a
        // selected row gives that row's id; in other cases the last shown row is used.
        const QString keep =
            interactive && row >= 1 ? FgcAssessments->ItemIDOfRowIndex(row) : FItemID;
        // The binding has to let go of the rows before InitDatasetAssessments closes the list that
        // holds them.
        if (interactive) FgcAssessments->Stop();
        InitDatasetAssessments();
        FgcAssessments->Start(keep);
        InstallGridHint();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void TfrmAssessments::refreshGrid() {
    if (FgcAssessments->State() != gsStopped) FgcAssessments->Stop();
    InitDatasetAssessments();
    // Goes back to the row shown last, which ShowAssessment has recorded. Unlike Start, this does
    // not ask the grid for its selection.
    FgcAssessments->Start(FItemID);
    InstallGridHint();
    UpdateActions();
}

void TfrmAssessments::ReInitVoxa() {
    // The substances came from the library instance that is about to be destroyed, so they go
    // first.
    FreeSubstances();
    try {
        TVOXAInterface::DestroySingleton();
        // Cleared between destroying and creating: if creating fails, the member does not point at
        // the destroyed instance.
        iVoxa = nullptr;
        TVOXAInterface::CreateSingleton(QStringLiteral("."));
        iVoxa = TVOXAInterface::GetSingleton();
        if (iVoxa->VOXADBConnected()) {
            const int type = ProjectCultivationType();
            QStringList versions;
            // The models follow the cultivation type: surface water needs KORVA and LIMNEX, ground
            // water KORVA alone, and a soilless project EMISSIONCORE and LIMNEX. Without a project
            // the soilless pair is set.
            if (FProject && (type == ctSurfaceWater || type == ctGroundWater)) {
                versions << QStringLiteral("MODEL=KORVA/SHELL=SORAM;1");
                if (type == ctSurfaceWater)
                    versions << QStringLiteral("MODEL=LIMNEX/SHELL=SORAM;1");
            } else if (!FProject || type == ctSubstrate) {
                versions << QStringLiteral("MODEL=EMISSIONCORE/SHELL=SORAM;1")
                         << QStringLiteral("MODEL=LIMNEX/SHELL=SORAM;1");
            }
            // A refused version gives a warning and the loop goes on with the next one.
            for (const QString& version : versions)
                if (!iVoxa->SetModelVersions(version)) Warning(cVersionsFailed.arg(version));
            if (FProject) {
                QString compartments;
                if (type == ctSubstrate)
                    compartments = QStringLiteral("%1;%2;%3")
                                       .arg(cVOXA_CompartmentIDRecirculationWater)
                                       .arg(cVOXA_CompartmentIDSurfaceWater)
                                       .arg(cVOXA_CompartmentIDSediment);
                else if (type == ctSurfaceWater)
                    compartments = QStringLiteral("%1;%2;%3")
                                       .arg(cVOXA_CompartmentIDSoil)
                                       .arg(cVOXA_CompartmentIDSurfaceWater)
                                       .arg(cVOXA_CompartmentIDSediment);
                else if (type == ctGroundWater)
                    compartments = QString::number(cVOXA_CompartmentIDSoil);
                // A project type that matches none of the cases leaves the library's compartments
                // as they are.
                if (!compartments.isEmpty()) iVoxa->SetCompartments(compartments);
            }
        }
    } catch (const std::exception& e) {
        ErrorMes(QStringLiteral("unable restart Voxa ") + ErrorMessageOf(e) + QLatin1Char('"'));
    }
    // Also reached after an error was reported above. An exception raised from here on is not
    // caught in this method and goes to the caller.
    FetchSubstances();
    fillcbxSubstances();
}

void TfrmAssessments::SetGUI(int aCultivationType) {
    // Leaves the output tab when the project turns out to be a ground water one; the event filter
    // stops presses on that tab, but it may still be open from an earlier project.
    if (aCultivationType == ctGroundWater && FpcAssessment->currentWidget() == FtabOutput)
        FpcAssessment->setCurrentIndex(0);
    UpdateActions();
    if (FdcAssessments->IsOpen() && !FdcAssessments->HasItems()) {
        const QString key = QLatin1String(cRegSoftwareKey);
        QString doShow = ReadRegistryKeyValue(HKEY_CURRENT_USER, key, cRegDoShow);
        // Despite its name the value works as a switch-off: missing or 0 shows the hint, and
        // answering Yes stores 1, after which it is not shown again. Answering No stores nothing,
        // so the hint returns.
        if (doShow.isEmpty()) doShow = QStringLiteral("0");
        if (doShow == QLatin1String("0") &&
            MessageDlg(cNoAssessmentsHint, mtInformation, mbYes | mbNo) == mrYes)
            WriteRegistryKeyValue(HKEY_CURRENT_USER, key, cRegDoShow, true, QStringLiteral("1"));
    }
}

void TfrmAssessments::SetTitle() {
    const QString title = ApplicationTitle();
    if (!FProject) {
        setWindowTitle(QStringLiteral("%1 - Assessments").arg(title));
        return;
    }
    // The caption goes in with the last call, which fills both remaining markers at once. A
    // percent sign with a digit in a project's caption is therefore left as it is.
    setWindowTitle(
        QStringLiteral("%1 - Assessments [project: %2 - %3], type: %4")
            .arg(title)
            .arg(FProject->GetPROJECTID())
            .arg(FProject->GetCaption(), GetCultivationText(FProject->GetCultivationType())));
}

// ---- window life ----

void TfrmAssessments::showEvent(QShowEvent* aEvent) {
    QMainWindow::showEvent(aEvent);
    // Qt sends show events again when a hidden window reappears. The flag is set before the rest
    // runs, so the setup is done once even if an event arrives during it.
    if (FFormActivated) return;
    FFormActivated = true;
    // Half the window is taken off the middle of the free screen area: with 1920 by 1040 free and
    // a window of 1000 by 700, (959, 519) less (499, 349) puts the corner at (460, 170).
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // The selectors get their year before the binding starts: from then on they show the
    // selected row's time window (or 1 January to 31 December without a row), which the next
    // edit copies back into the row.
    for (TDayMonthSelector* selector : {FdmsStart, FdmsEnd}) selector->init(2001);
    FdmsStart->setDayMonthDate(EncodeDate(2001, 1, 1));
    FdmsEnd->setDayMonthDate(EncodeDate(2001, 12, 31));
    Guarded([this] {
        if (FProjects) FProjects->OpenProject(QString());
        // Follows OpenProject, because opening the list asks the projects window for its selected
        // project.
        Start();
    });
    FgrdAssessments->setFocus();
    FpcAssessment->setCurrentIndex(0);
    // Needs the project that Start has just set.
    SetTitle();
    repaint();
    // The user chooses a project at once, once the window is on the screen.
    QTimer::singleShot(0, this, [this] { FactProjects->trigger(); });
}

void TfrmAssessments::changeEvent(QEvent* aEvent) {
    QMainWindow::changeEvent(aEvent);
    if (aEvent->type() != QEvent::ActivationChange || isActiveWindow() || !isVisible()) return;
    // The binding is tested for null because activation events can arrive before the constructor
    // has made it. Without anything to save there is nothing to remind of.
    if (!FgcAssessments || !FgcAssessments->ActionStatus().Save) return;
    // Posted: the reminder comes after the switch to another window has ended; the
    // binding's own questions (modal boxes of this program) are no switch.
    QTimer::singleShot(0, this, [this] {
        // Asked again, since the state can change before the posted call runs: the window may be
        // active again or closed, or a modal box of the program may be open.
        if (!isVisible() || isActiveWindow() || QApplication::activeModalWidget()) return;
        // The changes may have been saved or cancelled in the meantime.
        if (!FgcAssessments->ActionStatus().Save) return;
        activateWindow();
        InfoMes(QStringLiteral(
            "Changes have not been saved to this item of Assessments, save or cancel first."));
    });
}
