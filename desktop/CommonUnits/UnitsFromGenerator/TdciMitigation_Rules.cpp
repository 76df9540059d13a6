// The removal fraction of a mitigation row.
#include "TdcMitigation_Unit.h"

void TdciMitigation::_Validate() {
    TQORDatabaseClassItem::_Validate();
    const double fraction = GetMitigation();
    // The empty marker is a tiny positive number that would pass the range test below, so it is
    // refused first; 0 and 1 themselves are allowed.
    if (IsEmptyDouble(fraction)) {
        throw EQORStateValueError(QStringLiteral("Removal fraction cannot be empty"));
    }
    if (!(fraction >= 0 && fraction <= 1)) {
        throw EQORStateValueError(QStringLiteral("Removal fraction should be between [0 and 1]"));
    }
}
