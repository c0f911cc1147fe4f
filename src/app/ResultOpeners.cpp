/*
 * Turns parsed quantum-chemistry results into the opening state of the result windows and links
 * the menu items to them. The Make functions are pure: they build texts, bar limits and lists from
 * the data they are given and return nothing when there is no data to show. The Start functions
 * test the session's tables with them, check the first step against the loaded model, write that
 * step and repaint. A shared opener runs a Start function between the window check and showing the
 * window. RegisterResultCommands ties the click handlers to their menu item names.
 */
#include "app/ResultOpeners.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/Handover.h"
#include "common/FileText.h"
#include "gamess/GamessCubeOrbitals.h"
#include "gamess/IrcData.h"
#include "io/PdbLoader.h"
#include "orbitals/VecMOViewer.h"
#include "results/viewers/NormalModeViewer.h"
#include "results/viewers/StepWriter.h"
#include "session/CommandTable.h"
#include "session/Session.h"

namespace vx {

// Gives nothing unless every energy has a gradient, since both are read by the same index. Extra
// gradients are tolerated: 3 energies with 5 gradients give a bar up to 3.
std::optional<IrcViewerStart> MakeIrcViewerStart(const std::vector<double>& energy, const std::vector<double>& gradient,
                                                 bool gaussian) {
    // An empty result leaves the viewer closed (the first point would not exist).
    if (energy.empty() || gradient.size() < energy.size()) return std::nullopt;
    IrcViewerStart v;
    v.BarMax = int(energy.size());
    for (int k = 1; k <= v.BarMax; ++k) v.IRCOrderList.push_back(IntToStr(k));
    // The order list holds 1-based numbers as text while the tables count from 0, hence the minus
    // one: the first entry "1" reads index 0.
    const size_t first = size_t(StrToIntDef(v.IRCOrderList[0], 1) - 1);
    v.Energy = FloatToStr(energy[first]);
    v.Gradient = FloatToStr(gradient[first]);
    // Only Gaussian data replaces the gradient label and empties its unit; other data keeps the
    // defaults of IrcViewerStart.
    if (gaussian) {
        v.GradientLabel = "              IRC";
        v.GradientUnit.clear();
    }
    return v;
}

// Energies arrive as text. Entries that do not parse are left out of the minimum and maximum but
// still count as scan points, so the bar matches the list: "-10.5", "-12.0", "x" give a range of
// -12.0 to -10.5 and a BarMax of 3.
std::optional<PesViewerStart> MakePesViewerStart(const StringList& energies) {
    if (energies.empty()) return std::nullopt;
    PesViewerStart v;
    bool any = false;
    for (const std::string& e : energies)
        if (const std::optional<double> x = ParseFloat(e)) {
            // The first readable energy seeds both limits. Without the flag, the initial values of
            // the struct would take part in the comparison and could pass for an energy of the
            // scan.
            v.PESEnergyMin = any ? std::min(v.PESEnergyMin, *x) : *x;
            v.PESEnergyMax = any ? std::max(v.PESEnergyMax, *x) : *x;
            any = true;
        }
    v.BarMax = int(energies.size());
    v.Energy = energies[0];
    // The relative energy is measured from the lowest point of the scan, so it can only be
    // computed after the loop: -10.5 against a minimum of -12.0 gives 1.5.
    v.Relative = FormatFixed(StrToFloatDef(energies[0], 0) - v.PESEnergyMin, 3, 10);
    return v;
}

namespace {

// The first series alone decides whether there is anything to show and how long the bar is. With 5
// values the bar runs 0 to 4 when first is 0, and 1 to 5 when first is 1.
std::optional<TrajectoryViewerStart> TrajectoryStart(const std::vector<std::vector<double>>& series, int first) {
    if (series.empty() || series[0].empty()) return std::nullopt;
    TrajectoryViewerStart v;
    v.BarMin = first;
    v.BarMax = int(series[0].size()) - 1 + first;
    v.StepText = IntToStr(first);
    // Boxes keep the order of the series, and an empty series still gets a blank entry, so the
    // later boxes do not shift.
    for (const std::vector<double>& values : series) v.Boxes.push_back(values.empty() ? "" : FloatToStr(values[0]));
    return v;
}

}  // namespace

// MD steps are numbered from 0, and this start alone presets the interval text.
std::optional<TrajectoryViewerStart> MakeMdViewerStart(const std::vector<std::vector<double>>& series) {
    auto v = TrajectoryStart(series, 0);
    if (v) v->Interval = "0.5";
    return v;
}

// Steps are numbered from 1 here, although the tables behind them are still read from index 0.
std::optional<TrajectoryViewerStart> MakeAdmpViewerStart(const std::vector<std::vector<double>>& series) {
    return TrajectoryStart(series, 1);
}

// The peptide builder needs three angle columns beside the residue; the other builder lists
// residues only.
BuilderPrefill MakeBuilderPrefill(const Session& s, bool peptide) {
    BuilderPrefill b;
    b.Heads = peptide ? StringList{" Res ", " Phi ", " Psi ", "Omega"} : StringList{" Res "};
    b.ForceField = s.Set.TinkerPrmName;
    return b;
}

// A shift is the reference minus the atom's shielding, so a stronger shielding gives a smaller
// shift: reference 30 and shielding 22.5 give 7.5. Lines follow the input order, one for each
// pair.
StringList NmrShiftLines(const std::vector<std::pair<int, double>>& shieldings, double reference) {
    StringList lines;
    for (const auto& [atom, shielding] : shieldings)
        lines.push_back(FormatInt(atom, 5) + "     " + FormatFixed(reference - shielding, 3, 4));
    return lines;
}

EnergySummary MakeEnergySummary(const Session& s) {
    const GamessState& g = s.Gamess;
    EnergySummary e;
    e.Caption = "Energy/Grad/Geometry Changes during Optimization  [ " +
                std::filesystem::path(s.Load.CurrentFileName).filename().string() + " ]";
    // MP2 energies count only when there is one for each step of the first list. With 12 and 12
    // entries the box is enabled and checked; with 12 and 7, or with both lists empty, it is off
    // and the first list is shown.
    e.Mp2Enabled = e.Mp2Checked = !g.EnergyChangeList1.empty() && g.EnergyChangeList2.size() == g.EnergyChangeList1.size();
    // Checking the MP2 box fills the list with the MP2 energies.
    e.Steps = e.Mp2Checked ? g.EnergyChangeList2 : g.EnergyChangeList1;
    auto count = [](const StringList& l) { return IntToStr(int64_t(l.size())); };
    e.LogLines = {"----------------------------", "FinalEnergyList.Count : " + count(g.EnergyChangeList1),
                  "MP2EnergyList.Count : " + count(g.EnergyChangeList2), "MaxGradList.Count : " + count(g.EnergyChangeList3),
                  "RMSGradList.Count : " + count(g.EnergyChangeList4)};
    return e;
}

void SummarizeEnergyChanges(Session& s) {
    const EnergySummary e = MakeEnergySummary(s);
    // When the window does not open, nothing is logged and the menu item stays enabled.
    if (!OpenForm(s, "Form100", "Energy/Grad/Geometry Changes during Optimization")) return;
    for (const std::string& l : e.LogLines) s.log.Add(l);
    s.Menu.SetEnabled("SummarizeEnergyChangesDuring1", false);
}

void SummarizeEnergyChangesDuring1Click(Session& s) { SummarizeEnergyChanges(s); }

// The orbitals of a $VEC punch (s.Orbitals) are the viewer's data.
void MolecularOrbitalViewer1Click(Session& s) {
    OpenVecMOViewer(s);
    s.ShowForm("Form22");
}

namespace {

// Always gives false, so a Start function can log the warning and refuse in a single return
// statement.
bool Mismatch(Session& s, const char* what) {
    s.log.Add(std::string("Warning: the ") + what + " does not match the model on the screen.");
    return false;
}

// A viewer item: while its window is not built the tables and the model stay
// as they are; otherwise the start, then the window, its item disabled.
void OpenViewer(Session& s, const char* form, const char* item, const char* caption, bool (*start)(Session&)) {
    if (!FormAvailable(s, form)) {
        ToolNotBuiltYet(s, caption);
        return;
    }
    // A start that gives false leaves the window closed and its menu item enabled, so the command
    // can be tried again once suitable data is loaded.
    if (!start(s)) return;
    s.ShowForm(form);
    s.Menu.SetEnabled(item, false);
}

}  // namespace

bool StartIrcViewer(Session& s) {
    IrcTables& t = s.Irc;
    // Gaussian tables are used as they stand; otherwise ParseIRCdata must succeed before the
    // energies are read.
    if (!t.IRCIsGaussian && !ParseIRCdata(s)) return false;
    const std::optional<IrcViewerStart> v = MakeIrcViewerStart(t.IRCEnergy, t.IRCGradient, t.IRCIsGaussian);
    if (!v) return false;
    Molecule& m = s.Mol;
    const TableStep p = IrcStep(t, 0, m.BondCount);
    // Must come before the copies below, which read MaxAtmNum values from each coordinate table of
    // the step.
    if (!StepFitsModel(m, p)) return Mismatch(s, "IRC path");
    t.IRCOrderList = v->IRCOrderList;
    t.IRCCurrentPoint = 0;
    const size_t n = size_t(m.MaxAtmNum);
    m.LongX.assign(p.X->begin(), p.X->begin() + std::ptrdiff_t(n));
    m.LongY.assign(p.Y->begin(), p.Y->begin() + std::ptrdiff_t(n));
    m.LongZ.assign(p.Z->begin(), p.Z->begin() + std::ptrdiff_t(n));
    WriteStep(m, p);
    // The first point's file as the model; the viewer's later loads are quiet.
    s.Load.CurrentFileName = (s.AppFolder / "PDB" / "IRCResults" / "IRC_1.pdb").string();
    LoadPDB(s);
    // Set after LoadPDB, so the load of this first point does not yet run under the flag set here.
    s.Rebuild.QuietReload = true;
    s.FormPaint();
    return true;
}

bool StartPesViewer(Session& s) {
    FrameState& f = s.Frames;
    const std::optional<PesViewerStart> v = MakePesViewerStart(f.PESEnergyList);
    if (!v) return false;
    // Only the energy range is kept in the session; the model's coordinates are not written here,
    // unlike in the other Start functions of this group.
    f.PESEnergyMin = v->PESEnergyMin;
    f.PESEnergyMax = v->PESEnergyMax;
    f.PESCurrentPoint = 0;
    f.PESViewerOpen = true;
    s.FormPaint();
    // Both flags are cleared after the repaint, which therefore still sees their earlier values.
    s.Mol.HasStationaryPoint = false;
    s.Mol.LongCoordsValid = false;
    return true;
}

bool StartMdViewer(Session& s) {
    MdTables& t = s.Md;
    // Serves only as a test for data: the start is refused when MD_Potential, the first series, is
    // empty, whatever the other three hold.
    if (!MakeMdViewerStart({t.MD_Potential, t.MD_Kinetic, t.MDTemperature, t.MDTime})) return false;
    Molecule& m = s.Mol;
    if (!StepFitsModel(m, MdStep(t, 0))) return Mismatch(s, "MD trajectory");
    t.MDCurrentStep = 0;
    WriteStep(m, MdStep(t, 0));
    s.FormPaint();
    return true;
}

bool StartAdmpViewer(Session& s) {
    TrajTables& t = s.Traj;
    // Here TrajTime comes first and so decides whether there is a trajectory to show.
    if (!MakeAdmpViewerStart({t.TrajTime, t.Traj_NKE, t.Traj_EKE, t.Traj_PE, t.Traj_TE})) return false;
    Molecule& m = s.Mol;
    const TableStep p = TrajStep(t, 0, m.BondCount);
    if (!StepFitsModel(m, p)) return Mismatch(s, "trajectory");
    t.TrajCurrentStep = 0;
    WriteStep(m, p);
    s.FormPaint();
    return true;
}

void IRCDataViewer1Click(Session& s) { OpenViewer(s, "Form27", "IRCDataViewer1", "IRC Data Viewer", StartIrcViewer); }
void PESScanViewer1Click(Session& s) {
    OpenViewer(s, "Form87", "PESScanViewer1", "PES Scan Data Viewer", StartPesViewer);
}
void GamessMDTrajectoryViewer1Click(Session& s) {
    OpenViewer(s, "Form157", "GamessMDTrajectoryViewer1", "Gamess MD Trajectory Viewer", StartMdViewer);
}
void ADMPBOMDTrajectoryViewer1Click(Session& s) {
    OpenViewer(s, "Form50", "ADMPBOMDTrajectoryViewer1", "Gaussian Trajectory Viewer", StartAdmpViewer);
}
void NormalModeViewer1Click(Session& s) {
    OpenViewer(s, "Form21", "NormalModeViewer1", "Nornal Mode Vib. Viewer", StartNormalModeViewer);
}
void NMRDataViewer1Click(Session& s) {
    if (!OpenForm(s, "Form53", "NMR Data Viewer")) return;
    // The two NMR load items are disabled together with the viewer's own, so opening the window
    // also blocks loading another output through them.
    for (const char* item : {"NMRDataViewer1", "LoadWinGamessOutputforGIAOChemicalShiftShieldingTensor1",
                             "LoadGaussianOutputforNMRShieldingTensor1"})
        s.Menu.SetEnabled(item, false);
}
void CrossSectionController1Click(Session& s) {
    if (!OpenForm(s, "Form33", "Cross Section Controller")) return;
    s.Menu.SetEnabled("CrossSectionController1", false);
    s.Menu.SetChecked("ShowCoordinateAxis1", true);
}
void GaussianMOLevelsGraphicalViewer1Click(Session& s) {
    OpenFormDisabling(s, "Form40", "GaussianMOLevelsGraphicalViewer1", "Alpha MO Levels");
}
void GAMESSGaussianMOLevelsGraphicalViewerBeta1Click(Session& s) {
    OpenFormDisabling(s, "Form88", "GAMESSGaussianMOLevelsGraphicalViewerBeta1", "Beta MO Levels");
}
void PeptideSequencer1Click(Session& s) { OpenFormDisabling(s, "Form29", "PeptideSequencer1", "Polypeptide Builder"); }
void NucleotideSequencer1Click(Session& s) {
    OpenFormDisabling(s, "Form32", "NucleotideSequencer1", "Polynucleotide Builder");
}

void GaussianNormalModeVibViewer1Click(Session& s) {
    // Tested before the open viewer is closed, so a missing reader does not cost the user the
    // window already on screen.
    if (!RoutineAvailable("LoadGaussianOutput4NormalMode")) {
        ToolNotBuiltYet(s, "Load Gaussian Output for Normal Mode Vib.");
        return;
    }
    // An open normal-mode viewer closes first, so it never shows stale modes.
    if (s.Frames.NormalModeViewerOpen && s.Vib.Form21Close) s.Vib.Form21Close();
    // Cleared even when no close hook was set, so the flag is down before the reader runs.
    s.Frames.NormalModeViewerOpen = false;
    RunRoutine(s, "LoadGaussianOutput4NormalMode", "Load Gaussian Output for Normal Mode Vib.");
}

void CUBEMOViewer1Click(Session& s) {
    constexpr std::string_view kCaption = "$CUBE/Molecular Orbital Viewer";
    if (!FormAvailable(s, "Form31")) {
        ToolNotBuiltYet(s, kCaption);
        return;
    }
    OrbitalState& o = s.Orbitals;
    // The form object has to exist before the next line, which takes the selected orbital from its
    // chooser. The window check above comes first so that the orbital state stays untouched when
    // the window cannot be shown.
    o.Form31 = MakeCubeMOViewerForm(o, s.Set.asPNG);
    o.CrossSectionMO = o.Form31->ComboBox1Index;
    o.NumOccupiedMO = CubeMOHomo(o);
    OpenFormDisabling(s, "Form31", "CUBEMOViewer1", kCaption);
}

namespace {

// The loads that only call their reader.
void GaussianCubeMOViewer1Click(Session& s) { RunRoutine(s, "LoadGaussianCube4MO", "Load Gaussian Cube for MO(s)"); }
void GaussianCubeDensityViewer1Click(Session& s) {
    RunRoutine(s, "LoadGaussianCube4ElDens", "Load Gaussian Cube for Electron Density");
}
void GaussianCubeElectrostaticPotViewer1Click(Session& s) {
    RunRoutine(s, "LoadGaussianCube4ElPot", "Load Gaussian Cube for Electrostatic Potential");
}
void LoadGaussianCubeforIRCdata1Click(Session& s) {
    RunRoutine(s, "LoadGaussianFChk4IRC", "Load Gaussian Formatted Checkpoint for IRC");
}
void LoadGaussianFormattedCheckFileforTrajectory1Click(Session& s) {
    RunRoutine(s, "LoadGaussianFChk4Trajectory", "Load Gaussian Formatted Checkpoint for Trajectory");
}
void LoadWinGamessOutputforGIAOChemicalShiftShieldingTensor1Click(Session& s) {
    RunRoutine(s, "LoadGamessOutput4NMRShielding", "Load GAMESS Output for NMR Shielding Tensor");
}
void LoadGaussianOutputforNMRShieldingTensor1Click(Session& s) {
    RunRoutine(s, "LoadGaussianOutput4NMRShielding", "Load Gaussian Output for NMR Shielding Tensor");
}

}  // namespace

// The names are the keys of the menu items and must match those the handlers pass to SetEnabled,
// or an opened window would disable the wrong item.
void RegisterResultCommands(CommandTable& t) {
    t.Add("GaussianCubeMOViewer1", GaussianCubeMOViewer1Click);
    t.Add("GaussianNormalModeVibViewer1", GaussianNormalModeVibViewer1Click);
    t.Add("GaussianCubeDensityViewer1", GaussianCubeDensityViewer1Click);
    t.Add("GaussianCubeElectrostaticPotViewer1", GaussianCubeElectrostaticPotViewer1Click);
    t.Add("LoadGaussianCubeforIRCdata1", LoadGaussianCubeforIRCdata1Click);
    t.Add("LoadGaussianFormattedCheckFileforTrajectory1", LoadGaussianFormattedCheckFileforTrajectory1Click);
    t.Add("LoadWinGamessOutputforGIAOChemicalShiftShieldingTensor1",
          LoadWinGamessOutputforGIAOChemicalShiftShieldingTensor1Click);
    t.Add("LoadGaussianOutputforNMRShieldingTensor1", LoadGaussianOutputforNMRShieldingTensor1Click);
    t.Add("SummarizeEnergyChangesDuring1", SummarizeEnergyChangesDuring1Click);
    t.Add("MolecularOrbitalViewer1", MolecularOrbitalViewer1Click);
    t.Add("IRCDataViewer1", IRCDataViewer1Click);
    t.Add("NormalModeViewer1", NormalModeViewer1Click);
    t.Add("CUBEMOViewer1", CUBEMOViewer1Click);
    t.Add("PESScanViewer1", PESScanViewer1Click);
    t.Add("GamessMDTrajectoryViewer1", GamessMDTrajectoryViewer1Click);
    t.Add("ADMPBOMDTrajectoryViewer1", ADMPBOMDTrajectoryViewer1Click);
    t.Add("NMRDataViewer1", NMRDataViewer1Click);
    t.Add("CrossSectionController1", CrossSectionController1Click);
    t.Add("GaussianMOLevelsGraphicalViewer1", GaussianMOLevelsGraphicalViewer1Click);
    t.Add("GAMESSGaussianMOLevelsGraphicalViewerBeta1", GAMESSGaussianMOLevelsGraphicalViewerBeta1Click);
    t.Add("PeptideSequencer1", PeptideSequencer1Click);
    t.Add("NucleotideSequencer1", NucleotideSequencer1Click);
}

}  // namespace vx
