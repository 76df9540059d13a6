#!/usr/bin/env python3
"""Expected numbers of the hydraulics tests (model/tests/hydrology/hydraulics_test.cpp),
worked out from the formulas of the representative channel, the backwater curve, the weir
reach, the Zentro course and the Marela pond, independently of the C++ code.

Run: python3 model/tests/tools/expected_hydraulics.py"""
import math


# ---- Representative channel (Zentro) ---------------------------------------------------------

def rghman(h, kref):
    if h >= 0.1:
        return kref * h ** (1.0 / 3.0)
    if h > 0.01:
        return 0.01 + (kref * 0.4641588833612779 - 0.01) / 0.09 * (h - 0.01)
    return 0.01


def channel(q, wcre, hcre, b, s, s0, kref, alpha, lc, length):
    hc = hcre + (q / (1.7 * wcre)) ** (2.0 / 3.0)

    def discharge(h):
        a = h * b + h * h * s
        r = a / (b + 2 * h * math.sqrt(1 + s * s))
        return a * r ** (2.0 / 3.0) * rghman(h, kref) * math.sqrt(s0)

    def conv(qq):
        return abs(qq - q) < 0.001 * abs(q)

    def crossed(qq, qn):
        return (qn < q < qq) or (qq < q < qn)

    n, h = 1, hc
    Q = discharge(h)
    stop = False
    while not conv(Q) and not stop:  # coarse search, 0.02 m steps
        hn = h + 0.02 if Q < q else h - 0.02
        if hn < 0.02:
            stop = True
        qn = discharge(hn)
        if crossed(Q, qn):
            stop = True
        n += 1
        h, Q = hn, qn
    stop = False
    while not conv(Q) and not stop:  # fine search, 0.001 m steps
        assert n <= 500 and h >= 0
        hn = h + 0.001 if Q < q else h - 0.001
        qn = discharge(hn)
        if crossed(Q, qn):
            stop = True
        n += 1
        h, Q = hn, qn
    hu = h

    a = b * hu + hu * hu * s
    width = b + 2 * s * hu
    froude = (q / a) / math.sqrt(9.81 * a / width)

    def point(hh):  # energy head and friction slope of a depth
        aa = b * hh + s * hh * hh
        p = b + 2 * hh * math.sqrt(1 + s * s)
        r = aa / p
        v = q / aa
        k = rghman(hh, kref)
        return hh + alpha * v * v / 19.62, v * v / (k * k * r ** (4.0 / 3.0))

    dh = (hu - hc) / 50.0
    xs, hs = [0.0], [hc]
    x, hh = 0.0, hc
    e, sf = point(hh)
    while True:
        hn = hh + dh
        en, sfn = point(hn)
        ds = s0 - 0.5 * (sfn + sf)
        if -1e-25 < ds < 1e-25:
            ds = 1e-6 * s0
        dx = (e - en) / ds
        xn = x + dx
        if abs(hh - hu) < 0.001 or (sfn > s0 and sf < s0) or (sfn < s0 and sf > s0):
            break
        x, hh, e, sf = xn, hn, en, sfn
        xs.append(x)
        hs.append(hh)
    curve_end = xs[-1]
    curve_points = len(xs)  # the points of the curve proper, 1-based index of its end
    curve_end_depth = hs[-1]
    first_help = None
    if xs[-1] < lc:
        ups = hu
        m = int((lc - xs[-1]) / 20.0) + 1
        xs += [lc - 20.0 * (m - j) for j in range(1, m + 1)]
        first_help = xs[curve_points]
        hs += [hu] * m
        branch = "uniform depth reached inside the channel"
    else:
        j = next(j for j in range(1, len(xs)) if xs[j] >= lc)
        ups = hs[j] + (hs[j - 1] - hs[j]) * (xs[j] - lc) / (xs[j] - xs[j - 1])
        xs, hs = xs[: j + 1], hs[: j + 1]
        xs[j], hs[j] = lc, ups
        branch = "interpolated at the channel end"
    dos = None
    if length < lc:
        pd = lc - length
        for k in range(len(xs)):
            if pd <= xs[k] < pd + 1e-6:
                dos = hs[k]
                break
            if k + 1 < len(xs) and xs[k] < pd < xs[k + 1]:
                dos = hs[k] + (pd - xs[k]) / (xs[k + 1] - xs[k]) * (hs[k + 1] - hs[k])
                break
    return dict(hc=hc, hu=hu, froude=froude, curve_end=curve_end, curve_points=curve_points,
                curve_end_depth=curve_end_depth, first_help=first_help, x2=xs[1], ups=ups,
                dos=dos, branch=branch)


CHANNEL = (1.0, 0.5, 2.0, 0.005, 0.001, 30.0, 1.1)  # crest width, height, bottom, sides, slope, kref, alpha


def channel_cases():
    print("# representative channel: Q 0.1 m3.s-1, crest 1.0 m wide 0.5 m high, bottom 2.0 m,")
    print("# side slope 0.005, bottom slope 0.001, kref 30, alpha 1.1")
    for lc, length in ((300.0, 100.0), (2000.0, 1800.0)):
        r = channel(0.1, *CHANNEL, lc, length)
        print(f"Lc {lc} Len {length}: " + " ".join(
            f"{k} {v:.15g}" if isinstance(v, float) else f"{k} {v}" for k, v in r.items()))
    # a bottom slope of 0.005: the curve stops where the friction slope crosses the bottom
    # slope, 0.0098 m above the uniform depth; the downstream end 116 m from the weir lies
    # between its end and the first point continued at uniform depth
    r = channel(0.1, 1.0, 0.5, 2.0, 0.005, 0.005, 30.0, 1.1, 300.0, 184.0)
    print("steep channel, Lc 300 Len 184: " + " ".join(
        f"{k} {v:.15g}" if isinstance(v, float) else f"{k} {v}" for k, v in r.items()))
    # a weir 0.01 m high on a bottom slope of 0.0001 with kref 10: uniform depth far above the weir
    r = channel(0.1, 1.0, 0.01, 2.0, 0.005, 0.0001, 10.0, 1.1, 2000.0, 1800.0)
    print(f"low weir, flat channel: hc {r['hc']:.15g} hu {r['hu']:.15g}")


# ---- Weir reach (Velmor): first steps of the storage equation -------------------------------

def weir(head, width):
    return 1.7 * width * math.sqrt(head) * head


def weir_reach(qdra):
    # Course of 100 m in 4 segments, bottom 1.0 m, side slope 1.0; weir 100 m below the
    # water body (200 m from the upstream end), crest 1.0 m wide and 0.3 m high, bottom slope
    # 0.001, inflow 8640 m3.d-1, hydrology step 60 s, lateral drainage qdra m2.s-1.
    w0, s, length, nseg = 1.0, 1.0, 100.0, 4
    L = 100.0 + length
    b, hgt, slope = 1.0, 0.3, 0.001
    q_in = 8640.0 / 86400.0
    dt = 60.0
    print(f"# weir reach, drainage {qdra}")
    d = hgt
    for k in range(3):
        # The first step runs before the bottom slope is read: its mean width uses slope 0.
        S = 0.0 if k == 0 else slope
        wm = w0 + 2 * s * d - s * S * L
        d = d + dt * (qdra / wm + q_in / (L * wm) - weir(d - hgt, b) / (L * wm))
        print(f"step {k + 1}: DepWatCreWatCrs {d:.15g} QCreWatCrs {weir(d - hgt, b):.15g}")
        depths = [d - slope * (L - (i - 0.5) * length / nseg) for i in range(1, nseg + 1)]
        print("  DepWatNew " + " ".join(f"{v:.15g}" for v in depths))
        if k == 0:
            vol = sum((h * w0 + h * h * s) * length / nseg for h in depths)
            print(f"  initial volume {vol:.15g}")


# ---- Zentro course: storage term of the continuity equation --------------------------------

def zentro_storage():
    # Zentro course of 100 m in 4 segments (bottom 1.0 m, side slope 1.0) above a channel of
    # 300 m; base flow 864 m3.d-1 and an upstream area of 5 ha at the upstream end, channel
    # base flow 8640 m3.d-1 and an upstream channel area of 10 ha, drained field strips of 10 m
    # (KORVA); hydrology step 600 s. In the first step the current drainage 1e-7 m.s-1 and
    # run-off 5e-8 m.s-1 feed the channel, the upstream end and (drainage only: no run-off
    # strip) the segments. In the second step they are gone, so the channel's depth falls and
    # each segment releases the difference, while the record's drainage 2e-7 m.s-1 feeds the
    # upstream end and the lateral inflow.
    d0 = channel(0.1 + (1e-7 + 5e-8) * 10.0 * 10000.0, *CHANNEL, 300.0, 100.0)["ups"]
    d1 = channel(0.1, *CHANNEL, 300.0, 100.0)["ups"]

    def area(h):
        return h * 1.0 + h * h * 1.0

    dt, seg = 600.0, 25.0
    q = [864.0 / 86400.0 + 5.0 * 10000.0 * (1e-7 + 5e-8)]
    for i in range(4):
        q.append(q[-1] + seg * 10.0 * 1e-7)
    print("# Zentro course")
    print(f"first step: depth {d0:.15g} QBou " + " ".join(f"{v:.15g}" for v in q))
    q = [864.0 / 86400.0 + 5.0 * 10000.0 * 2e-7]
    for i in range(4):
        q.append(q[-1] - seg * (area(d1) - area(d0)) / dt + seg * 10.0 * 2e-7)
    print(f"second step: depth {d1:.15g} QBou " + " ".join(f"{v:.15g}" for v in q))
    print("VelWatFlw " + " ".join(f"{v / area(d1):.15g}" for v in q[1:]))


def zentro_pond():
    # Zentro pond of 100 m (one segment, bottom 1.0 m, side slope 1.0) of 1 ha behind a crest
    # 0.2 m wide and 0.5 m high, base flow 43.2 m3.d-1, steps of 600 s; the field's drainage
    # (MACRO) or run-off (PRZM) of 1e-7 m.s-1 on the pond's area enters upstream, so the level
    # rises over the crest.
    length, w0, s = 100.0, 1.0, 1.0
    area, qbas, hgt, wcre, dt = 10000.0, 43.2 / 86400.0, 0.5, 0.2, 600.0
    head = (qbas / (1.7 * wcre)) ** (2.0 / 3.0)
    width = w0 + 2 * s * (hgt + head)  # the surface width of the initial depth stays
    q1 = qbas
    print(f"# Zentro pond: initial head {head:.15g} width {width:.15g}")
    for k in range(3):
        q0 = qbas + area * 1e-7
        head = head + dt * (q0 - q1) / (width * length)
        q1 = weir(head, wcre) if head > 0 else 0.0
        print(f"step {k + 1}: QBou(0) {q0:.15g} DepWat {hgt + head:.15g} QBou(1) {q1:.15g}")


# ---- Marela pond: balance and seepage -------------------------------------------------------

def marela_pond():
    # Pond of 50 m length, one segment, bottom width 1.0 m, side slope 1.0, DepWatDefPer 0.1;
    # area 0.5 ha, base flow 4.32 m3.d-1, DepWatIni 0.8, seepage coefficient 0.0864 d-1 down
    # to 0.5 m; OptLoa KORVA with drainage 2e-7 and run-off 1e-7 m.s-1 in the segment; rain
    # 3e-8 m.s-1, evaporation 1e-8 m.s-1; hydrology step 3600 s (Marela).
    length, w0, s, defper = 50.0, 1.0, 1.0, 0.1
    area = 0.5 * 10000.0
    d = 0.8
    qbas = 4.32 / 86400.0
    cof = 0.0864 / 86400.0
    dmin = 0.5
    dra, rnf, prc, evp = 2e-7, 1e-7, 3e-8, 1e-8
    dt = 3600.0
    lenwetperdef = w0 + (defper + defper) * math.sqrt(s * s + 1)
    qlat = area * (dra + rnf) / length
    # The surface width is the one of the initial depth: the pond's later steps do not
    # update it.
    width = w0 + 2 * s * d
    seep = 0.0  # the first step uses the seepage of the initialisation: none yet
    q1 = qbas  # the outflow starts at the base flow and is 0 after the first step
    print("# Marela pond")
    print(f"QLatLenSys {qlat:.15g} LenWetPerDef {lenwetperdef:.15g} width {width}")
    for k in range(3):
        d = d + dt * ((qbas - q1) / (width * length) + qlat / width + prc - evp
                      - seep * lenwetperdef / width)
        q1 = 0.0
        seep = cof * (d - dmin)
        print(f"step {k + 1}: DepWat {d:.15g} FlwWatSpg {seep:.15g}")


# ---- Geometry that other modules read -------------------------------------------------------

def geometry():
    # Four segments (bottom 1.0 m, side slope 1.5) with depths 0.2, 0.4, 0.6, 0.9 m now and
    # 0.3, 0.3, 0.5, 0.5 m at the start of the step.
    def area(h):
        return h * 1.0 + h * h * 1.5

    now = [0.2, 0.4, 0.6, 0.9]
    old = [0.3, 0.3, 0.5, 0.5]
    print("# geometry")
    print("CroSecAreaBou " + " ".join(f"{area(0.5 * (now[i] + now[i + 1])):.15g}" for i in range(3)))
    print("CroSecAreaBouOld " + " ".join(f"{area(0.5 * (old[i] + old[i + 1])):.15g}" for i in range(3)))
    print(f"LenWetPerSur {1.0 + 2 * 0.9 * math.sqrt(1 + 1.5 ** 2):.15g}")


if __name__ == "__main__":
    channel_cases()
    weir_reach(0.0)
    weir_reach(1e-6 * 10.0)
    zentro_storage()
    zentro_pond()
    marela_pond()
    geometry()
