#pragma once
// Loops of the per-step bookkeeping over runs of contiguous store values. They do the same
// arithmetic in the same order as one cell at a time, but the compiler can pack them: the
// pointers do not overlap, and the finiteness test is written on the bits, so it does not
// stop the packing. A loop only tells whether something went out of range; the caller then
// runs its full check, which names the first value that did.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace limnex::storeloops {

// 1 when v is an infinity or not a number, else 0. Those have every exponent bit set; one
// added at the lowest exponent bit carries into the sign position only then.
inline std::uint64_t nonFinite(double v) {
    constexpr std::uint64_t exponentBits = 0x7ff0000000000000u;
    constexpr std::uint64_t lowestExponentBit = 0x0010000000000000u;
    return ((std::bit_cast<std::uint64_t>(v) & exponentBits) + lowestExponentBit) >> 63;
}

// One step dt (s) of time integrals in days: cum[i] += dt * values[i] / SecondsPerDay for
// i < n. True when every sum is still finite.
bool addTimeIntegral(double* __restrict cum, const double* __restrict values, std::size_t n,
                     double dt);

// One water step of the time integrals over the same n cells of four concentrations,
// sum_j[i] += dt * value_j[i] / SecondsPerDay, and of the applied dispersion,
// dispersion[i] += dt * applied[i], in one loop. True when every sum is still finite.
struct WaterIntegrals {
    double* sum[4];
    const double* value[4];
    double* dispersion;
    const double* applied;
};
bool addWaterIntegrals(const WaterIntegrals& w, std::size_t n, double dt);

// The terms of the sediment sums of one compound, for numSeg columns of numLay layers each
// (column s starts at value s * stride of sys and s * stepStride of vmrTra and vmrFor): per cell k
// = s * numLay + l (l = layer - 1) the mass present, mass[k] = sys * perimeter[l] * thickness[l] *
// length[s], and, where vmrTra is given, with the cell volume area[l] * length[s], the mass
// transformed transformed[k] = dts * vmrTra * volume and formed formed[k] = dts * vmrFor * volume.
// The caller adds them in the order of k, as a sweep over the cells would.
struct SedimentCells {
    const double* sys;
    const double* vmrTra;  // null: the mass present only
    const double* vmrFor;
    std::size_t stride;
    std::size_t stepStride;
    const double* perimeter;  // per layer l
    const double* thickness;
    const double* area;
    const double* length;  // per column s
};
void sedimentCellTerms(const SedimentCells& cells, int numSeg, int numLay, double dts, double* mass,
                       double* transformed, double* formed);

// True when the n values are all finite.
bool allFinite(const double* values, std::size_t n);

}  // namespace limnex::storeloops
