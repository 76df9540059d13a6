#include <cstdio>

int main(int argc, char** argv) {
    (void)argv;
    if (argc < 2) {
        std::puts("Usage: LIMNEX_M <run id>.lmx");
    }
    return 0;
}
