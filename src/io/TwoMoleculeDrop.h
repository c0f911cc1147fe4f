#pragma once
// The two windows that build a two-molecule model from files dropped on them,
// read by the readers of every format: "Load and Append Another Molecule"
// (Form133: one file merged after the model) and the comparison window
// (Form111): with NF = 2 two files become the first and the second molecule;
// with another NF (the geometric information set-up) every listed file is
// loaded, doubled and handed to the geometry dump.
//
// A file that yields no model is named in a message; the model before it
// stays and no two-molecule state starts from it.
#include <string>
#include <vector>

namespace vx {

struct Session;

// The two texts of the window's labels that its set-ups change.
inline constexpr const char* kCompareLabel1 = "Drag-and-drop 2 molecular structure files to the above box.";
inline constexpr const char* kCompareLabel3 = "Tripos mol2, Tinker XYZ, GAMESS output, Gaussian output, CIF";

// Loads `path` by its extension (CurrentFileName := path, the dispatch, a
// repaint). True when the load kept a model of at least one atom.
bool LoadOneFile(Session& s, const std::string& path);

// The geometry dump through its hook; without one the worksheet says it is
// not available.
void RunDumpGeometry(Session& s);

// ---- "Load and Append Another Molecule" (Form133) -----------------------------------
// File > "Load and Append Another Molecule" > "by Drag and Drop ( for all readable format )".
void RendezvousClick(Session& s);
void AppendDropFiles(Session& s, const std::vector<std::string>& paths);  // a drop: the first name replaces the list
void AppendDelete(Session& s);                                          // Button3 "Delete"
void AppendLoad(Session& s);                                            // Button1 "Load and Append"
void AppendClose(Session& s);                                           // Button2 "Close" and the close box

// ---- the comparison window (Form111) ----------------------------------------------------
// Utilities > "Geometric Comparison" > "Load Two Molecules for Geometry Comparison".
void LoadTwoFilesforGeometryComparison1Click(Session& s);
// Utilities > "Dump" > "Geometric Information".
void LoadOneFileforGeometricInformation1Click(Session& s);
void CompareDropFiles(Session& s, const std::vector<std::string>& paths);
void CompareDeleteSelected(Session& s, const std::vector<int>& rows);  // Button2, rows from 0
void CompareDeleteAll(Session& s);                                    // Button4
void CompareLoad(Session& s);                                         // Button1 "Load" / "Load and Dump"
void CompareClose(Session& s);                                        // Button3 "Close" and the close box

}  // namespace vx
