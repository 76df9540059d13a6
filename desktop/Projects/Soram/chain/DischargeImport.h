#pragma once
// Imports the days on which filter water is discharged: runs the water-flow model for every
// water-model file whose nutrient emission reuses filter water and replaces that file's
// discharge days by the starts of discharge in the model's .wat output.
//
// A file's days are replaced only as a whole: the output is read completely first, then the
// old days are deleted and the new ones inserted in one transaction. A failed run, a
// missing or unreadable .wat or a database error leaves the old days as they were, and the
// report names the file and the reason.
//
// Results calculated against a file's old days are stale once its days change: before the
// new days are stored, every assessment with valid results that manages its applications
// with regard to discharge and reads that file's days loses its results, in every project.

#include <QString>
#include <QStringList>
#include <vector>

#include "QORExtTypes.h"

class TVelmorModelHydrovan;
class TdcWaterModelFiles;
class TdciWaterModelFiles;

class TDischargeImport {
  public:
    // aWorkFolder: where the model runs, with a trailing separator.
    TDischargeImport(TVelmorModelHydrovan& aRunner, const QString& aWorkFolder);

    // Every row of aList (opened here) from the first; answers the report.
    QString Run(TdcWaterModelFiles& aList);
    // One row: runs the model with its XML model file and imports the output. Raises with
    // the reason when the days could not be replaced.
    void ImportRow(TdciWaterModelFiles* aRow);
    // Replaces the discharge days of one water-model file by the starts read from aWatFile
    // (see ReplaceDischargeDays).
    static void ImportWatFile(int aWaterModelFilesID, const QString& aWatFile,
                              QStringList* aInvalidated = nullptr);
    // Replaces the discharge days of one water-model file, in one transaction. When they
    // differ from the stored ones, the results that depend on them are cleared first, and
    // the assessments that lost them are added to aInvalidated as "<project>: <assessment>",
    // also when the replacement then fails.
    static void ReplaceDischargeDays(int aWaterModelFilesID, const std::vector<TDateTime>& aStarts,
                                     QStringList* aInvalidated = nullptr);
    // Clears the results that were calculated with the discharge days of a water-model file
    // (also the note on them in the Status); answers the assessments as above.
    static QStringList InvalidateResultsOfFile(int aWaterModelFilesID);
    // The assessments that lost their results in Run so far.
    const QStringList& Invalidated() const { return FInvalidated; }

  private:
    TVelmorModelHydrovan& FRunner;
    QString FWorkFolder;
    QStringList FInvalidated;
};

// What the user is told about the assessments an import of discharge days invalidated.
inline constexpr const char* cDischargeDaysChanged =
    "Results of next assessments are invalid because discharge days of used water-model file "
    "have changed: ";
