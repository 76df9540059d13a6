// BALANCE: the balance family of result lines in <run id>.out. Each variable is printed as
// its current value, the mean of its time integral over the print interval (kept from the
// last print on), a current amount, or the change of a cumulative term over the print
// interval.
#include <algorithm>

#include "balance/balance.h"
#include "properties/sysconc.h"
#include "shell/lmxtim.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex {

namespace {

// The shape decides what printResult does with the fetched values: Current and Amount are copied
// as they stand, IntervalMean is divided by the time integrated, and IntervalChange has the values
// of the last print subtracted. Only Current is filled at the first print and carries the "Cur"
// mark.
enum class Shape { Current, IntervalMean, Amount, IntervalChange };
// The layout selects which of the three properties in Printed is created, filled and printed, so
// the values fetched for a variable must be ordered as in that property.
enum class Layout { PerCompound, PerSegment, PerSegmentAndLayer };

struct Member {
    const char* name;
    Shape shape;
    Layout layout;
    const char* unit;
    // Applied in the IntervalMean branch of printResult only. An entry of another shape therefore
    // needs a scale of 1, because any other factor would have no effect on what is printed.
    double scale;  // contents are kept in g.g-1 and printed in g.kg-1
};

using V = BALANCE::Variable;

// Each entry has to agree with the case of the same variable in printResult. An IntervalMean needs
// fromSegments or fromLayers there, as these also name the integral to restart; an IntervalChange
// needs a running total, and the layout must match the order of the fetched values.
Member member(V v) {
    using S = Shape;
    using L = Layout;
    switch (v) {
        case V::ConSysWatLay:
            return {"ConSysWatLay", S::IntervalMean, L::PerSegment, "(g.m-3)", 1};
        case V::ConLiqWatLay:
            return {"ConLiqWatLay", S::IntervalMean, L::PerSegment, "(g.m-3)", 1};
        case V::ConLiqWatNLAvg:
            return {"ConLiqWatNLAvg", S::Current, L::PerCompound, "(g.m-3)", 1};
        case V::ConLiqWatLayCur:
            return {"ConLiqWatLayCur", S::Current, L::PerSegment, "(g.m-3)", 1};
        case V::CntSorMph:
            // The factor 1000 goes with the unit: a mean content of 0.002 g.g-1 is printed as 2
            // g.kg-1.
            return {"CntSorMph", S::IntervalMean, L::PerSegment, "(g.kg-1)", 1000};
        case V::CntSorSusSol:
            return {"CntSorSusSol", S::IntervalMean, L::PerSegment, "(g.kg-1)", 1000};
        case V::ConSysSed:
            return {"ConSysSed", S::IntervalMean, L::PerSegmentAndLayer, "(g.m-3)", 1};
        case V::ConLiqSed:
            return {"ConLiqSed", S::IntervalMean, L::PerSegmentAndLayer, "(g.m-3)", 1};
        case V::CntSorSed:
            return {"CntSorSed", S::IntervalMean, L::PerSegmentAndLayer, "(g.kg-1)", 1000};
        case V::CntSedTgt:
            return {"CntSedTgt", S::IntervalMean, L::PerSegment, "(g.kg-1)", 1000};
        case V::ConLiqSedTgt:
            return {"ConLiqSedTgt", S::IntervalMean, L::PerSegment, "(g.m-3)", 1};
        case V::CntSorSedTgt:
            return {"CntSorSedTgt", S::IntervalMean, L::PerSegment, "(g.kg-1)", 1000};
        case V::AmaWatLay:
            return {"AmaWatLay", S::Amount, L::PerCompound, "(g)", 1};
        case V::AmaLiqWatLay:
            return {"AmaLiqWatLay", S::Amount, L::PerCompound, "(g)", 1};
        case V::AmaSorSusSol:
            return {"AmaSorSusSol", S::Amount, L::PerCompound, "(g)", 1};
        case V::AmaSorMph:
            return {"AmaSorMph", S::Amount, L::PerCompound, "(g)", 1};
        case V::AmaSed:
            return {"AmaSed", S::Amount, L::PerCompound, "(g)", 1};
        case V::AmaLiqSed:
            return {"AmaLiqSed", S::Amount, L::PerCompound, "(g)", 1};
        case V::AmaSorSed:
            return {"AmaSorSed", S::Amount, L::PerCompound, "(g)", 1};
        // From here on most terms are running totals, of which the part added since the last print
        // is shown.
        case V::AmaTraWatLay:
            return {"AmaTraWatLay", S::IntervalChange, L::PerCompound, "(g)", 1};
        case V::AmaVolWatLay:
            return {"AmaVolWatLay", S::IntervalChange, L::PerCompound, "(g)", 1};
        case V::AmaForWatLay:
            return {"AmaForWatLay", S::IntervalChange, L::PerCompound, "(g)", 1};
        case V::AmaSedInWatLay:
            return {"AmaSedInWatLay", S::IntervalChange, L::PerCompound, "(g)", 1};
        case V::AmaSedOutWatLay:
            return {"AmaSedOutWatLay", S::IntervalChange, L::PerCompound, "(g)", 1};
        case V::AmaDwnWatLay:
            return {"AmaDwnWatLay", S::IntervalChange, L::PerCompound, "(g)", 1};
        case V::AmaUpsWatLay:
            return {"AmaUpsWatLay", S::IntervalChange, L::PerCompound, "(g)", 1};
        case V::AmaDrfWatLay:
            return {"AmaDrfWatLay", S::IntervalChange, L::PerCompound, "(g)", 1};
        case V::AmaAtmDepWatLay:
            return {"AmaAtmDepWatLay", S::IntervalChange, L::PerCompound, "(g)", 1};
        case V::AmaDraWatLay:
            return {"AmaDraWatLay", S::IntervalChange, L::PerCompound, "(g)", 1};
        case V::AmaRnoWatLay:
            return {"AmaRnoWatLay", S::IntervalChange, L::PerCompound, "(g)", 1};
        // Unlike the totals around it, the error term is printed as its accessor returns it, with
        // nothing subtracted.
        case V::AmaErrWatLay:
            return {"AmaErrWatLay", S::Amount, L::PerCompound, "(g)", 1};
        case V::AmaTraSed:
            return {"AmaTraSed", S::IntervalChange, L::PerCompound, "(g)", 1};
        case V::AmaForSed:
            return {"AmaForSed", S::IntervalChange, L::PerCompound, "(g)", 1};
        case V::AmaWatLayInSed:
            return {"AmaWatLayInSed", S::IntervalChange, L::PerCompound, "(g)", 1};
        case V::AmaWatLayOutSed:
            return {"AmaWatLayOutSed", S::IntervalChange, L::PerCompound, "(g)", 1};
        case V::AmaDwnSed:
            return {"AmaDwnSed", S::IntervalChange, L::PerCompound, "(g)", 1};
        case V::AmaErsSed:
            return {"AmaErsSed", S::IntervalChange, L::PerCompound, "(g)", 1};
        case V::AmaErrSed:
            return {"AmaErrSed", S::Amount, L::PerCompound, "(g)", 1};
        // There is no default, so a compiler that checks switches over enumerations can point out
        // a variable without an entry.
        case V::Count:
            break;
    }
    return {"", S::Amount, L::PerCompound, "", 1};
}

}  // namespace

// The values are fetched first, then turned into the printed copy according to the shape, then
// printed, and only after that is the interval state (integral, days, previous) renewed. That
// order matters, because the copy is computed from the state the last print left. The first call
// creates the copy and sets the starting point of the first interval, so means and changes appear
// from the second call on.
void BALANCE::printResult(Variable v) {
    Modules& m = modules_;
    auto& c = *m.compounds;
    const Member mb = member(v);
    // The state of this one variable between prints. It is held by reference, so the changes to
    // first, days and previous below last until the next call.
    Printed& p = printed_[idx(v)];
    const int numCmp = c.GETNUMCMP();
    const int numSeg = m.waterLayer->GETNUMSEG();

    // The values of the source in the layout of the printed copy, and its integration time.
    std::vector<double> values;
    // An interval mean's integral, which restarts at each print.
    std::vector<double>* integral = nullptr;
    // Compounds are numbered from 1 and the vector from 0, so compound cmp goes to slot cmp - 1.
    // The integral pointer stays null on this path and nothing is restarted after the print.
    auto perCompound = [&](auto get) {
        values.resize(static_cast<std::size_t>(numCmp));
        for (int cmp = 1; cmp <= numCmp; ++cmp)
            values[static_cast<std::size_t>(cmp - 1)] = get(cmp);
    };
    // The values are a copy, while integral points at the live store. Zeroing the store after the
    // print therefore does not touch what was fetched.
    auto fromSegments = [&](WATERLAYERCOMPOUNDPROPERTY& s) {
        values = s.SEGCMP;
        integral = &s.SEGCMP;
    };
    auto fromLayers = [&](SEDIMENTWATLAYCOMPOUNDPROPERTY& s) {
        values = s.LAYSEGCMP;
        integral = &s.LAYSEGCMP;
    };
    // The fetched numbers are totals over the run so far; the IntervalChange branch turns them
    // into the part of this interval by means of p.previous.
    auto cum = [&](WatTerm t) { perCompound([&](int cmp) { return WATLAYCUM(t, cmp); }); };
    auto sedCum = [&](SedTerm t) { perCompound([&](int cmp) { return SEDCUM(t, cmp); }); };
    auto& conc = *m.systemConcentration;
    switch (v) {
        case V::ConSysWatLay:
            fromSegments(CONSYSWATLAYCUM);
            break;
        case V::ConLiqWatLay:
            fromSegments(CONLIQWATLAYCUM);
            break;
        case V::ConLiqWatNLAvg:
            perCompound([&](int cmp) { return conc.CONLIQWATNLAVG(cmp); });
            break;
        case V::ConLiqWatLayCur:
            // The segment runs fastest, as the whole vector is later copied over SEGCMP in one go.
            // With 3 segments, segment 2 of compound 2 goes to slot 1 + 1 x 3 = 4. The cast comes
            // before the product, so the size is computed in the wider type.
            values.resize(static_cast<std::size_t>(numSeg) * numCmp);
            for (int cmp = 1; cmp <= numCmp; ++cmp) {
                for (int seg = 1; seg <= numSeg; ++seg) {
                    values[static_cast<std::size_t>(seg - 1) +
                           static_cast<std::size_t>(cmp - 1) * numSeg] =
                        conc.CONLIQWATLAY(seg, cmp);
                }
            }
            break;
        case V::CntSorMph:
            fromSegments(CNTSORMPHCUM);
            break;
        case V::CntSorSusSol:
            fromSegments(CNTSORSUSSOLCUM);
            break;
        case V::ConSysSed:
            fromLayers(CONSYSSEDCUM);
            break;
        case V::ConLiqSed:
            fromLayers(CONLIQSEDCUM);
            break;
        case V::CntSorSed:
            fromLayers(CNTSORSEDCUM);
            break;
        case V::CntSedTgt:
            fromSegments(CNTSEDTGTCUM);
            break;
        case V::ConLiqSedTgt:
            fromSegments(CONLIQSEDTGTCUM);
            break;
        case V::CntSorSedTgt:
            fromSegments(CNTSORSEDTGTCUM);
            break;
        case V::AmaWatLay:
            perCompound([&](int cmp) { return AMAWATLAY(cmp); });
            break;
        case V::AmaLiqWatLay:
            perCompound([&](int cmp) { return AMALIQWATLAY(cmp); });
            break;
        case V::AmaSorSusSol:
            perCompound([&](int cmp) { return AMASORSUSSOL(cmp); });
            break;
        case V::AmaSorMph:
            perCompound([&](int cmp) { return AMASORMPH(cmp); });
            break;
        case V::AmaSed:
            perCompound([&](int cmp) { return AMASED(cmp); });
            break;
        case V::AmaLiqSed:
            perCompound([&](int cmp) { return AMALIQSED(cmp); });
            break;
        case V::AmaSorSed:
            perCompound([&](int cmp) { return AMASORSED(cmp); });
            break;
        case V::AmaTraWatLay:
            cum(WatTerm::Tra);
            break;
        case V::AmaVolWatLay:
            cum(WatTerm::Vol);
            break;
        case V::AmaForWatLay:
            cum(WatTerm::For);
            break;
        case V::AmaSedInWatLay:
            cum(WatTerm::SedIn);
            break;
        case V::AmaSedOutWatLay:
            cum(WatTerm::SedOut);
            break;
        case V::AmaDwnWatLay:
            cum(WatTerm::Dwn);
            break;
        case V::AmaUpsWatLay:
            cum(WatTerm::Ups);
            break;
        case V::AmaDrfWatLay:
            cum(WatTerm::Drf);
            break;
        case V::AmaAtmDepWatLay:
            cum(WatTerm::AtmDep);
            break;
        case V::AmaDraWatLay:
            cum(WatTerm::Dra);
            break;
        case V::AmaRnoWatLay:
            cum(WatTerm::Rno);
            break;
        case V::AmaErrWatLay:
            perCompound([&](int cmp) { return AMAERRWATLAY(cmp); });
            break;
        case V::AmaTraSed:
            sedCum(SedTerm::Tra);
            break;
        case V::AmaForSed:
            sedCum(SedTerm::For);
            break;
        case V::AmaWatLayInSed:
            sedCum(SedTerm::WatLayIn);
            break;
        case V::AmaWatLayOutSed:
            sedCum(SedTerm::WatLayOut);
            break;
        case V::AmaDwnSed:
            sedCum(SedTerm::Dwn);
            break;
        case V::AmaErsSed:
            sedCum(SedTerm::Ers);
            break;
        case V::AmaErrSed:
            perCompound([&](int cmp) { return AMAERRSED(cmp); });
            break;
        case V::Count:
            return;
    }

    std::vector<double>* copy = nullptr;
    // The property is created once, at the first print, and kept in p. The choice of copy below is
    // made at every call, because that pointer is local.
    if (p.first) {
        switch (mb.layout) {
            case Layout::PerCompound:
                c.CREATECOMPOUNDPROPERTY(p.perCompound);
                break;
            case Layout::PerSegment:
                c.CREATEWATERLAYERCOMPOUNDPROPERTY(p.perSegment);
                break;
            case Layout::PerSegmentAndLayer:
                c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(p.perLayer);
                break;
        }
    }
    // The pointer leads into the property itself, so filling it is all that is needed before the
    // print calls, which are handed the same property.
    switch (mb.layout) {
        case Layout::PerCompound:
            copy = &p.perCompound.CMP;
            break;
        case Layout::PerSegment:
            copy = &p.perSegment.SEGCMP;
            break;
        case Layout::PerSegmentAndLayer:
            copy = &p.perLayer.LAYSEGCMP;
            break;
    }
    // Brings the values to the length of the copy, so that the loops below can index both with k.
    // A source store that is still empty becomes a row of zeros. As p.previous is taken from the
    // values after this step, it has the same length too.
    values.resize(copy->size(), 0.0);

    if (!p.first) {
        switch (mb.shape) {
            // Both shapes replace the whole copy and ignore mb.scale.
            case Shape::Current:
            case Shape::Amount:
                *copy = values;
                break;
            case Shape::IntervalMean:
                // The integral over the interval alone, over the time it spans: a difference
                // of integrals from the start would lose a small mean's digits to what went
                // before, and a difference of the integration times those of short steps.
                // Over an interval in which the integral did not advance there is no new
                // mean: the last one printed stands.
                if (p.days > 0.0) {
                    // An integral of 0.004 over 2 days gives 0.002, which times a scale of 1000 is
                    // printed as 2. The test on p.days also keeps out a division by zero.
                    for (std::size_t k = 0; k < copy->size(); ++k)
                        (*copy)[k] = values[k] / p.days * mb.scale;
                }
                break;
            case Shape::IntervalChange:
                // A total of 120 at the last print and 150 now gives 30. p.previous is filled at
                // the end of every call for this shape, the first included, so it can be indexed
                // here.
                for (std::size_t k = 0; k < copy->size(); ++k) {
                    (*copy)[k] = values[k] - p.previous[k];
                }
                break;
        }
    } else if (mb.shape == Shape::Current) {
        *copy = values;  // the current concentrations at the start time
    }

    const double now = m.timer->GETTIMLMX();
    const std::string_view unit = mb.unit;
    switch (mb.layout) {
        // The "Cur" mark is passed for the current shape and left empty for the others. The unit
        // is handed over twice, as the calls take two unit texts.
        case Layout::PerCompound:
            c.PRINTCOMPOUNDPROPERTY(
                now, p.perCompound, mb.name, p.option, unit, unit,
                mb.shape == Shape::Current ? std::optional<std::string_view>("Cur") : std::nullopt);
            break;
        case Layout::PerSegment:
            c.PRINTWATERLAYERCOMPOUNDPROPERTY(
                now, p.perSegment, mb.name, p.option, unit, unit,
                mb.shape == Shape::Current ? std::optional<std::string_view>("Cur") : std::nullopt);
            break;
        // This call takes no "Cur" mark; the three variables per layer are all interval means.
        case Layout::PerSegmentAndLayer:
            c.PRINTSEDIMENTWATLAYCOMPOUNDPROPERTY(now, p.perLayer, mb.name, p.option, unit, unit);
            break;
    }

    // Done after the first print, so the switch recorded for this variable is the one its property
    // holds once it has been through the print call with p.option. Clearing first also makes later
    // calls reuse the property and fill it by shape.
    if (p.first) {
        p.first = false;
        const bool on = mb.layout == Layout::PerCompound  ? p.perCompound.printOn
                        : mb.layout == Layout::PerSegment ? p.perSegment.printOn
                                                          : p.perLayer.printOn;
        printSwitches_[idx(v)] = {true, on};
    }
    // Integral and days must be restarted together: with only one of them at zero, the next mean
    // would divide the sum of one interval by the time of another. The first print does this as
    // well, which starts the first interval there.
    if (mb.shape == Shape::IntervalMean && integral) {
        std::fill(integral->begin(), integral->end(), 0.0);
        p.days = 0.0;
    }
    // Keeps the running total and not the change that was printed. With totals of 120, 150 and 155
    // at successive prints, the changes are 30 and 5; keeping the printed 30 instead would give
    // 125 for the last one.
    if (mb.shape == Shape::IntervalChange) p.previous = values;
}

}  // namespace limnex
