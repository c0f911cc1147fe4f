#pragma once
// MOPAC outputs: Tools > Load MOPAC > "Output for Optimized Geometry and MO"
// (also a dropped ".out" file or the command line when the output names
// MOPAC) and "Output for Normal Mode Vibration".
//
// The geometry reader takes the last "CARTESIAN COORDINATES" block of a
// finished run ("== MOPAC DONE =="), logs the heat of formation, pKa and the
// run's error messages, reads the last dipole for the arrow and hands the
// output to the orbital reader of its version. The orbital reader fills the
// MO tables from the eigenvector blocks ("Root No." headers, 8 orbitals a
// block, fields of 10 or 8 columns) after checking the AO labels atom by atom
// against the molecule. The normal-mode reader takes the orientation of the
// force run and its normal coordinate table in one of seven layouts.
//
// Every reader parses everything it needs before anything changes: a block
// that is cut off or a field that is no number is named with its line in the
// worksheet, and the model and the tables stay as they were.
#include <string_view>
#include <vector>

namespace vx {

struct Session;

// The geometry reader on CurrentFileName (its callers choose the file).
void LoadMOPACOutput4OptGeometry(Session& s);
// "Output for Reaction Path": reads, logs and changes nothing.
void LoadMOPACOutput4ReactionPath(Session& s);
// The normal-mode reader (its own dialog first).
void LoadMOPACOutput4NormalMode(Session& s);

// The orbital reader of MOPAC2007 and later outputs on the lines of the
// output; the molecule is the output's final geometry.
void ParseMOPACEigenvectors(Session& s, const std::vector<std::string_view>& lines);
// The orbital reader of MOPAC 6 outputs (blocks of six orbitals in 12-column
// fields, page feeds and separators among them) on the lines of the output;
// the session's hook s.Orbitals.ParseMOPAC6Eigenvectors.
void ParseMOPAC6Eigenvectors(Session& s, const std::vector<std::string_view>& lines);

// The valence electrons of the model's atoms less MopacEigenCount; sets
// UnrecognizableAtomFound and logs each atom whose symbol it does not know.
int CountValenceElectrons(Session& s);

}  // namespace vx
