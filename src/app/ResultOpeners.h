#pragma once
// The main-menu commands that show computed results and those that hand a
// file to a result reader: what each viewer opens with is computed here;
// the viewers and the readers are built by the areas that own them and are
// reached by form and routine name.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Text.h"
#include "results/surfaces/CrossSection.h"

namespace vx {

struct Session;

// "IRC Data Viewer" (TForm27) at its first point: the display order, the
// energy and gradient boxes, the labels of the gradient row. Nothing for an
// empty result.
struct IrcViewerStart {
    StringList IRCOrderList;  // "1" .. point count
    int BarMax = 0;           // the point bar runs from 1
    std::string Energy, Gradient;
    std::string GradientLabel = "RMS Gradient", GradientUnit = "Hartree/Bohr";
};
std::optional<IrcViewerStart> MakeIrcViewerStart(const std::vector<double>& energy, const std::vector<double>& gradient,
                                                 bool gaussian);

// "PES Scan Data Viewer" (TForm87) at point 1. Nothing for an empty list.
struct PesViewerStart {
    double PESEnergyMin = 0, PESEnergyMax = 0;
    int BarMax = 0;
    std::string Energy;    // the first energy as stored
    std::string Relative;  // first - minimum, "%3.10f"
};
std::optional<PesViewerStart> MakePesViewerStart(const StringList& energies);

// A trajectory viewer at its first step: the step bar's range and the boxes
// of step 0 in general decimal text ("Gamess MD Trajectory Viewer" TForm157:
// bar 0 .. count - 1, step box "0", potential, kinetic, temperature, time and
// interval "0.5"; "Gaussian Trajectory Viewer" TForm50: bar 1 .. count, step
// box "1", time and the four energies). Nothing for an empty trajectory.
struct TrajectoryViewerStart {
    int BarMin = 0, BarMax = 0;
    std::string StepText;
    StringList Boxes;  // in the order of the series given
    std::string Interval;
};
std::optional<TrajectoryViewerStart> MakeMdViewerStart(const std::vector<std::vector<double>>& series);
std::optional<TrajectoryViewerStart> MakeAdmpViewerStart(const std::vector<std::vector<double>>& series);

// The builders' grids: "Polypeptide Builder" (TForm29) heads " Res ", " Phi ",
// " Psi ", "Omega"; "Polynucleotide Builder" (TForm32) " Res "; both show the
// TINKER parameter file as their force field.
struct BuilderPrefill {
    StringList Heads;
    std::string ForceField;
};
BuilderPrefill MakeBuilderPrefill(const Session& s, bool peptide);

// The lines of the NMR memos: "%5d%5s%3.4f" of the atom number, five blanks
// and reference - shielding.
StringList NmrShiftLines(const std::vector<std::pair<int, double>>& shieldings, double reference);

// "Energy/Grad/Geometry Changes during Optimization" (TForm100).
struct EnergySummary {
    std::string Caption;
    bool Mp2Enabled = false, Mp2Checked = false;
    StringList Steps;     // the step list without MP2
    StringList LogLines;  // the worksheet lines
};
EnergySummary MakeEnergySummary(const Session& s);

// TMainForm.SummarizeEnergyChanges (also the GAMESS options window's
// "Monitor Energy Conv."): the window with its worksheet lines.
void SummarizeEnergyChanges(Session& s);

// What the viewer items do before their windows show, each false (and
// nothing changed) when there is nothing to show:
// StartIrcViewer: the GAMESS point reader unless the path came from
// Gaussian, IRCOrderList "1".., IRCCurrentPoint 0, the model and LongX.. at
// point 0, then "IRC_1.pdb" of the point files loaded and later loads quiet.
// StartPesViewer: PESEnergyMin/Max, PESCurrentPoint 0, PESViewerOpen, the
// stationary and full-precision sets dropped; the model stays.
// StartMdViewer: step 0 of the MD tables with its own bonds.
// StartAdmpViewer: step 0 of the Gaussian trajectory on the model's bonds.
bool StartIrcViewer(Session& s);
bool StartPesViewer(Session& s);
bool StartMdViewer(Session& s);
bool StartAdmpViewer(Session& s);

// The commands of the viewer items, the builders, the MO level viewers, the
// cross-section controller and the result loads of the Tools and File menus.
void SummarizeEnergyChangesDuring1Click(Session& s);
void MolecularOrbitalViewer1Click(Session& s);
void IRCDataViewer1Click(Session& s);
// Tools > Viewers > "Nornal Mode Vib. Viewer".
void NormalModeViewer1Click(Session& s);
void PESScanViewer1Click(Session& s);
void GamessMDTrajectoryViewer1Click(Session& s);
void ADMPBOMDTrajectoryViewer1Click(Session& s);
void NMRDataViewer1Click(Session& s);
void CrossSectionController1Click(Session& s);
void GaussianMOLevelsGraphicalViewer1Click(Session& s);
void GAMESSGaussianMOLevelsGraphicalViewerBeta1Click(Session& s);
void PeptideSequencer1Click(Session& s);
void NucleotideSequencer1Click(Session& s);
void GaussianNormalModeVibViewer1Click(Session& s);
// "CUBE/Molecular Orbital Viewer": the window's controls as it opens on the
// loaded cube orbitals (s.Orbitals.Form31), the HOMO number and the list
// position, then the window; the item is disabled while it is open.
void CUBEMOViewer1Click(Session& s);

// Registers the result loads that only call a reader (item -> routine).
class CommandTable;
void RegisterResultCommands(CommandTable& t);

}  // namespace vx
