#pragma once
// The windows that the assessments window opens on its selected assessment. Each editor is
// created for one use, shown modally and released; it answers its "...Changed" flag, after
// which the assessment's results are no longer valid.
#include "GeneralConstants.h"

class QWidget;
class TdciAssessments;

// The applications of an assessment (projects without reused filter water, or with it and
// no interval).
bool EditApplications(QWidget* aParent, TdciAssessments* aAssessment,
                      TCultivationType aCultivationType);
// The applications of an assessment of a project with reused filter water and an interval.
bool EditApplicationsReusedFilterWater(QWidget* aParent, TdciAssessments* aAssessment,
                                       TCultivationType aCultivationType, int aNutrientEmissionID,
                                       int aHydrovanID);
// The removal fractions of the substance and its metabolites.
bool EditMitigation(QWidget* aParent, TdciAssessments* aAssessment);
// The exposure periods.
bool EditTWA(QWidget* aParent, TdciAssessments* aAssessment);
// The water-model files and the import of new discharge days.
void EditWaterModelFiles(QWidget* aParent);
