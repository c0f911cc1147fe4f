#pragma once
// The FMO output loader: FMO > "Load GAMESS/FMO Output", the hand-off of the
// GAMESS output loader, and FMO > "Save PIEDA in Gamess Output Format".
//
// One load reads the output once into the GAMESS line buffer, then parses
// everything (geometry blocks, pair table, PCM terms, partition analysis and
// the matching input deck) before the model, the analysis data, the step
// files or any window changes. A field that does not read refuses the whole
// load with the line named in a message box and the worksheet; the model, the
// data and the files stay as they were.
#include <string>

namespace vx {

struct Session;

// Reads the output named by CurrentFileName.
void LoadGamessOutput4FMO(Session& s);
// The GAMESS output loader's hand-off: the output is already in
// GamessOutputLines and its caption shown.
void LoadFmoFromGamessOutput(Session& s, const std::string& oldCaptionPath);
// The menu item: the output dialog (a cancel empties CurrentFileName), then the load.
void LoadFMOoutputout1Click(Session& s);
// The menu item: the pair table with the model's coordinates in the GAMESS
// output layout.
void SavePIEDA1Click(Session& s);

}  // namespace vx
