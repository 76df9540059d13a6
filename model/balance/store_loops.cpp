/*
 * Advances running sums in place and computes per-cell sediment masses for one step, working on
 * raw arrays that the caller owns and sizes. The two public wrappers unpack a struct into separate
 * restrict parameters of the file-local kernels, so the arrays passed must not overlap. Nothing is
 * kept between calls. The summing loops finish every cell before they report, so a false result
 * leaves the arrays already advanced.
 */
#include "balance/store_loops.h"

#include "shell/packed_loops.h"
#include "shell/time_units.h"

namespace limnex::storeloops {

LIMNEX_PACKED_LOOP
bool addTimeIntegral(double* __restrict cum, const double* __restrict values, std::size_t n,
                     double dt) {
    // Collects the 0 or 1 of each nonFinite call by OR, so the loop needs no branch or early exit;
    // n = 0 returns true.
    std::uint64_t bad = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double sum = cum[i] + dt * values[i] / SecondsPerDay;
        cum[i] = sum;
        bad |= nonFinite(sum);
    }
    return bad == 0;
}

namespace {

LIMNEX_PACKED_LOOP
bool addWaterCells(double* __restrict s0, double* __restrict s1, double* __restrict s2,
                   double* __restrict s3, double* __restrict dis, const double* __restrict v0,
                   const double* __restrict v1, const double* __restrict v2,
                   const double* __restrict v3, const double* __restrict applied, std::size_t n,
                   double dt) {
    std::uint64_t bad = 0;
    for (std::size_t i = 0; i < n; ++i) {
        s0[i] = s0[i] + dt * v0[i] / SecondsPerDay;
        s1[i] = s1[i] + dt * v1[i] / SecondsPerDay;
        s2[i] = s2[i] + dt * v2[i] / SecondsPerDay;
        s3[i] = s3[i] + dt * v3[i] / SecondsPerDay;
        // Not divided by SecondsPerDay, unlike the four sums above: this integral stays in
        // seconds.
        dis[i] = dis[i] + dt * applied[i];
        bad |= nonFinite(s0[i]) | nonFinite(s1[i]) | nonFinite(s2[i]) | nonFinite(s3[i]) |
               nonFinite(dis[i]);
    }
    return bad == 0;
}

LIMNEX_PACKED_LOOP
void massTerms(const double* __restrict sys, std::size_t stride, const double* __restrict perimeter,
               const double* __restrict thickness, const double* __restrict length, int numSeg,
               int numLay, double* __restrict mass) {
    for (int s = 0; s < numSeg; ++s) {
        // Input columns lie stride apart while output is packed by numLay. With stride 5 and
        // numLay 3, s = 2 and l = 1 reads sys[11] and writes mass[7].
        const double* col = sys + static_cast<std::size_t>(s) * stride;
        double* out = mass + static_cast<std::size_t>(s) * numLay;
        const double len = length[s];
        for (int l = 0; l < numLay; ++l) out[l] = col[l] * perimeter[l] * thickness[l] * len;
    }
}

LIMNEX_PACKED_LOOP
void stepTerms(const double* __restrict vmrTra, const double* __restrict vmrFor, std::size_t stride,
               const double* __restrict area, const double* __restrict length, int numSeg,
               int numLay, double dts, double* __restrict transformed, double* __restrict formed) {
    for (int s = 0; s < numSeg; ++s) {
        const std::size_t in = static_cast<std::size_t>(s) * stride;
        const std::size_t out = static_cast<std::size_t>(s) * numLay;
        const double len = length[s];
        for (int l = 0; l < numLay; ++l) {
            // The same volume scales both terms, so transformed and formed stay comparable cell by
            // cell.
            const double volume = area[l] * len;
            transformed[out + l] = dts * vmrTra[in + l] * volume;
            formed[out + l] = dts * vmrFor[in + l] * volume;
        }
    }
}

}  // namespace

void sedimentCellTerms(const SedimentCells& cells, int numSeg, int numLay, double dts, double* mass,
                       double* transformed, double* formed) {
    massTerms(cells.sys, cells.stride, cells.perimeter, cells.thickness, cells.length, numSeg,
              numLay, mass);
    // Without vmrTra, transformed and formed are left untouched, so the caller must not read them
    // as zeros. With it, vmrFor must be valid too, as only vmrTra is tested.
    if (cells.vmrTra) {
        stepTerms(cells.vmrTra, cells.vmrFor, cells.stepStride, cells.area, cells.length, numSeg,
                  numLay, dts, transformed, formed);
    }
}

bool addWaterIntegrals(const WaterIntegrals& w, std::size_t n, double dt) {
    return addWaterCells(w.sum[0], w.sum[1], w.sum[2], w.sum[3], w.dispersion, w.value[0],
                         w.value[1], w.value[2], w.value[3], w.applied, n, dt);
}

bool allFinite(const double* values, std::size_t n) {
    std::uint64_t bad = 0;
    for (std::size_t i = 0; i < n; ++i) bad |= nonFinite(values[i]);
    return bad == 0;
}

}  // namespace limnex::storeloops
