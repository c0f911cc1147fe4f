#pragma once
// FMO > "Local Structure Viewers" > "# 1" to "# 4" and FMO > "PDB Utilities"
// > "Residue Sequence Viewer". The viewers' logic is render/LocalStructureViewers.h;
// the Local Structure Definer (Form105) and the Residue Sequence Viewer
// (Form102) are windows of other areas, reached by form name.
#include <string>
#include <vector>

// ResidueSequenceFor, the prefill of the "Residue Sequence Viewer".
#include "prep/ResidueSequence.h"

namespace vx {

struct Session;

// TMainForm.LocalStructureViewer1Click ... 4Click: nothing without atoms;
// otherwise the viewer's snapshot is taken and centred, its window opens at
// its place of MultiDisp.ini, its item is disabled and its flag set; the
// definer opens with it when it is not open yet (while the definer is not
// built the viewer opens alone and one worksheet line says so).
void LocalStructureViewerClick(Session& s, int n);
void LocalStructureViewer1Click(Session& s);
void LocalStructureViewer2Click(Session& s);
void LocalStructureViewer3Click(Session& s);
void LocalStructureViewer4Click(Session& s);

// TMainForm.HighlightPDBResidueClick: opens the window; once it is shown the
// main view highlights its residue and the item is disabled.
void HighlightPDBResidueClick(Session& s);

}  // namespace vx
