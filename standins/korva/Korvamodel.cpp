// Stand-in for the soil leaching model (run as "Korvamodel <path>/<id>.krv" in its folder).
// It reads the input file and keeps, per compound, a daily mass balance of the soil store
// per m2 of field:
//
//   an application of D kg.ha-1 on its day and month of every simulated year brings 0.1 D g.m-2
//   of the parent; a spraying on the crop (AppCrpUsr) keeps its fraction intercepted F (the
//   row's fourth word, 0 to 1) on the crop, so that 0.1 D (1 - F) reaches the soil store S;
//   each day transformed = S (1 - exp(-ln 2 / DT50Ref)),
//   leached = (S - transformed) * FraLeaDay, S -= transformed + leached, and each relation
//   of table FraPrtDau forms f * transformed * MolMas(daughter) / MolMas(parent) of the daughter,
//
// so that applied + formed = intercepted + transformed + leached + S_end. The leached mass
// leaves with the matrix drainage FlxDra (m.d-1), its concentration written in kg.m-3 as the
// surface-water model reads it. The first six simulated years warm the soil store up: the desktop
// starts the run six years before the crop's first year (TimStart) and ends it with the crop's last
// year (TimEnd), so the assessment years run from 1 January of the seventh year (from the first day
// in a shorter run) to the end. Over those years it writes one loading file per compound
// (<id>_<i>.k2l, hourly), so that the surface-water model can run over the crop's years. The report
// gives per compound the mean concentration of the leached water, per calendar year of the run and
// over the assessment years (the result): the leached mass (g.m-2) over the drained water (FlxDra
// times the days, m), times 1000 for ug.L-1 (NA without drainage). It also writes its report
// (<id>.sum), the scenario files <SolvarID>.bfo and <SolvarID>.swe when they are not there yet, and
// the marker korva.ok. A failure writes <id>.err and no marker.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>

#include "../common/standin_io.h"
#include "../common/transformation.h"

using namespace standin;

namespace {

constexpr int kWarmUpYears = 6;

struct Compound {
    std::string name;
    double molMas = 0, dt50 = 0;
    double store = 0, applied = 0, intercepted = 0, formed = 0, transformed = 0, leached = 0;
    std::map<long, double> leachedPerDay;  // g.m-2.d-1 of the loading period
    double leachedAssessed = 0;            // g.m-2 over the loading period, the assessment years
    std::map<int, double> leachedPerYear;  // g.m-2 per calendar year of the run
};

// The mean concentration (ug.L-1) of the water that carried a leached mass: g.m-2 over m of
// water is g.m-3, that is mg.L-1.
std::string meanConcentration(double aLeached, double aWater) {
    return aWater > 0 ? fmt("%.6e", aLeached / aWater * 1000.0) : std::string("NA");
}

std::string baseName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find_last_of('.'));
}

bool exists(const std::string& path) {
    return bool(std::ifstream(path));
}

int run(const std::string& inputPath, const std::string& id) {
    const auto input = readLines(inputPath);
    const long start = parseDate(required(input, "TimStart"));
    const long end = parseDate(required(input, "TimEnd"));
    const std::string solvar = required(input, "SolvarID");
    if (solvar.find('/') != std::string::npos || solvar.find("..") != std::string::npos)
        throw std::runtime_error("Invalid SolvarID " + solvar);
    const double flxDra = number(required(input, "FlxDra"), "FlxDra");
    const double fraLea = number(required(input, "FraLeaDay"), "FraLeaDay");

    std::vector<Compound> compounds;
    for (const auto& row : table(input, "compounds")) {
        Compound c;
        c.name = row[0];
        c.molMas = number(required(input, "MolMas_" + c.name), "MolMas_" + c.name);
        c.dt50 = number(required(input, "DT50Ref_" + c.name), "DT50Ref_" + c.name);
        if (c.dt50 <= 0) throw std::runtime_error("DT50Ref_" + c.name + " must be positive");
        compounds.push_back(c);
    }
    if (compounds.empty()) throw std::runtime_error("No compounds in the input file");
    std::vector<std::string> names;
    for (const auto& c : compounds) names.push_back(c.name);
    const std::vector<Relation> daughters = relations(input, "FraPrtDau", names);
    struct Application {
        std::string dayMonth;
        double dose;         // g.m-2
        double intercepted;  // fraction kept on the crop
    };
    std::vector<Application> applications;
    for (const auto& row : table(input, "Applications")) {
        if (row.size() < 3) throw std::runtime_error("Application row with too few fields");
        double intercepted = 0.0;
        if (row[1] == "AppCrpUsr" && row.size() >= 4) {
            intercepted = number(row[3], "fraction intercepted");
            if (!(intercepted >= 0.0 && intercepted <= 1.0))
                throw std::runtime_error("Fraction intercepted must lie between 0 and 1: " +
                                         row[3]);
        }
        applications.push_back({row[0], number(row[2], "dosage") * 0.1, intercepted});
    }

    int startYear, m, d;
    civil(start, startYear, m, d);
    long loadingStart = dayNumber(startYear + kWarmUpYears, 1, 1);
    if (loadingStart > end) loadingStart = start;
    std::vector<std::string> applicationLines;
    for (long day = start; day <= end; ++day) {
        int y;
        civil(day, y, m, d);
        for (const auto& a : applications) {
            if (parseDate(a.dayMonth, y) != day) continue;
            const double onCrop = a.dose * a.intercepted;
            compounds[0].store += a.dose - onCrop;
            compounds[0].applied += a.dose;
            compounds[0].intercepted += onCrop;
            if (day >= loadingStart)
                applicationLines.push_back("*Application  " +
                                           std::to_string(applicationLines.size() + 1) + "  " +
                                           date(day) + "  " + fmt("%.4f", a.dose * 10.0) + "  0.0");
        }
        std::vector<double> transformed(compounds.size());
        for (std::size_t i = 0; i < compounds.size(); ++i) {
            Compound& c = compounds[i];
            transformed[i] = c.store * (1.0 - remainingFraction(1.0, c.dt50));
            const double leached = (c.store - transformed[i]) * fraLea;
            c.store -= transformed[i] + leached;
            c.transformed += transformed[i];
            c.leached += leached;
            c.leachedPerYear[y] += leached;
            if (day >= loadingStart) {
                c.leachedPerDay[day] = leached;
                c.leachedAssessed += leached;
            }
        }
        for (const auto& r : daughters) {
            const double formed = formedMass(r, transformed[r.parent], compounds[r.daughter].molMas,
                                             compounds[r.parent].molMas);
            compounds[r.daughter].store += formed;
            compounds[r.daughter].formed += formed;
        }
    }

    for (std::size_t i = 0; i < compounds.size(); ++i) {
        const Compound& c = compounds[i];
        std::vector<std::string> k2l{
            "* Loading file of the soil leaching stand-in, run " + id,
            "*  Number of substances:   " + std::to_string(compounds.size())};
        if (i == 0) {
            k2l.push_back("*  NumApp    " + std::to_string(applicationLines.size()));
            k2l.push_back("* No   Date         Dosage (kg.ha-1)  Unused");
            k2l.insert(k2l.end(), applicationLines.begin(), applicationLines.end());
        }
        k2l.push_back("* Drain flux and concentration data for substance " + c.name);
        k2l.push_back("* Time  Date  Q1 Q2 Q3 (m.d-1)  ConRun ConMic ConByp (kg.m-3)");
        for (long day = loadingStart; day <= end; ++day) {
            // The soil model's unit, kg.m-3: the leached grams per m3 of drain water / 1000.
            const double conc = flxDra > 0 ? c.leachedPerDay.at(day) / flxDra / 1000.0 : 0.0;
            for (int h = 1; h <= 24; ++h) {
                k2l.push_back("  " + fmt("%.4f", double(day - loadingStart) + h / 24.0) + "  " +
                              dateHour(h == 24 ? day + 1 : day, h % 24) + "  0.0  " +
                              fmt("%.6e", flxDra) + "  0.0  0.0  " + fmt("%.6e", conc) + "  0.0");
            }
        }
        writeLines(id + "_" + std::to_string(i + 1) + ".k2l", k2l);
    }

    const bool cached = exists(solvar + ".bfo") && exists(solvar + ".swe");
    if (!exists(solvar + ".bfo"))
        writeLines(solvar + ".bfo",
                   {"* Scenario " + solvar + ": matrix drainage (m.d-1)", fmt("%.6e", flxDra)});
    if (!exists(solvar + ".swe"))
        writeLines(solvar + ".swe",
                   {"* Scenario " + solvar + ": leached fraction per day", fmt("%.6e", fraLea)});

    std::vector<std::string> sum{
        "Soil leaching stand-in, run " + id,
        std::string("Scenario files ") + (cached ? "from the cache" : "made"),
        "* KORVA REPORT: Mass balance (g.m-2)",
        "Compound  Applied  Intercepted  Formed  Transformed  Leached  InSoil"};
    for (const auto& c : compounds) {
        sum.push_back(c.name + "  " + fmt("%.6e", c.applied) + "  " + fmt("%.6e", c.intercepted) +
                      "  " + fmt("%.6e", c.formed) + "  " + fmt("%.6e", c.transformed) + "  " +
                      fmt("%.6e", c.leached) + "  " + fmt("%.6e", c.store));
    }
    const double drained = flxDra * double(end - start + 1);
    sum.push_back("* End of KORVA REPORT: Mass balance");
    sum.push_back("Balance closes per compound");
    sum.push_back("Concentration in the leached water");
    sum.push_back("* KORVA REPORT: Mean concentration in the leached water (ug.L-1)");
    sum.push_back("Compound  Period  Leached(g.m-2)  Water(m)  Concentration(ug.L-1)");
    int endYear, assessedYear;
    civil(end, endYear, m, d);
    civil(loadingStart, assessedYear, m, d);
    // The assessment years, the loading files' period: the result the user judges.
    const std::string assessed = std::to_string(assessedYear) + "-" + std::to_string(endYear);
    const double assessedWater = flxDra * double(end - loadingStart + 1);
    for (const auto& c : compounds) {
        for (int year = startYear; year <= endYear; ++year) {
            const long first = std::max(start, dayNumber(year, 1, 1));
            const long last = std::min(end, dayNumber(year, 12, 31));
            const double water = flxDra * double(last - first + 1);
            const double leached = c.leachedPerYear.count(year) ? c.leachedPerYear.at(year) : 0.0;
            sum.push_back(c.name + "  " + std::to_string(year) + "  " + fmt("%.6e", leached) +
                          "  " + fmt("%.6e", water) + "  " + meanConcentration(leached, water));
        }
        sum.push_back(c.name + "  " + assessed + "  " + fmt("%.6e", c.leachedAssessed) + "  " +
                      fmt("%.6e", assessedWater) + "  " +
                      meanConcentration(c.leachedAssessed, assessedWater));
    }
    for (const auto& c : compounds) {
        const std::string result = meanConcentration(c.leachedAssessed, assessedWater);
        sum.push_back("The mean concentration in the leached water of " + c.name +
                      " over the assessment years " + assessed + " is " +
                      (result == "NA" ? "NA: no water drained" : result + " ug.L-1"));
    }
    sum.push_back("* End of KORVA REPORT: Mean concentration in the leached water");
    sum.push_back("Concentration = leached mass / drained water");
    sum.push_back("Drainage");
    sum.push_back("* KORVA REPORT: Drainage (m)");
    sum.push_back("Matrix drainage  " + fmt("%.6e", drained));
    sum.push_back("Ditch 1 summary");
    sum.push_back("Drained water to the ditch  " + fmt("%.6e", drained));
    writeLines(id + ".sum", sum);
    writeLines("korva.ok", {"Soil leaching stand-in run terminated"});
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: Korvamodel <input file>\n";
        return 2;
    }
    const std::string id = baseName(argv[1]);
    try {
        return run(argv[1], id);
    } catch (const std::exception& e) {
        writeLines(id + ".err", {"* Soil leaching stand-in", e.what()});
        std::cerr << "Korvamodel: " << e.what() << "\n";
        return 0;
    }
}
