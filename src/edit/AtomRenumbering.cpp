/*
 * Renumbers the atoms by writing the model out in the new order and loading that text back, so the
 * ordinary loader builds the reordered model. The table in s.Reassign carries the state: opening
 * the window sizes it, "Start From" and typed cells fill it, and ReassignExecute turns it into two
 * inverse lists, new number by old atom and old atom by new number. Nothing is written until the
 * table has proved to be a permutation. ReassignedText needs both lists, one to order the atom
 * lines and one to translate bond partners. Coordinates that the text does not carry are reordered
 * separately and put back after the load.
 */
#include "edit/AtomRenumbering.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "common/FileText.h"
#include "edit/AtomEdits.h"
#include "edit/EditModes.h"
#include "edit/EditToolBox.h"
#include "model/Connectivity.h"
#include "session/Session.h"

namespace vx {

namespace {

namespace fs = std::filesystem;

// Slot 0 of NewNumbers is the heading, so it is not counted. An empty table gives -1, which makes
// the range tests of the callers fail for every row from 1.
int RowCount(const Session& s) { return int(s.Reassign.NewNumbers.size()) - 1; }

// A whole number written in a cell, 0 when it is not one.
int CellNumber(const std::string& text) {
    // The whole trimmed text has to be a number: " 12 " gives 12, while "12a", "+3" and a value
    // too large for int give 0. ReassignExecute refuses 0 because it is below 1.
    const std::string t = Trim(text);
    int v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return (r.ec == std::errc() && r.ptr == t.data() + t.size()) ? v : 0;
}

}  // namespace

void ReassignAtomNumbersClick(Session& s) {
    ResetMeasurementButtons(s);
    ResetEditButtons(s);
    s.Menu.SetEnabled("Atom1", false);
    s.Menu.SetEnabled("ReplaceHwith1", false);
    // The tool box's menu item is disabled while the box is open, so a disabled item means there
    // is a box to close.
    if (!s.Menu.Enabled("ShowEditToolBox1")) EditToolBoxClose(s, s.Modes.ToolBoxTop, s.Modes.ToolBoxLeft);
    ReassignFormState& r = s.Reassign;
    // Entry k belongs to old atom k, and one more entry is needed for the heading. The std::max
    // keeps a negative atom count from becoming a huge size.
    r.NewNumbers.assign(size_t(std::max(s.Mol.MaxAtmNum, 0)) + 1, std::string());
    r.NewNumbers[0] = " New";
    r.HitCounter = 0;
    r.Button1Enabled = false;
    r.ComboBox1Enabled = true;
    r.StartFrom = 1;
    s.Menu.SetChecked("ShowAtomNumber1", true);
    s.Scene.ShowAtomNumbers = true;
    r.Open = true;
    s.ShowForm("Form63");
    s.Menu.SetEnabled("ReassignAtomNumbers", false);
}

// With start = 4, rows 1 to 3 get "1", "2" and "3" and HitCounter becomes 3, so the next automatic
// number is 4. Rows from `start` on are left as they are, and a start outside the table is
// ignored.
void ReassignStartFrom(Session& s, int start) {
    ReassignFormState& r = s.Reassign;
    if (!r.Open || start < 1 || start > RowCount(s)) return;
    r.StartFrom = start;
    for (int k = 1; k < start; ++k) r.NewNumbers[size_t(k)] = IntToStr(k);
    r.HitCounter = start - 1;
}

// The text is stored unchecked; ReassignExecute judges it when the whole table is used.
void ReassignSetCell(Session& s, int row, const std::string& text) {
    ReassignFormState& r = s.Reassign;
    if (r.Open && row >= 1 && row <= RowCount(s)) r.NewNumbers[size_t(row)] = text;
}

void ReassignClearAll(Session& s) {
    ReassignFormState& r = s.Reassign;
    r.HitCounter = 0;
    r.Button1Enabled = false;
    r.ComboBox1Enabled = true;
    r.StartFrom = 1;
    // Starting at 1 keeps the heading in slot 0. The table keeps its size and the window stays
    // open.
    for (size_t k = 1; k < r.NewNumbers.size(); ++k) r.NewNumbers[k].clear();
}

std::string ReassignedText(const Session& s, const std::vector<int>& newOf, const std::vector<int>& oldOf) {
    const Molecule& m = s.Mol;
    const int n = m.MaxAtmNum;
    std::string text;
    // An atom line is 54 characters and a CONECT line 6 + 5 per partner.
    text.reserve(size_t(std::max(n, 0)) * 80);
    for (int k = 1; k <= n; ++k) {
        // If old atom 3 becomes number 1, oldOf[1] is 3 and the first line is taken from index 2.
        // Entries 1 to n of oldOf must be valid atom numbers, since they are used as indices
        // without a check.
        const size_t i = size_t(oldOf[size_t(k)] - 1);
        AppendRewrittenAtomLine(text, k, m.AtomElement[i], m.AtomX[i], m.AtomY[i], m.AtomZ[i]);
        text += "\r\n";
    }
    for (int k = 1; k <= n; ++k) {
        // The CONECT lines stay in the old atom order; only the numbers on them are translated.
        const int c = ConRecColumn(m, k);
        if (ConRecAt(m, 0, c) == 0) continue;  // no CONECT line for an atom without one
        text += "CONECT";
        for (size_t r = 0; r <= 8; ++r) {
            const int v = ConRecAt(m, r, c);
            if (v == 0) break;
            // A number outside 1..n has no entry in newOf and is written unchanged. With newOf[3]
            // = 1 and newOf[5] = 2, a column holding 3, 5 is written as 1, 2.
            AppendConectField(text, v >= 1 && v <= n ? newOf[size_t(v)] : v);
        }
        text += "\r\n";
    }
    return text;
}

void ReassignExecute(Session& s) {
    ReassignFormState& r = s.Reassign;
    Molecule& m = s.Mol;
    const int n = m.MaxAtmNum;
    // The table must still fit the model: if the atom count has changed since the window opened,
    // the rows no longer match and nothing is done.
    if (!r.Open || RowCount(s) != n || n < 1 || m.AtomElement.size() < size_t(n) || m.AtomX.size() < size_t(n) ||
        m.AtomY.size() < size_t(n) || m.AtomZ.size() < size_t(n))
        return;
    // The new number of each old atom: its cell, else the next automatic number.
    std::vector<int> newOf(size_t(n) + 1, 0), oldOf(size_t(n) + 1, 0);
    // Blank rows are numbered on from HitCounter in their old order. With four atoms, row 3 = "1",
    // row 1 = "2" and HitCounter 2, row 2 gets 3 and row 4 gets 4.
    int next = r.HitCounter;
    for (int k = 1; k <= n; ++k) {
        const std::string& cell = r.NewNumbers[size_t(k)];
        const int v = Trim(cell).empty() ? ++next : CellNumber(cell);
        // A nonzero oldOf entry means the number is already taken. As n distinct numbers within
        // 1..n use up the range, passing this test for each row fills both lists completely.
        if (v < 1 || v > n || oldOf[size_t(v)] != 0) {
            s.prompt().Message("The new atom numbers must be 1 to " + IntToStr(n) +
                               ", each once. Nothing was reassigned.");
            return;
        }
        newOf[size_t(k)] = v;
        oldOf[size_t(v)] = k;
    }
    // The side set that follows the atoms, in the new order.
    const bool longSet = m.LongCoordsValid, stationary = !longSet && m.HasStationaryPoint;
    // The reordered copies are made before the load replaces the model. If one of the three source
    // arrays is too short they stay empty, and nothing is put back later.
    std::vector<double> px, py, pz;
    if (longSet || stationary) {
        const auto& sx = longSet ? m.LongX : m.StationaryX;
        const auto& sy = longSet ? m.LongY : m.StationaryY;
        const auto& sz = longSet ? m.LongZ : m.StationaryZ;
        if (sx.size() >= size_t(n) && sy.size() >= size_t(n) && sz.size() >= size_t(n))
            for (int k = 1; k <= n; ++k) {
                const size_t i = size_t(oldOf[size_t(k)] - 1);
                px.push_back(sx[i]);
                py.push_back(sy[i]);
                pz.push_back(sz[i]);
            }
    }
    const std::string text = ReassignedText(s, newOf, oldOf);
    // A work folder of the program, never a user's folder.
    const fs::path folder = s.AppFolder / "Work";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = folder / "Reassigned.pdb";
    // A failed write ends here, before any load state is touched, and the table keeps its entries.
    if (!WriteWholeFileAtomic(file, text)) {
        s.log.Add("Error : cannot write " + file.string());
        return;
    }
    // The load needs CurrentFileName to point at the work file. The names and captions are kept
    // and restored so that the session goes on referring to the file it had before.
    const std::string keptName = s.Load.CurrentFileName, keptCaption = s.Load.MainCaption,
                      keptCaptionPath = s.Load.CaptionFileName, keptSave = s.Load.SaveFileName;
    const long loads = s.Load.CommittedLoads;
    s.Load.CurrentFileName = file.string();
    s.Modes.Loaders.LoadPDB(s);
    // A changed CommittedLoads shows that the load took effect. Without this test, coordinates in
    // the new order could be laid over a model still in the old order.
    if (s.Load.CommittedLoads != loads && !px.empty()) {
        Molecule& mm = s.Mol;
        // std::tie yields references, so the assignments to x, y and z go straight into the
        // model's own arrays.
        auto [x, y, z] = longSet ? std::tie(mm.LongX, mm.LongY, mm.LongZ)
                                  : std::tie(mm.StationaryX, mm.StationaryY, mm.StationaryZ);
        x = std::move(px);
        y = std::move(py);
        z = std::move(pz);
        (longSet ? mm.LongCoordsValid : mm.HasStationaryPoint) = true;
    }
    s.Load.CurrentFileName = keptName;
    s.Load.MainCaption = keptCaption;
    s.Load.CaptionFileName = keptCaptionPath;
    s.Load.SaveFileName = keptSave;
    ReassignClearAll(s);
}

void ReassignClose(Session& s) {
    ReassignFormState& r = s.Reassign;
    // Without this test, a close with no window open would enable menu items that something else
    // had disabled.
    if (!r.Open) return;
    s.Menu.SetEnabled("Atom1", true);
    s.Menu.SetEnabled("ReplaceHwith1", true);
    s.Menu.SetEnabled("ReassignAtomNumbers", true);
    r.Open = false;
    s.Menu.SetChecked("ShowAtomNumber1", false);
    s.Scene.ShowAtomNumbers = false;
}

}  // namespace vx
