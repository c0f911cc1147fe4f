#pragma once
// Which elements GAMESS's own basis keywords cover, and the whole basis of an
// element written out as $DATA shells where the keyword does not cover it
// (from psi4's basis library; scripts/make-element-shells writes and checks the
// tables).
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace vx {

// Whether GAMESS's own basis for `keyword` exists for the element of atomic
// number `z`. The keyword as an entry's basis line gives it, any case:
// "STO 3", "N21 3", "N31 6", "N311 6", "ccd", "accd", "cct", "acct"; a
// Pople keyword without its NGAUSS ("N311") takes the one the decks write
// (STO 3, N21 3, N31 6, N311 6); another NGAUSS is not known here (false).
// A set GAMESS replaces by another (ACCD for calcium gives plain cc-pVDZ)
// counts as not covered. False for any other keyword (DFTB, HF-3c, DZV) and
// for z out of range.
bool GamessKeywordCovers(std::string_view keyword, int z);
// The keyword line an entry names for the panel's basis set `panelBasis`
// ("N311 6" for "6-311G*", "ccd" for "cc-pVDZ", "accd" for "aug-cc-pVDZ");
// empty for a name that is none of the panel's sets.
std::string_view PanelBasisKeyword(std::string_view panelBasis);

// The whole basis of element `symbol` (mixed case: "Na", "Zn") at the panel's
// basis set `panelBasis` ("STO-3G", "3-21G", "6-31G", "6-31G*", "6-31G**",
// "6-311G*", "6-311G**", "cc-pVDZ", "aug-cc-pVDZ", "cc-pVTZ") as $DATA shell
// lines from psi4's basis library: "      S   3" then primitive lines
// "        1   exponent  coefficient" (an L shell with the p coefficient too),
// the starred sets' polarisation shells last. Written out where GAMESS's
// keyword does not cover the element, and where it gives another set than
// the library's of that name (STO-3G past Ne, the 6-31G family of K and Ca,
// the cc sets of Na-Ar, which GAMESS gives a tight d shell more): psi4's
// library is the decks' one source there, as the hybrid orbital sets are
// computed in its sets. Empty where GAMESS's keyword serves (the entry's
// keyword line) and where no library has the basis (the caller writes a
// named placeholder): GamessKeywordCovers of PanelBasisKeyword tells the two
// apart.
std::span<const std::string_view> WrittenOutShells(std::string_view symbol, std::string_view panelBasis);
// How many of WrittenOutShells's last lines are the starred set's
// polarisation shells (0 for a set without; a diffuse shell goes before
// them, as the sulphur sets are computed with).
size_t WrittenOutPolarisationLines(std::string_view symbol, std::string_view panelBasis);

// The polarisation shells the starred set `panelBasis` adds to the keyword's
// basis of `symbol` as $DATA lines, where the decks' own table of them
// (PolarisationShell) has none for the element: psi4's 6-31G* and 6-31G**
// f shell of Fe-Zn and d shell of Ga-Kr. Empty for any other element or set.
std::span<const std::string_view> KeywordPolarisationShells(std::string_view symbol, std::string_view panelBasis);

// Functions of a basis's lines as GAMESS counts them by default (Cartesian:
// s 1, p 3, L 4, d 6, f 10; the convention the hybrid orbital sets' counts
// follow: sulphur's cc-pVDZ 19, aug-cc-pVDZ 29, cc-pVTZ 39). Primitive lines
// (starting with a digit) count nothing; -1 where a line is neither a shell
// nor a primitive.
int ShellFunctions(std::span<const std::string_view> lines);

// The diffuse sp (hydrogen: s) exponent "Heavy Atoms" and "All Atoms" add to
// `symbol` at the panel basis `panelBasis`: the 6-31+G family's at 3-21G,
// 6-31G, 6-31G*, 6-31G** (and the cc sets, as the decks write), the 6-311+G
// family's at 6-311G* and 6-311G**; empty where no library has one.
std::string_view DiffuseExponent(std::string_view symbol, std::string_view panelBasis);
// Whether DiffuseExponent is known; where it is not, DiffuseLine writes the
// placeholder exponent "*.****" and the caller names it.
bool DiffuseKnown(std::string_view symbol, std::string_view panelBasis);
// The diffuse primitive line: "      1 0.0483 1.0 1.0" (hydrogen "      1
// 0.0360 1.0", only with `allAtoms`, else six blanks), the placeholder
// "      1 *.**** 1.0 1.0" where the exponent is not known.
std::string DiffuseLine(std::string_view symbol, bool allAtoms, std::string_view panelBasis);

}  // namespace vx
