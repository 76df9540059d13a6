#!/usr/bin/env python3
"""Expected numbers of the heat-balance and solar-geometry tests, worked out from the
formulas of the weather and water-temperature modules independently of the C++ code.

Run: python3 model/tests/tools/expected_heat_balance.py
The numbers it prints are the ones the tests in model/tests/properties/heat_balance_test.cpp
hold."""
import math

PI = 3.141592653589793


def day_in_year(year, month, day):
    leap = year % 4 == 0 and (year % 100 != 0 or year % 400 == 0)
    lengths = [31, 29 if leap else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    return sum(lengths[: month - 1]) + day


def sin_elevation(doy, hour, lat_deg, long_deg, tz):
    lat = lat_deg * PI / 180.0
    lon = long_deg * PI / 180.0
    hutc = hour - tz
    if hutc < 0:
        hutc += 24.0
    hour_angle = PI * hutc / 12.0 - lon - PI
    decl = 0.409 * math.cos(2.0 * PI * (doy - 172.0) / 365.25)
    return math.sin(decl) * math.sin(lat) + math.cos(hour_angle) * math.cos(decl) * math.cos(lat)


def zenith(se):
    return min(PI / 2 - math.asin(se), PI / 2)


def refraction(se):
    return math.asin(math.sin(zenith(se)) / 1.33)


def satvappre(t):
    return 611.0 * math.exp(17.27 * (t - 273.15) / (t - 36.0))


def heavapwat(tw):
    return 1000.0 * (2500.82 - 2.358 * (tw - 273.15))


def solar_table():
    print("# solar geometry: date, hour, lat, long, zone -> sin(elevation), zenith, refraction")
    cases = [
        (2000, 6, 15, 10.0, 51.97, 4.93, 1),
        (2000, 6, 15, 10.0, 51.97, -4.93, 1),
        (2001, 3, 3, 9.5, -33.9, 18.4, 2),
        (2000, 12, 21, 1.0, 60.0, 25.0, 2),  # the hour before UTC midnight wraps to 23
    ]
    for y, mo, d, h, lat, lon, tz in cases:
        doy = day_in_year(y, mo, d)
        se = sin_elevation(doy, h, lat, lon, tz)
        print(f"{y} {mo} {d} {h} {lat} {lon} {tz}: doy {doy} sinE {se:.15g} "
              f"zenith {zenith(se):.15g} refraction {refraction(se):.15g}")


def heat_balance(title, daily, hour, rad_kj, tair_c, rh, cloud, wind_obs, pres_kpa, prc_mm,
                 tw_c):
    # Water 0.4 m deep over a sediment of 0.05 m whose top layer is 2 K warmer than the water;
    # 15 June 2000 at latitude 51.97, longitude 4.93, zone 1; wind observed at 2 m, reference
    # 10 m; cloud factor 60 W.m-2.
    lat, lon, tz = 51.97, 4.93, 1
    lvl_ref, lvl_obs = 10.0, 2.0
    facc2 = 60.0
    tw = tw_c + 273.15
    h = 0.4
    tsed = tw + 2.0
    thick = 0.05
    period = 86400.0 if daily else 3600.0  # the record's period and the shell step (s)

    s = rad_kj * 1000.0 / period
    ta = tair_c + 273.15
    u = wind_obs * math.log(lvl_ref / 0.03) / math.log(lvl_obs / 0.03)
    p = pres_kpa * 1000.0
    prc = prc_mm * 0.001 / period

    doy = day_in_year(2000, 6, 15)
    se = sin_elevation(doy, hour, lat, lon, tz)
    z = zenith(se)
    r = refraction(se)
    kt = min(1.0, s / (1367.0 * se))
    if kt <= 0.22:
        fdir = 0.09 * kt
    elif kt <= 0.8:
        fdir = 1.0 - (0.9511 - 0.16040000319480896 * kt + 4.388 * kt ** 2 - 16.638 * kt ** 3
                      + 12.336 * kt ** 4)
    else:
        fdir = 0.835
    if math.asin(se) < 0.001:
        albedo = 1.0  # the sun at or below the horizon
    else:
        a_dir = min(1.0, 0.5 * (math.sin(z - r) ** 2 / math.sin(z + r) ** 2
                                + math.tan(z - r) ** 2 / math.tan(z + r) ** 2))
        albedo = fdir * a_dir + (1 - fdir) * 0.06
    bottom = (1 - albedo) * s * (0.55 * math.exp(-4.25 * h) + 0.45 * math.exp(-1000.0 * h))
    sho_sed = 0.7 * bottom
    sho_upw = albedo * s + 0.3 * bottom * (math.exp(-4.25 * h) + math.exp(-1000.0 * h))

    sigma = 5.67e-8
    emi = 1.2 * (0.01 * satvappre(ta) * rh / ta) ** (1.0 / 7.0)
    lon_dow = emi * sigma * ta ** 4 + facc2 * cloud
    lon_upw = 0.97 * sigma * tw ** 4 + (1 - 0.97) * lon_dow

    rho = p / (287.0 * ta)
    cof = 0.16 / (math.log(lvl_ref / 0.03) * math.log(lvl_ref / 0.003))
    sens = rho * 1005.0 * cof * u * (tw - ta)
    qa = 0.622 * satvappre(ta) / p
    qw = 0.622 * satvappre(tw) / p
    vap = rho * heavapwat(tw) * cof * u * (qw - rh * qa)

    sed = 0.57 * (tsed - tw) / (0.5 * thick)

    slope = heavapwat(tw) * satvappre(ta) / (462.0 * ta ** 2)
    tprc = ta - (1 - rh) * satvappre(ta) / (slope + 66.0)
    prc_heat = 4.19e6 * prc * (tprc - tw)

    net = s - sho_sed - sho_upw + lon_dow - lon_upw - sens - vap + sed + prc_heat
    tw_new = tw + period / (4.19e6 * h) * net

    print(f"# heat balance, {title}")
    for name, v in [("S", s), ("Ta", ta), ("u", u), ("sinE", se), ("Kt", kt), ("albedo", albedo),
                    ("FleRadShoDowSed", sho_sed), ("FleRadShoUpw", sho_upw),
                    ("FleRadLonDow", lon_dow), ("FleRadLonUpw", lon_upw),
                    ("SensHeaFlxAirWat", sens), ("VapHeaFlxAirWat", vap),
                    ("SensHeaFlxWatSed", sed), ("TemPrc", tprc), ("HeaFlxPrc", prc_heat),
                    ("TemWat new", tw_new)]:
        print(f"{name:18s} {v:.15g}")


def heat_loss(tw, ta, rh, p, u, ch, rain):
    # The heat the water loses (W.m-2) through what moves with its temperature: long-wave
    # emission, sensible and latent heat, less the rain's warming to its wet-bulb temperature.
    sigma = 5.67e-8
    rho = p / (287.0 * ta)
    sens = rho * 1005.0 * ch * u * (tw - ta)
    qa = 0.622 * satvappre(ta) / p
    qw = 0.622 * satvappre(tw) / p
    vap = rho * heavapwat(tw) * ch * u * (qw - rh * qa)
    slope = heavapwat(tw) * satvappre(ta) / (462.0 * ta ** 2)
    tprc = ta - (1 - rh) * satvappre(ta) / (slope + 66.0)
    return 0.97 * sigma * tw ** 4 + sens + vap - 4.19e6 * rain * (tprc - tw)


def heat_loss_slope_table():
    # The slope by a central difference of the loss, and the mean depth from which the explicit
    # hourly step (T + 3600 / (C h) x net) keeps |1 - 3600 slope / (C h)| <= 1.
    print("# heat-loss slope: tw, ta, rh, p, u, ch, rain -> slope (W.m-2.K-1), stable depth (m)")
    ch = 0.16 / (math.log(10.0 / 0.03) * math.log(10.0 / 0.003))
    cases = [
        (277.85, 277.85, 0.85, 101300.0, 3.5, ch, 2.0e-3 / 86400.0),
        (283.15, 277.85, 0.6, 100000.0, 6.0, ch, 0.0),
        (368.15, 368.15, 0.85, 101300.0, 3.5, ch, 0.0),
        (178.15, 178.15, 0.85, 101300.0, 3.5, ch, 1.0e-3 / 3600.0),
    ]
    for tw, ta, rh, p, u, c, rain in cases:
        d = 1e-3
        slope = (heat_loss(tw + d, ta, rh, p, u, c, rain)
                 - heat_loss(tw - d, ta, rh, p, u, c, rain)) / (2 * d)
        print(f"{tw} {ta} {rh} {p} {u} {c:.17g} {rain:.17g}: slope {slope:.12g} "
              f"depth {3600.0 * slope / (2 * 4.19e6):.12g}")


if __name__ == "__main__":
    heat_loss_slope_table()
    solar_table()
    # The record of hour 11 read at 11:00.
    heat_balance("one hour", False, 11.0, 2700.0, 21.4, 0.58, 0.35, 4.1, 101.2, 0.8, 17.5)
    # A daily record read at 0:00, the sun below the horizon.
    heat_balance("one day", True, 0.0, 21600.0, 16.2, 0.71, 0.55, 3.4, 100.8, 4.32, 15.0)
