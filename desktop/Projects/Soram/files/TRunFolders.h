#pragma once
// The run folders on disk: <data folder>/Projects/<project id>/<assessment id>/, in which the
// models of an assessment's chain run. The model chain makes and empties them; the windows
// remove those of the projects and assessments the user deletes. Removal keeps to the
// projects folder: an empty path, the projects folder itself and anything outside it are
// refused, no link is followed, and a folder that could not be emptied counts as a failure.

#include <QString>

class TRunFolders {
  public:
    // The run folders below aProjectsFolder (<data folder>/Projects/).
    explicit TRunFolders(const QString& aProjectsFolder);
    // Those of the data folder the user chose ("DataPath" of the user's settings); without
    // one the projects folder is empty and every removal is refused.
    static TRunFolders OfUsersDataFolder();
    // <aDataPath>/Projects/, or empty for an empty aDataPath.
    static QString ProjectsFolderOf(const QString& aDataPath);

    // With a trailing separator.
    const QString& ProjectsFolder() const { return FProjectsFolder; }
    // The projects folder followed by the project id, with a trailing separator when
    // aTrailing.
    QString ProjectDir(int aProjectID, bool aTrailing) const;
    QString AssessmentDir(int aProjectID, int aAssessmentID) const;

    // Makes the project's folder with its parents; true when it exists.
    bool CreateProjectDir(int aProjectID) const;
    // Makes the folder aDir (one level: its parent must exist); with doRemove it is removed
    // first with all it holds, and a folder that cannot be removed fails: nothing of an
    // earlier run may pass. True when the folder exists afterwards.
    bool CreateAssessmentDir(const QString& aDir, bool doRemove) const;
    // Remove the folder of a deleted project with its assessments' folders, or that of a
    // deleted assessment. True when no such folder is left (also when there was none).
    bool RemoveProjectDir(int aProjectID) const;
    bool RemoveAssessmentDir(int aProjectID, int aAssessmentID) const;

  private:
    bool RemoveDeletedDir(const QString& aDir) const;

    QString FProjectsFolder;
};
