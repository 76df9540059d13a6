#pragma once
// Short look-ups in the reference data and the projects. Each answers from the first
// matching row; a missing row gives the answer named beside the function, which is the
// only sign that nothing was found.

#include <QString>

// FILTERWATERREUSED of the nutrient emission period; false without the period.
bool isReciculationEmission(int aEmissionID);
// The project's NUTRIENTEMISSIONID; 1 without the project.
int getNutrientEmissionID(int aProjectID);
// CAPTION of the project's nutrient emission period; "empty" without the period.
QString getNutrientEmissionCaption(int aProjectID);
// XMLFILENAME of the water-model file of the crop's water-flow scenario and the project's
// period; empty without one.
QString getXMLFileName(int aProjectID, const QString& aCropCode);
// WATERMODELFILESID of the water-model file of a water-flow scenario and a period, the one
// whose discharge days the application checker reads; -1 without one.
int getWaterModelFilesID(int aHydrovanID, int aNutrientEmissionID);
// The project reuses filter water (period 3 or 5); false without the project.
bool SoillessWithReusedFilterWater(int aProjectID);
// KORVACODE of the application type; empty without the type.
QString getApplicationTypeCode(int aTypeID);
// SCENARIO_HYDROVAN_ID of the crop's scenario row; -1 without the row.
int getHydrovanID(const QString& aCropCode);
