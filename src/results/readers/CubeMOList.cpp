/*
 * Keeps a list of dropped orbital cube files and loads them into one orbital set of the session.
 * Drops and deletions edit two parallel lists, the paths and their selection flags; the load then
 * walks the paths in order and moves the highlight along. Each file is read in full, compared with
 * the shape of those before it, committed as the model, and its orbitals are appended at every
 * grid point. A stop keeps what earlier files brought in and leaves the window open.
 */
#include "results/readers/CubeMOList.h"

#include <algorithm>
#include <filesystem>

#include "io/LoadFrame.h"
#include "orbitals/OrbitalState.h"
#include "results/readers/GaussianCube.h"
#include "results/readers/OutputFrame.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr const char* kMenuItem = "LoadGaussianCubesforMOsinMultiFileMode1";

constexpr const char* kFileSizeZero = "--- WARNING ---\r\nFile size is zero. Check the highlighted file.";
constexpr const char* kNoCubeMO = "--- WARNING ---\r\nNo cube MO in the highlighted file.";
constexpr const char* kOtherAtoms =
    "WARNING : Highlighted cube file has different atom number.\r\nTry to load one cube file, instead of multi cube "
    "files.";
constexpr const char* kOtherOrigin =
    "WARNING : Highlighted cube file has different initial point.\r\nTry to load one cube file, instead of multi cube "
    "files.\r\n\r\nCubeGen in G09 may create cube files with different initial point";
constexpr const char* kOtherPoints =
    "WARNING : Highlighted cube file has different number of points.\r\nTry to load one cube file, instead of multi "
    "cube files.\r\n\r\nCubeGen in G09 may create cube files with different number of points.";
constexpr const char* kOtherSteps =
    "WARNING : Highlighted cube file has different step-size.\r\nTry to load one cube file, instead of multi cube "
    "files.";

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, size_t count) {
    // Continuation bytes (10xxxxxx) are not counted, so the cut falls before a lead byte and never
    // splits a character. With count 2, "aéb" is cut at byte 3 and gives "aé".
    size_t chars = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        if ((static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) continue;
        if (chars++ == count) return text.substr(0, k);
    }
    return text;
}

// The flags choose which parts are compared, so the caller can tell which one differs. The
// comparison is exact, without a tolerance.
bool SameShape(const CubeFile& a, const CubeFile& b, bool origin, bool points, bool steps) {
    for (int k = 0; k < 3; ++k) {
        if (origin && a.Origin[k] != b.Origin[k]) return false;
        if (points && a.N[k] != b.N[k]) return false;
        if (steps && a.Step[k] != b.Step[k]) return false;
    }
    return true;
}

}  // namespace

void CubeMOListForm::DropFiles(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) {
        if (ListBox1.size() >= kCubeListMax) break;
        ListBox1.push_back(FirstCharacters(p, kCubeListPathMax));
        // Both lists grow together; Button2Click reads Selected[i] for every path.
        Selected.push_back(false);
    }
}

void CubeMOListForm::Button2Click() {
    std::vector<std::string> kept;
    for (size_t i = 0; i < ListBox1.size(); ++i)
        if (!Selected[i]) kept.push_back(ListBox1[i]);
    ListBox1 = std::move(kept);
    Selected.assign(ListBox1.size(), false);
}

void CubeMOListForm::Button1Click() {
    // Cleared first, because only Stop sets it: a failure of an earlier load must not keep the
    // window open after this one.
    CubeListLoadFailed = false;
    GaussCubeMO_Multi();
    s_.Menu.SetEnabled(kMenuItem, true);
    if (!CubeListLoadFailed) FormClose();
}

void CubeMOListForm::FormClose() {
    // A second call does nothing, so the menu item is enabled once per closing.
    if (Closed) return;
    s_.Menu.SetEnabled(kMenuItem, true);
    Closed = true;
}

void CubeMOListForm::Select(size_t i) {
    // Brings the flags to the length of the list before writing entry i. Only the entry just
    // before is deselected, which is enough to move the highlight down one step at a time.
    Selected.resize(ListBox1.size(), false);
    Selected[i] = true;
    if (i > 0) Selected[i - 1] = false;
}

void CubeMOListForm::Stop(size_t i, const std::string& message) {
    // Only records the stop; the caller has to break out of its loop itself.
    Select(i);
    s_.prompt().Message(message);
    CubeListLoadFailed = true;
}

void CubeMOListForm::GaussCubeMO_Multi() {
    Session& s = s_;
    Button1Enabled = Button2Enabled = false;
    OrbitalState& o = s.Orbitals;
    // The old set goes before the first file is read, so a list that stops at its first entry
    // leaves no orbitals.
    o.CubeMOIndex.clear();
    o.CubeMOGrid.clear();
    bool consistent = true, haveReference = false;
    CubeFile reference;
    const OutputReaderRow& list = OutputReader("GaussCubeMO_Multi");
    const size_t entries = ListBox1.size();
    for (size_t i = 0; i < entries; ++i) {
        Select(i);
        // A copy, since the folder flag differs between entries and the reader's table row is
        // shared and const.
        OutputReaderRow row = list;
        row.Entry.FolderFollowsFile = i + 1 == entries;  // the last file's folder is kept
        const std::string path = ListBox1[i];
        s.Load.CurrentFileName = path;
        s.log.Add("Loading " + std::filesystem::path(path).filename().string());
        OutputEntry entry;
        // An entry that cannot be entered is passed over and the next one is tried; this is no
        // stop.
        if (!EnterOutputFile(s, row, entry)) {
            NotContained(s, row, entry);
            continue;
        }
        CubeFile c;
        std::string why;
        const CubeFileOutcome got = ReadCubeForList(s, path, c, why);
        if (got == CubeFileOutcome::TooShort) {
            Stop(i, kFileSizeZero);
            break;
        }
        if (got == CubeFileOutcome::NoCubeMO) {
            Stop(i, kNoCubeMO);
            break;
        }
        if (got == CubeFileOutcome::Unusable) {
            s.log.Add(why);
            Stop(i, why);
            break;
        }
        // Every file has the atom count and the grid of those before it.
        if (haveReference && c.AtomCount != reference.AtomCount) {
            Stop(i, kOtherAtoms);
            break;
        }
        // The first difference found picks the message: origin, then point counts, then step
        // sizes. The first file has nothing to be compared with.
        const char* other = !haveReference                                    ? nullptr
                            : !SameShape(c, reference, true, false, false) ? kOtherOrigin
                            : !SameShape(c, reference, false, true, false) ? kOtherPoints
                            : !SameShape(c, reference, false, false, true) ? kOtherSteps
                                                                           : nullptr;
        if (other) {
            consistent = false;
            Stop(i, other);
            break;
        }
        haveReference = true;
        // Only the shape is copied, not the values, so the reference stays small.
        reference.AtomCount = c.AtomCount;
        for (int k = 0; k < 3; ++k) {
            reference.Origin[k] = c.Origin[k];
            reference.N[k] = c.N[k];
            reference.Step[k] = c.Step[k];
        }

        LoadFrame frame(s);
        if (!CommitOutput(s, frame, row, entry, std::move(c.Atoms))) continue;

        // The file's orbitals after those of the files before, at every point.
        const size_t before = o.CubeMOIndex.size(), added = c.MOIndex.size();
        // Taken before the index list grows below. The first set is moved in without a copy.
        if (before == 0) {
            o.CubeMOGrid = std::move(c.Values);
        } else {
            // Values are stored point by point, all orbitals of a point together, so the new ones
            // must be interleaved rather than appended. With 2 orbitals before and 1 added, each
            // point takes 2 old values and then 1 new; 1000 points make 3000 values.
            const size_t points = size_t(c.N[0]) * size_t(c.N[1]) * size_t(c.N[2]);
            std::vector<double> grid(points * (before + added));
            double* out = grid.data();
            for (size_t p = 0; p < points; ++p) {
                out = std::copy_n(o.CubeMOGrid.data() + p * before, before, out);
                out = std::copy_n(c.Values.data() + p * added, added, out);
            }
            o.CubeMOGrid = std::move(grid);
        }
        o.CubeMOIndex.insert(o.CubeMOIndex.end(), c.MOIndex.begin(), c.MOIndex.end());
        o.CubeNX = c.N[0];
        o.CubeNY = c.N[1];
        o.CubeNZ = c.N[2];
        o.CubeOriginX = c.Origin[0];
        o.CubeOriginY = c.Origin[1];
        o.CubeOriginZ = c.Origin[2];
        o.CubeStepX = c.Step[0];
        o.CubeStepY = c.Step[1];
        o.CubeStepZ = c.Step[2];
        o.CubeMOFound = true;
        // Called after the new counts, origin and steps are in place.
        o.DropGridsOfOtherShape();
        s.log.Add("Extraction of CUBE MO : Done");
        s.Menu.SetEnabled("CUBEMOViewer1", true);
        CloseOutputReader(s);
    }
    // Entries left by break or continue skip the close inside the loop; this one covers them.
    CloseOutputReader(s);
    Button1Enabled = Button2Enabled = true;
    // Comes last because an earlier file of the same list may already have enabled the viewer.
    if (!consistent) s.Menu.SetEnabled("CUBEMOViewer1", false);
}

}  // namespace vx
