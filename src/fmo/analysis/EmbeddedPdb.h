#pragma once
// "Save As PDB" of the PIEDA chart: the molecule as a PDB file whose atom
// lines carry, in columns 61-68, the chosen pair interaction of the atom's
// fragment with the reference fragment (REMARK 99 header, HETATM lines,
// CONECT, END).
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;
struct Molecule;
struct FmoAnalysisData;

// The term of the first checked box of "Total Pair Interaction" ..
// "Dispersion" (0 .. 4).
struct EmbeddedTerm {
    const char* Remark;  // the term text of the 4th line
    const char* Suffix;  // of the proposed file name
};
const EmbeddedTerm& EmbeddedPdbTerm(int term);

// The value of columns 61-68: F8.3, a minimum width: a wider value (a stored
// sentinel such as -100000 of a total GAMESS printed as asterisks) widens the
// field; eight asterisks only for a value that is no number.
std::string EmbeddedValueField(double v);

// The whole file for reference fragment `refFrag` (from 0) and term 0 .. 4.
// `fragments` and `names` are the run's fragment definition; the caller has
// checked that they fit the table (as many fragments as its rows).
StringList EmbeddedPdbLines(const Molecule& m, const std::vector<std::vector<std::string>>& fragments,
                            const std::vector<std::string>& names, const FmoAnalysisData& d, int refFrag, int term,
                            const std::string& programTitle);

// TForm110.Button3Click over the open chart.
void SavePiedaAsPdb(Session& s);

}  // namespace vx
