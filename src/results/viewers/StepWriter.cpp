/*
 * Copies one step of a path, scan or trajectory table into the molecule's arrays. The step
 * functions collect pointers into the tables without copying, StepFitsModel compares those vectors
 * with the model, and WriteStep copies them over. WriteStep checks nothing itself, so the check
 * has to come first, and the tables must stay unchanged between building a step and writing it.
 */
#include "results/viewers/StepWriter.h"

#include <algorithm>

namespace vx {

namespace {

template <class Rows>
bool StepWriterHas(const Rows& rows, int k) {
    return k >= 0 && size_t(k) < rows.size();
}

// The step of tables with positions, angle rows and lengths per step.
template <class Angles>
TableStep StepWriterOf(const std::vector<std::vector<double>>& x, const std::vector<std::vector<double>>& y,
                       const std::vector<std::vector<double>>& z, const std::vector<Angles>& angles,
                       const std::vector<std::vector<double>>& length, int k, int bonds) {
    // The tables may differ in length, so each is tested for step k. A gap gives a step of null
    // pointers, which StepFitsModel refuses.
    if (!StepWriterHas(x, k) || !StepWriterHas(y, k) || !StepWriterHas(z, k) || !StepWriterHas(angles, k) ||
        !StepWriterHas(length, k) || angles[size_t(k)].size() < 2)
        return {};
    const size_t s = size_t(k);
    return {&x[s], &y[s], &z[s], &angles[s][0], &angles[s][1], &length[s], bonds};
}

}  // namespace

TableStep IrcStep(const IrcTables& t, int k, int bonds) {
    return StepWriterOf(t.IRCX, t.IRCY, t.IRCZ, t.IRCBondAngles, t.IRCBondLength, k, bonds);
}

TableStep TrajStep(const TrajTables& t, int k, int bonds) {
    return StepWriterOf(t.TrajX, t.TrajY, t.TrajZ, t.TrajBondAngles, t.TrajBondLength, k, bonds);
}

TableStep MdStep(const MdTables& t, int k) {
    if (!StepWriterHas(t.MDBondCount, k) || !StepWriterHas(t.MDBondList, k)) return {};
    TableStep p = StepWriterOf(t.MDX, t.MDY, t.MDZ, t.MDBondAngles, t.MDBondLength, k, t.MDBondCount[size_t(k)]);
    p.From = &t.MDBondList[size_t(k)][0];
    p.To = &t.MDBondList[size_t(k)][1];
    return p;
}

TableStep PesStep(const FrameState& f, int k, int bonds) {
    return StepWriterOf(f.PESX, f.PESY, f.PESZ, f.PESBondAngles, f.PESBondLength, k, bonds);
}

// The step's position rows must match the atom count exactly, while the model's arrays may be
// longer. Angle and length rows need only reach the bond count.
bool StepFitsModel(const Molecule& m, const TableStep& p) {
    if (!p.X || !p.Y || !p.Z || !p.Polar || !p.Azimuth || !p.Length || p.Bonds < 0) return false;
    const size_t n = size_t(m.MaxAtmNum), b = size_t(p.Bonds);
    if (n == 0 || p.X->size() != n || p.Y->size() != n || p.Z->size() != n || m.AtomX.size() < n ||
        m.AtomY.size() < n || m.AtomZ.size() < n)
        return false;
    if (p.Polar->size() < b || p.Azimuth->size() < b || p.Length->size() < b) return false;
    if (!p.From && !p.To) return true;
    if (!p.From || !p.To || p.From->size() < b || p.To->size() < b) return false;
    // Atom numbers start at 1: with 3 atoms a bond between 3 and 4 is refused.
    for (size_t k = 0; k < b; ++k)
        for (int a : {(*p.From)[k], (*p.To)[k]})
            if (a < 1 || a > m.MaxAtmNum) return false;
    return true;
}

void WriteStep(Molecule& m, const TableStep& p) {
    const size_t n = size_t(m.MaxAtmNum), b = size_t(p.Bonds);
    std::copy_n(p.X->begin(), n, m.AtomX.begin());
    std::copy_n(p.Y->begin(), n, m.AtomY.begin());
    std::copy_n(p.Z->begin(), n, m.AtomZ.begin());
    // Rows only grow here, so entries past the step's bonds keep their old values.
    if (m.BondAngles.size() < 2) m.BondAngles.resize(2);
    for (std::vector<double>& row : m.BondAngles)
        if (row.size() < b) row.resize(b);
    if (m.BondLength.size() < b) m.BondLength.resize(b);
    std::copy_n(p.Polar->begin(), b, m.BondAngles[0].begin());
    std::copy_n(p.Azimuth->begin(), b, m.BondAngles[1].begin());
    std::copy_n(p.Length->begin(), b, m.BondLength.begin());
    // Without its own list the step leaves the model's bond list and count alone.
    if (!p.From) return;
    if (m.BondList.size() < 2) m.BondList.resize(2);
    for (std::vector<int>& row : m.BondList)
        if (row.size() < b) row.resize(b);
    std::copy_n(p.From->begin(), b, m.BondList[0].begin());
    std::copy_n(p.To->begin(), b, m.BondList[1].begin());
    m.BondCount = p.Bonds;
    // Capacity does not shrink: at 10, a step of 8 bonds sets the count to 8 and leaves 10 here.
    m.BondCapacity = std::max(m.BondCapacity, p.Bonds);
}

}  // namespace vx
