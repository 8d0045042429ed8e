#!/usr/bin/env python3
"""Writes world/TrigonometryTables.h: the quick path's tables and the words of
pi/2 and 2/pi for the exact path, each to the last bit."""
import sys
from mpmath import mp, mpf, sin, cos, tan, pi, floor

mp.prec = 3400


def pair(v):
    hi = float(v)
    return hi, float(v - mpf(hi))


def row(values):
    return "    {" + ", ".join(f"{x.hex()}" for x in values) + "},"


def words(v, count):
    scaled = int(floor(v * mpf(2) ** (64 * count)))
    return [(scaled >> (64 * i)) & (2**64 - 1) for i in range(count + 1)]


out = ["#pragma once",
       "// Written by tools/trigonometry/make-tables.py; the tests check every entry.",
       "#include <cstdint>", "", "namespace trigonometry_detail {", "",
       "// sin and cos of j/128 for j = 0..101, each as hi + lo.",
       "inline constexpr double kSineCosineSteps[102][4] = {"]
for j in range(102):
    a = mpf(j) / 128
    out.append(row(pair(sin(a)) + pair(cos(a))))
out += ["};", "", "// tan and 1 + tan^2 of j/256 for j = 0..201, each as hi + lo.",
        "inline constexpr double kTangentSteps[202][4] = {"]
for j in range(202):
    a = mpf(j) / 256
    out.append(row(pair(tan(a)) + pair(1 + tan(a) ** 2)))
out += ["};", ""]
for name, label, value in (("kHalfPiWords", "pi/2", pi / 2), ("kTwoOverPiWords", "2/pi", 2 / pi)):
    w = words(value, 48)
    out.append(f"// {label} in 48 fraction words and an integer word, least significant first.")
    out.append(f"inline constexpr std::uint64_t {name}[49] = {{")
    for i in range(0, 49, 4):
        out.append("    " + " ".join(f"0x{x:016x}u," for x in w[i:i + 4]))
    out.append("};")
out += ["", "}  // namespace trigonometry_detail", ""]
sys.stdout.write("\n".join(out))
