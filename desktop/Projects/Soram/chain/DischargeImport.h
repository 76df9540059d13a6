#pragma once
// Imports the days on which filter water is discharged: runs the water-flow model for every
// water-model file whose nutrient emission reuses filter water and replaces that file's
// discharge days by the starts of discharge in the model's .wat output.
//
// A file's days are replaced only as a whole: the output is read completely first, then the
// old days are deleted and the new ones inserted in one transaction. A failed run, a
// missing or unreadable .wat or a database error leaves the old days as they were, and the
// report names the file and the reason.

#include <QString>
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
    // Replaces the discharge days of one water-model file by the starts read from aWatFile.
    static void ImportWatFile(int aWaterModelFilesID, const QString& aWatFile);
    // Replaces the discharge days of one water-model file, in one transaction.
    static void ReplaceDischargeDays(int aWaterModelFilesID, const std::vector<TDateTime>& aStarts);

  private:
    TVelmorModelHydrovan& FRunner;
    QString FWorkFolder;
};
