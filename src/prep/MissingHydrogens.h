#pragma once
// Completion of missing hydrogens of the loaded molecule (Utilities >
// Complete > "Missing Hydrogen Atoms"): how many hydrogens each carbon,
// nitrogen, oxygen and sulfur lacks by the geometry of its bonds, where they
// go, and the one undoable edit that adds them.
#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct Session;
struct Molecule;

// ---- geometry of the model's atoms (numbers from 1) ------------------------------
// The angle in degrees at atom b between the directions to a and to c. A
// length of exactly 0 counts as 0.01; the cosine is not clamped, so a value
// rounding puts beyond 1 gives NaN, which fails every comparison.
double CalcBondAngle(const Molecule& m, int a, int b, int c);
double CalcAtomDistance(const Molecule& m, int a, int b);
// True when the normals (b - a) x (c - a) and (c - a) x (d - a) are within
// 11 degrees of parallel or antiparallel.
bool AreFourAtomsCoplanar(const Molecule& m, int a, int b, int c, int d);

// ---- evaluation ---------------------------------------------------------------------
// One column of the ordered connectivity: row 0 the atom, rows 1-8 its
// partners as ConRec lists them (0 = none).
using OrderedColumn = std::array<int, 9>;

// ConRec reordered so that entry i belongs to atom i + 1 (the first ConRec
// column that names the atom; an atom without one is isolated).
std::vector<OrderedColumn> CheckConRecOrdering(const Molecule& m);

// The verdict per atom: the missing count (0 to 3) and the configuration
// word ("SP", "SP2", "SP3", "UNKNOWN", or empty without a verdict).
struct MissingHEvaluation {
    std::vector<OrderedColumn> OrderedConRec;
    std::vector<int> MissingHCount;
    std::vector<std::string_view> AddHAtomConfig;
    int Sum() const;
};

// Fills the counts and configurations for every atom of `m` from the ordered
// connectivity in `e`. With `completeHetatmH` only atoms read from HETATM
// records keep their counts.
void EvaluateMissingHydrogens(const Molecule& m, MissingHEvaluation& e, bool completeHetatmH);

// ---- placement ----------------------------------------------------------------------
struct Point3d {
    double x = 0, y = 0, z = 0;
};

// The positions of the hydrogens of atom a (in the order of their numbers,
// the lowest first) for its count and configuration, placed against its
// partners from `ordered`. `draw` gives the 0/1 choices of the water template.
std::vector<Point3d> MissingHydrogenPositions(const Molecule& m, const std::vector<OrderedColumn>& ordered, int a,
                                              int count, std::string_view config, std::mt19937& draw);

// The positions of all new hydrogens, in the order of their numbers
// (MaxAtmNum + 1 on, by their atoms in order).
std::vector<Point3d> PlaceMissingHydrogens(const Molecule& m, const MissingHEvaluation& e, std::mt19937& draw);

// The completed model as text: every atom as an internal HETATM line, the new
// hydrogens after them, then per atom its CONECT line with its new
// hydrogens, each followed by the lines of those hydrogens.
std::vector<std::string> CompletedModelText(const Molecule& m, const MissingHEvaluation& e,
                                            const std::vector<Point3d>& hydrogens);

// ---- the command ---------------------------------------------------------------------
inline constexpr const char* kUncheckColoredWire =
    "Please uncheck colored wire representations,\r\nsuch as Rainbow Wire, Wire Colored by Quaternary "
    "Structure,\r\nand Wire Colored by Secondary Structure,\r\nbefore completion of missing hydrogen atoms.";

// The whole completion: evaluation, placement, the undo copy and the rebuild
// from the new HETATM and CONECT text. Nothing changes when nothing is
// missing or when the result would exceed the atom limit. `draw` seeds the
// water template; without one a fresh generator is used.
void CompleteMissingHydrogens(Session& s, bool completeHetatmH, std::mt19937* draw = nullptr);

// ---- the window "Completion of Missing Hydrogen" (Form114) ------------------------
// What the opener fills in: the count text of HETATM records and whether the
// "HETATM only" box may be changed.
struct MissingHPrefill {
    std::string CountLabel;  // "Number of atoms in HETATM record : " and the count
    std::string Count;       // the count alone (Label5)
    bool HetatmOnlyEnabled = false;
};
MissingHPrefill MakeMissingHPrefill(const Session& s);

struct MissingHForm {
    bool CheckBox1 = true;  // "Add hydrogen only to atom in HETATM record."
    bool CheckBox1Enabled = false;
    std::string Label5;
    bool Button1Enabled = true;
    // What the grey controls wait for.
    static constexpr const char* CheckBox1Why = "Waits for atoms in HETATM records in the model.";
    static constexpr const char* Button1Why = "Waits for the run under way to end.";
    std::string Button1Caption = "Execute";
    bool Closed = false;

    void Open(const Session& s);
    // "Execute": runs the completion once and closes the window.
    void Button1Click(Session& s, std::mt19937* draw = nullptr);
    // Enables the menu item again.
    void FormClose(Session& s);
};

}  // namespace vx
