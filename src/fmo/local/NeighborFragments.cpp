/*
 * Searches for the fragments near a reference fragment and keeps the state of the search window
 * and of its viewer. FindNF reads the reference and the fragment lists, has FindNeighborFragments
 * test each other fragment, and stores the rows, the atom flags and the centred coordinates. The
 * window's handlers reach the form through NfForm, which gives null once it is closed. The PDB
 * writer works from the stored search and not from a new one, so NfSearchFits must first confirm
 * that the stored arrays still match the model. Atom and fragment numbers count from 1 in lists
 * and rows, but the viewer's fragment indexes and all arrays count from 0.
 */
#include "fmo/local/NeighborFragments.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "common/FileText.h"
#include "model/Connectivity.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr const char* kItem = "FindNeighboringFragments1";
// Rounding to three decimals moves a distance by at most half a unit of the
// last decimal; outside this margin the raw distance decides a comparison
// with a bound of one decimal exactly as the rounded one would.
constexpr double kMargin = 1e-3;

// The smallest of the declared count and the three array lengths, so an atom number accepted
// against it can index every coordinate array. If the arrays are shorter than MaxAtmNum, a search
// still runs, but NfSearchFits then rejects its result.
int CoordinateCount(const Molecule& m) {
    return std::max(0, std::min<int>(m.MaxAtmNum, int(std::min({m.AtomX.size(), m.AtomY.size(), m.AtomZ.size()}))));
}

// A whole number of 1 .. count, or 0.
int WholeNumber(const std::string& text, int count) {
    // The whole trimmed text must be digits that parse: "12" gives 12, while "12a", "+5", an empty
    // text and a number too large for int give 0. Callers can use 0 as the failure value because
    // valid numbers start at 1.
    const std::string t = Trim(text);
    int n = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), n);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || n < 1 || n > count) return 0;
    return n;
}

double Distance(const Molecule& m, int a, int b) {
    const size_t i = size_t(a - 1), k = size_t(b - 1);
    const double dx = m.AtomX[k] - m.AtomX[i], dy = m.AtomY[k] - m.AtomY[i], dz = m.AtomZ[k] - m.AtomZ[i];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// An empty fragment keeps the zero box, which is never consulted because the search skips
// fragments without atoms.
struct Box {
    double Lo[3] = {0, 0, 0}, Hi[3] = {0, 0, 0};
    // The smallest and the largest distance any point of the box can have from p.
    void Range(const double p[3], double& nearest, double& farthest) const {
        double n2 = 0, f2 = 0;
        for (int c = 0; c < 3; ++c) {
            // For a side from 0 to 2 and p at 5, below is -5 and above is 3, so the gap is 3 and
            // the reach is 5. With p between the two ends the gap is 0.
            const double below = Lo[c] - p[c], above = p[c] - Hi[c];
            const double gap = std::max({below, above, 0.0});
            const double reach = std::max(std::fabs(p[c] - Lo[c]), std::fabs(p[c] - Hi[c]));
            n2 += gap * gap;
            f2 += reach * reach;
        }
        nearest = std::sqrt(n2);
        farthest = std::sqrt(f2);
    }
};

// Whether fragment `atoms` is taken with reference atom s (see FindNeighborFragments).
bool Takes(const Molecule& m, int s, const std::vector<int>& atoms, const Box& box, double minD, double maxD,
           bool inBetween) {
    const size_t si = size_t(s - 1);
    const double p[3] = {m.AtomX[si], m.AtomY[si], m.AtomZ[si]};
    double nearest = 0, farthest = 0;
    box.Range(p, nearest, farthest);
    // In this mode every atom must lie strictly between the bounds. The box settles the clear
    // cases without reading atoms: wholly too far or too near refuses the fragment, wholly inside
    // takes it.
    if (inBetween) {
        if (nearest > maxD + kMargin || farthest < minD - kMargin) return false;
        if (nearest > minD + kMargin && farthest < maxD - kMargin) return true;
        for (int k : atoms) {
            const double d = Distance(m, s, k);
            if (d > minD + kMargin && d < maxD - kMargin) continue;
            // Near a bound the rounded distance decides, so the choice agrees with the distance
            // shown in the row. With minD 3, a raw 3.0004 rounds to 3 and refuses the fragment,
            // while 3.0006 rounds to 3.001 and passes.
            const double r = RoundDistance3(d);
            if (!(r > minD && r < maxD)) return false;
        }
        return true;
    }
    // Here one atom nearer than minD is enough and maxD plays no part. A raw 2.9996 rounds to 3
    // and does not count for a bound of 3, but 2.9994 rounds to 2.999 and does.
    if (nearest > minD + kMargin) return false;
    if (farthest < minD - kMargin) return true;
    for (int k : atoms) {
        const double d = Distance(m, s, k);
        if (d < minD - kMargin) return true;
        if (d <= minD + kMargin && RoundDistance3(d) < minD) return true;
    }
    return false;
}

void ViewerChanged(Session& s) { ++s.Fmo.NF.Viewer.Generation; }

// The bars' change handlers; `Run*` is the handler, run by the user's move or
// by a position set from code that changed it.
// A bar that cannot push the other far enough (the other at the end of its
// range) stops a whole Angstrom short of it.
void RunMinBar(Session& s, NeighborFragmentsForm& f);
void RunMaxBar(Session& s, NeighborFragmentsForm& f) {
    // The bars stay at least 10 steps, one Angstrom, apart. Moving the upper bar to 35 while the
    // lower stands at 30 pushes the lower to 25, and its handler updates MinD to 2.5. If the lower
    // bar is already at its end, 1, and the upper is moved to 5, the upper goes to 11 instead. The
    // two handlers call each other only after a real change of position, which ends the recursion.
    if (f.ScrollBar2.Position - f.ScrollBar1.Position < 10 && f.ScrollBar1.SetPosition(f.ScrollBar2.Position - 10))
        RunMinBar(s, f);
    if (f.ScrollBar2.Position - f.ScrollBar1.Position < 10) f.ScrollBar2.SetPosition(f.ScrollBar1.Position + 10);
    f.MaxD = f.ScrollBar2.Position / 10.0;
    f.ScrollBar2.Edit = FloatToStr(f.MaxD);
}
void RunMinBar(Session& s, NeighborFragmentsForm& f) {
    if (f.ScrollBar2.Position - f.ScrollBar1.Position < 10 && f.ScrollBar2.SetPosition(f.ScrollBar1.Position + 10))
        RunMaxBar(s, f);
    if (f.ScrollBar2.Position - f.ScrollBar1.Position < 10) f.ScrollBar1.SetPosition(f.ScrollBar2.Position - 10);
    f.MinD = f.ScrollBar1.Position / 10.0;
    // NfProposedName puts this text into the file name, so it must follow the bar.
    f.ScrollBar1.Edit = FloatToStr(f.MinD);
    f.SaveEnabled = false;
}

}  // namespace

// 2.71828 becomes 2718.28, whose fraction is far from a half, so 2718 / 1000 gives 2.718 without
// the cost of formatting. 1.0005 falls on the half and takes the slower way through text.
double RoundDistance3(double d) {
    const double v = d * 1000.0;
    if (std::isfinite(v) && std::fabs(v) < 1e12) {
        const double frac = v - std::floor(v);
        // Far from a half the product's own rounding cannot change the
        // nearest integer, and n / 1000 is the double the text reads back as.
        if (std::fabs(frac - 0.5) > 1e-6) return std::round(v) / 1000.0;
    }
    // Values near a half, very large ones and non-finite ones come here; a text that does not
    // parse back leaves d unrounded.
    return ParseFloat(Trim(FormatFixed(d, 8, 3))).value_or(d);
}

std::optional<std::vector<std::vector<int>>> FragmentAtomLists(const std::vector<std::vector<std::string>>& lists,
                                                              int numFrag, int atomCount, std::string& error) {
    // Lists beyond numFrag are ignored, but too few lists are refused, since the loop below reads
    // one for each fragment.
    if (numFrag < 0 || size_t(numFrag) > lists.size()) {
        error = "The FMO fragment definition lists " + IntToStr(int64_t(lists.size())) + " of " + IntToStr(numFrag) +
                " fragments.";
        return std::nullopt;
    }
    std::vector<std::vector<int>> frags(static_cast<size_t>(numFrag));
    for (size_t j = 0; j < frags.size(); ++j) {
        frags[j].reserve(lists[j].size());
        for (const std::string& t : lists[j]) {
            // One bad entry refuses the whole definition, because the search later uses a - 1 as
            // an index without checking it again.
            const int a = WholeNumber(t, atomCount);
            if (a == 0) {
                error = "FMO fragment " + IntToStr(int64_t(j + 1)) + " names atom \"" + Trim(t) +
                        "\", which is not an atom of the model (1 to " + IntToStr(atomCount) + ").";
                return std::nullopt;
            }
            frags[j].push_back(a);
        }
    }
    return frags;
}

NfResult FindNeighborFragments(const Molecule& m, const std::vector<std::vector<int>>& frags, int ref, double minD,
                               double maxD, bool inBetween) {
    NfResult r;
    const int nf = int(frags.size());
    if (ref < 0 || ref >= nf) return r;
    // The boxes are built once, as each is tested against possibly every atom of the reference
    // fragment.
    std::vector<Box> boxes(static_cast<size_t>(nf));
    for (size_t j = 0; j < boxes.size(); ++j) {
        Box& b = boxes[j];
        bool first = true;
        for (int a : frags[j]) {
            const double p[3] = {m.AtomX[size_t(a - 1)], m.AtomY[size_t(a - 1)], m.AtomZ[size_t(a - 1)]};
            for (int c = 0; c < 3; ++c) {
                b.Lo[c] = first ? p[c] : std::min(b.Lo[c], p[c]);
                b.Hi[c] = first ? p[c] : std::max(b.Hi[c], p[c]);
            }
            first = false;
        }
    }
    std::vector<char> selected(static_cast<size_t>(nf), 0);
    for (int s : frags[size_t(ref)]) {
        for (int j = 0; j < nf; ++j) {
            const std::vector<int>& atoms = frags[size_t(j)];
            if (j == ref || atoms.empty()) continue;
            // Once one reference atom has taken a fragment, later reference atoms add their rows
            // for it without a test, so those distances may lie outside the bounds. Reference
            // atoms tried before it add none.
            if (!selected[size_t(j)]) {
                if (!Takes(m, s, atoms, boxes[size_t(j)], minD, maxD, inBetween)) continue;
                selected[size_t(j)] = 1;
            }
            for (int k : atoms) r.Rows.push_back({s, k, j + 1, RoundDistance3(Distance(m, s, k))});
        }
    }
    // Going by fragment index makes the list ascending and free of duplicates. A selected fragment
    // has atoms, so this list is empty exactly when Rows is.
    for (int j = 0; j < nf; ++j)
        if (selected[size_t(j)]) r.NearFrag.push_back(j + 1);
    return r;
}

NeighborFragmentsForm* NfForm(Session& s) {
    // A closed form stays stored, so both conditions are needed; NfProposedName reads the stored
    // form directly.
    auto& f = s.Fmo.NF.Form137;
    return f && !f->Closed ? &*f : nullptr;
}

void OpenNfForm(Session& s, StringList items) {
    NeighborFragmentsForm f;
    f.ComboItems = std::move(items);
    f.ComboText = f.ComboItems.empty() ? "" : f.ComboItems.front();
    f.ItemIndex = f.ComboItems.empty() ? -1 : 0;
    // A new form brings every setting back to its default, including the disabled viewer button.
    // Atom flags of an earlier search remain, but the viewer stays hidden until a search finds
    // neighbours and enables that button.
    s.Fmo.NF.Form137 = std::move(f);
    NfViewerState& v = s.Fmo.NF.Viewer;
    v.Visible = false;
    v.CenterX = v.CenterY = v.CenterZ = 0;
    ViewerChanged(s);
}

void NfClose(Session& s) {
    auto& f = s.Fmo.NF.Form137;
    // A second close returns here and does not touch the menu item again.
    if (!f || f->Closed) return;
    f->Closed = true;
    s.Menu.SetEnabled(kItem, true);
    s.Fmo.NF.Viewer.Visible = false;
    ViewerChanged(s);
}

bool FindNF(Session& s) {
    NeighborFragmentsForm* f = NfForm(s);
    if (!f) return false;
    const Molecule& m = s.Mol;
    const int atomCount = CoordinateCount(m);
    const int ref = WholeNumber(f->ComboText, s.Fmo.NumFrag);
    // Both refusals come before the first change of state, so a failed search leaves the earlier
    // rows and picture as they were.
    if (ref == 0) {
        s.prompt().Message("\"" + Trim(f->ComboText) + "\" is not an FMO fragment number (1 to " +
                           IntToStr(s.Fmo.NumFrag) + ").");
        return false;
    }
    std::string error;
    const auto frags = FragmentAtomLists(s.Fmo.FMO_Frag, s.Fmo.NumFrag, atomCount, error);
    if (!frags) {
        s.prompt().Message(error);
        return false;
    }
    f->FindEnabled = f->SaveEnabled = false;
    NfViewerState& v = s.Fmo.NF.Viewer;
    v.Ref = ref - 1;
    NfResult result = FindNeighborFragments(m, *frags, ref - 1, f->MinD, f->MaxD, f->InBetween);
    f->Rows = std::move(result.Rows);
    ++f->RowsGeneration;
    // The arrays get their full length even when nothing is found; the search then still fits the
    // model, but no atom is drawn or written.
    v.NeighborFragMember.assign(size_t(atomCount), 0);
    v.AtomFrag.assign(size_t(atomCount), -1);
    for (size_t j = 0; j < frags->size(); ++j)
        if (int(j) != ref - 1)
            for (int a : (*frags)[j]) v.AtomFrag[size_t(a - 1)] = int(j);
    // The reference is entered last, so an atom listed in both the reference and another fragment
    // counts as reference and is drawn red. Between two other fragments the later one wins.
    for (int a : (*frags)[size_t(ref - 1)]) v.AtomFrag[size_t(a - 1)] = ref - 1;
    if (f->Rows.empty()) {
        f->NearFrag.clear();
        f->NeighborIndex = -1;
    } else {
        f->NearFrag = std::move(result.NearFrag);
        f->NeighborIndex = 0;
        // Rows is not empty here, so NearFrag has a first entry. The list counts from 1 and Neig
        // from 0.
        v.Neig = f->NearFrag.front() - 1;
        for (int a : (*frags)[size_t(ref - 1)]) v.NeighborFragMember[size_t(a - 1)] = 1;
        for (int j : f->NearFrag)
            for (int a : (*frags)[size_t(j - 1)]) v.NeighborFragMember[size_t(a - 1)] = 1;
        f->ViewerButtonEnabled = true;
    }
    // The centre of the reference fragment's bounding box, and every atom
    // less it.
    bool any = false;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (int a : (*frags)[size_t(ref - 1)]) {
        const size_t i = size_t(a - 1);
        const double p[3] = {m.AtomX[i], m.AtomY[i], m.AtomZ[i]};
        for (int c = 0; c < 3; ++c) {
            lo[c] = any ? std::min(lo[c], p[c]) : p[c];
            hi[c] = any ? std::max(hi[c], p[c]) : p[c];
        }
        any = true;
    }
    // This is the middle of the extent, not the mean: x values of 1, 2 and 6 give 3.5, not 3. A
    // reference fragment without atoms gives 0, which leaves the coordinates unshifted.
    v.CenterX = (lo[0] + hi[0]) / 2;
    v.CenterY = (lo[1] + hi[1]) / 2;
    v.CenterZ = (lo[2] + hi[2]) / 2;
    v.X.resize(size_t(atomCount));
    v.Y.resize(size_t(atomCount));
    v.Z.resize(size_t(atomCount));
    for (size_t i = 0; i < size_t(atomCount); ++i) {
        // These are copies, so the PDB file has the positions at the search even if atoms are
        // moved afterwards.
        v.X[i] = m.AtomX[i] - v.CenterX;
        v.Y[i] = m.AtomY[i] - v.CenterY;
        v.Z[i] = m.AtomZ[i] - v.CenterZ;
    }
    ViewerChanged(s);
    f->FindEnabled = f->SaveEnabled = true;
    return true;
}

bool NfSearchFits(const NfViewerState& v, const Molecule& m) {
    const size_t n = v.NeighborFragMember.size();
    // The sign is tested before the conversion because a negative count would become a huge size.
    // Lengths alone are compared, so moving atoms does not end the validity of a search.
    return m.MaxAtmNum >= 0 && n == size_t(m.MaxAtmNum) && v.AtomFrag.size() == n && v.X.size() == n &&
           v.Y.size() == n && v.Z.size() == n;
}

void NfReferenceChange(Session& s, const std::string& text) {
    NeighborFragmentsForm* f = NfForm(s);
    if (!f) return;
    f->ComboText = text;
    // Item n stands at index n - 1, so "3" selects index 2; text that is no valid number gives -1,
    // meaning no item.
    f->ItemIndex = WholeNumber(text, int(f->ComboItems.size())) - 1;
    f->SaveEnabled = false;
}

void NfLongRange(Session& s, bool checked) {
    NeighborFragmentsForm* f = NfForm(s);
    if (!f) return;
    f->LongRange = checked;
    const int max = checked ? 2000 : 500;
    // The new end must be in place before each bar is set to its own position, since that call is
    // what pulls it back. With the bars at 900 and 1200, unchecking moves the upper to 500, and
    // its handler pushes the lower to 490.
    f->ScrollBar1.Max = f->ScrollBar2.Max = max;
    // A bar beyond its new end moves to it, and its handler runs.
    if (f->ScrollBar2.SetPosition(f->ScrollBar2.Position)) RunMaxBar(s, *f);
    if (f->ScrollBar1.SetPosition(f->ScrollBar1.Position)) RunMinBar(s, *f);
}

void NfMinBar(Session& s, int position) {
    if (NeighborFragmentsForm* f = NfForm(s)) {
        f->ScrollBar1.SetPosition(position);
        RunMinBar(s, *f);
    }
}

void NfMaxBar(Session& s, int position) {
    if (NeighborFragmentsForm* f = NfForm(s)) {
        f->ScrollBar2.SetPosition(position);
        RunMaxBar(s, *f);
    }
}

void NfInBetween(Session& s, bool checked) {
    if (NeighborFragmentsForm* f = NfForm(s)) {
        f->InBetween = checked;
        // MaxD keeps its value while the bar is disabled, so checking the box again brings back
        // the same upper bound.
        f->ScrollBar2.EnableFor(checked, f->MaxWhy);
    }
}

void NfViewerButton(Session& s) {
    NeighborFragmentsForm* f = NfForm(s);
    if (!f || !f->ViewerButtonEnabled) return;
    NfViewerState& v = s.Fmo.NF.Viewer;
    v.Visible = !v.Visible;
    f->ViewerButtonCaption = v.Visible ? "Close Viewer" : "Open Viewer";
    ViewerChanged(s);
}

void NfShowLabels(Session& s, bool checked) {
    if (NeighborFragmentsForm* f = NfForm(s)) f->ShowLabels = checked;
    // The viewer's flag is set even when the search window is closed.
    s.Fmo.NF.Viewer.ShowNL = checked;
    ViewerChanged(s);
}

void NfNeighborChange(Session& s, int index) {
    NeighborFragmentsForm* f = NfForm(s);
    // An index outside the list, such as -1 for no selection, leaves the yellow fragment
    // unchanged.
    if (!f || index < 0 || size_t(index) >= f->NearFrag.size()) return;
    f->NeighborIndex = index;
    s.Fmo.NF.Viewer.Neig = f->NearFrag[size_t(index)] - 1;
    ViewerChanged(s);
}

void NfRenumber(Session& s, bool checked) {
    if (NeighborFragmentsForm* f = NfForm(s)) f->Renumber = checked;
}

std::string NfProposedName(const Session& s) {
    const NeighborFragmentsForm* f = s.Fmo.NF.Form137 ? &*s.Fmo.NF.Form137 : nullptr;
    if (!f) return {};
    const std::string stem = std::filesystem::path(s.Load.CurrentFileName).stem().string();
    const std::string ref = Trim(f->ComboText);
    // For a model file with the stem "model", reference 2 and bounds 3 and 8 this gives
    // "model_NF(ref_2)_3-8A", or "model_NF(ref_2)-3A" without the upper bound.
    return f->InBetween ? stem + "_NF(ref_" + ref + ")_" + f->ScrollBar1.Edit + "-" + f->ScrollBar2.Edit + "A"
                        : stem + "_NF(ref_" + ref + ")-" + f->ScrollBar1.Edit + "A";
}

StringList NfPdbLines(const Session& s, bool renumber) {
    const NfViewerState& v = s.Fmo.NF.Viewer;
    const Molecule& m = s.Mol;
    StringList lines;
    if (NfSearchFits(v, m)) {
        const int n = int(v.NeighborFragMember.size());
        // The number each atom of the set is written with.
        std::vector<int> number(size_t(n), 0);
        int serial = 0;
        for (int i = 0; i < n; ++i) {
            if (!v.NeighborFragMember[size_t(i)]) continue;
            // All numbers are settled in this pass, before any CONECT line, because a partner may
            // come later in the atom order. When renumbering, flagged atoms 4 and 7 become 1 and
            // 2, and the bond is written with those numbers.
            number[size_t(i)] = renumber ? ++serial : size_t(i) < m.AtomSerial.size() ? m.AtomSerial[size_t(i)] : i + 1;
            lines.push_back(Format("%6s%5d%3s%16s%8.3f%8.3f%8.3f",
                                   {"HETATM", number[size_t(i)],
                                    size_t(i) < m.AtomElement.size() ? m.AtomElement[size_t(i)].str() : std::string(), "",
                                    v.X[size_t(i)], v.Y[size_t(i)], v.Z[size_t(i)]}));
        }
        if (n > 1) {
            for (int i = 0; i < n; ++i) {
                if (!v.NeighborFragMember[size_t(i)]) continue;
                // The atom's own record, found through the atom-to-column index.
                const int col = ConRecColumn(m, i + 1);
                if (col < 0 || ConRecAt(m, 0, col) == 0) continue;
                // Partners are written with the numbers their HETATM lines carry.
                std::string line = "CONECT" + FormatInt(number[size_t(i)], 5);
                for (size_t k = 1; k <= 8; ++k) {
                    const int p = ConRecAt(m, k, col);
                    // Empty slots and partners outside the written set are dropped, so no CONECT
                    // line names an atom the file lacks. An atom whose partners are all outside
                    // still gets a line with its own number.
                    if (p < 1 || p > n || !v.NeighborFragMember[size_t(p - 1)]) continue;
                    line += FormatInt(number[size_t(p - 1)], 5);
                }
                lines.push_back(std::move(line));
            }
        }
    }
    // Written in every case, so a search that no longer fits the model gives a file with this line
    // alone.
    lines.push_back("END");
    return lines;
}

void SaveNFasPDB(Session& s) {
    NeighborFragmentsForm* f = NfForm(s);
    if (!f) return;
    const std::string name =
        SaveFileNameAskingOverwrite(s.prompt(), "Save Neighboring Fragments As PDB", "PDB file ( *.pdb )|*.pdb",
                                    InFolder(s.Load.LastDropFolder, NfProposedName(s)), "pdb");
    // An empty name ends the save before FName_M changes, so the file chosen earlier stays
    // remembered.
    if (name.empty()) return;
    s.Fmo.NF.Viewer.FName_M = name;
    if (f->Renumber) s.log.Add("Renumbering HETATM serial numbers...");
    if (!SaveLines(name, NfPdbLines(s, f->Renumber), "\r\n")) s.log.Add("Error : cannot write " + name);
}

}  // namespace vx
