#include "fmo/basis/FmoElementShells.h"

#include <array>
#include <string>

#include "common/Text.h"
#include "fmo/basis/FmoDataShells.h"
#include "fmo/basis/FmoElementShellTables.h"

namespace vx {

namespace {

// The keyword of each of the panels' basis sets, as an entry's basis line names it.
struct PanelKeyword {
    std::string_view Basis, Keyword;
};
constexpr std::array<PanelKeyword, 10> kPanelKeywords = {{
    {"STO-3G", "STO 3"},
    {"3-21G", "N21 3"},
    {"6-31G", "N31 6"},
    {"6-31G*", "N31 6"},
    {"6-31G**", "N31 6"},
    {"6-311G*", "N311 6"},
    {"6-311G**", "N311 6"},
    {"cc-pVDZ", "ccd"},
    {"aug-cc-pVDZ", "accd"},
    {"cc-pVTZ", "cct"},
}};

bool Within(int z, int first, int last) { return z >= first && z <= last; }

// The panel's sets that take the diffuse shells of "Heavy Atoms" and "All Atoms" alone or
// with their own polarisation shells (aug-cc-pVDZ brings its own diffuse shells, STO-3G none).
bool TakesDiffuse(std::string_view panelBasis) {
    return panelBasis == "3-21G" || panelBasis == "6-31G" || panelBasis == "6-31G*" || panelBasis == "6-31G**" ||
           panelBasis == "6-311G*" || panelBasis == "6-311G**" || panelBasis == "cc-pVDZ" || panelBasis == "cc-pVTZ";
}

}  // namespace

std::string_view PanelBasisKeyword(std::string_view panelBasis) {
    for (const PanelKeyword& k : kPanelKeywords)
        if (k.Basis == panelBasis) return k.Keyword;
    return {};
}

// The ranges are GAMESS's own (2014 R1 and later):
// - STO (NGAUSS=3) and N21 (NGAUSS=3) are given H-Xe, N31 (NGAUSS=6) H-Kr (K, Ca, Ga-Kr by
//   Gordon, Sc-Zn by Rassolov), in its $BASIS documentation.
// - N311 is H-Ne only: its extended-basis code (basext.src, N311G) stops any other element
//   with "ILLEGAL EXTENDED BASIS FUNCTION REQUESTED".
// - The cc sets stop at Kr. None exists for potassium ("CC-PVNZ BASIS DOES NOT EXIST FOR K.");
//   the transition metals Sc-Zn have cc-pVTZ but no cc-pVDZ ("TM HAVE ONLY TZ AND QZ-TYPE CC
//   SETS", so no aug-cc-pVDZ either); calcium has no aug set, and ACCD and ACCT give it the
//   plain cc set instead, which is not what they name.
bool GamessKeywordCovers(std::string_view keyword, int z) {
    const std::string text = UpperCase(Trim(keyword));
    const size_t blank = text.find(' ');
    const std::string name = text.substr(0, blank);
    const std::string ngauss = blank == std::string::npos ? std::string() : Trim(text.substr(blank));
    const auto gauss = [&](std::string_view decks) { return ngauss.empty() || ngauss == decks; };
    if (z < 1) return false;
    if (name == "STO" || name == "N21") return gauss("3") && z <= 54;
    if (name == "N31") return gauss("6") && z <= 36;
    if (name == "N311") return gauss("6") && z <= 10;
    if (!ngauss.empty()) return false;
    if (name == "CCD") return z <= 18 || z == 20 || Within(z, 31, 36);
    if (name == "CCT") return z <= 18 || Within(z, 20, 36);
    if (name == "ACCD" || name == "ACCT") return z <= 18 || Within(z, 31, 36);
    return false;
}

std::span<const std::string_view> WrittenOutShells(std::string_view symbol, std::string_view panelBasis) {
    for (size_t i = 0; i < kElementShellRowCount; ++i) {
        const ElementShellRow& row = kElementShellRows[i];
        if (row.Symbol == symbol && row.Basis == panelBasis) return row.Lines;
    }
    return {};
}

std::span<const std::string_view> KeywordPolarisationShells(std::string_view symbol, std::string_view panelBasis) {
    for (size_t i = 0; i < kKeywordPolarisationRowCount; ++i) {
        const ElementShellRow& row = kKeywordPolarisationRows[i];
        if (row.Symbol == symbol && row.Basis == panelBasis) return row.Lines;
    }
    return {};
}

size_t WrittenOutPolarisationLines(std::string_view symbol, std::string_view panelBasis) {
    for (size_t i = 0; i < kElementShellRowCount; ++i) {
        const ElementShellRow& row = kElementShellRows[i];
        if (row.Symbol == symbol && row.Basis == panelBasis) return row.PolarisationLines;
    }
    return 0;
}

int ShellFunctions(std::span<const std::string_view> lines) {
    int n = 0;
    for (std::string_view line : lines) {
        const std::string_view text = TrimView(line);
        if (text.empty() || (text[0] >= '0' && text[0] <= '9')) continue;  // a primitive
        const size_t blank = text.find(' ');
        if (blank != 1 || !ParseInt(TrimView(text.substr(blank)))) return -1;
        switch (text[0]) {
        case 's': case 'S': n += 1; break;
        case 'p': case 'P': n += 3; break;
        case 'l': case 'L': n += 4; break;
        case 'd': case 'D': n += 6; break;
        case 'f': case 'F': n += 10; break;
        case 'g': case 'G': n += 15; break;
        default: return -1;
        }
    }
    return n;
}

// The diffuse sp exponents of the 6-31+G family (kDiffuse: hydrogen's s of 6-31++G, lithium
// to calcium) are the 6-311+G family's too, exponent for exponent (scripts/make-element-shells
// --check holds them to both); 3-21G and the cc sets take the same shells in the decks.
std::string_view DiffuseExponent(std::string_view symbol, std::string_view panelBasis) {
    return TakesDiffuse(panelBasis) ? DiffuseExponent(symbol) : std::string_view();
}

bool DiffuseKnown(std::string_view symbol, std::string_view panelBasis) {
    return !DiffuseExponent(symbol, panelBasis).empty();
}

std::string DiffuseLine(std::string_view symbol, bool allAtoms, std::string_view panelBasis) {
    const std::string_view exponent = DiffuseExponent(symbol, panelBasis);
    if (symbol == "H") return allAtoms && !exponent.empty() ? "      1 " + std::string(exponent) + " 1.0" : "      ";
    if (exponent.empty()) return "      1 *.**** 1.0 1.0";
    return "      1 " + std::string(exponent) + " 1.0 1.0";
}

}  // namespace vx
