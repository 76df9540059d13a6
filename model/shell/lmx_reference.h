#pragma once
// The input reference of <run id>.lmx for users who write it by hand: every keyword and table
// column with its unit, range and meaning, as Markdown, printed from the ranges the model
// checks (shell/lmx_ranges.h). docs/lmx_input_reference.md is this text.

#include <string>

namespace limnex {

std::string lmxInputReference();

}  // namespace limnex
