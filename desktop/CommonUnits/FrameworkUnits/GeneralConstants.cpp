/*
 * Turns a stored cultivation number into its enum value and display text, with the number going
 * through the enum so that both overloads agree.
 */
#include "GeneralConstants.h"

const QString cSUBSTRATE = QStringLiteral("Soilless   - surface water");
const QString cSURFACEWATER = QStringLiteral("Soil-bound - surface water");
const QString cGROUNDWATER = QStringLiteral("Soil-bound - ground water");

TCultivationType GetCultivationType(int aType) {
    switch (aType) {
        case 1:
            return ctSubstrate;
        case 2:
            return ctSurfaceWater;
        case 3:
            return ctGroundWater;
        // Numbers outside 1 to 3, such as 0 or 7, end here and are shown as "Unknown" instead of
        // raising an error.
        default:
            return ctUnknown;
    }
}

QString GetCultivationText(int aType) {
    return GetCultivationText(GetCultivationType(aType));
}

QString GetCultivationText(TCultivationType aType) {
    switch (aType) {
        case ctSubstrate:
            return cSUBSTRATE;
        case ctSurfaceWater:
            return cSURFACEWATER;
        case ctGroundWater:
            return cGROUNDWATER;
        default:
            return QStringLiteral("Unknown");
    }
}
