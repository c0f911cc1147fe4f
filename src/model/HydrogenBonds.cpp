#include "model/HydrogenBonds.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "session/MenuTable.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "model/CellGrid.h"
#include "model/Connectivity.h"
#include "model/Rebuild.h"
#include "common/Units.h"

namespace vx {

namespace {

bool IsDonor(const std::string& e) {
    return e == "O" || e == "N" || e == "F" || e == "Cl" || e == "CL" || e == "Br" || e == "BR" || e == "I";
}
bool IsAcceptor(const std::string& e) { return IsDonor(e) || e == "S"; }

// The value as kept in text of 15 significant digits and read back.
double ReadBack(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    if (r.ec != std::errc()) return v;
    double out = v;
    std::from_chars(buf, r.ptr, out);
    return out;
}

}  // namespace

std::string HydrogenBondReportLine(const std::string& x1Element, int x1, const std::string& hElement, int h,
                                   const std::string& x2Element, int x2, double length, double angle) {
    // "%2s%5d%5s%2s%5d%5s%2s%5d%5s%15.6f%18.6f", written field by field.
    std::string line;
    line.reserve(80);
    auto element = [&](const std::string& e) {
        if (e.size() < 2) line.append(2 - e.size(), ' ');
        line += e;
    };
    element(x1Element);
    AppendInt(line, x1, 5);
    line += "  -  ";
    element(hElement);
    AppendInt(line, h, 5);
    line += "  -  ";
    element(x2Element);
    AppendInt(line, x2, 5);
    line += "     ";
    AppendFixed(line, length, 15, 6);
    AppendFixed(line, angle, 18, 6);
    return line;
}

namespace {

void LogTerRecords(Session& s, int n) {
    const Molecule& m = s.Mol;
    s.log.Add(std::string(48, '#'));
    s.log.Add("Number of TER Record: " + IntToStr(m.TerRecordCount));
    for (int i = 0; i < n; ++i)
        if (m.AtomElement[size_t(i)] == "Du") s.log.Add("TER record exists as dummy atom #" + IntToStr(i + 1));
    s.log.Add(std::string(48, '='));
    s.log.Add("If you save this structure as HETATM/CONECT format PDB,");
    s.log.Add("TER record dummy atom is automatically deleted.");
    s.log.Add("Then the saved PDB file will be reloaded.");
    s.log.Add(std::string(48, '#'));
}

void LogSkippedHydrogens(Session& s, int skipped, int firstSkipped) {
    if (skipped == 0) return;
    s.log.Add("");
    s.log.Add(std::string(46, '#'));
    s.log.Add(IntToStr(skipped) + " hydrogen atom(s) without a bonded partner (first: #" + IntToStr(firstSkipped) +
              ") were left out of the hydrogen bond detection.");
    s.log.Add(std::string(46, '#'));
}

int DetectionAtomCount(const Molecule& m) {
    return std::min<int>(m.MaxAtmNum,
                         int(std::min({m.AtomElement.size(), m.AtomX.size(), m.AtomY.size(), m.AtomZ.size()})));
}

}  // namespace

void LogHydrogenBondDetection(Session& s) {
    const Molecule& m = s.Mol;
    const int N = DetectionAtomCount(m);
    if (m.TerRecordCount > 0) LogTerRecords(s, N);
    s.log.Add("parsing hydrogen bonds...");
    int skipped = 0, firstSkipped = 0;
    for (int h = 0; h < N; ++h) {
        if (m.AtomElement[size_t(h)] != "H") continue;
        const int col = ConRecColumn(m, h + 1);
        const int x1 = col >= 0 && m.ConRec.size() > 1 ? m.ConRec[1][size_t(col)] : 0;
        if (x1 < 1 || x1 > N)
            if (skipped++ == 0) firstSkipped = h + 1;
    }
    LogSkippedHydrogens(s, skipped, firstSkipped);
    if (s.Verbose()) s.log.Add("Phase 5: Done");
    s.Rebuild.View.ZoomBarToZoom(s);
    s.FormPaint();
}

// The report's heading: the title, the three criteria and the column line.
constexpr size_t kReportHeadingLines = 8;

bool HydrogenBondsSearched(const Molecule& m) { return m.HBondReportLines.size() >= kReportHeadingLines; }
bool HydrogenBondsFound(const Molecule& m) { return m.HBondReportLines.size() > kReportHeadingLines; }

void ClearHydrogenBonds(Molecule& m) {
    m.HBondCount = 0;
    m.HBondDonorList.clear();
    m.HBondReportLines.clear();
}

void MakeHydrogenBondList(Session& s) {
    Molecule& m = s.Mol;
    const int N = DetectionAtomCount(m);
    m.HBondCount = 0;
    m.HBondDonorList.clear();
    m.HBondReportLines.clear();
    m.HBondWork1.clear();
    m.HBondWork2.clear();
    m.HBondWork3.clear();

    auto& R = m.HBondReportLines;
    std::string title = "***** Hydrogen Bond List created by ";
    title += ProgramTitle;
    title += " *****";
    R.push_back(std::move(title));
    R.push_back("");
    R.push_back("Bond Criterion for X-H :  " + FloatToStr(s.Set.HX_Max) + " Angstroms");
    R.push_back("       H-Bond Criterion:  " + FloatToStr(s.Set.H_BondCriterion) + " Angstroms");
    R.push_back(" H-Bond Angle Criterion:  " + FloatToStr(s.Set.H_BondAngleCriterion) + " degrees");
    R.push_back("");
    R.push_back(" X1----------H -  -  -  -X2        H-Bond Length(H-X2)    Angle(X1-H-X2)");
    R.push_back(std::string(73, '='));

    if (m.TerRecordCount > 0) LogTerRecords(s, N);
    s.log.Add("parsing hydrogen bonds...");

    // Row-0 numbers of ConRec in ascending order (the columns are in that order).
    if (!m.ConRec.empty())
        for (size_t c = 0; c < m.ConRec[0].size(); ++c)
            if (m.ConRec[0][c] != 0) m.HBondWork3.push_back(IntToStr(m.ConRec[0][c]));

    std::vector<int> hydrogens;
    for (int i = 0; i < N; ++i)
        if (m.AtomElement[size_t(i)] == "H") {
            hydrogens.push_back(i);
            m.HBondDonorList.push_back(IntToStr(i));
        }
    m.HBondCount = int(hydrogens.size());
    m.HBondTable.assign(8, std::vector<int>(hydrogens.size(), 0));

    // Acceptors grouped by place: atoms at one place are one entry of the
    // grid, looked at once per hydrogen (a pile of them costs no more).
    std::vector<double> sx, sy, sz;
    std::vector<std::vector<int>> siteMembers;  // per place its acceptors, ascending
    {
        std::map<std::array<double, 3>, int> siteOf;
        for (int i = 0; i < N; ++i) {
            if (!IsAcceptor(m.AtomElement[size_t(i)])) continue;
            const std::array<double, 3> p = {m.AtomX[size_t(i)] + 0.0, m.AtomY[size_t(i)] + 0.0,
                                             m.AtomZ[size_t(i)] + 0.0};
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
            const auto [it, fresh] = siteOf.emplace(p, int(siteMembers.size()));
            if (fresh) {
                sx.push_back(p[0]);
                sy.push_back(p[1]);
                sz.push_back(p[2]);
                siteMembers.emplace_back();
            }
            siteMembers[size_t(it->second)].push_back(i);
        }
    }
    std::vector<int> sites(siteMembers.size());
    for (size_t k = 0; k < sites.size(); ++k) sites[k] = int(k);
    CellGrid grid(sx, sy, sz, sites, s.Set.H_BondCriterion);

    struct Accepted {
        int x2;
        double d, angle;
    };
    std::vector<Accepted> found;
    int skipped = 0, firstSkipped = 0;
    for (size_t e = 0; e < hydrogens.size(); ++e) {
        const int h = hydrogens[e];
        const size_t sh = size_t(h);
        m.HBondWork1.clear();
        m.HBondWork2.clear();
        m.HBondTable[0][e] = h + 1;
        const int col = ConRecColumn(m, h + 1);
        const int x1 = col >= 0 && m.ConRec.size() > 1 ? m.ConRec[1][size_t(col)] : 0;
        if (x1 < 1 || x1 > N) {
            // No partner: this hydrogen is left out; the others are still searched.
            if (skipped++ == 0) firstSkipped = h + 1;
            continue;
        }
        const size_t s1 = size_t(x1 - 1);
        if (!IsDonor(m.AtomElement[s1])) continue;
        const double hx = m.AtomX[sh], hy = m.AtomY[sh], hz = m.AtomZ[sh];
        const double ax = m.AtomX[s1] - hx, ay = m.AtomY[s1] - hy, az = m.AtomZ[s1] - hz;
        const double u = std::sqrt(ax * ax + ay * ay + az * az);
        found.clear();
        // The table keeps the seven lowest-numbered acceptors, so a place
        // gives at most seven (the last hydrogen's work lists take all).
        const size_t perPlace = e + 1 == hydrogens.size() ? SIZE_MAX : 7;
        grid.ForEachNear(hx, hy, hz, [&](int site) {
            const size_t sb = size_t(site);
            const double bx = sx[sb] - hx, by = sy[sb] - hy, bz = sz[sb] - hz;
            const double d = std::sqrt(bx * bx + by * by + bz * bz);
            if (!(s.Set.HX_Max < d && d <= s.Set.H_BondCriterion)) return;
            const double cosv = (ax * bx + ay * by + az * bz) / ((d == 0 ? 0.01 : d) * (u == 0 ? 0.01 : u));
            const double angle = std::acos(std::clamp(cosv, -1.0, 1.0)) * 180 / kPi;
            if (!(s.Set.H_BondAngleCriterion < angle && angle <= 180)) return;
            const auto& members = siteMembers[sb];
            for (size_t k = 0; k < members.size() && k < perPlace; ++k) found.push_back({members[k], d, angle});
        });
        std::sort(found.begin(), found.end(), [](const Accepted& a, const Accepted& b) { return a.x2 < b.x2; });
        // The work lists start afresh for every hydrogen: only the last
        // hydrogen's texts stay, so only those are written.
        if (e + 1 == hydrogens.size())
            for (const auto& f : found) {
                m.HBondWork1.push_back(FloatToStr(f.d));
                m.HBondWork2.push_back(FloatToStr(f.angle));
            }
        for (size_t k = 0; k < found.size() && k < 7; ++k) {
            const auto& f = found[k];
            m.HBondTable[k + 1][e] = f.x2 + 1;
            R.push_back(HydrogenBondReportLine(m.AtomElement[s1], x1, m.AtomElement[sh], h + 1,
                                               m.AtomElement[size_t(f.x2)], f.x2 + 1, ReadBack(f.d),
                                               ReadBack(f.angle)));
        }
    }
    LogSkippedHydrogens(s, skipped, firstSkipped);

    EnableAsWaitedFor(s, "DumpHydrogenBonds1");
    if (s.Verbose()) s.log.Add("Phase 5: Done");
    s.Rebuild.View.ZoomBarToZoom(s);
    s.FormPaint();
}

void SaveHydrogenBondList(Session& s) {
    const std::string name = SaveFileNameAskingOverwrite(s.prompt(), "Save Hydrogen Bond List",
                                                         "Text file ( *.txt )|*.txt||PDB file ( *.pdb )|*.pdb",
                                                         s.CurrentFolder.string(), "txt");
    if (name.empty()) return;
    if (!SaveLines(name, s.Mol.HBondReportLines, "\r\n")) s.log.Add("Error : cannot write " + name);
}

void DumpHydrogenBonds1Click(Session& s) {
    if (s.Mol.MaxAtmNum > 0) SaveHydrogenBondList(s);
}

void ShowHydrogenBonds1Click(Session& s) { s.FormPaint(); }

void SkipHydrogenBondDetection1Click(Session& s) {
    s.Menu.SetChecked("ShowHydrogenBonds1", !s.Menu.Checked("SkipHydrogenBondDetection1"));
}

}  // namespace vx
