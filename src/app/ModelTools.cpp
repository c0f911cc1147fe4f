#include "app/ModelTools.h"

#include <cmath>
#include <filesystem>

#include "app/Handover.h"
#include "fmo/local/NeighborFragmentViewer.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "fmo/local/NeighborFragments.h"
#include "model/BondRule.h"
#include "model/Connectivity.h"
#include "tools/HighlightAtom.h"

namespace vx {

namespace {

int AtomCount(const Molecule& m) {
    return std::min<int>(m.MaxAtmNum, int(std::min({m.AtomX.size(), m.AtomY.size(), m.AtomZ.size(),
                                                      m.AtomElement.size()})));
}

}  // namespace

// ---- the connectivity dump ------------------------------------------------------------

StringList ConnectivityDumpLines(const Molecule& m) {
    StringList lines;
    lines.reserve(size_t(std::max(m.MaxAtmNum, 0)));
    for (int n = 1; n <= m.MaxAtmNum; ++n) {
        const int c = ConRecColumn(m, n);
        std::string line;
        line.reserve(53);
        for (size_t r = 0; r < 9; ++r) {
            if (r > 0) line += ' ';
            AppendInt(line, ConRecAt(m, r, c), 5);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void DumpClick(Session& s) {
    const std::filesystem::path current(s.Load.CurrentFileName);
    const std::string proposal = current.stem().string() + "_ConRec";
    const std::string name = SaveFileNameAskingOverwrite(s.prompt(), "Dump Connectivity", "Text file ( *.txt )|*.txt",
                                                         (current.parent_path() / proposal).string(), "txt");
    if (name.empty()) return;
    if (!SaveLines(name, ConnectivityDumpLines(s.Mol), "\r\n")) s.log.Add("Error : cannot write " + name);
}

// ---- Find --------------------------------------------------------------------------------

void ShowTERRecord1Click(Session& s) {
    const Molecule& m = s.Mol;
    bool any = false;
    for (int i = 1; i <= std::min<int>(m.MaxAtmNum, int(m.AtomElement.size())); ++i)
        if (m.AtomElement[size_t(i - 1)] == "Du") {
            s.log.Add("TER record exists as dummy atom #" + IntToStr(i));
            any = true;
        }
    if (!any) {
        s.log.Add("There is no TER record.");
        return;
    }
    s.log.Add(std::string(48, '='));
    s.log.Add("If you save this structure as HETATM/CONECT format PDB,\r\n"
              "TER record dummy atom is automatically deleted.\r\n"
              "Then the saved PDB file will be reloaded.");
    s.log.Add(std::string(49, '#'));
}

void FindIsolatedAtom1Click(Session& s) {
    const Molecule& m = s.Mol;
    // An atom is isolated when no ConRec column names it first.
    std::vector<bool> named(size_t(std::max(m.MaxAtmNum, 0)) + 1, false);
    if (!m.ConRec.empty())
        for (int own : m.ConRec[0])
            if (own > 0 && own <= m.MaxAtmNum) named[size_t(own)] = true;
    bool any = false;
    for (int j = 1; j <= m.MaxAtmNum; ++j)
        if (!named[size_t(j)]) {
            s.log.Add("Atom #" + IntToStr(j) + " : isolated atom");
            any = true;
        }
    s.log.Add(any ? "Done." : "There is no isolated atom.");
}

void SmallInteratomicDistance1Click(Session& s) {
    s.log.Add("Finding Small Interatomic Distances...");
    bool first = true;
    for (const CloseContact& p : FindCloseContacts(s.Mol, s.Set.NearMissLength)) {
        if (first) s.log.Add("### Small Interatomic Distance Encountered! ###");
        first = false;
        s.log.Add("atoms #" + IntToStr(p.i) + " --- #" + IntToStr(p.j) + " :    " + FormatFixed(p.d, 3, 4) +
                  " Angstroms");
    }
    s.log.Add("Done.");
}

void Hatomwhichhastwobonds1Click(Session& s) {
    const Molecule& m = s.Mol;
    s.log.Add("Finding H atom which has two bonds...");
    bool any = false;
    for (int n = 1; n <= std::min<int>(m.MaxAtmNum, int(m.AtomElement.size())); ++n) {
        const int c = ConRecColumn(m, n);
        if (ConRecAt(m, 2, c) != 0 && m.AtomElement[size_t(n - 1)] == "H") {
            s.log.Add("H atom # " + IntToStr(n));
            any = true;
        }
    }
    s.log.Add(any ? "Done" : "No such H atom");
}

void CalculateRMSD1Click(Session& s) {
    const Molecule& m = s.Mol;
    const int f = m.FirstMaxAtmNum;
    if (m.MaxAtmNum <= 0 || 2 * f != m.MaxAtmNum || AtomCount(m) < m.MaxAtmNum) return;
    double sum = 0;
    for (size_t i = 0; i < size_t(f); ++i) {
        const size_t k = i + size_t(f);
        const double dx = m.AtomX[i] - m.AtomX[k], dy = m.AtomY[i] - m.AtomY[k], dz = m.AtomZ[i] - m.AtomZ[k];
        sum += dx * dx + dy * dy + dz * dz;
    }
    s.log.Add("### RMSD : " + FloatToStr(std::sqrt(sum / f)));
}

// ---- Molecular box ---------------------------------------------------------------------

void MolecularBoxClick(Session& s) {
    if (!s.Menu.Checked("MolecularBox")) {
        s.FormPaint();
        return;
    }
    const Molecule& m = s.Mol;
    SceneState& sc = s.Scene;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool any = false;
    for (int i = 0; i < AtomCount(m); ++i) {
        if (m.AtomElement[size_t(i)] == "Du") continue;
        const double p[3] = {m.AtomX[size_t(i)], m.AtomY[size_t(i)], m.AtomZ[size_t(i)]};
        for (int k = 0; k < 3; ++k) {
            if (!any || p[k] > hi[k]) hi[k] = p[k];
            if (!any || p[k] < lo[k]) lo[k] = p[k];
        }
        any = true;
    }
    if (!any) {
        sc.MolBoxMinX = sc.MolBoxMaxX = sc.MolBoxMinY = sc.MolBoxMaxY = sc.MolBoxMinZ = sc.MolBoxMaxZ = 0;
        s.FormPaint();
        return;
    }
    const double margin = s.Set.MBoxMargin;
    sc.MolBoxMinX = lo[0] - margin, sc.MolBoxMaxX = hi[0] + margin;
    sc.MolBoxMinY = lo[1] - margin, sc.MolBoxMaxY = hi[1] + margin;
    sc.MolBoxMinZ = lo[2] - margin, sc.MolBoxMaxZ = hi[2] + margin;
    const double origin[3] = {sc.MolBoxMinX, sc.MolBoxMinY, sc.MolBoxMinZ};
    const double edge[3] = {std::abs(sc.MolBoxMaxX - sc.MolBoxMinX), std::abs(sc.MolBoxMaxY - sc.MolBoxMinY),
                            std::abs(sc.MolBoxMaxZ - sc.MolBoxMinZ)};
    auto three = [](const double v[3], double scale) {
        return FormatFixed(v[0] / scale, 8, 3) + "  " + FormatFixed(v[1] / scale, 8, 3) + "  " +
               FormatFixed(v[2] / scale, 8, 3);
    };
    constexpr double kBohr = 0.529177249;
    s.log.Add(" ");
    s.log.Add("--- Molecular Box (in Angstrom) ---");
    s.log.Add("Origin (x y z) : " + three(origin, 1));
    s.log.Add("Edge Length : " + three(edge, 1));
    s.log.Add("Molecular Box Margin :  " + FloatToStr(margin));
    s.log.Add(" ");
    s.log.Add("--- Molecular Box (in a.u.) ---");
    s.log.Add("Origin (x y z) : " + three(origin, kBohr));
    s.log.Add("Edge Length : " + three(edge, kBohr));
    s.log.Add("Molecular Box Margin :  " + FormatFixed(margin / 0.529, 5, 3));
    s.FormPaint();
}

// ---- mirrored check items ------------------------------------------------------------

void ShowOnlySymmetryUniqueforGAMESS1Click(Session& s) {
    s.Set.onlySymUnique = s.Menu.Checked("ShowOnlySymmetryUniqueforGAMESS1");
}

void DifferentColorforEachMolecule1Click(Session& s) {
    if (!s.Menu.Enabled("AdjustRelativeDistance1"))
        s.Scene.DifferentColorForEachMolecule = s.Menu.Checked("DifferentColorforEachMolecule1");
}

// ---- tools and windows built elsewhere --------------------------------------------------

void ToolNotBuiltYet(Session& s, std::string_view caption) {
    s.log.Add("### " + std::string(caption) + " : this tool is not built yet. ###");
}

namespace {
// The geometry dump pairing the two molecules' atoms by connectivity or by
// proximity (the session sets the hook at start).
void DumpDiff(Session& s, bool byConnectivity, std::string_view caption) {
    if (s.Mol.MaxAtmNum <= 0) return;
    s.Load.Two.DumpDiffMode = byConnectivity;
    if (s.Load.Two.DumpGeometry) s.Load.Two.DumpGeometry(s);
    else ToolNotBuiltYet(s, caption);
}
}  // namespace

void DumpDiff1Click(Session& s) { DumpDiff(s, false, "Geom. Diff. of 1st and 2nd Molecules ( by Approximity )"); }
void DumpDiff2Click(Session& s) { DumpDiff(s, true, "Geom. Diff. of 1st and 2nd Molecules ( by Connectivity )"); }
// Without atoms the item does nothing.
void PickOutSpecifiedAtom1Click(Session& s) {
    if (s.Mol.MaxAtmNum <= 0) return;
    const HighlightAtomPrefill p = PickOutSpecifiedAtomPrefill(s.Mol);
    HighlightForm f;
    f.ComboItems = p.Items;
    f.ItemIndex = p.ItemIndex;
    f.Label7 = p.Label7;
    f.Label8 = p.Label8;
    f.Label9 = p.Label9;
    f.RadioButton2Enabled = p.RadioButton2Enabled;
    f.RadioButton3Enabled = p.RadioButton3Enabled;
    OpenHighlightAtom(s, std::move(f));
}
void UTChem1Click(Session& s) {
    // The window opens on the texts of MakeUTChemInputTexts (inputs/UTChemInput.h,
    // OpenUTChemForm) and gives the item back when it closes.
    OpenFormDisabling(s, "Form54", "UTChem1", "UTChem Input");
}
void FindNeighboringFragments1Click(Session& s) {
    auto items = NeighboringFragmentsPrefill(s);
    if (!items) return;
    if (NfForm(s)) {
        // Open already (a fragment definition gave the item back): one window.
        s.Menu.SetEnabled("FindNeighboringFragments1", false);
        return;
    }
    if (!FormAvailable(s, "Form137")) {
        ToolNotBuiltYet(s, "Find Neighboring Fragments");
        return;
    }
    OpenNeighborFragments(s, std::move(*items));
    OpenFormDisabling(s, "Form137", "FindNeighboringFragments1", "Find Neighboring Fragments");
}

HighlightAtomPrefill PickOutSpecifiedAtomPrefill(const Molecule& m) {
    HighlightAtomPrefill p;
    for (int n = 1; n <= m.MaxAtmNum; ++n) p.Items.push_back(IntToStr(n));
    if (AtomCount(m) > 0) {
        p.ItemIndex = 0;
        p.Label7 = FormatFixed(m.AtomX[0], 8, 3);
        p.Label8 = FormatFixed(m.AtomY[0], 8, 3);
        p.Label9 = FormatFixed(m.AtomZ[0], 8, 3);
    }
    p.RadioButton2Enabled = m.LongCoordsValid;
    p.RadioButton3Enabled = m.HasStationaryPoint;
    return p;
}

ReassignPrefill ReassignAtomNumbersPrefill(int atomCount) {
    ReassignPrefill p;
    p.Grid.push_back({" Old", " New"});
    for (int k = 1; k <= atomCount; ++k) {
        p.Grid.push_back({IntToStr(k), ""});
        p.Items.push_back(IntToStr(k));
    }
    return p;
}

std::optional<StringList> NeighboringFragmentsPrefill(Session& s) {
    if (s.Fmo.NumFrag <= 0) {
        s.prompt().Message("No FMO fragment");
        return std::nullopt;
    }
    StringList items;
    for (int k = 1; k <= s.Fmo.NumFrag; ++k) items.push_back(IntToStr(k));
    return items;
}

}  // namespace vx
