/*
 * Builds the paths of run folders by joining ids to one stored projects folder, and makes or
 * removes those folders on disk. The joins add no separator after the projects folder, so the
 * constructor makes sure it ends in one. Creation is judged by what stands on disk afterwards, and
 * both removals share one path that hands RemoveDirectory the projects folder along with the
 * target.
 */
#include "TRunFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "ApplicationSettings.h"
#include "Utils.h"

namespace {

// An empty path stays empty, since a slash added to it would name the file system's root; "/data"
// becomes "/data/".
QString WithDelimiter(const QString& aPath) {
    return aPath.isEmpty() || aPath.endsWith(QLatin1Char('/')) ? aPath : aPath + QLatin1Char('/');
}

}  // namespace

TRunFolders::TRunFolders(const QString& aProjectsFolder)
    : FProjectsFolder(WithDelimiter(aProjectsFolder)) {}

TRunFolders TRunFolders::OfUsersDataFolder() {
    return TRunFolders(ProjectsFolderOf(ReadRegistryKeyValue(
        HKEY_CURRENT_USER, QLatin1String(cRegSoftwareKey), QLatin1String(cRegDataPath))));
}

QString TRunFolders::ProjectsFolderOf(const QString& aDataPath) {
    if (aDataPath.isEmpty()) return QString();
    return WithDelimiter(aDataPath) + QStringLiteral("Projects/");
}

QString TRunFolders::ProjectDir(int aProjectID, bool aTrailing) const {
    return FProjectsFolder + QString::number(aProjectID) +
           (aTrailing ? QStringLiteral("/") : QString());
}

// With "/data/Projects/", project 12 and assessment 7 this gives "/data/Projects/12/7", without a
// trailing slash.
QString TRunFolders::AssessmentDir(int aProjectID, int aAssessmentID) const {
    return ProjectDir(aProjectID, true) + QString::number(aAssessmentID);
}

bool TRunFolders::CreateProjectDir(int aProjectID) const {
    const QString dir = ProjectDir(aProjectID, false);
    if (!QFileInfo::exists(dir)) QDir().mkpath(dir);
    // A plain file of that name passes the existence test above but fails here.
    return QFileInfo(dir).isDir();
}

bool TRunFolders::CreateAssessmentDir(const QString& aDir, bool doRemove) const {
    if (doRemove && QFileInfo::exists(aDir) && !RemoveDirectory(aDir, FProjectsFolder))
        return false;
    QThread::msleep(2);
    if (!QFileInfo::exists(aDir)) QDir().mkdir(aDir);
    QThread::msleep(2);
    return QFileInfo(aDir).isDir();
}

bool TRunFolders::RemoveDeletedDir(const QString& aDir) const {
    const QFileInfo folder(aDir);
    // A link in the folder's place (a dangling one too) is refused, as RemoveDirectory
    // refuses it; only a name that is not there at all is no folder left.
    if (!folder.exists() && !folder.isSymLink()) return true;
    return RemoveDirectory(aDir, FProjectsFolder);
}

bool TRunFolders::RemoveProjectDir(int aProjectID) const {
    return RemoveDeletedDir(ProjectDir(aProjectID, false));
}

bool TRunFolders::RemoveAssessmentDir(int aProjectID, int aAssessmentID) const {
    return RemoveDeletedDir(AssessmentDir(aProjectID, aAssessmentID));
}
