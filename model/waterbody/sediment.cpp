// SEDIMENT: profile of horizons and layers, and the selection of output layers.
#include "waterbody/sediment.h"

#include <cmath>

#include "shell/shell_io.h"

namespace limnex {

using namespace io;

SEDIMENT::SEDIMENT(Modules& m) : m_(m) {}

// Arrays get n + 1 entries so that layers are addressed as 1..n, with entry 0 used only for the
// top boundary. DELZ_ is one shorter because the last layer has no node below it.
void SEDIMENT::CREATESEDIMENTPROFILE(int n) {
    NUMLAY = n;
    Z_.assign(n + 1, 0.0);
    ZBOU_.assign(n + 1, 0.0);
    DELZ_.assign(n, 0.0);
    THILAY_.assign(n + 1, 0.0);
    HOR.assign(n + 1, 0);
    OUTPUTLIST.assign(n + 1, 0);
    created = true;
}

namespace {

// NumLay stays a double until it has passed the limits, because converting a value too large for
// an int is undefined.
struct HorizonRow {
    double ThiHor = 0.0;
    double NumLay = 0.0;  // a whole number, checked against its limits before it is used
};

// Reads one horizon row; nullopt when it does not hold a real and a whole number.
std::optional<HorizonRow> parseHorizon(const std::string& line) {
    auto values = readNumbers(line, 2);
    if (values.size() < 2) return std::nullopt;
    // A count such as 2.5 is refused here. Zero and negative whole numbers pass and are stopped by
    // the caller, which can give a more precise message.
    if (values[1] != std::floor(values[1])) return std::nullopt;
    return HorizonRow{values[0], values[1]};
}

}  // namespace

// The record is walked more than once: to count, to check the rows and to check the headings.
// Storage is sized only after all rows have passed, and the geometry is built from the rows kept
// in memory.
void SEDIMENT::GETSEDIMENTPROFILE() {
    const char* routine = "GetSedimentProfile";
    created = false;
    writeLog(m_, dashes());
    writeLog(m_, "Sediment Profile:");
    writeLog(m_, "Node" + std::string(7, ' ') + "ZBou" + std::string(10, ' ') + "Z" +
                     std::string(7, ' ') + "DelZ" + std::string(5, ' ') + "ThiLay" +
                     std::string(2, ' ') + "horiZon  output");
    std::string units(4, ' ');
    for (int k = 0; k < 4; ++k) units += std::string(8, ' ') + "(m)";
    writeLog(m_, units);

    getRecord(m_, "SedimentProfile", 2);
    // This count includes the names line and the units line, so 3 is the smallest usable value and
    // a count of 5 means three horizons.
    const int c = countRecord(m_, "SedimentProfile");
    if (c < 3)
        fatal(m_, routine, "There should be at least one horizon in the SedimentProfile table");
    NUMHOR = c - 2;

    // First pass: totals and row checks.
    getRecord(m_, "SedimentProfile", 2);
    // The names and units lines are skipped in this pass and checked further down.
    nextLine(m_);
    nextLine(m_);
    double S = 0.0;
    int N = 0;
    std::vector<HorizonRow> rows;
    for (int r = 1; r <= NUMHOR; ++r) {
        auto line = nextLine(m_);
        if (!line)
            fatal(m_, routine, "Fatal while READING record SedimentProfile",
                  "Last row read is " + fmtIntFit(2, r));
        auto row = parseHorizon(*line);
        if (!row)
            fatal(m_, routine, "Error while reading table SedimentProfile",
                  "Last row read was: " + fmtIntFit(2, r));
        // The running depth can fall only when a thickness is negative, so that case gets its own
        // message. A thickness of exactly zero passes this test and is stopped by the next one.
        const double previous = S;
        S += row->ThiHor;
        if (S < previous)
            fatal(m_, routine, "Horizon boundary depths must be ascending",
                  "Last row read was: " + fmtIntFit(2, r));
        // Layers of zero thickness and horizons without layers leave the sediment
        // computations dividing by zero: they are input errors.
        if (!(row->ThiHor > 0.0))
            fatal(m_, routine, "Thickness of horizon in table SedimentProfile must be > 0",
                  "Last row read was: " + fmtIntFit(2, r));
        // Deeper profiles have no physical meaning, and their depths would not fit the
        // columns of the layer output.
        if (S > MaxProfileDepth)
            fatal(m_, routine,
                  "Thickness of the horizons in table SedimentProfile must add up to <= " +
                      fmtFit("f5.1", MaxProfileDepth) + " m; it is " +
                      TrimBoth(fmtFit("g12.5", S)) + " m",
                  "Last row read was: " + fmtIntFit(2, r));
        if (row->NumLay <= 0)
            fatal(m_, routine, "Number of layers in table SedimentProfile must be > 0",
                  "Last row read was: " + fmtIntFit(2, r));
        // Checked one horizon at a time, so the sum can never overflow.
        if (row->NumLay > MaxNumLay - N)
            fatal(m_, routine,
                  "Number of layers in table SedimentProfile must be <= " +
                      std::to_string(MaxNumLay) + " in all",
                  "Last row read was: " + fmtIntFit(2, r));
        // The cast is exact: the value is whole and between 1 and the room left under MaxNumLay.
        // With 480 layers counted so far, a horizon of 20 is accepted and one of 21 is refused.
        N += static_cast<int>(row->NumLay);
        rows.push_back(*row);
    }

    // N is at least 1 here, since there is at least one horizon and each has at least one layer.
    // GETOUTROWS relies on that when it reads Z_[N].
    CREATESEDIMENTPROFILE(N);
    // Provisional value; GETOUTROWS counts again from the selected layers.
    NUMOUTPUTSEDIMENTNODES = N;

    // Heading checks, after the row checks.
    getRecord(m_, "SedimentProfile", 2);
    auto names = split(m_, nextLine(m_).value_or(""));
    if (names.size() != 2)
        fatal(m_, routine, "Number of columns in table SedimentProfile must be 2");
    if (names[0] != "ThiHor" || names[1] != "NumLay")
        fatal(m_, routine, "2nd line in table SedimentProfile must be: ThiHor NumLay");
    auto units2 = split(m_, nextLine(m_).value_or(""));
    // Only the thickness has a unit, so two column names go with one unit.
    if (units2.size() != 1)
        fatal(m_, routine, "Number of dimension identifiers in Sedimentprofile must be 1");
    if (units2[0] != "(m)") fatal(m_, routine, "3rd line in table SedimentProfile must be:    (m)");

    // Geometry: boundaries accumulated one layer at a time.
    ZBOU_[0] = 0.0;
    S = 0.0;
    int lay = 0;
    int L = 0;
    for (int h = 1; h <= NUMHOR; ++h) {
        const HorizonRow& row = rows[h - 1];
        const double Sprev = S;
        S += row.ThiHor;
        L += static_cast<int>(row.NumLay);
        // lay runs on across horizons and L is the number of the last layer in horizon h. Horizons
        // of 2 and 3 layers give L = 2 and then 5, so layers 3 to 5 belong to the second.
        while (lay < L) {
            ++lay;
            if (lay <= N) {
                // Sprev - S is negative, which makes boundaries descend below the interface at 0.
                // A first horizon of 0.2 m in 4 layers gives -0.05, -0.10, -0.15 and -0.20.
                ZBOU_[lay] = ZBOU_[lay - 1] + (Sprev - S) / row.NumLay;
                HOR[lay] = h;
            }
        }
    }
    for (lay = 1; lay <= N; ++lay) {
        // Upper minus lower boundary keeps the thickness positive although z is negative. For
        // boundaries -0.05 and -0.10 the thickness is 0.05 and the node lies at -0.075.
        THILAY_[lay] = ZBOU_[lay - 1] - ZBOU_[lay];
        Z_[lay] = 0.5 * (ZBOU_[lay - 1] + ZBOU_[lay]);
    }
    // This needs the node of the next layer, hence a separate loop after all nodes are set. The
    // distances are negative: from -0.025 to -0.075 gives -0.05.
    for (lay = 1; lay <= N - 1; ++lay) DELZ_[lay] = Z_[lay + 1] - Z_[lay];

    GETOUTROWS();
}

// The sediment scheme of the substance phase exchanges each layer with the one below it: a
// column of one layer has no scheme.
void SEDIMENT::checkSubstanceProfile() {
    // Meaningful only after GETSEDIMENTPROFILE; before it NUMLAY is 0 and the run stops here as
    // well.
    if (NUMLAY >= MinNumLaySubstance) return;
    fatal(m_, "GetSedimentProfile",
          "Number of layers in table SedimentProfile must be >= " +
              std::to_string(MinNumLaySubstance) + " in all; NumLay adds up to " +
              std::to_string(NUMLAY),
          "The sediment of the substance phase exchanges each layer with the layer below it: a "
          "profile of one layer has none",
          "Divide a horizon into two layers or more (NumLay), or add a horizon");
}

void SEDIMENT::GETOUTROWS() {
    const int N = NUMLAY;
    // Flags per layer let several depths fall in one layer without listing it twice, and give the
    // output list in order of depth whatever the order of the table.
    std::vector<bool> OUTROW(N + 1, false);
    const auto selection =
        static_cast<OutputSelection>(rdOption(m_, "OutputDepths", "None All table"));
    if (selection == OutputSelection::All) {
        for (int l = 1; l <= N; ++l) OUTROW[l] = true;
    } else if (selection == OutputSelection::Table) {
        getRecord(m_, "OutputDepths", 2, std::string("(m)"));
        const int M = countRecord(m_, "OutputDepths");
        getRecord(m_, "OutputDepths", 2, std::string("(m)"));
        for (int i = 1; i <= M; ++i) {
            auto line = nextLine(m_);
            if (!line)
                fatal(m_, "GetOutRows", "Fatal while reading table OutputDepths",
                      "Last line read is line-number " + fmtIntFit(2, i));
            auto values = readRowNumbers(m_, "GetOutRows", "OutputDepths", *line, 1);
            if (values.empty()) continue;  // no number, nothing to select by
            const double d = values[0];
            // The table gives depths as positive numbers, while the profile has z negative
            // downward.
            const double D = -d;
            if (d < 0)
                fatal(m_, "GetOutRows", "Depth in table OutputDepths must be > 0",
                      "Last line read is line-number " + fmtIntFit(2, i));
            // A depth at or below the deepest node selects the bottom layer, so depths beyond the
            // profile still select something.
            if (LESSEQUAL(D, Z_[N])) {
                OUTROW[N] = true;
                continue;
            }
            for (int l = 1; l <= N; ++l) {
                // The first layer whose lower boundary lies at or below the depth is taken, with a
                // small tolerance for rounding. With boundaries -0.05 and -0.10, a depth of 0.10
                // selects layer 2, the layer above that boundary.
                if (EQUAL(D, ZBOU_[l]) || ZBOU_[l] - 1e-6 < D) {
                    OUTROW[l] = true;
                    break;
                }
            }
        }
    }

    for (int l = 1; l <= N; ++l) {
        // The last layer has no DELZ_; 13 blanks replace that column and its separators to keep
        // the table aligned.
        std::string row = fmtInt(4, l) + "  " + fmt("f9.4", ZBOU_[l]) + "  " + fmt("f9.4", Z_[l]);
        if (l < N)
            row += "  " + fmt("f9.4", DELZ_[l]) + "  " + fmt("f9.4", THILAY_[l]);
        else
            row += std::string(13, ' ') + fmt("f9.4", THILAY_[l]);
        row += std::string(4, ' ') + fmtInt(3, HOR[l]) + std::string(4, ' ') +
               (OUTROW[l] ? "   Yes" : "    No");
        writeLog(m_, row);
    }

    // Packs the flagged layers into OUTPUTLIST from index 1: if layers 2 and 5 are selected,
    // entries 1 and 2 hold 2 and 5.
    NUMOUTPUTSEDIMENTNODES = 0;
    for (int l = 1; l <= N; ++l)
        if (OUTROW[l]) OUTPUTLIST[++NUMOUTPUTSEDIMENTNODES] = l;

    std::vector<double> depths;
    // The sign is turned back, so the output heading shows positive depths of the selected nodes.
    for (int k = 1; k <= NUMOUTPUTSEDIMENTNODES; ++k) depths.push_back(-Z_[OUTPUTLIST[k]]);
    const std::string head = fmt(timeFormat(m_), 0.0) + " " + std::string(29, ' ') + "Z" + " ";
    for (const auto& line : valueLines(m_, head, depths)) writeOut(m_, line);
}

}  // namespace limnex
