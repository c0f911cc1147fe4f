#pragma once
// "Gaussian NBO/PAA Visualizer" (Form144): reads the total steric exchange
// energy or the donor-acceptor sums of every output in a probe results
// folder, writes them as tables, and colours the probe positions on a 0..10
// ramp. The form is s.ProbeResults.Form144.
#include <string>

namespace vx {

struct Session;
struct GaussianProbeForm;

inline constexpr const char* kStericTable = "StericEnergies.txt";
inline constexpr const char* kDonorAcceptorTable12 = "DA_1-2.txt";
inline constexpr const char* kDonorAcceptorTable21 = "DA_2-1.txt";

// Creates the form (FormCreate): the selected vertex becomes the first.
GaussianProbeForm& OpenGaussianProbe(Session& s);
GaussianProbeForm* GaussianProbe(Session& s);
void ReleaseGaussianProbe(Session& s);

// "Select Folder where NBO/PAA results are saved".
void GaussianProbeButton4Click(Session& s);
// "Read Total Steric Exchange Energy and Save ".
void GaussianProbeButton2Click(Session& s);
// "Read Overall Donor/Acceptor Interaction and Save".
void GaussianProbeButton3Click(Session& s);
// The vertex choice (an index of the list; any other changes nothing).
void GaussianProbeComboBox1Change(Session& s, int index);
// "Show Box at Vertex".
void GaussianProbeCheckBox1Click(Session& s, bool checked);
// " Dot Surface for ": 0 "DA_1-2", 1 "DA_2-1".
void GaussianProbeRadioGroup1Click(Session& s, int index);
// "Close" and the close box.
void GaussianProbeFormClose(Session& s);

}  // namespace vx
