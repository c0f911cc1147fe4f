/*
 * Answers which label, polarisation shell and diffuse exponent a deck writes for an element, from
 * three constant tables scanned from the top. DataElementOf is the tolerant step: it accepts "CL"
 * as well as "Cl" and returns a record whose Symbol is in the tables' own mixed case. The other
 * lookups compare symbols exactly, so they need that form and give an empty result for "CL". What
 * they return points into static data and stays valid for the whole run.
 */
#include "fmo/basis/FmoDataShells.h"

#include <array>
#include <string>

#include "common/Text.h"

namespace vx {

namespace {

constexpr std::array<DataElement, 38> kElements = {{
    {1, "H", " H.1-1    1", " H    1"},    {2, "He", " He.1-1   2", " He   2"}, {3, "Li", " Li.1-1   3", " Li   3"},
    {4, "Be", " Be.1-1   4", " Be   4"},  {5, "B", " B.1-1    5", " B    5"},   {6, "C", " C.1-1    6", " C    6"},
    {7, "N", " N.1-1    7", " N    7"},    {8, "O", " O.1-1    8", " O    8"},   {9, "F", " F.1-1    9", " F    9"},
    {10, "Ne", " Ne.1-1  10", " Ne  10"}, {11, "Na", " Na.1-1  11", " Na  11"}, {12, "Mg", " Mg.1-1  12", " Mg  12"},
    {13, "Al", " Al.1-1  13", " Al  13"}, {14, "Si", " Si.1-1  14", " Si  14"}, {15, "P", " P.1-1   15", " P   15"},
    {16, "S", " S.1-1   16", " S   16"},   {17, "Cl", " Cl.1-1  17", " Cl  17"}, {18, "Ar", " Ar.1-1  18", ""},
    {19, "K", " K.1-1  19", " K  19"},     {20, "Ca", " Ca.1-1  20", " Ca  20"}, {21, "Sc", " Sc.1-1  21", ""},
    {22, "Ti", " Ti.1-1  22", ""},         {23, "V", "  V.1-1  23", ""},          {24, "Cr", " Cr.1-1  24", ""},
    {25, "Mn", " Mn.1-1  25", ""},         {26, "Fe", " Fe.1-1  26", ""},         {27, "Co", " Co.1-1  27", ""},
    {28, "Ni", " Ni.1-1  28", ""},         {29, "Cu", " Cu.1-1  29", ""},         {30, "Zn", " Zn.1-1  30", ""},
    {31, "Ga", " Ga.1-1  31", ""},         {32, "Ge", " Ge.1-1  32", ""},         {33, "As", " As.1-1  33", ""},
    {34, "Se", " Se.1-1  34", ""},         {35, "Br", " Br.1-1  35", " Br  35"}, {36, "Kr", " Kr.1-1  36", ""},
    {50, "Sn", " Sn.1-1  50", " Sn  50"}, {53, "I", "  I.1-1  53", "  I  53"},
}};

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Per element: the shell of the 6-31G* family, then of the 6-311G* family.
struct PolarRow {
    std::string_view Symbol;
    PolarShell SixThirtyOne, SixThreeEleven;
};
constexpr std::array<PolarRow, 32> kPolar = {{
    {"Li", {"d", "0.200"}, {"d", "0.200"}}, {"Be", {"d", "0.400"}, {"d", "0.255"}},
    {"B", {"d", "0.600"}, {"d", "0.401"}},  {"C", {"d", "0.800"}, {"d", "0.626"}},
    {"N", {"d", "0.800"}, {"d", "0.913"}},  {"O", {"d", "0.800"}, {"d", "1.292"}},
    {"F", {"d", "0.800"}, {"d", "1.750"}},  {"Ne", {"d", "0.800"}, {"d", "2.304"}},
    {"Na", {"d", "0.175"}, {"d", "0.175"}}, {"Mg", {"d", "0.175"}, {"d", "0.175"}},
    {"Al", {"d", "0.325"}, {"d", "0.325"}}, {"Si", {"d", "0.450"}, {"d", "0.450"}},
    {"P", {"d", "0.550"}, {"d", "0.550"}},  {"S", {"d", "0.650"}, {"d", "0.650"}},
    {"Cl", {"d", "0.750"}, {"d", "0.750"}}, {"Ar", {"d", "0.850"}, {"d", "0.850"}},
    {"K", {"d", "0.200"}, {"d", "0.229"}},  {"Ca", {"d", "0.200"}, {"d", "0.260"}},
    {"Sc", {"f", "0.800"}, {}},             {"Ti", {"f", "0.800"}, {}},
    {"V", {"f", "0.800"}, {}},              {"Cr", {"f", "0.800"}, {}},
    {"Mn", {"f", "0.800"}, {}},             {"Ga", {}, {"d", "0.169"}},
    {"Ge", {}, {"d", "0.228"}},             {"As", {}, {"d", "0.264"}},
    {"Se", {}, {"d", "0.305"}},             {"Br", {}, {"d", "0.451"}},
    {"Kr", {}, {"d", "0.395"}},             {"I", {}, {"d", "0.302"}},
    {"H", {"p", "1.100"}, {"p", "0.750"}},  {"He", {"p", "1.100"}, {"p", "0.750"}},
}};

// The diffuse shell of the 6-31+G family per element: hydrogen's s, the sp
// shell of lithium to calcium (Clark, Chandrasekhar, Spitznagel and Schleyer;
// potassium and calcium with Rassolov's 6-31G). Helium has none.
struct DiffuseRow {
    std::string_view Symbol, Exponent;
};
// Exponents are kept as text, so they reach the deck digit for digit, "0.0360" with its last zero.
constexpr std::array<DiffuseRow, 19> kDiffuse = {{
    {"H", "0.0360"},  {"Li", "0.0074"}, {"Be", "0.0207"}, {"B", "0.0315"},  {"C", "0.0438"},
    {"N", "0.0639"},  {"O", "0.0845"},  {"F", "0.1076"},  {"Ne", "0.1300"}, {"Na", "0.0076"},
    {"Mg", "0.0146"}, {"Al", "0.0318"}, {"Si", "0.0331"}, {"P", "0.0348"},  {"S", "0.0405"},
    {"Cl", "0.0483"}, {"Ar", "0.0600"}, {"K", "0.0047"},  {"Ca", "0.0071"},
}};

}  // namespace

const DataElement* DataElementOf(std::string_view spelling) {
    // Must come first, as the loop reads spelling[0], which an empty text doesn't have.
    if (spelling.empty() || spelling.size() > 2) return nullptr;
    for (const DataElement& e : kElements) {
        // Comparing lengths keeps "C" from matching Ca or Cl; the exact first letter turns away
        // "cl".
        if (e.Symbol.size() != spelling.size() || e.Symbol[0] != spelling[0]) continue;
        if (spelling.size() == 1) return &e;
        // The second letter may have either case, so "CO" is cobalt.
        if (spelling[1] == e.Symbol[1] || spelling[1] == Upper(e.Symbol[1])) return &e;
    }
    return nullptr;
}

PolarShell PolarisationShell(std::string_view symbol, bool sixThirtyOne, bool twoStars) {
    // The table holds p shells for H and He, so one-star sets have to be stopped before the scan.
    // With two stars, H in the 6-31G* family gives p 1.100.
    if ((symbol == "H" || symbol == "He") && !twoStars) return {};
    for (const PolarRow& r : kPolar)
        if (r.Symbol == symbol) return sixThirtyOne ? r.SixThirtyOne : r.SixThreeEleven;
    // An element without a row (Zn) ends up like one with an empty column (Br in the 6-31G*
    // family): both give an empty letter.
    return {};
}

std::string_view DiffuseExponent(std::string_view symbol) {
    for (const DiffuseRow& r : kDiffuse)
        if (r.Symbol == symbol) return r.Exponent;
    return {};
}

std::string DiffuseLine(std::string_view symbol, bool allAtoms) {
    // An s shell takes one coefficient, the sp shells below take two. Without "All Atoms" the
    // result is six blanks, not an empty string.
    if (symbol == "H") return allAtoms ? "      1 " + std::string(DiffuseExponent(symbol)) + " 1.0" : "      ";
    // Narrower than kDiffuse: chlorine has an exponent there but gets the placeholder here. Carbon
    // gives "      1 0.0438 1.0 1.0".
    if (symbol == "C" || symbol == "N" || symbol == "O" || symbol == "S")
        return "      1 " + std::string(DiffuseExponent(symbol)) + " 1.0 1.0";
    return "      1 *.**** 1.0 1.0";
}

}  // namespace vx
