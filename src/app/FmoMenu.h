#pragma once
// The FMO menu: the version items, the control panel of the chosen version
// and "Make FMO Output Difference". The panels and the difference window are
// built by the FMO areas; the menu reaches them by form name.
#include <string>

#include "fmo/panels/FmoPanelProfile.h"

namespace vx {

struct Session;

// The panel of a version with its place and prefill: FmoPanelFor
// (fmo/panels/FmoPanelProfile.h).

// The message for a model whose first dummy atom is atom number n.
std::string DummyAtomMessage(int n);

// FMOInput1Click: without atoms one worksheet line says to load a model;
// every edit mode off; a dummy atom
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
