// lmx_reference: prints the input reference of .lmx files (Markdown) to standard output.
#include <iostream>

#include "shell/lmx_reference.h"

int main() {
    std::cout << limnex::lmxInputReference();
    return std::cout.good() ? 0 : 1;
}
