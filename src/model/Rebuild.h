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

}  // namespace vx
