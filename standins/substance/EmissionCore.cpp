// Stand-in for the substrate emission model (run as "EmissionCore <id>" in its folder). It
// reads <id>_sub.inp and the water flux file named there (WatFluxFile, <name>.wat) and keeps
// the parent substance's mass in the recirculated nutrient solution, per m2 of greenhouse:
//
//   an application of D kg.ha-1 brings 0.1 D g.m-2; the fractions on the crop and to air
//   (table Applications) leave, the rest enters the solution (mass M);
//   each hour with a discharge q (m3.m-2.h-1) lets d = M * min(1, q / VolSol) leave the
//   greenhouse, M -= d; the end-of-pipe treatment removes the fraction f of it
//   (FraRedEndOfPipe_<parent>, 0 to 1, 0 when the file has none): removed = f d, and
//   e = (1 - f) d is emitted to the ditch,
//
// so that applied = crop + air + emitted + removed + M_end. The stand-in forms no
// metabolites: their loads are 0. It writes the loading file <id>_sub.q2l (hourly, one record per
// line of the flux file), its report <id>_sub.sum and the daily result file <id>_sub.soram. Any
// failure writes <id>.err and ends with status 1.
//
// The result file, as the graphs window reads it: a header line "* Number of substances: n",
// then n lines whose fourth word is a compound's name, in the order of table compounds; then
// one line per day from the first day of the flux file to its last, without gaps: the day
// (0 for the first), the date at noon (dd-Mon-yyyy-12h00) and the mass each compound emitted
// that day (g.m-2.d-1).
#include <algorithm>
#include <iostream>

#include "../common/standin_io.h"

using namespace standin;

namespace {

struct Application {
    double time;  // days since 1 January 1900
    double toSolution, toCrop, toAir;
};

int run(const std::string& id) {
    const auto input = readLines(id + "_sub.inp");
    const std::string flux = required(input, "WatFluxFile");
    if (flux.find('/') != std::string::npos || flux.find("..") != std::string::npos)
        throw std::runtime_error("The flux file must lie in the run folder: " + flux);
    const double volSol = number(required(input, "VolSol"), "VolSol");
    std::vector<std::string> compounds;
    for (const auto& row : table(input, "compounds")) compounds.push_back(row[0]);
    if (compounds.empty()) throw std::runtime_error("No compounds in " + id + "_sub.inp");
    const std::string endOfPipe = "FraRedEndOfPipe_" + compounds[0];
    const auto removal = value(input, endOfPipe);
    const double fraRemoved = removal ? number(*removal, endOfPipe) : 0.0;
    if (!(fraRemoved >= 0.0 && fraRemoved <= 1.0))
        throw std::runtime_error(endOfPipe + " must lie between 0 and 1: " + *removal);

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
                                 "*  Number of substances:   " + std::to_string(compounds.size()),
                                 "*  Substance name:  " + compounds[0]};
    if (compounds.size() > 1) {
        std::string names = "*  Substance names:  ";
        for (std::size_t i = 1; i < compounds.size(); ++i) names += " " + compounds[i];
        q2l.push_back(names);
    }
    q2l.push_back("* Time Date Water(m3.m-2.h-1) Loads(g.m-2.h-1)");
    // Mass emitted per day, from the first day of the flux file on.
    std::vector<double> daily;
    long firstDay = 0;

    double mass = 0.0, applied = 0.0, toCrop = 0.0, toAir = 0.0, emitted = 0.0, removed = 0.0;
    std::size_t next = 0;
    for (std::size_t i = first + 1; i < wat.size(); ++i) {
        const auto w = words(wat[i]);
        if (w.size() < 3) continue;
        const double hour = std::stod(w[0].substr(12, 2));
        const double time = double(parseDate(w[0])) + hour / 24.0;
        const double q = number(w[2], "water flux");
        for (; next < applications.size() && applications[next].time < time; ++next) {
            const auto& a = applications[next];
            mass += a.toSolution;
            applied += a.toSolution + a.toCrop + a.toAir;
            toCrop += a.toCrop;
            toAir += a.toAir;
        }
        const double leaving = mass * std::min(1.0, q / volSol);
        mass -= leaving;
        const double e = leaving * (1.0 - fraRemoved);
        removed += leaving - e;
        emitted += e;
        std::string record =
            "  " + w[1] + "  " + w[0] + "  " + fmt("%.8e", q) + "  " + fmt("%.8e", e);
        for (std::size_t c = 1; c < compounds.size(); ++c) record += "  0.0";
        q2l.push_back(record);
        // A record closes its hour: the one at 00h00 is the last hour of the day before.
        const long day = parseDate(w[0]) - (hour == 0.0 ? 1 : 0);
        if (daily.empty()) firstDay = day;
        if (day < firstDay) throw std::runtime_error("Flux file not in time order: " + w[0]);
        if (std::size_t(day - firstDay) >= daily.size()) daily.resize(day - firstDay + 1, 0.0);
        daily[day - firstDay] += e;
    }
    std::vector<std::string> soram{
        "* Daily emission of the greenhouse to the ditch (substrate emission stand-in)",
        "* Number of substances: " + std::to_string(compounds.size())};
    for (std::size_t c = 0; c < compounds.size(); ++c)
        soram.push_back("* Substance " + std::to_string(c + 1) + ": " + compounds[c]);
    soram.push_back("* Day  Date  Emission per compound (g.m-2.d-1)");
    for (std::size_t d = 0; d < daily.size(); ++d) {
        std::string line = std::to_string(d) + "  " + dateHour(firstDay + long(d), 12) + "  " +
                           fmt("%.8e", daily[d]);
        for (std::size_t c = 1; c < compounds.size(); ++c) line += "  0.0";
        soram.push_back(line);
    }
    writeLines(id + "_sub.q2l", q2l);
    writeLines(id + "_sub.soram", soram);
    writeLines(id + "_sub.sum",
               {"Substrate emission stand-in, run " + id,
                "* SUBSTANCE EMISSION MODEL REPORT: Mass balance of " + compounds[0] + " (g.m-2)",
                "Applied              " + fmt("%.6e", applied),
                "On the crop          " + fmt("%.6e", toCrop),
                "To air               " + fmt("%.6e", toAir),
                "Emitted              " + fmt("%.6e", emitted),
                "Removed end of pipe  " + fmt("%.6e", removed),
                "In the solution      " + fmt("%.6e", mass),
                "* End of SUBSTANCE EMISSION MODEL REPORT: Mass balance", "End of run"});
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
