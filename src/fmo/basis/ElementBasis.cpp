#include "fmo/basis/ElementBasis.h"

#include <algorithm>
#include <span>

#include "fmo/basis/FmoDataShells.h"
#include "fmo/basis/FmoElementShells.h"
#include "fmo/basis/HybridOrbitalSets.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

const std::string kSixBlanks(6, ' ');

bool Family31(const ElementBasisChoice& l) { return l.Basis == "6-31G*" || l.Basis == "6-31G**"; }
bool Family311(const ElementBasisChoice& l) { return l.Basis == "6-311G*" || l.Basis == "6-311G**"; }

// The diffuse shell of one entry: hydrogen's s shell with "All Atoms", an sp
// shell for the other elements that take one at this basis set; a named
// placeholder where no exponent is known.
void DiffuseShell(StringList& lines, const ElementBasisChoice& l, const std::string& s, StringList& missing,
                  std::string_view label) {
    if (!(l.Diffuse == 2 || l.Diffuse == 3)) return;
    const bool all = l.Diffuse == 3;
    const bool plain = l.Basis == "3-21G" || l.Basis == "6-31G" || l.Basis == "cc-pVDZ" || l.Basis == "cc-pVTZ";
    if (s == "H") {
        if (all && (plain ? !l.Ap : Family31(l) || Family311(l))) {
            lines.emplace_back("      s 1");
            lines.push_back(DiffuseLine(s, true, l.Basis));
        }
        return;
    }
    bool wanted = false;
    if (plain) {
        wanted = !l.Ap;
    } else if (Family31(l) || Family311(l)) {
        // The starred sets: every element their diffuse sets define (helium
        // without one), a placeholder where no library has the shell; AP takes
        // them to its own entries in the 6-31G* family, but sulphur's, whose
        // S-6-31++G** set is computed with it.
        wanted = s != "He" && (Family311(l) || !l.Ap || s == "S");
    }
    if (!wanted) return;
    if (!DiffuseKnown(s, l.Basis)) {
        lines.push_back("      <Enter the diffuse sp shell of " + s + " at " + std::string(l.Basis) + " here.>");
        missing.push_back("the diffuse sp shell of " + s + " at " + std::string(l.Basis) + " (entry " + Trim(label) +
                          ")");
        return;
    }
    lines.emplace_back("      l 1");
    lines.push_back(DiffuseLine(s, all, l.Basis));
}

// The polarisation shell of the starred sets for an entry named by its keyword.
void PolarisationShellLines(StringList& lines, const ElementBasisChoice& l, const std::string& s) {
    if (!Family31(l) && !Family311(l)) return;
    const bool twoStars = l.Basis == "6-31G**" || l.Basis == "6-311G**";
    const PolarShell p = PolarisationShell(s, Family31(l), twoStars);
    if (p.Letter.empty()) {
        const std::span<const std::string_view> shells = KeywordPolarisationShells(s, l.Basis);
        lines.insert(lines.end(), shells.begin(), shells.end());
        return;
    }
    lines.push_back(kSixBlanks + std::string(p.Letter) + " 1");
    lines.push_back("      1 " + std::string(p.Exponent) + " 1.0");
}

// The written-out shells of element `s` at `basis` with `between` before the
// set's polarisation shells (a diffuse shell goes there).
StringList WrittenOutWith(std::string_view s, std::string_view basis, const StringList& between) {
    const std::span<const std::string_view> written = WrittenOutShells(s, basis);
    const auto polar = written.end() - long(std::min(WrittenOutPolarisationLines(s, basis), written.size()));
    StringList lines(written.begin(), polar);
    lines.insert(lines.end(), between.begin(), between.end());
    lines.insert(lines.end(), polar, written.end());
    return lines;
}

// Functions (Cartesian d and f) of the basis keywords a carbon or sulphur
// entry can name, as GAMESS gives them: its cc sets for sulphur are
// cc-pV(n+d)Z, with one d shell more than the plain ones (which the deck
// writes out for sulphur, 19, 29 and 39 functions).
struct KeywordSize {
    std::string_view Keyword;
    int Carbon, Sulfur;
};
constexpr KeywordSize kKeywordSizes[] = {
    {"STO 3", 5, 9},  {"N21 3", 9, 13}, {"N31 6", 9, 13}, {"N311 6", 13, 21}, {"CCD", 15, 25},
    {"CCT", 35, 45},  {"ACCD", 25, 35}, {"ACCT", 55, 65},
    {"DFTB", 4, 9},    // valence s and p; sulphur's d too
    {"HF-3c", 5, 15},  // the minimal MINIX basis; sulphur with a d shell
};

// The lines and source of the entry, as ElementBasisFor answers them.
void EntryLines(ElementBasis& b, const ElementBasisChoice& l, const std::string& s, std::string_view label) {
    const int z = AtomNameToAtomicNumber(s);
    StringList& lines = b.Lines;
    const std::span<const std::string_view> written = WrittenOutShells(s, l.Basis);
    const std::string keyword(PanelBasisKeyword(l.Basis));
    // A core potential stands in for the element's basis where GAMESS's keyword would give it one
    // (the library's shells written out in its place too).
    const bool keywordBasis = written.empty() || GamessKeywordCovers(keyword, z);
    if (l.Core != CorePotential::None && keywordBasis && l.CoreFrom && z >= l.CoreFrom()) {
        b.Source = BasisSource::CorePotential;
        // SBKJC, or the user's own basis, as "ECP-READ" and "MCP-READ" ask, beside its $ECP or $MCP skeleton.
        lines.emplace_back(l.Core == CorePotential::Sbkjc ? "      SBKJC" : "      <Enter the basis set here.>");
        DiffuseShell(lines, l, s, b.Missing, label);
        PolarisationShellLines(lines, l, s);
        return;
    }
    if (!written.empty()) {
        b.Source = BasisSource::Library;
        StringList diffuse;
        DiffuseShell(diffuse, l, s, b.Missing, label);
        lines = WrittenOutWith(s, l.Basis, diffuse);
        return;
    }
    if (!GamessKeywordCovers(keyword, z)) {
        b.Source = BasisSource::Placeholder;
        lines.push_back("      <Enter the " + std::string(l.Basis) + " basis set of " + s + " here.>");
        b.Missing.push_back(s + " at " + std::string(l.Basis) + ", which GAMESS's " + keyword +
                            " does not cover (entry " + Trim(std::string(label)) + ")");
        return;
    }
    lines.push_back(kSixBlanks + keyword);
    DiffuseShell(lines, l, s, b.Missing, label);
    PolarisationShellLines(lines, l, s);
}

}  // namespace

int KeywordFunctions(std::string_view keyword, std::string_view symbol) {
    if (symbol != "C" && symbol != "S") return -1;
    for (const KeywordSize& k : kKeywordSizes)
        if (SameText(k.Keyword, keyword)) return symbol == "C" ? k.Carbon : k.Sulfur;
    return -1;
}

int EntryFunctions(const StringList& lines, std::string_view symbol) {
    if (symbol != "C" && symbol != "S") return -1;
    int n = 0;
    for (const std::string& line : lines) {
        const std::string text = Trim(line);
        if (text.empty() || (text[0] >= '0' && text[0] <= '9')) continue;  // a primitive
        const std::string_view shell[] = {text};
        const int more = text.size() > 1 && text[1] == ' ' ? ShellFunctions(shell) : KeywordFunctions(text, symbol);
        if (more < 0) return -1;
        n += more;
    }
    return n;
}

ElementBasis ElementBasisFor(const ElementBasisChoice& l, std::string_view symbol, std::string_view label) {
    const std::string s(symbol);
    ElementBasis b;
    EntryLines(b, l, s, label);
    if (s != "C" && s != "S") return b;
    b.Functions = EntryFunctions(b.Lines, s);
    if (const BasisHybridSets* sets = BasisHybridSetsFor(l.Basis)) {
        const bool diffuse31 = (l.Diffuse == 2 || l.Diffuse == 3) && *sets->SulfurDiffuse;
        b.Hybrid = s == "C" ? (l.CcdCode ? sets->Carbon : sets->CarbonWithoutCcd)
                            : diffuse31 ? sets->SulfurDiffuse : sets->Sulfur;
    }
    return b;
}

// The basis-set-2 lines of the carboxylate carbon or oxygen `t`: the layer's
// keyword, and an sp diffuse shell with the starred sets' d shell.
StringList CarboxylateBasisLines(std::string_view basis, const std::string& t) {
    StringList lines;
    const std::string keyword(PanelBasisKeyword(basis));
    if (!keyword.empty()) lines.push_back(kSixBlanks + keyword);
    if (basis == "6-31G*" || basis == "6-31G**" || basis == "6-311G*" || basis == "6-311G**" || basis == "3-21G" ||
        basis == "6-31G") {
        lines.emplace_back("      l 1");
        lines.push_back(DiffuseLine(t, false));
        if (basis.starts_with("6-31G*")) {
            lines.emplace_back("      d 1");
            lines.emplace_back("      1 0.800 1.0");
        } else if (basis.starts_with("6-311G*")) {
            lines.emplace_back("      d 1");
            lines.emplace_back(t == "C" ? "      1 0.626 1.0" : "      1 1.292 1.0");
        }
    }
    return lines;
}

// The AP (basis set 2) lines of element `t` for the layer-1 basis set
// `basis`: 6-31G** with the element's 6-31+G diffuse shell (6-31++G**),
// cc-pVDZ as aug-cc-pVDZ ("accd" where GAMESS has it, else its shells
// written out: sulphur's plain ones, which its set is computed in). Empty for
// an element without one, and for any other basis set.
StringList ApBasisLines(std::string_view basis, const std::string& t) {
    const int z = AtomNameToAtomicNumber(t);
    if (basis == "cc-pVDZ") {
        const std::span<const std::string_view> shells = WrittenOutShells(t, "aug-cc-pVDZ");
        if (!shells.empty()) return StringList(shells.begin(), shells.end());
        return GamessKeywordCovers("accd", z) ? StringList{"      accd"} : StringList{};
    }
    const std::string_view diffuse = DiffuseExponent(t);
    if (basis != "6-31G**" || diffuse.empty()) return {};
    const StringList diffuseLines = t == "H" ? StringList{"      s 1", "      1 " + std::string(diffuse) + " 1.0"}
                                             : StringList{"      l 1", "      1 " + std::string(diffuse) + " 1.0 1.0"};
    // psi4's shells where the deck writes them out (K, Ca), the diffuse shell before the d.
    if (!WrittenOutShells(t, basis).empty()) return WrittenOutWith(t, basis, diffuseLines);
    if (!GamessKeywordCovers("N31 6", z)) return {};
    StringList lines = {"      N31 6"};
    lines.insert(lines.end(), diffuseLines.begin(), diffuseLines.end());
    const PolarShell p = PolarisationShell(t, true, true);
    if (!p.Letter.empty()) {
        lines.push_back(kSixBlanks + std::string(p.Letter) + " 1");
        // Carbon's coefficient is written "1.00" in these entries.
        lines.push_back("      1 " + std::string(p.Exponent) + (t == "C" ? " 1.00" : " 1.0"));
    }
    return lines;
}

}  // namespace vx
