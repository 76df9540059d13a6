#pragma once
// The discharge days that valid results rest on. An assessment whose applications are placed
// against discharge days (reused filter water, "Manage application with regard to discharge"
// ticked) reads the days of the water-model file that its crop's water-flow scenario and its
// project's period pick. When those days change, its results are no longer what the data
// would give: they are cleared, with the note on the days in its Status.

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

// The days read by the valid results at one moment, to compare with later.
class TDischargeDaysInUse {
  public:
    // Reads them now.
    TDischargeDaysInUse();
    // Clears the results whose days now differ from those read at construction; answers
    // them as InvalidateDischargeResults does.
    QStringList InvalidateChanged() const;

  private:
    using TScenarioPeriod = std::pair<int, int>;  // water-flow scenario, period
    std::map<TScenarioPeriod, std::vector<qint64>> FDays;
};
