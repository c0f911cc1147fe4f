#pragma once
// The FMO menu: the version items, the control panel of the chosen version
// and "Make FMO Output Difference". The panels and the difference window are
// built by the FMO areas; the menu reaches them by form name.
#include <string>

namespace vx {

struct Session;

// The panel of a version ("4.1" TForm140, "5.3" TForm103, "5.4" TForm154,
// anything else TForm156 of 5.5) with its place and the values it opens with.
struct FmoPanelPrefill {
    std::string FormName;  // "Form140", "Form103", "Form154", "Form156"
    int Width = 0, Height = 0, Top = 0, Left = 0;
    std::string Edit2;      // the current file's name without its folder
    std::string Edit6;      // NumNodes
    std::string Edit7;      // NumCPU
    std::string Edit1;      // MemPerNode
    int RadioGroup3 = 2;    // " Optimization Method ": 1 "Simple Hessian Update" above 500 atoms
};
FmoPanelPrefill FmoPanelFor(const Session& s);

// The message for a model whose first dummy atom is atom number n.
std::string DummyAtomMessage(int n);

// FMOInput1Click: nothing without atoms; every edit mode off; a dummy atom
// stops it with its message; otherwise the panel of the version opens, and
// only then FMOPanelOpen is set and the item disabled.
void FMOInput1Click(Session& s);
// The version items: FMOVersion for this run and the panel item's caption.
void UseFMO41GUI1Click(Session& s);
void UseFMO53GUI1Click(Session& s);
void UseFMO54GUI1Click(Session& s);
void UseFMO55GUI1Click(Session& s);
void MakeFMODifferenceFile1Click(Session& s);

}  // namespace vx
