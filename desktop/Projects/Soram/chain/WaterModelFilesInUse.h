#pragma once
// What valid results read of the water-model files. The row of a water-model file that an
// assessment reads is picked by its crop's water-flow scenario and its project's period.
// Every assessment of a soilless project runs the water-flow model with that row's XML model
// file. An assessment whose applications are placed against discharge days (reused filter
// water, "Manage application with regard to discharge" ticked) reads the row's days and, when
// none of them falls in the simulated years 2000 to 2006, the row's model file name, which
// its Status then names. When what an assessment read changes, its results are no longer what
// the data would give: they are cleared, with the note in its Status.

#include <QStringList>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "QORExtTypes.h"

// Date-times to the minute, in order: days compared as a whole, whatever their order.
std::vector<qint64> DischargeMinutes(const std::vector<TDateTime>& aDays);

// Clears the results of every assessment with valid results, in every project, whose
// applications are placed against discharge days and for whose water-flow scenario and period
// aDaysChanged answers true. Answers them as "<project>: <assessment>".
QStringList InvalidateDischargeResults(
    const std::function<bool(int aHydrovanID, int aNutrientEmissionID)>& aDaysChanged);

// The assessments whose results a change cleared, named as above, each once.
struct TInvalidatedResults {
    QStringList DaysChanged;  // their discharge days changed
    QStringList FileChanged;  // their days did not, the rest of their water-model file did
};

// What the user is told about the assessments that lost their results because their
// water-model file changed, though not its days.
inline constexpr const char* cWaterModelFileChanged =
    "Results of next assessments are invalid because used water-model file has changed: ";

// What the valid results read of the water-model files at one moment, to compare with later.
class TWaterModelFilesInUse {
  public:
    // Reads it now.
    TWaterModelFilesInUse();
    // Clears the results whose water-model file now reads differently from construction.
    TInvalidatedResults InvalidateChanged() const;

  private:
    // What the runs read of the row a water-flow scenario and a period pick.
    struct TFileRead {
        QString XMLFileName;
        QString NamedFile;  // the model file name where no day falls in the simulated years
        std::vector<qint64> Days;
    };
    static TFileRead Read(int aHydrovanID, int aNutrientEmissionID);

    using TScenarioPeriod = std::pair<int, int>;  // water-flow scenario, period
    std::map<TScenarioPeriod, TFileRead> FRead;
};
