#pragma once
// What the local structure definer computes over the fragments without its
// window: the atoms of a range of fragments, each atom's fragment, the
// per-atom layer marks, the polarizable buffer around the active fragments,
// and a local structure written as PDB text.
#include <array>
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;
struct FmoState;
struct Molecule;

// The member atoms of every fragment as atom indexes (atom number - 1); an
// entry that is not the canonical number of an atom of the model is left out.
std::vector<std::vector<int>> FragmentAtomIndexes(const FmoState& f, int atomCount);

// Marks the member atoms of fragments first..last (numbers from 1, clamped
// to the defined fragments) in `member`, which is first sized to
// `atomCount` entries, all false.
void MarkFragmentRange(const FmoState& f, int atomCount, int first, int last, std::vector<bool>& member);

// Per atom the number (from 1) of the first fragment whose member list holds
// it, 0 for none.
std::vector<int> FirstFragmentOfAtoms(const FmoState& f, int atomCount);

// The polarizable buffer: per fragment whether some atom of an active
// fragment sees every atom of it strictly between minD and maxD Angstrom, or
// whether it holds an atom bonded across a fractioned bond (FMOBND_List) to
// a member of an active fragment. Active fragments themselves are not
// counted unless another active fragment takes them. The neighbour search
// runs on a cell grid as wide as maxD.
std::vector<bool> PolarizableBuffer(const FmoState& f, const std::vector<double>& x, const std::vector<double>& y,
                                    const std::vector<double>& z, double minD, double maxD);
// The same rule read directly: every active atom against every atom of
// every other fragment (the reference the grid search is checked against).
std::vector<bool> PolarizableBufferDirect(const FmoState& f, const std::vector<double>& x,
                                          const std::vector<double>& y, const std::vector<double>& z, double minD,
                                          double maxD);

// What a local structure PDB file writes: for each of the four structures
// whether its viewer is open and its atoms (per atom index), and whether the
// hydrogens bonded to an atom of a written structure are added (atom mode
// with "Show Attached Hydrogen").
struct LocalStructureSelection {
    std::array<bool, 4> Open{};
    std::array<std::vector<bool>, 4> Atoms;
    bool AttachedHydrogens = false;
};
// The HETATM lines of the chosen atoms (dummy atoms left out), the CONECT
// lines of those atoms naming only partners written to the same file, and
// "END". `dummySkipped` tells whether a dummy atom was met.
StringList LocalStructurePdbLines(const Molecule& m, const LocalStructureSelection& sel, bool& dummySkipped);

// The tag of the default file name: for each open viewer in order the
// "From" text, "-" and the "To" text (one text when they are equal), "_"
// between viewers, "+H" at the end when asked.
std::string LocalStructureTag(const std::array<bool, 4>& open, const std::array<std::string, 4>& from,
                              const std::array<std::string, 4>& to, bool attachedHydrogens);

}  // namespace vx
