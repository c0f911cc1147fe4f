/*
 * Searches a file of waters for those near a solute and saves them, for one pair of files or for a
 * list of pairs. A button click reaches FindContactingWaterJob, which reads both files, checks the
 * criterion, searches and then asks for an output path. The search calls back before each water;
 * that callback updates the progress label, pumps window events and reads the form's stop flag, so
 * closing the window ends a search from inside it. Running keeps a second click, delivered by
 * those same events, from starting another search.
 */
#include "prep/ContactWaters.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "common/FileText.h"
#include "common/Log.h"
#include "model/CellGrid.h"
#include "session/Session.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// Reads the eight columns from `first` on, so 31 covers 31-38, 39 covers 39-46 and 47 covers
// 47-54. `lineNo` counts from 0 and the message adds 1. A blank or cut-off field throws rather
// than counting as 0, which would move the atom to a wrong place.
double ContactCoordinate(std::string_view line, int first, size_t lineNo) {
    const std::optional<double> v = ParseFloat(TrimView(ColView(line, first, first + 7)));
    if (!v) throw std::runtime_error("the coordinate in columns " + std::to_string(first) + "-" +
                                     std::to_string(first + 7) + " of line " + std::to_string(lineNo + 1) +
                                     " is not a number");
    return *v;
}

StringList ContactReadFile(const std::string& path, const char* which) {
    std::error_code ec;
    StringList lines;
    // The test for a regular file takes an error code, so a missing path or a folder ends in the
    // one message below and not in a filesystem exception.
    if (path.empty() || !fs::is_regular_file(path, ec) || !LoadLines(path, lines))
        throw std::runtime_error(std::string(which) + " file \"" + path + "\" cannot be read");
    return lines;
}

void ContactDump(Session& s, const std::string& name, const StringList& records) {
    const fs::path folder = s.AppFolder / "Work";
    std::error_code ec;
    fs::create_directories(folder, ec);
    WriteWholeFileAtomic((folder / name).string(), JoinLines(records, "\r\n"));
}

}  // namespace

ContactAtoms ReadContactAtoms(const StringList& lines) {
    ContactAtoms a;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A line shorter than six characters gives a shorter view and simply fails both
        // comparisons.
        const std::string_view rec = std::string_view(lines[i]).substr(0, 6);
        if (rec != "ATOM  " && rec != "HETATM") continue;
        // The three coordinates and the record are pushed together, so one index names the same
        // atom in all four lists. The search and the saving step rely on that.
        a.X.push_back(ContactCoordinate(lines[i], 31, i));
        a.Y.push_back(ContactCoordinate(lines[i], 39, i));
        a.Z.push_back(ContactCoordinate(lines[i], 47, i));
        a.Records.push_back(lines[i]);
    }
    return a;
}

std::vector<int> FindContactingWaters(const ContactAtoms& solute, const ContactAtoms& water, double criterion,
                                      const std::function<bool(int)>& step) {
    std::vector<int> found;
    // Waters are told apart by position alone, three records each, so a left-over record would
    // make every later group doubtful.
    if (water.Records.size() % 3 != 0) return found;
    const int n = int(water.Records.size() / 3);
    std::vector<int> members(solute.X.size());
    for (size_t i = 0; i < members.size(); ++i) members[i] = int(i);
    // Cells as wide as the criterion: every solute atom within it lies in
    // the cells around the water atom.
    const CellGrid grid(solute.X, solute.Y, solute.Z, members, criterion);
    for (int k = 0; k < n; ++k) {
        if (step && !step(k)) break;
        bool contact = false;
        for (int a = 3 * k; a < 3 * k + 3 && !contact; ++a) {
            const size_t sa = size_t(a);
            const double wx = water.X[sa], wy = water.Y[sa], wz = water.Z[sa];
            grid.ForEachNear(wx, wy, wz, [&](int i) {
                // The callback has no way to end the grid walk, so once a contact is known the
                // remaining neighbours are passed over here.
                if (contact) return;
                const size_t si = size_t(i);
                const double dx = wx - solute.X[si], dy = wy - solute.Y[si], dz = wz - solute.Z[si];
                if (std::sqrt(dx * dx + dy * dy + dz * dz) < criterion) contact = true;
            });
        }
        if (contact) found.push_back(k);
    }
    return found;
}

std::string ContactProgressLabel(int k, int n, bool& done) {
    done = false;
    const int l = 3 * n;
    // The marks are fractions of n. With n = 100 they fall at k = 1, 10, 20, 30 (100 / 3.3 =
    // 30.3), 40, 50, 60 (59.9), 70 (69.9), 80 and 90, and k = 99 gives the last label. The two
    // marks made from l use integer division: 300 / 30 = 10 and 300 / 15 = 20.
    const auto r = [n](double d) { return int(Round(n / d)); };
    if (k == r(100)) return " 1% done";
    if (k == l / 30) return "10% done";
    if (k == l / 15) return "20% done";
    if (k == r(3.3)) return "30% done";
    if (k == r(2.5)) return "40% done";
    if (k == r(2.0)) return "50% done";
    if (k == r(1.67)) return "60% done";
    if (k == r(1.43)) return "70% done";
    if (k == r(1.25)) return "80% done";
    if (k == r(1.11)) return "90% done";
    if (k == n - 1) {
        done = true;
        return "100% done";
    }
    return {};
}

std::string ContactWaterName(std::string_view solutePath, std::string_view criterionText) {
    return fs::path(std::string(solutePath)).stem().string() + "_ContactWat_" + std::string(criterionText) + "A.pdb";
}

// Problems with the input leave as exceptions for the button handlers to log; a stop, an empty
// result or an empty output path returns the tool with nothing written. The solute is read before
// the waters, and the criterion is checked after both.
PdbFileTool FindContactingWaterJob(Session& s, const std::string& pdb1, const std::string& pdb2,
                                   std::string_view criterionText, int job, const ContactJobHooks& hooks) {
    PdbFileTool tool{"Find Contacting Waters", pdb1, {}};
    const ContactAtoms solute = ReadContactAtoms(ContactReadFile(pdb1, "PDB1"));
    const std::string base1 = fs::path(pdb1).stem().string(), base2 = fs::path(pdb2).stem().string();
    if (s.Verbose()) ContactDump(s, job == 0 ? "OtherThanWat.pdb" : "OtherThanWat_" + base1 + ".pdb", solute.Records);
    const ContactAtoms water = ReadContactAtoms(ContactReadFile(pdb2, "PDB2"));
    if (s.Verbose()) ContactDump(s, job == 0 ? "Wat.pdb" : "Wat_" + base2 + ".pdb", water.Records);
    const std::optional<double> criterion = ParseFloat(TrimView(criterionText));
    if (!criterion) throw std::runtime_error("'" + std::string(criterionText) + "' is not a valid floating point value");
    // A typed criterion as the bar's: above 0, and no wider than a cut-off
    // that still means contact.
    if (!(*criterion > 0 && *criterion <= kMaxContactCriterion))
        throw std::runtime_error("the criterion takes a number above 0 and up to " + IntToStr(int(kMaxContactCriterion)) +
                                 " Angstrom (it reads \"" + Trim(criterionText) + "\")");
    s.log.Add(job == 0 ? std::string("Finding contacting water...")
                       : "Finding contacting water...  [Job " + std::to_string(job) + "]");
    const int n = int(water.Records.size() / 3);
    TimedPump ui(hooks.Pump);
    bool stopped = false;
    // At water k the callback reports on water k - 1, so the label of the last water is still due
    // when the loop ends; the block after the search gives it.
    const std::vector<int> found = FindContactingWaters(solute, water, *criterion, [&](int k) {
        if (k > 0) {
            // The label after the water before.
            bool done = false;
            const std::string label = ContactProgressLabel(k - 1, n, done);
            if (!label.empty() && hooks.Progress) hooks.Progress(label);
            if (done) s.log.Add("Done.");
        }
        // Events are handled before the flag is read, so a window closed during this very step
        // stops the search at once.
        ui.Step();
        stopped = hooks.Stopped && hooks.Stopped();
        return !stopped;
    });
    if (!stopped && n > 0 && water.Records.size() % 3 == 0) {
        bool done = false;
        const std::string label = ContactProgressLabel(n - 1, n, done);
        if (!label.empty() && hooks.Progress) hooks.Progress(label);
        if (done) s.log.Add("Done.");
    }
    if (found.empty()) {
        s.log.Add("*** There is no contacting water. ***");
        return tool;
    }
    // A stopped search has seen just part of the waters, so its partial result is not offered for
    // saving.
    if (stopped) return tool;
    StringList out;
    out.reserve(found.size() * 3);
    // Water k owns records 3k to 3k + 2, so water 4 gives records 12, 13 and 14. They go out
    // unchanged.
    for (int k : found)
        for (int a = 0; a < 3; ++a) out.push_back(water.Records[size_t(3 * k + a)]);
    const std::string suffix = "_ContactWat_" + std::string(criterionText) + "A";
    const std::string path = tool.AskOutput(s, suffix);
    if (path.empty()) return tool;
    tool.Write(s, path, out);
    return tool;
}

// ---- the windows ---------------------------------------------------------------------

void ContactWaterFormBase::Open(Session& s) { s.Menu.SetEnabled(Item, false); }

// Position 35 gives the text "3.5"; positions outside 1 to 200 are pulled to the nearer end first.
void ContactWaterFormBase::ScrollBar1Change(int position) {
    ScrollBar1 = std::clamp(position, 1, 200);
    Criterion = FloatToStr(ScrollBar1 / 10.0);
}

// The stop flag is set before the Closed test, so it is set on each call, while the menu item is
// enabled again just once.
void ContactWaterFormBase::FormClose(Session& s) {
    Stopped = true;
    if (Closed) return;
    Closed = true;
    s.Menu.SetEnabled(Item, true);
}

// The hooks hold `this` and the session by reference, so both must outlive the job that uses them.
ContactJobHooks ContactWaterFormBase::Hooks(Session& s) {
    ContactJobHooks h;
    h.Progress = [this](const std::string& label) { Label8 = label; };
    h.Pump = [this, &s] {
        if (Pump) Pump();
        else s.windows().ProcessEvents();
    };
    h.Stopped = [this] { return Stopped; };
    return h;
}

void ContactWaterForm::Browse(Session& s, int which) {
    const std::string name =
        s.prompt().OpenFileName(which == 1 ? "PDB1 (Other than Water)" : "PDB2 (Water)", kPdbToolOpenFilter, "");
    // An empty name leaves the path already in the box.
    if (name.empty()) return;
    (which == 1 ? Edit1 : Edit2) = name;
}

void ContactWaterForm::Button3Click(Session& s) {
    if (Running || Closed) return;
    // Set before the job starts, because the job pumps events and a further click could arrive
    // while it runs. The catch below lets the two resets run after a failed job as well.
    Running = true;
    ButtonsEnabled = false;
    try {
        FindContactingWaterJob(s, Trim(Edit1), Trim(Edit2), Criterion, 0, Hooks(s));
    } catch (const std::exception& e) {
        PdbFileTool{"Find Contacting Waters", {}, {}}.Fail(s.log, e.what());
    }
    ButtonsEnabled = true;
    Running = false;
}

std::string MultiContactWaterForm::DeleteCaption() const {
    return Chosen == 0 ? "Delete Selected Item(s) in PDB1" : "Delete Selected Item(s) in PDB2";
}

// Fills the chosen list up to ten and ignores the rest: with eight entries present, five dropped
// files add two. Chosen indexes an array of two, so it must be 0 or 1.
void MultiContactWaterForm::DropFiles(const std::vector<std::string>& paths) {
    std::vector<std::string>& list = Lists[size_t(Chosen)];
    for (const std::string& p : paths) {
        if (list.size() >= kMaxFiles) break;
        list.push_back(p);
    }
}

void MultiContactWaterForm::DeleteSelected(const std::vector<int>& rows) {
    std::vector<std::string>& list = Lists[size_t(Chosen)];
    std::vector<int> sorted = rows;
    // Rows are removed from the highest down, since each erase moves the later rows up. Duplicates
    // go first, or the second erase would hit a neighbour: rows 1, 3, 3 become 3, 1.
    std::sort(sorted.rbegin(), sorted.rend());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int r : sorted)
        if (r >= 0 && size_t(r) < list.size()) list.erase(list.begin() + r);
}

void MultiContactWaterForm::Button1Click(Session& s) {
    if (Running || Closed) return;
    // Files are paired by position, so lists of unequal length are turned away before the form is
    // marked as running.
    if (Lists[0].size() != Lists[1].size()) {
        s.prompt().Message("WARNING: The number of files in PDB1 and PDB2 are different.");
        return;
    }
    Running = true;
    ButtonsEnabled = false;
    // The try surrounds the whole loop, so one failing pair ends the remaining pairs too. Closing
    // the window ends the loop as well.
    try {
        for (size_t i = 0; i < Lists[0].size() && !Stopped; ++i)
            FindContactingWaterJob(s, Lists[0][i], Lists[1][i], Criterion, int(i + 1), Hooks(s));
    } catch (const std::exception& e) {
        PdbFileTool{"Find Contacting Waters", {}, {}}.Fail(s.log, e.what());
    }
    ButtonsEnabled = true;
    Running = false;
}

}  // namespace vx
