// Stand-in for the greenhouse water-flow model (run as "WaterModelSoram input.xml" in its
// folder). It reads the XML model file named in input.xml and the daily rain of meteo.dat
// and keeps a water balance of the greenhouse's filter-water basin, per m2 of greenhouse:
//
//   storage S (m3.m-2), each day:  S += rain - uptake (uptake limited to the water there);
//                                   discharge = max(0, S - capacity);  S -= discharge
//
// so that rain = uptake + discharge + (S_end - S_start). The day's discharge leaves in 24
// equal hourly parts. It writes the hourly water flux (.wat, named in input.xml) and its
// report with the balance (echo.txt, named in input.xml).
#include <cmath>
#include <iostream>
#include <map>

#include "../common/standin_io.h"

using namespace standin;

namespace {

std::string unescape(std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities) {
        for (std::size_t at; (at = s.find(from)) != std::string::npos;)
            s.replace(at, std::string(from).size(), to);
    }
    return s;
}

// The text of the first <value> line after the line holding aTag.
std::string valueAfter(const std::vector<std::string>& lines, const std::string& aTag) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(aTag) == std::string::npos) continue;
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const auto b = lines[j].find("<value>");
            const auto e = lines[j].find("</value>");
            if (b != std::string::npos && e != std::string::npos && e > b)
                return unescape(lines[j].substr(b + 7, e - b - 7));
        }
    }
    throw std::runtime_error("No value for " + aTag + " in input.xml");
}

// The text of <name>...</name> in the model file.
std::string element(const std::vector<std::string>& lines, const std::string& name) {
    const std::string open = "<" + name + ">";
    const std::string close = "</" + name + ">";
    for (const auto& line : lines) {
        const auto b = line.find(open);
        const auto e = line.find(close);
        if (b != std::string::npos && e != std::string::npos)
            return line.substr(b + open.size(), e - b - open.size());
    }
    throw std::runtime_error("Element " + name + " not found in the model file");
}

int run(const std::string& inputFile) {
    const auto input = readLines(inputFile);
    const std::string modelFile = valueAfter(input, "<inputfile>");
    const std::string echoFile = valueAfter(input, "<echofile>");
    const std::string outputFile = valueAfter(input, "<outputfile>");
    if (modelFile.find('/') != std::string::npos || modelFile.find("..") != std::string::npos)
        throw std::runtime_error("The model file must lie in the run folder: " + modelFile);

    const auto model = readLines(modelFile);
    const long start = parseDate(element(model, "StartDate"));
    const int days = int(number(element(model, "Days"), "Days"));
    const double capacity = number(element(model, "BasinCapacity"), "BasinCapacity");  // m3.m-2
    const double uptake = number(element(model, "Uptake"), "Uptake") / 1000.0;         // m.d-1

    std::map<long, double> rain;  // m.d-1 per day
    for (const auto& line : readLines("meteo.dat")) {
        if (isComment(line)) continue;
        const auto w = words(line);
        if (w.size() >= 2) rain[parseDate(w[0])] = number(w[1], "rain") / 1000.0;
    }

    std::vector<std::string> wat{"* Water flux of the greenhouse (water-flow stand-in)",
                                 "* Discharge of filter water per m2 of greenhouse",
                                 "WatFlxDat  Time(d)  WatFlx(m3.m-2.h-1)"};
    double storage = 0.0, totalRain = 0.0, totalUptake = 0.0, totalDischarge = 0.0;
    for (int k = 0; k < days; ++k) {
        const long day = start + k;
        const double r = rain.count(day) ? rain[day] : 0.0;
        const double u = std::min(uptake, storage + r);
        storage += r - u;
        const double discharge = std::max(0.0, storage - capacity);
        storage -= discharge;
        totalRain += r;
        totalUptake += u;
        totalDischarge += discharge;
        for (int h = 1; h <= 24; ++h) {
            const long d = h == 24 ? day + 1 : day;
            wat.push_back(dateHour(d, h % 24) + "  " + fmt("%.6f", k + h / 24.0) + "  " +
                          fmt("%.8f", discharge / 24.0));
        }
    }
    writeLines(outputFile, wat);
    writeLines(echoFile, {"Water-flow stand-in: water balance of the filter-water basin (m3.m-2)",
                          "Model file       " + modelFile,
                          "Period           " + date(start) + " - " + date(start + days - 1),
                          "Rain             " + fmt("%.6f", totalRain),
                          "Uptake           " + fmt("%.6f", totalUptake),
                          "Discharge        " + fmt("%.6f", totalDischarge),
                          "Storage at end   " + fmt("%.6f", storage)});
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: WaterModelSoram input.xml\n";
        return 2;
    }
    try {
        return run(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "WaterModelSoram: " << e.what() << "\n";
        return 1;
    }
}
