#pragma once
// Cultivation type of a project: it picks the model chain, the options the
// assessments window offers and the default percentile of new assessments.

#include <QString>

enum TCultivationType {
    ctSubstrate = 1,     // soilless, emission to surface water
    ctSurfaceWater = 2,  // soil-bound, emission to surface water
    ctGroundWater = 3,   // soil-bound, leaching to groundwater
    ctUnknown = 4        // any other stored value
};

// Display texts; the dash is the twelfth character in all three.
extern const QString cSUBSTRATE;
extern const QString cSURFACEWATER;
extern const QString cGROUNDWATER;

TCultivationType GetCultivationType(int aType);
QString GetCultivationText(int aType);
QString GetCultivationText(TCultivationType aType);
