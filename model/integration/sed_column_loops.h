#pragma once
// The loops of the sediment scheme over the layers of one column, as functions whose array
// arguments do not overlap, so that the compiler packs them. Element k of every array is
// layer k + 1 of the column; each computes its values with the operations of the scheme in
// their order.

namespace limnex::sedloops {

// Whether an element of v[0..n) is negative.
bool anyNegative(int n, const double* v);
// Copies the accepted solution x to the current and the previous level; the result is
// whether an element of x is negative.
bool accept(int n, const double* x, double* current, double* previous);
// Whether a[k] == b[k] for every k < n.
bool sameValues(int n, const double* a, const double* b);

// sorbed = RHO K and, in place of the Freundlich coefficients K in kf, the capacity
// THETASAT + sorbed.
void capacities(int n, const double* theta, const double* rho, double* kf, double* sorbed);
// The capacity and transformation terms of one level: cap and cap k weight dt.
void capacityTerms(int n, const double* cap, double k, double weight, double dt, double* ddCap,
                   double* ddTra);
// capacities and capacityTerms, and the left diagonal: the transport sum base plus both terms.
void capacityDiagonal(int n, const double* theta, const double* rho, double* kf, double* sorbed,
                      double k, double weight, double dt, const double* base, double* ddCap,
                      double* ddTra, double* ldd);
// capacityDiagonal and solveColumn in one sweep, whose result it is; negative tells whether
// an element of ldd is negative.
bool capacityPass(int n, const double* theta, const double* rho, double* kf, double* sorbed,
                  double k, double weight, double dt, const double* base, double* ddCap,
                  double* ddTra, double* ldd, const double* rhs, bool newton, const double* c,
                  double f, double exponent, double tol, double* x, bool& negative);
// capacityPass of count columns of n layers each, laid one after another in kf, sorbed,
// ddCap, ddTra, ldd, rhs, c and x (column j from element j n on); theta, rho and base are
// those of every column. converged[j] and negative[j] are the result and the flag of
// column j.
void capacityPasses(int count, int n, const double* theta, const double* rho, double* kf,
                    double* sorbed, double k, double weight, double dt, const double* base,
                    double* ddCap, double* ddTra, double* ldd, const double* rhs, bool newton,
                    const double* c, double f, double exponent, double tol, double* x,
                    bool* converged, bool* negative);
// The capacity terms, diagonals and sources of a first pass, whose estimate is the old level:
// sorbed as capacities, both levels with the capacity cap of the estimate (copied to
// capOld; kf stays as it is), lCap = rCap = cap, lTra = cap k wl dt, rTra = cap k wr dt, and the
// diagonals and sources as diagonals. The result has bit 1 set when an element of ldd is negative,
// bit 2 when one of rdd is.
int firstPassTerms(int n, const double* theta, const double* rho, const double* kf, double* sorbed,
                   double* capOld, double k, double wl, double wr, double dt, const double* lddBase,
                   const double* rddBase, const double* rvErs, const double* rvFor, double* lCap,
                   double* lTra, double* rCap, double* rTra, double* ldd, double* rdd, double* rv);
// firstPassTerms of count columns of n layers each, laid one after another in kf, sorbed,
// capOld, rvErs, rvFor and the terms and totals (column j from element j n on); theta, rho,
// lddBase and rddBase are those of every column. The result has bit 1 set when an element of
// ldd is negative, bit 2 when one of rdd is.
int firstPassColumns(int count, int n, const double* theta, const double* rho, const double* kf,
                     double* sorbed, double* capOld, double k, double wl, double wr, double dt,
                     const double* lddBase, const double* rddBase, const double* rvErs,
                     const double* rvFor, double* lCap, double* lTra, double* rCap, double* rTra,
                     double* ldd, double* rdd, double* rv);
// out = v factor.
void scaled(int n, const double* v, double factor, double* out);
// The diagonals and the source terms of the first pass: ldd = lddBase + lCap + lTra,
// rdd = rddBase + rCap - rTra and rv = rvErs + rvFor.
void diagonals(int n, const double* lddBase, const double* lCap, const double* lTra,
               const double* rddBase, const double* rCap, const double* rTra, const double* rvErs,
               const double* rvFor, double* ldd, double* rdd, double* rv);
// The right-hand side rod c[k - 1] + rdd c[k] + rbd c[k + 1] + rv of the layers from the old
// level c, without the terms beyond the top and the bottom layer.
void rightHandSide(int n, const double* rod, const double* rdd, const double* rbd, const double* rv,
                   const double* c, double* rhs);
// rightHandSide of the old level old and its solution from the estimate c by solveColumn, in
// one function.
bool solveRightHandSide(int n, const double* rod, const double* rdd, const double* rbd,
                        const double* rv, const double* old, const double* ldd, bool newton,
                        const double* sorbed, const double* c, double f, double exponent,
                        double tol, double* rhs, double* x);
// solveRightHandSide of count columns of n layers each, laid one after another in rdd, rv,
// old, ldd, sorbed, c, rhs and x (column j from element j n on); rod and rbd are those of
// every column. converged[j] is the result of column j.
void solveRightHandSides(int count, int n, const double* rod, const double* rdd, const double* rbd,
                         const double* rv, const double* old, const double* ldd, bool newton,
                         const double* sorbed, const double* c, double f, double exponent,
                         double tol, double* rhs, double* x, bool* converged);

// Solves ldd x = rhs from the estimate c, with the Newton step of the Freundlich isotherm
// where newton holds (see INTEGRAL::sedSolve); the result is whether every layer of x lies
// within the tolerance tol of c.
bool solveColumn(int n, const double* ldd, const double* rhs, bool newton, const double* sorbed,
                 const double* c, double f, double exponent, double tol, double* x);

}  // namespace limnex::sedloops
