#pragma once
// The rebuild of the molecule from its record text, phase by phase, and the
// routines around it. Every function works on one session's state.
//
// Call sequence of every loader: fill Mol.PdbRecordList; zero the record
// counts and clear ProteinPDB; ExtractPDBdata (the PDB loader then
// ExtractHelix, ExtractSheet, ExtractTurn); when MaxAtmNum is not 0, CloseLSV,
// ResetArrays and BuildMoleculeFromPDB; then ResetProperties and
// ResetEditButtons. Editing operations rebuild through Refresh instead.
#include <string>
#include <string_view>

namespace vx {

struct Session;
struct Molecule;
struct Settings;
class Log;
struct VerboseOutput;

// ---- extraction and reset ----------------------------------------------------
// The extraction works on the molecule and writes the worksheet; the session
// forms hand over the session's parts.
void ExtractPDBdata(Molecule& m, Log& log, const VerboseOutput& out);
void ExtractHelix(Molecule& m, Log& log, const VerboseOutput& out);
void ExtractSheet(Molecule& m, Log& log, const VerboseOutput& out);
void ExtractTurn(Molecule& m, Log& log, const VerboseOutput& out);
void ExtractPDBdata(Session& s);
void ExtractHelix(Session& s);
void ExtractSheet(Session& s);
void ExtractTurn(Session& s);
void ResetArrays(Session& s);

// ---- the six phases -------------------------------------------------------------
// Phase 1: serials, elements, coordinates, radii and colours; optional
// centring and zoom. Returns false on the invalid-format failure path.
bool ParseAtomCoordinates(Session& s);
// Why phase 1 cannot read an atom line (ATOM, HETATM, TER): its serial
// (columns 7-11) or a coordinate (X, Y, Z in columns 31-38, 39-46, 47-54)
// that does not read as a number, or the line ending before column 54;
// empty when it reads or is no atom line.
std::string UnreadableAtomField(std::string_view line);
// Phase 2: residue fields, residue lists, per-residue atom lists and the
// template CONECT lines. `threads` as RebuildState::Threads.
bool ParseATOMRecord(Molecule& m, const Settings& set, Log& log, bool verbose, int threads = 0);
bool ParseATOMRecord(Session& s);
// Phase 3: the file's and the templates' CONECT lines merged, one per atom.
void MakeRegularCONECT(Session& s);
// Phase 4: ConRec, the bond list and the bond geometry.
void ParseRegularCONECT(Session& s);
// Phase 5: hydrogen bonds.
void MakeHydrogenBondList(Session& s);
// Phase 6: residues recognised from the bond graph.
void MakeResidueSequence(Session& s);

// The whole rebuild in six phases.
void BuildMoleculeFromPDB(Session& s);
// Rebuild from Mol.RebuildBuffer (editing operations).
void Refresh(Session& s);
void Undo1Click(Session& s);
void ResetProperties(Session& s);

// ---- element helpers -------------------------------------------------------------
std::string AtomicNumberToAtomName(int z);
int AtomNameToAtomicNumber(const std::string& symbol);
// The atomic number of the element a PDB atom record states in its element
// columns 77-78 (pass that text), in either case and either alignment (" C",
// "C ", "NA", "Na ", "na"); 0 when they are blank or hold no element symbol
// ("XX", "1+", "Du", "D").
int ElementColumnsNumber(std::string_view columns);
// The atomic number of the ion an atom is where its atom name (columns 13-16)
// and its residue name (columns 18-20) both name that ion, trimmed and in
// either case: the symbol of Li, Na, K, Rb, Cs, Mg, Ca, Sr, Ba, Zn, Cd, F, Cl,
// Br or I, the name molecular-dynamics force fields give it ("SOD", "POT",
// "CLA", "CAL", "ZN2"), or the symbol with its charge ("Na+", "CL-",
// "Mg2+"); 0 otherwise. Phase 1 reads it where columns 77-78 state no element.
int IonNameNumber(std::string_view atomName, std::string_view residueName);

// The element text of a virtual site: a massless charge site or particle
// that is no atom (a four- or five-site water's extra point, a Drude
// particle, a lone pair). It names no element: the bond model gives such a
// site one bond, to its nearest atom, and the FMO deck leaves it out.
inline constexpr std::string_view kVirtualSiteElement = "EP";
inline bool VirtualSiteElement(std::string_view element) { return element == kVirtualSiteElement; }
// The element a quantum-chemistry input writes for a stored element text:
// deuterium ("D", as neutron structures state it) is hydrogen there (nuclear
// charge 1; an isotope's mass is a run's own setting); any other text as it is.
inline std::string_view ChemicalElement(std::string_view element) { return element == "D" ? "H" : element; }
inline bool DeuteriumElement(std::string_view element) { return element == "D"; }
// What the names of an atom line whose element columns state nothing give
// (the atom name, columns 13-16 as written; the residue name, columns
// 18-21): a virtual site, or the atomic number of an element (0 for none).
// A virtual site: a lone pair ("LP", "LP1", "LPA") in any residue, a
// water's extra point ("MW", "OM", "EP", "LP", "M", "EP1", "LP2") in a
// water residue (HOH, WAT, SOL, TIP3, TIP4, SPC, ...), or `drude` (the
// caller found the name to be "D" and the name of another atom of its
// residue). An element: the name's first two letters (after any leading
// digits) where they name an element that stands there (a metal or ion in
// its own residue, the name's rest digits with at most a sign, the
// residue's digits, "FE" of "FE2", "MG2+" of "MG"; the iron of a haem; a
// chlorine, bromine or selenium of a residue that is no amino acid,
// nucleotide or water, "CL1", "BR", "SE"; a metal of such a residue under
// its bare symbol, "FE1", "ZN", or for a symbol whose first letter starts
// organic atom names (Ca, Cu, Co, Hg, Ni, ...) only where `aligned` says the
// file puts one-letter names in column 14 and this one stands in column 13
// alone, "CA  "); otherwise the name's first letter, where it is an
// element's symbol (H, B, C, N, O, F, P, S, K, V, Y, I, W) or "D" for
// deuterium; else none.
struct NameElement {
    bool virtualSite = false;
    int z = 0;
    bool twoLetters = false;  // z was read from two letters
    bool deuterium = false;   // z is 1, of a name starting "D"
};
NameElement ElementOfNames(std::string_view atomName, std::string_view residueName, bool drude, bool aligned);
// Whether a residue name (trimmed or not) names a water: HOH, WAT, SOL,
// H2O, DOD, TIP, TIP3, TIP4, TIP5, TP3, TP4, TP5, T3P, T4P, T5P, SPC, SPCE,
// OPC, OPC3, SWM4, SWM6.
bool WaterResidueName(std::string_view residueName);

}  // namespace vx
