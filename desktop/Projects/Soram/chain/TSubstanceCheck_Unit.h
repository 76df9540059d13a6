#pragma once
// The substance checksum check: results stay valid only for the substance data they were
// computed with. Compares each assessment's stored checksum with the substance library's,
// invalidates results whose substance changed or vanished, keeps the mitigation rows in
// step with the metabolites formed in recirculation water, and tells the user which
// assessments were affected.

#include <QString>

class TdcMitigation;
class TdciProjects;

// Recirculation water: the compartment whose metabolites get mitigation rows.
inline constexpr int cRecWater = 4;

// Runs the check over the project's assessments. True when a substance changed or
// vanished. Errors of the library or the database pass to the caller.
bool doCheckSubstanceChecksums(TdciProjects* aProject);

// Adds a saved mitigation row of 0 for the substance or metabolite aGUID to the open list.
void AddMitigationRow(TdcMitigation* aMitigation, const QString& aGUID, const QString& aCaption);
