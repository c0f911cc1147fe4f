#pragma once
// "Firefly NEDA/PAA Visualizer" (Form146): reads the NEDA summary of every
// output in a probe results folder, keeps the eleven components per vertex and
// colours the probe positions by the chosen one on twelve levels. The form is
// s.ProbeResults.Form146; the level colours live in NBONEDA.ini.
namespace vx {

struct Session;
struct NedaVisualizerForm;
struct ProbeResultState;


// Creates the form (FormCreate): the level colours read from NBONEDA.ini and
// saved for "Cancel" of "Scale Color", the dot radius 0.2, the label size 0.5.
NedaVisualizerForm& OpenNedaVisualizer(Session& s);
NedaVisualizerForm* NedaVisualizer(Session& s);
void ReleaseNedaVisualizer(Session& s);

// The twelve level colours of NBONEDA.ini (defaults where a key is missing,
// the low 8 bits of each number).
void ReadNedaLevelColors(Session& s);

// "Select Folder where NEDA/PAA results are saved".
void NedaButton1Click(Session& s);
// "Read NEDA results".
void NedaButton2Click(Session& s);
// The component choice (0 "CT" .. 10 "E").
void NedaRadioGroup1Click(Session& s, int index);
void NedaComboBox1Change(Session& s, int index);
void NedaCheckBox1Click(Session& s, bool checked);  // "Show Box at Vertex"
void NedaScrollBar1Change(Session& s, int position);  // "Additional Dot Size"
void NedaCheckBox2Click(Session& s, bool checked);  // "Show Vertex Number"
void NedaScrollBar2Change(Session& s, int position);  // "Label Size"
// A legend swatch of level 1 .. 12: "Scale Color" opens on it.
void NedaSwatchClick(Session& s, int level);
// The close box.
void NedaFormClose(Session& s);

// The values of the chosen component scaled and coloured into the dots.
void NedaRecolor(Session& s);

}  // namespace vx
