// The reference of the benchmark: the least work a transport step of the same cells can do.
// A water layer of N segments over L sediment layers is stepped with an explicit upwind
// update and a first-order decay per water step; every K water steps each sediment cell gets
// an explicit diffusion update and a Freundlich capacity, with one pow per cell. The model
// does far more per cell (an implicit scheme, sorption on both time levels, balances and
// output), so the ratio of the two times says how close it comes to this floor on the same
// machine, under the same load, with the same compiler flags.
//
//   limnex_reference_loop SEGMENTS LAYERS WATER_STEPS WATER_STEPS_PER_SEDIMENT_STEP
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s SEGMENTS LAYERS WATER_STEPS STEPS_PER_SEDIMENT_STEP\n",
                     argv[0]);
        return 2;
    }
    const long n = std::atol(argv[1]), layers = std::atol(argv[2]);
    const long steps = std::atol(argv[3]), every = std::atol(argv[4]);
    if (n < 1 || layers < 1 || steps < 1 || every < 1) return 2;
    const double courant = 0.3, decay = 1e-6, diffusion = 0.2, exponent = 0.9, kf = 0.5;
    std::vector<double> water(n + 1, 0.0), waterNew(n + 1, 0.0);
    std::vector<double> sed(n * layers, 0.0), sedNew(n * layers, 0.0);
    for (long i = 0; i <= n; ++i) water[i] = 1.0;
    for (long step = 1; step <= steps; ++step) {
        waterNew[0] = 1.0;  // upstream boundary
        for (long i = 1; i <= n; ++i)
            waterNew[i] = water[i] + courant * (water[i - 1] - water[i]) - decay * water[i];
        std::swap(water, waterNew);
        if (step % every != 0) continue;
        for (long i = 0; i < n; ++i) {
            const double* c = &sed[i * layers];
            double* next = &sedNew[i * layers];
            for (long j = 0; j < layers; ++j) {
                const double above = j == 0 ? water[i + 1] : c[j - 1];
                const double below = j == layers - 1 ? c[j] : c[j + 1];
                const double capacity = 1.0 + kf * std::pow(c[j] + 1e-12, exponent - 1.0);
                next[j] = c[j] + diffusion * (above - 2.0 * c[j] + below) / capacity - decay * c[j];
            }
        }
        std::swap(sed, sedNew);
    }
    double sum = 0.0;
    for (double v : water) sum += v;
    for (double v : sed) sum += v;
    std::printf("checksum %.6e\n", sum);  // keeps the loops from being left out
    return 0;
}
