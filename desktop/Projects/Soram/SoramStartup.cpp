/*
 * Runs the program from its first dialog to its shutdown. RunSoramDesk starts the substance
 * library, then StartMainWindow creates the settings, the database connection and the singletons
 * that need it, and imports the default substances; only after that are windows made and the
 * message loop entered. Most failures are shown where they are caught, while a cancelled folder
 * choice travels up to StartMainWindow, which reports it once. The shutdown follows handled
 * failures as well as normal runs, so it has to cope with a start that stopped halfway.
 */
#include "SoramStartup.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <memory>

#include "ApplicationSettings.h"
#include "ApplicationTitle.h"
#include "DBVersion.h"
#include "QORDatabaseConnection.h"
#include "QORException.h"
#include "QORMessageBoxes.h"
#include "QORSaver.h"
#include "TDTG_unit.h"
#include "TModelManager.h"
#include "TVOXAInterface.h"
#include "TfrmAssessments.h"
#include "TfrmDBUpdateLog_2.h"
#include "TfrmDBUpdate_Unit.h"
#include "TfrmFindInGrid_Unit.h"
#include "TfrmProjects_Unit.h"
#include "Utils.h"
#include "VersionInfo.h"

namespace {

// The silent abort of a start that its own dialogs already explained.
class EAbort : public Exception {
  public:
    // A type of its own lets StartMainWindow tell this abort from other exceptions and leave out
    // its error box.
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

const QString cNoDataFolderEnd = QStringLiteral(
    "\r\rSoram keeps its projects and database in that folder and cannot start without it. "
    "Start Soram again to choose one.");

}  // namespace

bool& ApplicationCanStart() {
    static bool canStart = true;
    return canStart;
}

bool CreateAllSingletonObjects() {
    bool result = false;
    try {
        TApplicationSettings::CreateSingleton();
        const TApplicationSettings* settings = TApplicationSettings::GetSingleton();
        // The template is copied only when the database file is missing, so an existing database
        // is never overwritten here.
        if (!QFileInfo::exists(settings->DatabaseName())) {
            const QString source = settings->AppDir() + QStringLiteral("_Soram.MDB");
            if (!FileCopy(source, settings->DatabaseName()) ||
                !QFileInfo::exists(settings->DatabaseName())) {
                // A data folder that could be written when it was chosen, and no longer can.
                const QString problem = DataFolderProblem(settings->DataPath());
                throw Exception(QStringLiteral("The database %1 could not be made from %2.")
                                    .arg(QDir::toNativeSeparators(settings->DatabaseName()),
                                         QDir::toNativeSeparators(source)) +
                                (problem.isEmpty() ? QString() : QLatin1Char('\r') + problem));
            }
        }
        TQORDatabaseConnection::CreateSingleton();
        TQORDatabase* db = TQORDatabaseConnection::GetSingleton()->QORDatabase();
        // The Boolean texts are set before Connect, so they are in place when the schema update
        // runs.
        db->SetBoolTrue(cDBBoolTrue);
        db->SetBoolFalse(cDBBoolFalse);
        {
            auto update = std::make_unique<TfrmDBUpdate>(std::make_shared<TQtDBUpdateDialogs>());
            update->SetApplicationTitle(ApplicationTitle());
            update->SetDataBaseName(settings->DatabaseName());
            // The lambda holds a reference to update, which dies at the end of this block, while
            // the database lives on. The updater must therefore be taken off again on both ways
            // out, after a connection and after an exception.
            db->SetDBUpdater([&update](TQORDatabase* aDB, int aVersion, bool aForce) {
                return update->UpdateDB(aDB, aVersion, aForce);
            });
            try {
                TQORDatabaseConnection::Connect(dtOpenODBCMSAccess, QString(),
                                                settings->DatabaseName(), settings->UserName(),
                                                settings->Password(), false);
            } catch (...) {
                db->SetDBUpdater(nullptr);
                throw;
            }
            db->SetDBUpdater(nullptr);
        }
        YieldNow();
        result = db->Connected();
        // These objects are created only on an open database; the answer then depends on
        // CreateDTG_List as well.
        if (result) {
            TQORSaver::CreateSingleton();
            TDBVersion::CreateSingleton();
            TModelManager::CreateSingleton();
            result = CreateDTG_List();
        }
    } catch (const ENoDataFolderChosen&) {
        // The user's own choice, not a failure: the start says so once (StartMainWindow).
        throw;
    } catch (const std::exception& e) {
        ErrorMes(QStringLiteral("Unable to start [create singleton objects]") + ErrorMessageOf(e) +
                 QLatin1Char('"'));
        // The application's exception box.
        MessageDlg(ErrorMessageOf(e), mtError, mbOK);
    }
    return result;
}

// Also frees two objects that CreateAllSingletonObjects does not make: the substance library
// interface and the version reader. The settings go after the database connection, which was
// created after them.
void DestroyAllSingletonObjects() {
    // The substance library is ended and unloaded before the database closes.
    TVOXAInterface::DestroySingleton();
    RemoveDTG_List();
    TModelManager::DestroySingleton();
    TDBVersion::DestroySingleton();
    TQORSaver::DestroySingleton();
    TQORDatabaseConnection::DestroySingleton();
    TApplicationSettings::DestroySingleton();
    TVersionInfo::DestroySingleton();
}

void LoadDefaultSubstances() {
    try {
        TVOXAInterface* voxa = TVOXAInterface::GetSingleton();
        // Without an open library database the import is skipped silently and the start goes on.
        if (!voxa->VOXADBConnected()) return;
        const QString folder = TApplicationSettings::ProgramFolder();
        // The three texts are the field separator, the decimal separator and the text qualifier.
        // The decimal separator is fixed by the files, whatever the user's regional settings are.
        voxa->ImportSubstances(folder + QStringLiteral("Substances.csv"), QStringLiteral(","),
                               QStringLiteral("."), QStringLiteral("\""), true, true);
        // Metabolites belong to a parent substance, so the substances are imported first.
        voxa->ImportMetabolites(folder + QStringLiteral("Metabolites.csv"), QStringLiteral(","),
                                QStringLiteral("."), QStringLiteral("\""), true);
    } catch (const std::exception& e) {
        ErrorMes(QStringLiteral("Unable to load default substances ") + ErrorMessageOf(e) +
                 QLatin1Char('"'));
    }
}

void SetApplicationTitleWithVersion() {
    // Called twice in a normal start, by RunSoramDesk and again by StartMainWindow; the test keeps
    // the second call from creating the singleton again.
    if (!TVersionInfo::Created()) TVersionInfo::CreateSingleton();
    SetApplicationTitle(QStringLiteral("%1 %2 ").arg(
        cApplicationTitle, TVersionInfo::GetSingleton()->MinimalVersionWithoutBuild()));
}

bool StartMainWindow() {
    try {
        QLocale::setDefault(QLocale::c());
        SetApplicationTitleWithVersion();
        if (!CreateAllSingletonObjects()) throw EAbort();
        // Its result is not asked for: the function reports a failed import itself, and the
        // program can start without the default substances.
        LoadDefaultSubstances();
        return true;
    } catch (const ENoDataFolderChosen& e) {
        // This handler has to stand before the one for std::exception, which would otherwise take
        // the cancelled choice as a failure and show its boxes.
        MessageDlg(e.Message() + cNoDataFolderEnd, mtInformation, mbOK);
        ApplicationCanStart() = false;
        return false;
    } catch (const std::exception& e) {
        MessageDlg(ErrorMessageOf(e) + QStringLiteral(" exception occured"), mtInformation, mbOK);
        ApplicationCanStart() = false;
        // An EAbort gets only the box above; the cause was shown before it was thrown.
        if (!dynamic_cast<const EAbort*>(&e)) MessageDlg(ErrorMessageOf(e), mtError, mbOK);
        return false;
    }
}

int RunSoramDesk(QApplication& aApplication) {
    aApplication.setApplicationName(QStringLiteral("SoramDesk"));
    // The plain title comes first, so that a box shown before the version is known already bears
    // the program's name.
    SetApplicationTitle(cApplicationTitle);
    // The flag is a static that outlives a run, so a failed earlier run in the same process must
    // not block this one.
    ApplicationCanStart() = true;
    // The C locale makes default number conversions use a decimal point, matching the "." handed
    // to the substance library below.
    QLocale::setDefault(QLocale::c());
    int exitCode = 0;
    try {
        // Every box of the start, the substance library's first, bears the title with the
        // version that the later ones show.
        SetApplicationTitleWithVersion();
        // The substance library is found, loaded and started before any window exists.
        TVOXAInterface::SetFileChooser([](const QString& aFilter) {
            return QFileDialog::getOpenFileName(nullptr, QString(), QString(), aFilter);
        });
        TVOXAInterface::CreateSingleton(QStringLiteral("."));
        if (StartMainWindow() && ApplicationCanStart()) {
            TfrmFindInGrid::CreateSingleton();
            // The main window first, then the projects window from which it opens projects;
            // closing the main window ends the program.
            auto assessments = std::make_unique<TfrmAssessments>();
            // Each window holds a plain pointer to the other. The projects window is declared
            // second so that it is also destroyed first when an exception leaves this block.
            auto projects = std::make_unique<TfrmProjects>(assessments.get());
            assessments->SetProjectsWindow(projects.get());
            assessments->show();
            exitCode = aApplication.exec();
            // The windows' lists close while the database is still open.
            projects.reset();
            assessments.reset();
        } else {
            // The start's own boxes said why; the program ends without a window, as a failure.
            exitCode = 1;
        }
    } catch (const std::exception& e) {
        ErrorMes(QStringLiteral("Unable to start: ") + ErrorMessageOf(e) + QLatin1Char('"'));
        exitCode = 1;
    }
    // Stands after the try block, so it runs for a normal end, a refused start and a caught
    // exception alike. The two main windows are gone by then, being local to that block.
    TfrmFindInGrid::DestroySingleton();
    DestroyAllSingletonObjects();
    return exitCode;
}
