#pragma once
// Tools > "TINKER-MM Input File Maker" (Form60): a protein given twice, as a
// PDB file of ATOM records (PDB1: residue and atom names, coordinates) and as
// the program's own HETATM/CONECT save of it (PDB2: bonds, hydrogens), becomes
// a TINKER coordinate file typed for AMBER99, CHARMM27 or OPLS-AA/L, a
// keyword file that names the parameter file and can freeze the heavy atoms,
// and a shell script that runs the chosen optimiser of TinkerBase on them. The
// three files go into the TINKER job folder (Jobs/TINKER under the program
// folder, made when first needed); the script is written, never run.
//
// Atoms are typed once with the AMBER99 types and biotype numbers of the
// residue forms in AmberTables; CHARMM27 and OPLS-AA/L types come from the
// 648 biotype rows below, found by the biotype number.
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;

enum class TinkerForceField { Amber99, Charmm27, Oplsaal };

// The biotype rows of a force field, row k describing biotype k: "biotype",
// k as "%7d", four blanks, the atom name in eight columns, the residue
// description in double quotes in 26 columns and the force field's atom type
// as "%3d" (55 characters).
StringList SetCHARMM();
StringList SetOPLSAAL();

// Rewrites typed atoms by their biotype b: rows[b - 1] gives the name
// (columns 19-21) and the type number (columns 53-55); the water biotypes
// 2001 and 2002 become "OT" 101 / "HT" 88 (CHARMM27) or "OW" 164 / "HW" 165
// (OPLS-AA/L). Untyped atoms and other numbers stay as they are.
void ConvertTinkerTypes(const StringList& rows, TinkerForceField ff, std::vector<std::string>& types,
                        std::vector<std::string>& biotypes);

// The AMBER99 type and biotype of every atom record from its terminus mark
// ("N", "-", "C"), residue name (columns 18-20), histidine and cysteine
// variant and atom name (columns 14-16 trimmed); empty when not covered.
void FindAmberAtomTypes(const StringList& records, const StringList& terminusMarks, const StringList& hisForms,
                        const StringList& cysForms, std::vector<std::string>& types, std::vector<std::string>& biotypes);

// "N" for the atoms of a chain's first residue, "C" for those of its last
// residue (a chain of one residue is "C" throughout), "-" otherwise. A chain
// starts at every "NTERM" entry of `chainStarts`; residues are runs of equal
// numbers.
StringList TinkerTerminusMarks(const StringList& chainStarts, const std::vector<int>& residueNumbers);

// The script that runs `exe` (a path) in `folder` on base.xyz with base.key,
// keeping the input as base-1.xyz and giving the result the input's name.
StringList TinkerForceFieldScript(const std::string& folder, const std::string& exe, const std::string& base);

inline constexpr const char* kTinkerFFCaption = "TINKER-AMBER/CHARMM/OPLSAAL Input File Maker";
// What the second file must be, shown beside its box.
inline constexpr const char* kTinkerFFPdb2Note =
    "the same molecule as PDB1, saved by File > Save As > \"(HETATM/CONECT) format PDB\"";

// The window's controls and lists as core state; the methods are its handlers.
struct TinkerInputForm {
    std::string Edit1;            // PDB1
    std::string Edit2;            // PDB2
    std::string Edit3 = "Amber";  // "Base File Name: "
    int RadioGroup1 = 0;          // " Force Fields ": AMBER99, CHARMM27, OPLSAAL
    int RadioGroup2 = 0;          // optimiser: minimize, newton, optimize
    bool CheckBox1 = true;        // "Freeze Non-Hydrogen Atom"
    bool Button3Enabled = false;
    std::string Button3Hint;      // while "Make" is grey: which box lacks its file
    // What "Make" waits for while grey: a file (Button3Hint) or the run.
    std::string Button3Why() const;
    std::string Button3Caption = "Make TINKER-AMBER Input, bat and key";
    bool PDB1exists = false, PDB2exists = false;
    bool Closed = false;

    StringList PDB1, PDB2, tmps, InactiveList;
    StringList ChainStartMarks, TerminusMarks, HistidineTypes, CysTypes;
    StringList AMBER2CHARMM, AMBER2OPLSAAL;
    std::vector<std::string> AmberAtomType, AmberBiotype;
    std::vector<std::string> Written;  // the files the last run wrote

    TinkerInputForm();

    void Edit1Change();
    void Edit2Change();
    void Button1Click(Session& s);  // "Browse" PDB1
    void Button2Click(Session& s);  // "Browse" PDB2
    void RadioGroup1Click();
    void Button3Click(Session& s);  // make the three files
    void Button4Click(Session& s);  // "Close"
    void FormClose(Session& s);

    // Button3Enabled from the two flags, and the hint that names each box
    // whose file is missing.
    void UpdateButton3();

    void Check_HistidineType();
    void Check_CysType();
    void FindAMBER_AtomType();
};

}  // namespace vx
