// Stand-in for the substrate emission model (run as "EmissionCore <id>" in its folder). It
// reads <id>_sub.inp and the water flux file named there (WatFluxFile, <name>.wat) and keeps
// the mass of each compound (table compounds: the parent, then its metabolites) in the
// recirculated nutrient solution, per m2 of greenhouse:
//
//   an application of D kg.ha-1 brings 0.1 D g.m-2 of the parent; the fractions on the crop and
//   to air (table Applications) leave, the rest enters the solution;
//   the mass M of every compound transforms at first order with its half-life in the solution
//   at the reference temperature (DT50RecWatRef_<compound>, d; the stand-in knows no
//   temperature, so TemRefTraRecWat is not used; a compound without a half-life does not
//   transform): over a time t, M (1 - exp(-ln 2 t / DT50)) transforms, the exact factor, from
//   one application or line of the flux file to the next; each relation "f parent -> daughter"
//   of table RecWatFraPrtDau (mol.mol-1) then forms f * transformed * MolMas_<daughter> /
//   MolMas_<parent> of the daughter;
//   each hour with a discharge q (m3.m-2.h-1) lets d = M * min(1, q / VolSol) of every compound
//   leave the greenhouse, M -= d; the end-of-pipe treatment removes the fraction f of it
//   (FraRedEndOfPipe_<compound>, 0 to 1, 0 when the file has none): removed = f d, and
//   e = (1 - f) d is emitted to the ditch,
//
// so that per compound applied + formed = crop + air + transformed + emitted + removed + M_end.
// It writes the loading file <id>_sub.q2l (hourly, one record per line of the flux file, a load
// per compound), its report <id>_sub.sum (a mass balance per compound) and the daily result file
// <id>_sub.soram. An application dated outside the period of the flux file (from the start of
// the hour its first record closes to its last record) is refused. Any failure writes <id>.err
// and ends with status 1.
//
// The result file, as the graphs window reads it: a header line "* Number of substances: n",
// then n lines whose fourth word is a compound's name, in the order of table compounds; then
// one line per day from the first day of the flux file to its last, without gaps: the day
// (0 for the first), the date at noon (dd-Mon-yyyy-12h00) and the mass each compound emitted
// that day (g.m-2.d-1).
#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "../common/standin_io.h"
#include "../common/transformation.h"

using namespace standin;

namespace {

struct Application {
    double time;  // days since 1 January 1900
    double toSolution, toCrop, toAir;
};

struct Compound {
    std::string name;
    double molMas = std::numeric_limits<double>::quiet_NaN();  // g.mol-1, when given
    double dt50 = std::numeric_limits<double>::infinity();     // d
    double fraRemoved = 0.0;
    double mass = 0.0;  // g.m-2 in the solution
    double applied = 0.0, toCrop = 0.0, toAir = 0.0, formed = 0.0, transformed = 0.0, emitted = 0.0,
           removed = 0.0;
    std::vector<double> daily;  // g.m-2.d-1 from the first day of the flux file
};

// A compound's properties from the input; only a name's first place in table compounds counts.
Compound readCompound(const std::vector<std::string>& aInput, const std::string& aName) {
    Compound c;
    c.name = aName;
    if (const auto molMas = value(aInput, "MolMas_" + aName))
        c.molMas = number(*molMas, "MolMas_" + aName);
    const std::string halfLife = "DT50RecWatRef_" + aName;
    if (const auto dt50 = value(aInput, halfLife)) {
        c.dt50 = number(*dt50, halfLife);
        if (!(c.dt50 > 0.0)) throw std::runtime_error(halfLife + " must be positive: " + *dt50);
    }
    const std::string endOfPipe = "FraRedEndOfPipe_" + aName;
    if (const auto removal = value(aInput, endOfPipe)) {
        c.fraRemoved = number(*removal, endOfPipe);
        if (!(c.fraRemoved >= 0.0 && c.fraRemoved <= 1.0))
            throw std::runtime_error(endOfPipe + " must lie between 0 and 1: " + *removal);
    }
    return c;
}

int run(const std::string& id) {
    const auto input = readLines(id + "_sub.inp");
    const std::string flux = required(input, "WatFluxFile");
    if (flux.find('/') != std::string::npos || flux.find("..") != std::string::npos)
        throw std::runtime_error("The flux file must lie in the run folder: " + flux);
    const double volSol = number(required(input, "VolSol"), "VolSol");
    // The compounds by name; a name listed twice (a daughter of two parents) is one compound,
    // and each of its columns carries its loads.
    std::vector<std::string> columns;
    for (const auto& row : table(input, "compounds")) columns.push_back(row[0]);
    if (columns.empty()) throw std::runtime_error("No compounds in " + id + "_sub.inp");
    std::vector<std::string> names;
    std::vector<std::size_t> compoundOf;
    for (const auto& name : columns) {
        const auto at = std::find(names.begin(), names.end(), name);
        compoundOf.push_back(std::size_t(at - names.begin()));
        if (at == names.end()) names.push_back(name);
    }
    std::vector<Compound> compounds;
    for (const auto& name : names) compounds.push_back(readCompound(input, name));
    const std::vector<Relation> daughters = relations(input, "RecWatFraPrtDau", names);
    for (const auto& r : daughters) {
        for (const std::size_t i : {r.parent, r.daughter})
            if (std::isnan(compounds[i].molMas))
                throw std::runtime_error("Keyword MolMas_" + compounds[i].name + " not found");
    }

    std::vector<Application> applications;
    for (const auto& row : table(input, "Applications")) {
        if (row.size() < 4) throw std::runtime_error("Application row with too few fields");
        const double dose = number(row[3], "dosage") * 0.1;
        const double crop = row.size() >= 6 ? number(row[4], "interception") : 0.0;
        const double air = row.size() >= 6 ? number(row[5], "fraction to air") : 0.0;
        applications.push_back(
            {double(parseDate(row[0])), dose * (1.0 - crop - air), dose * crop, dose * air});
    }
    std::sort(applications.begin(), applications.end(),
              [](const Application& a, const Application& b) { return a.time < b.time; });

    // The flux file: from its header line "WatFlxDat" on, date, time and flux per line.
    const auto wat = readLines(flux + ".wat");
    std::size_t first = 0;
    while (first < wat.size() && (words(wat[first]).empty() || words(wat[first])[0] != "WatFlxDat"))
        ++first;
    if (first == wat.size()) throw std::runtime_error("No water flux table in " + flux + ".wat");

    std::vector<std::string> q2l{"* Emission of the greenhouse (substrate emission stand-in)",
                                 "*  Number of substances:   " + std::to_string(columns.size()),
                                 "*  Substance name:  " + columns[0]};
    if (columns.size() > 1) {
        std::string list = "*  Substance names:  ";
        for (std::size_t i = 1; i < columns.size(); ++i) list += " " + columns[i];
        q2l.push_back(list);
    }
    q2l.push_back("* Time Date Water(m3.m-2.h-1) Loads(g.m-2.h-1)");

    // The solution's clock (days since 1 January 1900): every compound transforms from it to a
    // later time, and what the parents transformed forms their daughters.
    double clock = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> transformed(compounds.size());
    auto transformUntil = [&](double aTime) {
        if (!(aTime > clock)) return;
        for (std::size_t i = 0; i < compounds.size(); ++i) {
            Compound& c = compounds[i];
            transformed[i] = c.mass * (1.0 - remainingFraction(aTime - clock, c.dt50));
            c.mass -= transformed[i];
            c.transformed += transformed[i];
        }
        for (const auto& r : daughters) {
            const double formed = formedMass(r, transformed[r.parent], compounds[r.daughter].molMas,
                                             compounds[r.parent].molMas);
            compounds[r.daughter].mass += formed;
            compounds[r.daughter].formed += formed;
        }
        clock = aTime;
    };

    long firstDay = 0;
    std::size_t days = 0;
    std::size_t next = 0;
    // The period the flux file covers, in hours since 1 January 1900: from the start of the
    // first record's hour to the end of the last record's.
    long periodStart = 0, periodEnd = 0;
    bool anyRecord = false;
    for (std::size_t i = first + 1; i < wat.size(); ++i) {
        const auto w = words(wat[i]);
        if (w.size() < 3) continue;
        const double hour = std::stod(w[0].substr(12, 2));
        const double time = double(parseDate(w[0])) + hour / 24.0;
        const double q = number(w[2], "water flux");
        const long hours = parseDate(w[0]) * 24 + long(hour);
        if (!anyRecord) periodStart = hours - 1;
        periodEnd = std::max(periodEnd, hours);
        anyRecord = true;
        // A record closes its hour: the solution's time starts with the first one.
        if (std::isnan(clock)) clock = time - 1.0 / 24.0;
        Compound& parent = compounds[0];
        for (; next < applications.size() && applications[next].time < time; ++next) {
            const auto& a = applications[next];
            transformUntil(a.time);
            parent.mass += a.toSolution;
            parent.applied += a.toSolution + a.toCrop + a.toAir;
            parent.toCrop += a.toCrop;
            parent.toAir += a.toAir;
        }
        transformUntil(time);
        // A record closes its hour: the one at 00h00 is the last hour of the day before.
        const long day = parseDate(w[0]) - (hour == 0.0 ? 1 : 0);
        if (days == 0) firstDay = day;
        if (day < firstDay) throw std::runtime_error("Flux file not in time order: " + w[0]);
        days = std::max(days, std::size_t(day - firstDay + 1));
        std::vector<double> emitted(compounds.size());
        for (std::size_t c = 0; c < compounds.size(); ++c) {
            Compound& k = compounds[c];
            const double leaving = k.mass * std::min(1.0, q / volSol);
            k.mass -= leaving;
            emitted[c] = leaving * (1.0 - k.fraRemoved);
            k.removed += leaving - emitted[c];
            k.emitted += emitted[c];
            k.daily.resize(days, 0.0);
            k.daily[day - firstDay] += emitted[c];
        }
        std::string record = "  " + w[1] + "  " + w[0] + "  " + fmt("%.8e", q);
        for (const std::size_t c : compoundOf) record += "  " + fmt("%.8e", emitted[c]);
        q2l.push_back(record);
    }
    // An application outside the period would enter no hour of the file: it is refused rather
    // than lost from the balance.
    for (const Application& a : applications) {
        const long hours = std::lround(a.time * 24.0);
        if (anyRecord && hours >= periodStart && hours < periodEnd) continue;
        const std::string day = date(std::lround(a.time));
        if (!anyRecord)
            throw std::runtime_error("Application on " + day + " lies outside the period of " +
                                     flux + ".wat, which has no records");
        throw std::runtime_error("Application on " + day + " lies outside the period of " + flux +
                                 ".wat, " + dateHour(periodStart / 24, int(periodStart % 24)) +
                                 " to " + dateHour(periodEnd / 24, int(periodEnd % 24)));
    }
    std::vector<std::string> soram{
        "* Daily emission of the greenhouse to the ditch (substrate emission stand-in)",
        "* Number of substances: " + std::to_string(columns.size())};
    for (std::size_t c = 0; c < columns.size(); ++c)
        soram.push_back("* Substance " + std::to_string(c + 1) + ": " + columns[c]);
    soram.push_back("* Day  Date  Emission per compound (g.m-2.d-1)");
    for (std::size_t d = 0; d < days; ++d) {
        std::string line = std::to_string(d) + "  " + dateHour(firstDay + long(d), 12);
        for (const std::size_t c : compoundOf) line += "  " + fmt("%.8e", compounds[c].daily[d]);
        soram.push_back(line);
    }
    std::vector<std::string> sum{"Substrate emission stand-in, run " + id};
    for (const Compound& c : compounds) {
        sum.insert(sum.end(),
                   {"* SUBSTANCE EMISSION MODEL REPORT: Mass balance of " + c.name + " (g.m-2)",
                    "Applied              " + fmt("%.6e", c.applied),
                    "Formed               " + fmt("%.6e", c.formed),
                    "On the crop          " + fmt("%.6e", c.toCrop),
                    "To air               " + fmt("%.6e", c.toAir),
                    "Transformed          " + fmt("%.6e", c.transformed),
                    "Emitted              " + fmt("%.6e", c.emitted),
                    "Removed end of pipe  " + fmt("%.6e", c.removed),
                    "In the solution      " + fmt("%.6e", c.mass),
                    "* End of SUBSTANCE EMISSION MODEL REPORT: Mass balance"});
    }
    sum.push_back("End of run");
    writeLines(id + "_sub.q2l", q2l);
    writeLines(id + "_sub.soram", soram);
    writeLines(id + "_sub.sum", sum);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: EmissionCore <id>\n";
        return 2;
    }
    const std::string id = argv[1];
    try {
        return run(id);
    } catch (const std::exception& e) {
        writeLines(id + ".err", {"* Substrate emission stand-in", e.what()});
        std::cerr << "EmissionCore: " << e.what() << "\n";
        return 1;
    }
}
