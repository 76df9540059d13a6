/*
 * Decides from a database's version number whether its connection may stay open, and runs the
 * upgrade scripts when the user agrees. UpdateDB sorts out the versions that are refused or
 * already right, and passes the remaining ones to RunUpdate. That method makes a backup, walks
 * through the step table and reports progress in a log. Messages and logs go through the dialogs
 * object given to the constructor, so no window is created directly here.
 */
#include "TfrmDBUpdate_Unit.h"

#include "QORDatabase.h"
#include "QORException.h"

TfrmDBUpdate::TfrmDBUpdate(std::shared_ptr<TDBUpdateDialogs> aDialogs)
    : FDialogs(std::move(aDialogs)) {
    QOR_ASSERT(FDialogs != nullptr, QStringLiteral("internal error"));
    // The steps form a chain and must stay in ascending order, because RunUpdate goes through the
    // list once. Each step has to start at the version where the one before it ended.
    FSteps = {
        {1,
         2,
         QStringLiteral("Lock example projects"),
         {QStringLiteral("update projects set locked=true where projectid in (1,2,3)"),
          QStringLiteral("<commit>")}},
        {2, 3, QStringLiteral("Update project 3"), {}},
    };
}

TfrmDBUpdate::~TfrmDBUpdate() = default;

bool TfrmDBUpdate::UpdateDB(TQORDatabase* aDB, int aCurrentDBVersion, bool aForceUpdates) {
    QOR_ASSERT(aDB != nullptr, QStringLiteral("internal error"));
    const QString version = QString::number(aCurrentDBVersion);
    const QString& title = FApplicationTitle;
    // Versions 1 and 2 are refused ahead of the general comparison, each with its own advice, so
    // they do not reach RunUpdate.
    if (aCurrentDBVersion == 1) {
        FDialogs->MessageDlg(
            QStringLiteral("The Soram database with version ") + version +
                QStringLiteral(
                    " is too low for this application, please reinstall this version of ") +
                title + QStringLiteral("\n\r") +
                QStringLiteral("And select a different data directory then Soram 1.1.1 is using"),
            mtError, mbOK);
        return false;
    }
    if (aCurrentDBVersion == 2) {
        FDialogs->MessageDlg(
            QStringLiteral("The Soram database with version ") + version +
                QStringLiteral(
                    " is too low for this application, please reinstall this version of ") +
                title + QStringLiteral("\n\r") +
                QStringLiteral("And remove this existing database: ") + FDataBaseName,
            mtError, mbOK);
        return false;
    }
    if (aCurrentDBVersion == cRequiredDBVersion) return true;
    if (aCurrentDBVersion > cRequiredDBVersion) {
        FDialogs->MessageDlg(
            QStringLiteral("The ") + title + QStringLiteral(" database with version ") + version +
                QStringLiteral(" is too high for this application, try to use a newer "
                               "version of this application and try again."),
            mtConfirmation, mbOK);
        return false;
    }
    // Only versions below 1 get this far, as 1, 2, the required version and higher ones have
    // returned above.
    const QString needs = QStringLiteral("The ") + title +
                          QStringLiteral(" database with version ") + version +
                          QStringLiteral(" needs updating to version ") +
                          QString::number(cRequiredDBVersion) + QStringLiteral(".");
    // A forced update informs the user but offers no choice; the answer is ignored.
    if (aForceUpdates) {
        FDialogs->MessageDlg(needs, mtInformation, mbOK);
    } else {
        const QString ask = needs + QStringLiteral("\r") +
                            QStringLiteral("Performing this update could invalidate all output !") +
                            QStringLiteral("\r\r") +
                            QStringLiteral("Do you want to continue updating this database ?");
        // Any answer other than OK refuses the update, and nothing has been changed or backed up
        // at that point.
        if (FDialogs->MessageDlg(ask, mtConfirmation, mbOK | mbCancel) != mrOk) return false;
    }
    return RunUpdate(aDB, aCurrentDBVersion);
}

bool TfrmDBUpdate::RunUpdate(TQORDatabase* aDB, int aCurrentDBVersion) {
    // The backup comes before the first step, so that it holds the database as it was.
    aDB->CreateDBBackupFile(aCurrentDBVersion);
    // The window is released when this returns, also when a step fails.
    std::unique_ptr<TDBUpdateLog> log = FDialogs->CreateLog();
    log->SetApplicationTitle(FApplicationTitle);
    int version = aCurrentDBVersion;
    for (const TDBUpdateStep& step : FSteps) {
        // A step runs only if it starts at the version reached so far. A start at 1 would run 1 to
        // 2, then 2 to 3, and stop at the required version.
        if (version != step.FromVersion || version >= cRequiredDBVersion) continue;
        // Logged before the script runs, so that the log names the step in progress.
        log->AddLine(step.ToVersion, version, false, step.Caption);
        version = aDB->SingleVersionUpdate(step.Script);
        // The version reported after the script must be the step's target; otherwise the next step
        // would start from a wrong schema.
        QOR_ASSERT(version == step.ToVersion, QStringLiteral("Assertion failure"));
        log->AddLine(step.ToVersion, version, true, step.Caption);
    }
    bool result = false;
    // The verdict rests on the version asked from the database again, not on the local counter.
    if (aDB->DBVersion() == cRequiredDBVersion) {
        log->AddText(QStringLiteral("The database upgrade is complete"));
        result = true;
    } else {
        log->AddText(QStringLiteral("INTERNAL ERROR: the database upgrade is not complete"));
    }
    // Waits for the user after success and failure alike, so the verdict can be read before the
    // result decides about the connection.
    log->ShowFinished();
    return result;
}
