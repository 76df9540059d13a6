#pragma once
// Small helpers shared by the main program's source files.

#include <string>

#include "shell/text_trim.h"

namespace limnex::mainprog {

using limnex::TrimBoth;
using limnex::TrimRight;

}  // namespace limnex::mainprog
