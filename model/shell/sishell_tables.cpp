// Interpolation tables, word arrays, tolerant comparisons and small numeric routines.

#include <algorithm>
#include <cmath>
#include <utility>

#include "shell/sishell.h"

namespace limnex {

// Creates, fills, reads and releases tables that give one or more value columns against x, and
// holds word arrays, tolerant comparisons and small numeric helpers. RDTABLE counts the rows of an
// input record, sizes the table through CREATETABLE, then parses, stores, range-checks and logs
// row by row. TABLEINTERPOLATION refuses a table whose created flag is not set, so creation comes
// before lookup. Rows and columns count from 1, and the rows must already run in the order the
// caller names, since neither the reading nor the lookup checks it.
void SISHELLLMX::CREATETABLE(INTERPOLATIONTABLE& table, int numcol, int numrow) {
    const int rows = std::max(numrow, 0);
    const int cols = std::max(numcol, 0);
    table.x.assign(static_cast<std::size_t>(rows), 0.0);
    table.y.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0.0);
    table.numrow = rows;
    table.numcol = cols;
    table.created = true;
}

// A second call does nothing, because the first one clears the created flag.
void SISHELLLMX::DESTROYTABLE(INTERPOLATIONTABLE& table) {
    if (!table.created) return;
    table.x.clear();
    table.y.clear();
    table.numrow = 0;
    table.numcol = 0;
    table.created = false;
}

// Bisects to the two rows around x and interpolates linearly in the given column. Beyond either
// end the value of the end row is held, not extrapolated.
double SISHELLLMX::TABLEINTERPOLATION(const INTERPOLATIONTABLE& table, double x, SortOrder order,
                                      int column, bool* outside) {
    if (!table.created) FATALERROR(-1, "RdTable", "Table has not yet been allocated memory");
    if (outside) *outside = false;
    const int n = table.numrow;
    const int j = column;
    // An empty table yields 0 with outside left false, and the return keeps X(1) from being read.
    if (n < 1) return 0.0;
    int lo = 1;
    int hi = n;
    if (order == SortOrder::Up) {
        if (x <= table.X(1)) {
            if (outside) *outside = x < table.X(1);
            return table.Y(j, 1);
        }
        if (x >= table.X(n)) {
            if (outside) *outside = true;
            return table.Y(j, n);
        }
        // Keeps X(lo) <= x < X(hi), so the divisor below cannot be zero even when rows repeat an
        // x. With five rows and x between rows 3 and 4, mid goes 3, 4, 3 and stops at lo = 3, hi =
        // 4.
        int mid = (n + 1) / 2;
        while (mid != lo) {
            if (x < table.X(mid)) {
                hi = mid;
            } else {
                lo = mid;
            }
            mid = (lo + hi) / 2;
        }
    } else if (order == SortOrder::Down) {
        if (x >= table.X(1)) {
            if (outside) *outside = true;
            return table.Y(j, 1);
        }
        if (x <= table.X(n)) {
            if (outside) *outside = true;
            return table.Y(j, n);
        }
        // The mirrored search keeps X(lo) >= x > X(hi); both differences in the final quotient are
        // then negative and their signs cancel.
        int mid = (n + 1) / 2;
        while (mid != lo) {
            if (table.X(mid) < x) {
                hi = mid;
            } else {
                lo = mid;
            }
            mid = (lo + hi) / 2;
        }
    } else {
        ERRORRECORD.set(errorcode::Continue, "RdTable", "SortOrder must be Up or Down");
        PRINTERROR();
        return table.Y(j, 1);
    }
    return table.Y(j, lo) +
           (table.Y(j, hi) - table.Y(j, lo)) * (x - table.X(lo)) / (table.X(hi) - table.X(lo));
}

void SISHELLLMX::RDTABLE(INTERPOLATIONTABLE& table, std::string_view name,
                         std::string_view unitText, int numcol, std::optional<double> minimumX,
                         std::optional<double> maximumX, std::optional<double> minimumValue,
                         std::optional<double> maximumValue, bool isdate, int unit) {
    const std::string tableName(name);
    GETRECORD(name, 2, unitText, unit);
    int numrow = 0;
    COUNTRECORD(name, numrow, unit);
    // Counting the rows comes first because the table is sized before it is filled; the record is
    // then looked up again so that reading starts at its first row.
    GETRECORD(name, 2, unitText, unit);
    CREATETABLE(table, numcol, numrow);
    writeLog(std::string(80, '-'));

    for (int i = 1; i <= numrow; ++i) {
        std::string line;
        const ReadStatus status = readRecordLine(unit, line);
        if (status != ReadStatus::Ok) {
            FATALERROR(IoStat(ReadStatus::EndOfFile), "RdTable",
                       "Fatal while READING Table " + tableName);
        }
        SPLITSTRING(line);
        // A row needs its x plus numcol values; further words are accepted but not read.
        if (NUMWORD < numcol + 1) {
            FATALERROR(-1, "RdTable",
                       "Number of columns should be >= " + FormatIntegerFit("i2", numcol + 1) +
                           " in table " + tableName);
        }
        std::vector<double> values(static_cast<std::size_t>(numcol) + 1, 0.0);
        std::size_t first = 0;
        std::string rest = line;
        // A date goes through RDDATE, not the number reader, so the remaining words are rebuilt
        // into a text that starts at the first value column and reading begins at index 1.
        if (isdate) {
            values[0] = RDDATE(WORD(1), name);
            first = 1;
            rest.clear();
            for (int w = 2; w <= NUMWORD; ++w) rest += WORD(w) + " ";
        }
        ListReader reader(rest, true);
        for (std::size_t k = first; k < values.size(); ++k) {
            const ReadStatus read = reader.Read(values[k]);
            // A row value that is not a whole number is refused, as everywhere in the input.
            if (read != ReadStatus::Ok || !std::isfinite(values[k])) {
                // A bad value reports its own status code; a missing or non-finite one reports -1.
                NOTANUMBER(read == ReadStatus::BadValue ? IoStat(read) : -1, "RdTable",
                           "Fatal while READING Table " + tableName, line, reader.LastText());
            }
        }
        table.X(i) = values[0];
        for (int col = 1; col <= numcol; ++col)
            table.Y(col, i) = values[static_cast<std::size_t>(col)];

        if (minimumX) CHECKFORMINIMUM(name, table.X(i), *minimumX);
        if (maximumX) CHECKFORMAXIMUM(name, table.X(i), *maximumX);
        for (int col = 1; col <= numcol; ++col) {
            if (minimumValue) CHECKFORMINIMUM(name, table.Y(col, i), *minimumValue);
            if (maximumValue) CHECKFORMAXIMUM(name, table.Y(col, i), *maximumValue);
        }

        std::vector<FormatItem> items;
        items.emplace_back(tableName);
        // Without a unit the item is left out and the format has no a18 field, which keeps items
        // and fields in step.
        if (!unitText.empty()) items.emplace_back(std::string(unitText));
        items.emplace_back(table.X(i));
        for (int col = 1; col <= numcol; ++col) items.emplace_back(table.Y(col, i));
        const std::string echo =
            FormatLine(unitText.empty() ? "(a20,1x,g12.5,15(1x,g12.5,:))"
                                        : "(a20,1x,a18,1x,g12.5,15(1x,g12.5,:))",
                       items);
        // Each record of the echo ends in two blanks.
        std::size_t start = 0;
        // The echo can hold several records separated by newlines; each is logged as its own line.
        while (true) {
            const std::size_t end = echo.find('\n', start);
            writeLog(
                echo.substr(start, end == std::string::npos ? std::string::npos : end - start) +
                "  ");
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
}

void SISHELLLMX::CREATECHARARRAY(CHARARRAY& array, int n) {
    const int count = std::max(n, 0);
    array.items.assign(static_cast<std::size_t>(count), std::string());
    array.n = count;
    array.created = true;
}

void SISHELLLMX::DESTROYCHARARRAY(CHARARRAY& array) {
    if (!array.created) return;
    array.items.clear();
    array.n = 0;
    array.created = false;
}

bool SISHELLLMX::EQUAL(double a, double b) {
    return std::abs(a - b) < Tolerance;
}
// Not the exact negation of EQUAL: a difference of exactly Tolerance satisfies neither.
bool SISHELLLMX::NOTEQUAL(double a, double b) {
    return std::abs(a - b) > Tolerance;
}
bool SISHELLLMX::GREATEREQUAL(double a, double b) {
    return a - b > 0.0 || EQUAL(a, b);
}
// A positive difference smaller than Tolerance counts as equal, so it passes GREATEREQUAL and
// LESSEQUAL but not this test.
bool SISHELLLMX::GREATERTHAN(double a, double b) {
    return a - b > 0.0 && !EQUAL(a, b);
}
bool SISHELLLMX::LESSEQUAL(double a, double b) {
    return a - b < 0.0 || EQUAL(a, b);
}
bool SISHELLLMX::LESSTHAN(double a, double b) {
    return a - b < 0.0 && !EQUAL(a, b);
}

void SISHELLLMX::EXCHANGEVALUE(double& a, double& b) {
    std::swap(a, b);
}
void SISHELLLMX::EXCHANGEDATE(std::string& a, std::string& b) {
    std::swap(a, b);
}

// The weights need not add up to 1, but their sum must not be zero: 2 with weight 1 and 5 with
// weight 3 give 17 / 4 = 4.25.
double SISHELLLMX::WEIGHTEDMEAN(double a, double wa, double b, double wb) {
    return (a * wa + b * wb) / (wa + wb);
}

// This form of the root has no division by a, so a = 0 with positive b still gives -c / b. For a =
// 1, b = 1, c = -6 it is 12 / (1 + 5) = 2. The discriminant must not be negative.
double SISHELLLMX::POSQUADROOT(double a, double b, double c) {
    return -2.0 * c / (b + std::sqrt(b * b - 4.0 * a * c));
}

// Blanks the text but keeps its length, so an empty text stays empty.
void SISHELLLMX::INITCH(std::string& text) {
    text.assign(text.size(), ' ');
}

}  // namespace limnex
