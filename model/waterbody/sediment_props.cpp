// SEDIMENT: per-layer property store, the two table readers and the physical properties.
#include <cmath>

#include "shell/fortran_format.h"
#include "shell/shell_io.h"
#include "shell/text_trim.h"
#include "waterbody/sediment.h"

namespace limnex {

using namespace io;

namespace {

// Tells how the first column of a property table is read: as a depth to interpolate over, or as
// the number of a horizon.
enum class Mode { Interpolate, Horizon };

// Limits for the rows of one table; a limit without a value is not checked.
struct Bounds {
    std::optional<double> minDepth, maxDepth, minValue, maxValue;
};

// Checks one row of a property table and turns an interpolation depth into a z coordinate.
void checkRow(Modules& m, const std::string& table, Mode mode, const Bounds& b, double& x,
              double y) {
    // Depth limits apply only when the first column is a depth; a horizon number is not compared
    // with them. The value limits below hold in both modes.
    if (mode == Mode::Interpolate) {
        if (b.minDepth) checkForMinimum(m, table, x, *b.minDepth);
        if (b.maxDepth) checkForMaximum(m, table, x, *b.maxDepth);
    }
    if (b.minValue) checkForMinimum(m, table, y, *b.minValue);
    if (b.maxValue) checkForMaximum(m, table, y, *b.maxValue);
    // The sign changes only after the checks, because the limits are stated as positive depths. x
    // refers to the caller's array entry, so a depth of 0.3 is stored as -0.3, ready to compare
    // with Z_.
    if (mode == Mode::Interpolate) x = -x;
}

}  // namespace

// Fills layers 1..N from the rows X(1..R), Y(1..R): interpolated at the layer nodes, or by the
// horizon number of each layer (the first matching row, or the last when lastMatch is set).
void SEDIMENT::fillFromRows(SEDIMENTPROPERTY& p, const std::vector<double>& X,
                            const std::vector<double>& Y, bool interpolate, bool lastMatch,
                            const char* routine, const std::string& table,
                            const std::string& missingHorizon) {
    // Entry 0 of X and Y is a placeholder, so both must hold at least that one entry.
    const int R = static_cast<int>(X.size()) - 1;
    if (interpolate) {
        // The interpolation gets zero-based copies without the placeholder. The order is Down
        // because z decreases as the depth in the table increases.
        std::vector<double> xs(X.begin() + 1, X.end()), ys(Y.begin() + 1, Y.end());
        for (int lay = 1; lay <= NUMLAY; ++lay)
            p.LAY[lay] = tableInterpolation(m_, xs, ys, Z_[lay], SortOrder::Down);
        return;
    }
    // One row for each horizon is required. Repeating a number does not help: with three horizons
    // and rows 1, 2, 2 the count is right, but the search below finds no row for horizon 3 and
    // stops.
    if (R != NUMHOR)
        fatal(m_, routine,
              "Number of rows in table " + table + " does not correspond with number of horizons");
    for (int lay = 1; lay <= NUMLAY; ++lay) {
        int found = 0;
        // Without lastMatch the loop ends at the first hit; with it, later hits replace earlier
        // ones. Row numbers are read as reals and cut to whole numbers before the comparison.
        for (int r = 1; r <= R && (lastMatch || found == 0); ++r)
            if (static_cast<int>(std::trunc(X[r])) == HOR[lay]) found = r;
        if (found == 0) {
            std::string message = missingHorizon;
            // The first % in the message marks the place of the horizon number; a message without
            // one is shown unchanged.
            const auto at = message.find('%');
            if (at != std::string::npos) message.replace(at, 1, fmtIntFit(2, HOR[lay]));
            fatal(m_, routine, message);
        }
        p.LAY[lay] = Y[found];
    }
}

void SEDIMENT::CREATESEDIMENTPROPERTY(SEDIMENTPROPERTY& p) const {
    // The size comes from NUMLAY, so the sediment profile must have been read first. Earlier
    // contents are replaced by zeros, which allows a property to be created again.
    p.LAY.assign(NUMLAY + 1, 0.0);
    p.count = NUMLAY;
    p.created = true;
}

void SEDIMENT::DESTROYSEDIMENTPROPERTY(SEDIMENTPROPERTY& p) const {
    // Destroying a property that was not created does nothing. Afterwards LAY is empty, so reading
    // a layer throws until the property is created again.
    if (!p.created) return;
    p.LAY.clear();
    p.created = false;
    p.count = 0;
}

// Reads one property from a table with several. Column c counts from 1 after the depth or horizon
// column, so for c = 2 the name is names[2] and the value is values[2]. The units line has no
// entry for the first column, so the unit is units[1].
void SEDIMENT::RDSEDIMENTPROPERTIES(SEDIMENTPROPERTY& p, const std::string& table,
                                    const std::string& name, const std::string& unit, int c,
                                    std::optional<double> minDepth, std::optional<double> maxDepth,
                                    std::optional<double> minValue,
                                    std::optional<double> maxValue) {
    const char* routine = "RdSedimentProperties";
    const std::string t = TrimRight(table);
    writeLog(m_, dashes());
    getRecord(m_, table, 3);

    auto namesLine = nextLine(m_);
    if (!namesLine) fatal(m_, routine, "Fatal while looking for column names in table " + t);
    auto names = split(m_, *namesLine);
    if (static_cast<int>(names.size()) < c + 1)
        fatal(m_, routine,
              "Number of columns should be at least " + fmtIntFit(2, c + 1) + " in table " + t);
    if (names[c] != name)
        fatal(m_, routine, "Check column names in table " + t, "Column name is " + name,
              "Name found is " + names[c]);
    auto unitsLine = nextLine(m_);
    if (!unitsLine) fatal(m_, routine, "Fatal while LOOKING for dimension row in table " + t);
    auto units = split(m_, *unitsLine);
    if (static_cast<int>(units.size()) < c)
        fatal(m_, routine,
              "Number of columns should be at least " + fmtIntFit(2, c) + " in table " + t);
    if (units[c - 1] != unit) fatal(m_, routine, "Check dimension names in table " + t);
    // Counted after the names and units lines have been taken, so R holds data rows only and needs
    // no subtraction, unlike the count in GETSEDIMENTPROFILE.
    const int R = countRecord(m_, table);

    // Returns to the start of the record for the real reading pass; the second word of its header
    // line gives the mode. A header without that word ends in the error below.
    auto header = getRecord(m_, table, 3);
    const std::string modeWord = header.size() >= 2 ? header[1] : "";
    if (modeWord != "interpolate" && modeWord != "horizon")
        fatal(m_, routine, "Illegal mode for table " + t, "Mode must be interpolate or horizon");
    const Mode mode = modeWord == "interpolate" ? Mode::Interpolate : Mode::Horizon;

    std::vector<double> X(R + 1, 0.0);
    std::vector<double> Y(R + 1, 0.0);  // column c only: the others are not used
    // Storage must exist before fillFromRows, which writes to the layers without sizing them.
    CREATESEDIMENTPROPERTY(p);
    // Skips the names and units lines, which were checked above.
    nextLine(m_);
    nextLine(m_);
    for (int r = 1; r <= R; ++r) {
        auto line = nextLine(m_);
        if (!line) fatal(m_, routine, "Fatal while reading table " + t);
        if (static_cast<int>(split(m_, *line).size()) < c + 1)
            fatal(m_, routine,
                  "Number of columns should be at least " + fmtIntFit(2, c + 1) + " in table " + t);
        auto values = readRowNumbers(m_, routine, t, *line, c + 1);
        // Guarantees that values[c] exists even if fewer numbers were returned; entries added here
        // are 0.
        values.resize(c + 1, 0.0);
        X[r] = values[0];
        Y[r] = values[c];
        checkRow(m_, t, mode, {minDepth, maxDepth, minValue, maxValue}, X[r], Y[r]);
    }

    const int N = NUMLAY;
    fillFromRows(p, X, Y, mode == Mode::Interpolate, false, routine, t,
                 "Cannot find horizon % (Table " + t + ") in Sediment profile");

    // The log shows the values as read, at the node of each layer, before any unit conversion by
    // the caller.
    for (int lay = 1; lay <= N; ++lay)
        writeLog(m_, FormatText("a18", name) + " " + FormatText("a18", unit) + " " +
                         fmt("g12.5", Z_[lay]) + " " + fmt("g12.5", p.LAY[lay]) + "  ");
}

// Reads a table that holds a single property in two columns. The unit is part of the record
// header, so there are no names or units lines to skip, and the table name also labels the
// property in the log.
void SEDIMENT::RDSEDIMENTPROPERTY(SEDIMENTPROPERTY& p, const std::string& table,
                                  const std::string& unit, std::optional<double> minDepth,
                                  std::optional<double> maxDepth, std::optional<double> minValue,
                                  std::optional<double> maxValue) {
    const char* routine = "RdSedimentProperty";
    const std::string t = TrimRight(table);
    writeLog(m_, dashes());
    getRecord(m_, table, 3, unit);
    const int R = countRecord(m_, table);
    auto header = getRecord(m_, table, 3, unit);
    const std::string modeWord = header.size() >= 2 ? header[1] : "";
    if (modeWord != "interpolate" && modeWord != "horizon")
        fatal(m_, routine, "Illegal mode for Table " + t, "Mode must be interpolate or horizon");
    const Mode mode = modeWord == "interpolate" ? Mode::Interpolate : Mode::Horizon;

    CREATESEDIMENTPROPERTY(p);
    const int N = NUMLAY;
    // An empty table is accepted and leaves the property 0 in all layers. Returning here also
    // avoids the row count check in fillFromRows, which would stop the run in horizon mode.
    if (R == 0) {
        for (int lay = 1; lay <= N; ++lay)
            writeLog(m_, FormatText("a18", t) + " " + FormatText("a18", unit) + " " +
                             fmt("g12.5", Z_[lay]) + " " + fmt("g12.5", p.LAY[lay]));
        return;
    }
    std::vector<double> X(R + 1, 0.0), Y(R + 1, 0.0);
    for (int r = 1; r <= R; ++r) {
        auto line = nextLine(m_);
        if (!line) fatal(m_, routine, "Fatal while READING Table " + t);
        if (split(m_, *line).size() != 2)
            fatal(m_, routine, "Number of columns should be " + fmtIntFit(2, 2) + " in table " + t);
        auto values = readRowNumbers(m_, routine, t, *line, 2);
        values.resize(2, 0.0);
        X[r] = values[0];
        Y[r] = values[1];
        checkRow(m_, t, mode, {minDepth, maxDepth, minValue, maxValue}, X[r], Y[r]);
    }
    // Here the last matching row is asked for, where RDSEDIMENTPROPERTIES asks for the first.
    fillFromRows(p, X, Y, mode == Mode::Interpolate, true, routine, t,
                 "Cannot find horizon (table " + t + ") in Sediment profile");
    for (int lay = 1; lay <= N; ++lay)
        writeLog(m_, FormatText("a18", t) + " " + FormatText("a18", unit) + " " +
                         fmt("g12.5", Z_[lay]) + " " + fmt("g12.5", p.LAY[lay]) + "  ");
}

// ---------------------------------------------------------------------------------------
// Physical properties

void SEDIMENT::readCntOm() {
    // Clearing the flag makes CNTOM read the table on its first call only; the other properties
    // work the same way.
    firstCntOm_ = false;
    // The limits for the values come from the column definition; depths must be at least 0 and
    // have no upper limit here.
    const ValueRange& range = lmxColumn("SedimentProperties", "CntOm").range;
    RDSEDIMENTPROPERTIES(cntOm_, "SedimentProperties", "CntOm", "(kg.kg-1)", 2, 0.0, std::nullopt,
                         range.minimum, range.maximum);
}

void SEDIMENT::readRho() {
    firstRho_ = false;
    const ValueRange& range = lmxColumn("SedimentProperties", "Rho").range;
    RDSEDIMENTPROPERTIES(rho_, "SedimentProperties", "Rho", "(kg.m-3)", 1, 0.0, std::nullopt,
                         range.minimum, range.maximum);
    // The conversion comes after the range check, which is in kg.m-3. It gives RHO the unit of
    // RHOOM and RHOMIN, so their ratios have no dimension: 800 becomes 800000.
    for (int l = 1; l <= NUMLAY; ++l) rho_.LAY[l] *= 1000.0;  // kg.m-3 -> g.m-3
}

OptSedProperties SEDIMENT::OPTSEDPROPERTIES() {
    // The option is read once and kept, so ThetaSat and CofDifRel follow the same choice whichever
    // is needed first.
    if (firstOpt_) {
        firstOpt_ = false;
        optSedProperties_ =
            static_cast<OptSedProperties>(rdOption(m_, "OptSedProperties", "Calculate Input"));
    }
    return optSedProperties_;
}

void SEDIMENT::echoCalculated(const char* name, const char* unit, const SEDIMENTPROPERTY& p) {
    writeLog(m_, dashes());
    for (int lay = 1; lay <= NUMLAY; ++lay)
        writeLog(m_, FormatText("a18", name) + " " + FormatText("a18", unit) + " " +
                         fmt("g12.5", Z_[lay]) + " " + fmt("g12.5", p.LAY[lay]) +
                         std::string(5, ' ') + "(calculated)");
}

// Gets the porosity from the table or from density and organic matter content, depending on
// OPTSEDPROPERTIES.
void SEDIMENT::readThetaSat() {
    firstThetaSat_ = false;
    CREATESEDIMENTPROPERTY(thetaSat_);
    if (OPTSEDPROPERTIES() == OptSedProperties::Input) {
        RDSEDIMENTPROPERTIES(thetaSat_, "SedimentProperties", "ThetaSat", "(m3.m-3)", 3, 0.0,
                             std::nullopt, 0.001, 0.999);
    } else {
        // Porosity is what remains of the volume after organic and mineral matter. For RHO 800000
        // and CNTOM 0.1 these take about 0.057 and 0.272, leaving 0.671. The first calls of RHO
        // and CNTOM read their columns.
        for (int l = 1; l <= NUMLAY; ++l)
            thetaSat_.LAY[l] =
                1.0 - (RHO(l) / RHOOM) * CNTOM(l) - (1.0 - CNTOM(l)) * RHO(l) / RHOMIN;
        echoCalculated("ThetaSat", "(m3.m-3)", thetaSat_);
        // Densities and contents that leave no pore space, or more than all of it, make
        // every sediment quantity built on the porosity meaningless.
        for (int l = 1; l <= NUMLAY; ++l) {
            const double theta = thetaSat_.LAY[l];
            // Written as a negated condition so that a result that is not a number also stops the
            // run. RHO 2650000 with CNTOM 0.1 gives about -0.089 and is refused. The logarithm in
            // readCofDifRel depends on a porosity above 0.
            if (!(theta > 0.0 && theta <= 1.0)) {
                fatal(m_, "ThetaSat",
                      "Calculated porosity ThetaSat must be > 0 and <= 1; it is " +
                          TrimBoth(fmtFit("g12.5", theta)),
                      "at depth " + TrimBoth(fmtFit("g12.5", -Z_[l])) + " m (sediment layer " +
                          std::to_string(l) + ")",
                      "Check Rho and CntOm in table SedimentProperties");
            }
        }
    }
}

void SEDIMENT::readCofDifRel() {
    firstCofDifRel_ = false;
    CREATESEDIMENTPROPERTY(cofDifRel_);
    if (OPTSEDPROPERTIES() == OptSedProperties::Input) {
        RDSEDIMENTPROPERTIES(cofDifRel_, "SedimentProperties", "CofDifRel", "(-)", 4, 0.0,
                             std::nullopt, 0.0, 1.0);
    } else {
        for (int l = 1; l <= NUMLAY; ++l) {
            // This call reads or computes the porosity if that has not happened yet, including its
            // range check.
            const double theta = THETASAT(l);
            // With theta above 0 and at most 1 the logarithm is zero or negative, so the divisor
            // is at least 1 and the result lies between 0 and 1. A theta of 0.5 gives 1 / 2.386,
            // about 0.419, and a theta of 1 gives 1.
            cofDifRel_.LAY[l] = 1.0 / (1.0 - std::log(theta * theta));
        }
        echoCalculated("CofDifRel", "(-)", cofDifRel_);
    }
}

}  // namespace limnex
