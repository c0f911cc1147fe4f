/*
 * Reads the $CUBE groups of a GAMESS punch file, electron density and electrostatic potential,
 * into the session's orbital state, with the atoms of the group as the new model. The loader finds
 * the groups, then has the header, the atoms and the grid values parsed into local variables, and
 * commits them once they have all been read, so a broken file leaves the model as it was. The
 * header and value readers are templates that work on strings or views and report a failure as a
 * reason text, which the caller completes into a sentence.
 */
#include "gamess/GamessCube.h"

#include <charconv>
#include <cmath>

#include "common/StatedCount.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "gamess/ResultFrame.h"
#include "io/StructureImport.h"
#include "model/Rebuild.h"
#include "session/MenuTable.h"
#include "session/Session.h"
#include "common/Units.h"

namespace vx {

namespace {


const ResultReaderParams kElDensParams{
    .DialogTitle = "Load new GAMESS Punch File for ElDens and ElPot",
    .Filter = "Firefly and WinGamess Punch(*.pun, *.dat)|*.pun;*.dat||All (*.*)|*",
    .Folder = &Settings::Gamess,
    .FolderOnlyWhenExists = false,
    .FolderFollowsFile = true,
    .HeaderPrefix = "GAMESS Punch: ",
    .MissingMessage = "Warning: File does not exist : GAMESS Punch for ElDens and ElPot",
    .Separator = "----------New GAMESS Punch for ElDens and ElPot----------",
    .NoAtomMessage = "MaxAtmNum = 0 : There is no atom.",
    .LineViews = true,  // two grids of a large cube are many lines: no copy of each beside the text
};

// The prefix, the separator and the missing-file warning repeat those of kElDensParams, so a
// change of wording has to be made in both.
const ReaderWords kElDensWords{
    "GAMESS Punch: ",
    "----------New GAMESS Punch for ElDens and ElPot----------",
    "Warning: File does not exist : GAMESS Punch for ElDens and ElPot",
    "Warning: Loaded file does not contain",
};

// Columns count from 1 and include the last, whereas CubeNumberField takes an offset from 0:
// columns 1 to 5 here are followed by offset 5 there. v keeps its value when the field is no
// integer.
bool IntField(std::string_view line, int first, int last, int& v) {
    const auto x = ParseInt(Trim(ColView(line, first, last)));
    if (!x) return false;
    v = *x;
    return true;
}

// A header or atom line as blank-separated fields: an integer, then `n`
// numbers. GAMESS writes fields of 12 columns, the orbital viewer's density
// export wider ones; a line with exactly n + 1 fields is read by its fields
// whatever their columns. Full-width GAMESS numbers can run together, and
// such a line is left to the fixed columns.
bool BlankFields(std::string_view line, int& first, double* rest, size_t n) {
    // Eight slots limit n to 7; the callers ask for 3 or 4.
    std::string_view f[8];
    size_t count = 0;
    for (size_t k = 0; k < line.size();) {
        while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
        if (k == line.size()) break;
        const size_t b = k;
        while (k < line.size() && line[k] != ' ' && line[k] != '\t') ++k;
        // One field too many already rules the line out, and this check also keeps count inside
        // the array.
        if (count == n + 1 || count == 8) return false;
        f[count++] = line.substr(b, k - b);
    }
    if (count != n + 1) return false;
    const auto i = ParseInt(f[0]);
    if (!i) return false;
    // A number that fails here may leave rest partly filled, while first is set on success alone;
    // callers that fall back to fixed columns overwrite what they use.
    for (size_t k = 0; k < n; ++k)
        if (!CubeNumberField(f[k + 1], 0, f[k + 1].size(), rest[k])) return false;
    first = *i;
    return true;
}

std::string LineNo(size_t k) { return "line " + IntToStr(int64_t(k) + 1); }

template <class Lines>
std::string_view LineAt(const Lines& lines, size_t k) {
    // Past the end this yields an empty line, so the title below a $CUBE in the last line can be
    // tested without a bounds check.
    return k < lines.size() ? std::string_view(lines[k]) : std::string_view();
}

template <class Lines>
size_t FirstFrom(const Lines& lines, size_t from, std::string_view text) {
    for (size_t k = from; k < lines.size(); ++k)
        if (ContainsText(lines[k], text)) return k;
    return std::string::npos;
}

std::string Shape(const CubeHeader& h) {
    return IntToStr(h.NX) + " x " + IntToStr(h.NY) + " x " + IntToStr(h.NZ);
}

}  // namespace

// Origin and steps are copied in the file's own unit; the loader converts just the atoms to
// angstrom.
void StoreCubeShape(const CubeHeader& h, OrbitalState& o) {
    o.CubeNX = h.NX;
    o.CubeNY = h.NY;
    o.CubeNZ = h.NZ;
    o.CubeOriginX = h.Origin[0];
    o.CubeOriginY = h.Origin[1];
    o.CubeOriginZ = h.Origin[2];
    o.CubeStepX = h.Step[0];
    o.CubeStepY = h.Step[1];
    o.CubeStepZ = h.Step[2];
}

template <class Lines>
bool ReadCubeHeader(const Lines& lines, size_t m, CubeHeader& h, std::string& why) {
    // The group takes its $CUBE line m, two title lines, the atom count with the origin at m + 3,
    // and one line per axis at m + 4 to m + 6. Atoms therefore start at m + 7 and values at m + 7
    // + N.
    if (m + 6 >= lines.size()) {
        why = "the group at " + LineNo(m) + " ends before its grid is described";
        return false;
    }
    const std::string_view head = lines[m + 3];
    bool ok = BlankFields(head, h.N, h.Origin, 3);
    if (!ok) {
        ok = IntField(head, 1, 5, h.N);
        // The origin fields start at offsets 5, 17 and 29, right behind the five columns of the
        // count.
        for (int k = 0; k < 3 && ok; ++k) ok = CubeNumberField(head, 5 + 12 * size_t(k), 12, h.Origin[k]);
    }
    ok = ok && h.N >= 0;
    int* count[3] = {&h.NX, &h.NY, &h.NZ};
    for (int k = 0; k < 3 && ok; ++k) {
        const std::string_view axis = lines[m + 4 + size_t(k)];
        double step[3];
        // Of each axis vector just the component along its own axis is kept: x from the first
        // line, y from the second, z from the third. The fixed-column branch reads the same
        // component at offset 5 + 12 * k.
        if (BlankFields(axis, *count[k], step, 3)) h.Step[k] = step[k];
        else ok = IntField(axis, 1, 5, *count[k]) && CubeNumberField(axis, 5 + 12 * size_t(k), 12, h.Step[k]);
        ok = ok && *count[k] >= 1;
    }
    if (!ok) why = "the grid description below " + LineNo(m) + " cannot be read";
    return ok;
}

// Reads a number from at most `width` characters; a line that ends inside the field still gives
// its shorter text, which is why CubeLastValueCut exists. On failure v may already have been
// overwritten.
bool CubeNumberField(std::string_view line, size_t col0, size_t width, double& v) {
    if (col0 >= line.size()) return false;
    const char* b = line.data() + col0;
    const char* e = line.data() + std::min(line.size(), col0 + width);
    while (b < e && *b == ' ') ++b;
    while (e > b && e[-1] == ' ') --e;
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are removed first.
    if (b < e && *b == '+') ++b;
    if (b == e) return false;
    const auto [p, ec] = std::from_chars(b, e, v);
    // The whole field must be consumed, so "1.0D+00" fails at the D; "inf" and "nan" parse but are
    // refused as not finite.
    return ec == std::errc() && p == e && std::isfinite(v);
}

// Tells whether the last value of the file, field f counted from 0, lost its end. Returns an empty
// text when the field has its full width, is absent, or does not look cut beside the value before
// it.
std::string CubeLastValueCut(std::string_view line, size_t f, std::string_view previous) {
    // With f = 2 a complete line has 39 characters: 33 leave 7 characters to examine, while 26 or
    // fewer leave none.
    if (line.size() >= (f + 1) * 13 || line.size() <= f * 13) return {};
    std::string_view before;
    if (f > 0) {
        before = line.substr((f - 1) * 13, 13);
    } else {
        while (!previous.empty() && previous.back() == ' ') previous.remove_suffix(1);
        // The first field of a line has no left neighbour, so the last 13 characters of the
        // previous line, without trailing blanks, stand in for it.
        before = previous.substr(previous.size() - std::min<size_t>(previous.size(), 13));
    }
    const std::string_view value = TrimView(line.substr(f * 13));
    const std::string_view part = NumberCutShort(value, {before});
    if (part.empty()) return {};
    return RowEndsBefore("value " + IntToStr(int64_t(f) + 1) + " (\"" + std::string(value) + "\")", part);
}

// Returns n when all fields are numbers, else the index of the first bad one. Fields are cut every
// 13 columns because neighbouring values may touch without a blank.
size_t ReadCubeValueLine(std::string_view line, size_t n, double* out) {
    for (size_t f = 0; f < n; ++f)
        if (!CubeNumberField(line, f * 13, 13, out[f])) return f;
    return n;
}

template <class Lines>
bool ReadCubeRows(const Lines& lines, size_t first, int64_t rows, int64_t rowLength, std::vector<double>& values,
                  double& lo, double& hi, std::string& why) {
    values.clear();
    lo = hi = 0;
    // Each row starts on a new line with up to six values per line: 80 values take 13 + 1 = 14
    // lines. The check below divides the available lines by this instead of multiplying, so huge
    // stated counts cannot overflow it.
    const int64_t perRow = rowLength / 6 + (rowLength % 6 ? 1 : 0);
    // The lines are counted before anything is allocated.
    if (first > lines.size() || rows < 0 || rowLength < 0 || (perRow > 0 && rows > int64_t(lines.size() - first) / perRow)) {
        why = "the file ends before the " + IntToStr(rows) + " rows of " + IntToStr(rowLength) +
              " values from " + LineNo(first) + " are complete";
        return false;
    }
    values.resize(size_t(rows) * size_t(rowLength));
    double* out = values.data();
    // Both limits start at 0, so the range includes zero: values from 0.2 to 0.9 give 0 and 0.9.
    // They reach lo and hi at the end, which leaves both at 0 after a failure.
    double l = 0, h = 0;
    size_t k = first;
    for (int64_t r = 0; r < rows; ++r)
        for (int64_t left = rowLength; left > 0; left -= 6, ++k) {
            const size_t n = size_t(std::min<int64_t>(left, 6));
            // The values go straight into the grid; `out` moves on in the loop further down, after
            // the line has passed its checks.
            if (ReadCubeValueLine(lines[k], n, out) != n) {
                why = "a value of " + LineNo(k) + " is not a number";
                values.clear();
                return false;
            }
            // The file ends in the grid's last line: it may be cut inside it.
            if (r + 1 == rows && left <= 6 && k + 1 == lines.size())
                if (const std::string cut = CubeLastValueCut(lines[k], n - 1, k > first ? std::string_view(lines[k - 1]) : "");
                    !cut.empty()) {
                    why = LineNo(k) + ": " + cut.substr(0, cut.size() - 1);  // (the caller ends the sentence)
                    values.clear();
                    return false;
                }
            for (size_t f = 0; f < n; ++f, ++out) {
                if (*out >= h) h = *out;
                if (*out < l) l = *out;
            }
        }
    lo = l;
    hi = h;
    return true;
}

template <class Lines>
bool ReadCubeValues(const Lines& lines, size_t first, const CubeHeader& h, std::vector<double>& values,
                    double& lo, double& hi, std::string& why) {
    // A row runs along z, and there is one for each pair of x and y. The cast comes before the
    // product so that it is formed in 64 bits: 80 x 80 x 80 gives 6400 rows of 14 lines, 89600
    // lines in all.
    if (!ReadCubeRows(lines, first, int64_t(h.NX) * h.NY, h.NZ, values, lo, hi, why)) {
        why = "the grid of " + Shape(h) + " points: " + why;
        return false;
    }
    return true;
}

// The templates are defined in this source file, so other sources can link just the two line
// containers instantiated here; a further container needs its own lines.
template bool ReadCubeHeader(const StringList&, size_t, CubeHeader&, std::string&);
template bool ReadCubeHeader(const std::vector<std::string_view>&, size_t, CubeHeader&, std::string&);
template bool ReadCubeRows(const StringList&, size_t, int64_t, int64_t, std::vector<double>&, double&, double&,
                           std::string&);
template bool ReadCubeRows(const std::vector<std::string_view>&, size_t, int64_t, int64_t, std::vector<double>&,
                           double&, double&, std::string&);
template bool ReadCubeValues(const StringList&, size_t, const CubeHeader&, std::vector<double>&, double&, double&,
                             std::string&);
template bool ReadCubeValues(const std::vector<std::string_view>&, size_t, const CubeHeader&, std::vector<double>&,
                             double&, double&, std::string&);

void LoadNewGAMESSPunchpunforElDensElPot1Click(Session& s) {
    // Without a file from the dialog nothing is loaded or repainted; after a refused load the
    // repaint still runs.
    if (!ResultDialog(s, kElDensParams)) return;
    LoadGamessPunchElDensElPot(s);
    s.FormPaint();
}

void LoadGamessPunchElDensElPot(Session& s) {
    if (!s.Load.CurrentFileName.empty()) {
        s.log.Add("Extracting ElDens and ElPot...");
        s.log.Add("It may take several minutes. Please wait patiently.");
    }
    // L refers to the views inside `entry`, which therefore has to live until the last line has
    // been read.
    ResultEntry entry;
    if (!OpenResultFile(s, kElDensParams, entry)) return CloseResultReader(s);
    const std::vector<std::string_view>& L = entry.Views;

    // The first group may be the density; the potential is looked for from
    // three lines below it.
    const size_t m1 = FirstFrom(L, 0, "$CUBE");
    const bool density = m1 != std::string::npos && ContainsText(LineAt(L, m1 + 1), "ELECTRON DENSITY");
    // The test for npos comes first because adding 3 to it would wrap round to the start of the
    // file.
    const size_t m2 = m1 == std::string::npos ? m1 : FirstFrom(L, m1 + 3, "$CUBE");
    bool potential = m2 != std::string::npos && ContainsText(LineAt(L, m2 + 1), "ES POTENTIAL");
    if (s.Verbose()) {
        if (density) s.log.Add("Electron Density Data was found.");
        if (potential) s.log.Add("Electrostatic Potential Data was found.");
    }

    LoadFrame frame(s);
    // Shared way out for a file that cannot be used: it logs the reasons, refuses the frame,
    // restores the caption and closes the reader. `broken` adds a message box before it.
    auto refuse = [&](std::initializer_list<std::string> why) {
        for (const auto& w : why) s.log.Add(w);
        frame.Refuse("");
        s.log.Add("The model on the screen was kept.");
        RestoreCaption(s, entry.OldCaptionPath);
        CloseResultReader(s);
    };
    if (!density && !potential)
        return refuse({"Warning: Loaded file does not contain", "Electron Density or Electrostatic Potential data!"});
    auto broken = [&](const std::string& why) {
        const std::string msg = "Warning: The $CUBE data of " + s.Load.CurrentFileName + " cannot be read: " + why + ".";
        s.prompt().Message(msg);
        refuse({msg});
    };

    // The atoms of the base group (bohr).
    const size_t base = density ? m1 : m2;
    CubeHeader h;
    std::string why;
    if (!ReadCubeHeader(L, base, h, why)) return broken(why);
    ImportResult result;
    ImportedStructure& st = result.Structure;
    st.BondsByDistance = true;
    for (int i = 0; i < h.N; ++i) {
        // The bounds test on k also stops a stated atom count that is larger than the file.
        const size_t k = base + 7 + size_t(i);
        const std::string_view line = LineAt(L, k);
        int z = 0;
        double f[4];
        // An atom line holds the atomic number, a charge and x, y, z. The charge in f[0] is not
        // used, so c points past it, and the fixed columns skip from column 5 to offset 17.
        const double* c = f + 1;
        if (k >= L.size() ||
            (!BlankFields(line, z, f, 4) &&
             (!IntField(line, 1, 5, z) || !CubeNumberField(line, 17, 12, f[1]) ||
              !CubeNumberField(line, 29, 12, f[2]) || !CubeNumberField(line, 41, 12, f[3]))))
            return broken("the atom on " + LineNo(k) + " cannot be read");
        st.Element.push_back(AtomicNumberToAtomName(z));
        st.X.push_back(c[0] * kBohrInAngstrom);
        st.Y.push_back(c[1] * kBohrInAngstrom);
        st.Z.push_back(c[2] * kBohrInAngstrom);
    }

    // Both grids are read before the model changes.
    std::vector<double> dens, pot;
    double dLo = 0, dHi = 0, pLo = 0, pHi = 0;
    // h.N belongs to the density group here, since that group is the base whenever it exists.
    if (density && !ReadCubeValues(L, m1 + size_t(h.N) + 7, h, dens, dLo, dHi, why)) return broken(why);
    StringList notes;
    if (potential) {
        CubeHeader hp = h;
        // Without a density the base is the potential's own group, and its header is already in h.
        if (m2 != base && !ReadCubeHeader(L, m2, hp, why)) return broken(why);
        if (hp.NX != h.NX || hp.NY != h.NY || hp.NZ != h.NZ) {
            // A differing shape is no reason to refuse the file: the density still loads. The note
            // waits in `notes` until the import has been committed.
            notes.push_back("Warning: The potential grid (" + Shape(hp) + ") differs from the density grid (" +
                            Shape(h) + "); the potential was not loaded.");
            potential = false;
        } else if (!ReadCubeValues(L, m2 + size_t(hp.N) + 7, hp, pot, pLo, pHi, why)) {
            return broken(why);
        }
    }

    // Centring would move the atoms while the grid keeps the origin from the file, so it is
    // switched off before the import.
    if (s.Menu.Checked("AutoCentering")) {
        s.Menu.SetChecked("AutoCentering", false);
        s.log.Add("*** Auto Centering : OFF ***");
    }
    // The grids are still local at this point, so a failed commit leaves the orbital state
    // untouched.
    if (!CommitImport(s, frame, kElDensWords, std::move(result))) {
        RestoreCaption(s, entry.OldCaptionPath);
        return CloseResultReader(s);
    }
    UnbindSave(s);
    for (const auto& n : notes) s.log.Add(n);

    OrbitalState& o = s.Orbitals;
    StoreCubeShape(h, o);
    // Both grids are assigned even when the file has just one; the empty vector then replaces what
    // an earlier load left, and the two flags tell which grid is present.
    o.CubeGrid = std::move(dens);
    o.PotentialGrid = std::move(pot);
    o.CubeDensityLoaded = density;
    o.PotentialLoaded = potential;
    o.ElDensPotPunchKind = 0;
    o.ElDensMin = dLo;
    o.ElDensMax = dHi;
    o.ElPotMin = pLo;
    o.ElPotMax = pHi;
    o.DropGridsOfOtherShape();  // cube orbitals of another grid
    if (s.Verbose()) {
        s.log.Add("nxcube : " + IntToStr(h.NX));
        s.log.Add("nycube : " + IntToStr(h.NY));
        s.log.Add("nzcube : " + IntToStr(h.NZ));
        if (density) {
            s.log.Add("ElDensMin : " + FloatToStr(dLo));
            s.log.Add("ElDensMax : " + FloatToStr(dHi));
        }
        if (potential) {
            s.log.Add("ElPotMin : " + FloatToStr(pLo));
            s.log.Add("ElPotMax : " + FloatToStr(pHi));
        }
    }
    s.log.Add("Extraction of ElDens/ElPot : Done");
    s.Menu.SetEnabled("ElDensandElPot1", true);
    EnableAsWaitedFor(s, "IsosurfaceProperties1");
    for (const char* item : {"NormalModeViewer1", "MolecularOrbitalViewer1", "IRCDataViewer1", "CUBEMOViewer1",
                             "ADMPBOMDTrajectoryViewer1"})
        s.Menu.SetEnabled(item, false);
    StyleState& st2 = s.Scene.Styles;
    st2.PAAVertexX.clear();
    st2.PAAVertexY.clear();
    st2.PAAVertexZ.clear();
    // The count is reset along with the three arrays, since a count above zero would reach past
    // their ends.
    st2.PAAVertexCount = 0;
    CloseResultReader(s);
}

}  // namespace vx
