#pragma once
// Hydrogen bonds X1-H...X2 found from coordinates and connectivity (phase 5;
// MakeHydrogenBondList is declared in model/Rebuild.h), their report, and the
// saving of the report (Utilities > Dump > "Hydrogen Bonds").
#include <string>

namespace vx {

struct Molecule;
struct Session;

// Whether the last rebuild looked for hydrogen bonds (its report has its
// heading), and whether it found any (the report lists one). A rebuild
// while Miscellaneous > "Skip Hydrogen Bond Detection" is checked looks for
// none and leaves no report.
bool HydrogenBondsSearched(const Molecule& m);
bool HydrogenBondsFound(const Molecule& m);
// The lists of a rebuild that looked for no hydrogen bonds: none found.
void ClearHydrogenBonds(Molecule& m);

// One report line of a hydrogen bond.
std::string HydrogenBondReportLine(const std::string& x1Element, int x1, const std::string& hElement, int h,
                                   const std::string& x2Element, int x2, double length, double angle);

// The log, scroll bar and repaint of the detection (MakeHydrogenBondList)
// without the search: for a rebuild whose lists the detection of an
// enclosing rebuild replaces.
void LogHydrogenBondDetection(Session& s);

// Writes HBondReportLines to a file chosen in the save dialog (CRLF).
void SaveHydrogenBondList(Session& s);
// Utilities > Dump > "Hydrogen Bonds".
void DumpHydrogenBonds1Click(Session& s);
// "Hydrogen Bonds" (checks itself): redraws, with or without the bonds.
void ShowHydrogenBonds1Click(Session& s);
// "Skip Hydrogen Bond Detection" (checks itself): switching detection off
// unchecks "Hydrogen Bonds", switching it on checks it.
void SkipHydrogenBondDetection1Click(Session& s);

}  // namespace vx
