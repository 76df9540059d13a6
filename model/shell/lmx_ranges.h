#pragma once
// The physical range of every number of the run's input file <run id>.lmx: its keywords and
// the numeric columns of its tables. The readers check each value against this one table,
// and the input reference for users (docs/lmx_input_reference.md) is printed from it.

#include <span>
#include <string>
#include <string_view>

#include "shell/value_range.h"

namespace limnex {

struct LmxRange {
    std::string_view table;  // the table that holds the column; empty for a keyword
    ValueRange range;        // keyword or column name, unit, minimum, maximum
    std::string_view meaning;
    // Where the input has no effect, or a condition beyond the range; empty when none.
    std::string_view note = {};
    bool perCompound = false;  // a keyword written once per compound: <name>_<compound>
};

// Every entry, keywords first, in the order of the input reference.
std::span<const LmxRange> lmxRanges();
// The entry of a keyword as it stands in the file (MolMas_Sub finds MolMas); nullptr for a
// keyword that is not a number.
const LmxRange* findLmxKeyword(std::string_view keyword);
// The entry of a column of a table; every column the readers check has one.
const LmxRange& lmxColumn(std::string_view table, std::string_view column);
// "<keyword>" or "<column> in table <table>".
std::string lmxSubject(const LmxRange& entry);

}  // namespace limnex
