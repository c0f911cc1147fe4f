/*
 * Takes the MO eigenvalues of one spin from the text of a Gaussian or GAMESS/Firefly output and
 * puts them in that spin's level window. The two readers work only on the lines they are given and
 * return a result whose End tells how the read went; the two loaders ask for the file, log the
 * notes and change the session. Both readers start from the last matching block, find values by
 * fixed columns and line lengths, and refuse a block that looks cut. After a good read the loaders
 * show the levels, load the file as the model under a guard that keeps the viewers of an unchanged
 * molecule, and repaint once the guard has ended.
 */
#include "orbitals/MOLevelReaders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>

#include "common/FileText.h"
#include "gamess/GamessOutput.h"
#include "gamess/GaussianOutput.h"
#include "io/LoadState.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr size_t npos = std::string::npos;

// The result is a zero-based index. A start at or past the end, npos included, gives npos, so the
// result of a failed search can be passed on as a start.
size_t FirstFrom(const StringList& lines, size_t from, std::string_view text) {
    for (size_t k = from; k < lines.size(); ++k)
        if (ContainsText(lines[k], text)) return k;
    return npos;
}

std::string LineNumber(size_t k) { return IntToStr(int64_t(k) + 1); }

std::string NotANumber(std::string_view field, size_t k) {
    return "Warning: The MO eigenvalue \"" + std::string(field) + "\" on line " + LineNumber(k) +
           " is not a number; nothing was changed.";
}

std::string CutShort(size_t k) {
    return "Warning: The MO eigenvalues run past the end of the file (line " + LineNumber(k) +
           "); nothing was changed.";
}

std::string CutBlock(size_t first, size_t read, size_t stated, std::string_view what) {
    return "Warning: The MO block from line " + LineNumber(first) + " is cut short: " + IntToStr(int64_t(read)) +
           " of " + IntToStr(int64_t(stated)) + " " + std::string(what) + "; nothing was changed.";
}

// The file's folder and its name without the folder.
std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }
std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// ---- Gaussian ---------------------------------------------------------------

constexpr std::array<std::string_view, 6> kGaussianVersions{"Gaussian 03:", "Gaussian 98:", "Gaussian 09:",
                                                            "Gaussian 16:", "Gaussian 94:", "Gaussian 90:"};

// The values on the last line of a block, from its length.
int ValuesOnLastLine(size_t length) {
    // A line of n values is 28 + 10 * n characters long: 58 gives 3. Any other length, for example
    // one with trailing blanks, gives 0 and the line adds no level.
    switch (length) {
        case 78: return 5;
        case 68: return 4;
        case 58: return 3;
        case 48: return 2;
        case 38: return 1;
        default: return 0;
    }
}

// The symmetry labels "(AG)" of one list ("Occupied" or "Virtual") of the
// "Orbital symmetries:" block between `from` and `to`: its first line and the
// lines that go on with labels. Nothing when the list is absent.
std::optional<size_t> SymmetryLabels(const StringList& L, size_t from, size_t to, std::string_view list) {
    for (size_t k = from; k < to && k < L.size(); ++k) {
        const std::string_view t = TrimView(L[k]);
        if (t.substr(0, list.size()) != list) continue;
        // Each label opens with one parenthesis, so counting them counts orbitals: "Occupied (A1)
        // (A1) (B2)" gives 3.
        size_t n = size_t(std::count(t.begin(), t.end(), '('));
        // A list goes on only while the trimmed line begins with a parenthesis; the first other
        // line ends it.
        for (size_t j = k + 1; j < to && j < L.size() && TrimView(L[j]).substr(0, 1) == "("; ++j)
            n += size_t(std::count(L[j].begin(), L[j].end(), '('));
        return n;
    }
    return std::nullopt;
}

// The occupied and virtual counts the output states for the block at `occ`
// of the analysis at `pop`: the lists of its "Orbital symmetries:" (the beta
// part for beta lines).
struct StatedLevels {
    // An empty value means the output states no count, which differs from a stated 0: the cut test
    // skips the comparison for it.
    std::optional<size_t> Occupied, Virtual;
};
StatedLevels GaussianStatedLevels(const StringList& L, size_t pop, size_t occ) {
    StatedLevels r;
    size_t k = FirstFrom(L, pop, "Orbital symmetries:");
    // The symmetry block has to stand between the analysis and its eigenvalues; one found further
    // on belongs to something else, so both counts stay empty.
    if (k == npos || k >= occ) return r;
    // The part is chosen from the text of the eigenvalue line, not from the spin asked for. When a
    // beta request has fallen back to alpha lines, the alpha lists are therefore counted.
    if (ContainsText(L[occ], "Beta ")) {
        k = FirstFrom(L, k, "Beta Orbitals:");
        if (k == npos || k >= occ) return r;
    }
    size_t v = FirstFrom(L, k, "Virtual");
    // Without a "Virtual" list before the eigenvalues, the occupied search runs up to `occ` and
    // the virtual count stays empty.
    if (v == npos || v > occ) v = occ;
    r.Occupied = SymmetryLabels(L, k, v, "Occupied");
    if (v < occ) r.Virtual = SymmetryLabels(L, v, occ, "Virtual");
    return r;
}

const char* GaussianNoBlock(Spin spin) {
    return spin == Spin::Alpha ? "Warning: No MO Eigen Values found" : "Warning: No MO Eigen Values found.";
}

}  // namespace

// Finds the last population analysis, then the first occupied and virtual lines after it, reads
// both lists by column and checks their sizes against the symmetry lists. Energies is filled only
// at the very end, so a result that is not Read carries none.
GaussianLevelRead ReadGaussianLevels(const StringList& L, Spin spin) {
    GaussianLevelRead r;
    bool gaussian = false;
    for (size_t k = 0; k < L.size() && !gaussian; ++k)
        for (size_t m = 0; m < kGaussianVersions.size(); ++m)
            if (ContainsText(L[k], kGaussianVersions[m])) {
                gaussian = true;
                // Depends on the order of kGaussianVersions: entries 4 and 5 are the 94 and 90
                // texts. A new version with full support has to go before them.
                if (m >= 4) r.Notes.push_back("### Gaussian 90 and 94 are not fully supported. ###");
                break;
            }
    r.Notes.push_back("parsing Gaussian output ...");

    // The last population analysis.
    size_t P = npos;
    for (size_t k = L.size(); k-- > 0;)
        if (ContainsText(L[k], "Population analysis using")) {
            P = k;
            break;
        }
    if (!gaussian || P == npos || P == 0) {
        r.Notes.push_back(GaussianNoBlock(spin));
        r.End = LevelReadEnd::NoBlock;
        return r;
    }

    const bool beta = spin == Spin::Beta;
    size_t O = FirstFrom(L, P, beta ? "Beta  occ. eigenvalues" : "occ. eigenvalues");
    // The search starts at the occupied lines, so the virtual list found is the one that follows
    // them and not one from earlier in the file.
    size_t V = FirstFrom(L, O == npos ? 0 : O, beta ? "Beta virt. eigenvalues" : "virt. eigenvalues");
    // If either beta list is missing, both are looked up again as alpha lines from the same
    // analysis. A list whose alpha search fails keeps what the beta search gave.
    if (beta && (O == npos || V == npos)) {
        r.Notes.push_back("WARNING : No Beta MO Eigen Values found.");
        r.Notes.push_back("But I try to find Alpha MO eigen values instead of Beta ones.");
        if (const size_t o = FirstFrom(L, P, "Alpha  occ. eigenvalues"); o != npos) O = o;
        if (const size_t v = FirstFrom(L, O == npos ? 0 : O, "Alpha virt. eigenvalues"); v != npos) V = v;
    }
    if (O == npos || O == 0 || V == npos || V <= O) return r;  // Nothing

    // Everything from O up to V counts as occupied lines, which makes L[V - 1] the last of them.
    // There is at least one virtual line, since V itself matched, so the index for lastVirt is
    // valid too.
    const size_t nOccLines = V - O;
    size_t nVirtLines = 0;
    while (V + nVirtLines < L.size() && ContainsText(L[V + nVirtLines], "virt. eigenvalues")) ++nVirtLines;
    const int lastOcc = ValuesOnLastLine(L[V - 1].size());
    const int lastVirt = ValuesOnLastLine(L[V + nVirtLines - 1].size());

    std::vector<double> energies;
    energies.reserve(5 * (nOccLines + nVirtLines));
    auto readBlock = [&](size_t first, size_t count, int onLast) {
        for (size_t k = first; k < first + count; ++k) {
            // Only the last line of a list may be short; those before it must hold five values.
            // Two lines, the last of length 58, give 5 + 3 = 8 levels.
            const int values = k + 1 == first + count ? onLast : 5;
            for (int j = 0; j < values; ++j) {
                // The first field is columns 29 to 38 and the fifth 69 to 78, which agrees with
                // the line lengths in ValuesOnLastLine. Fields are cut by column because wide
                // numbers may touch with no blank between them.
                const std::string_view field = TrimView(ColView(L[k], 29 + 10 * j, 38 + 10 * j));
                const std::optional<double> v = ParseFloat(field);
                if (!v) {
                    r.Error = NotANumber(field, k);
                    return false;
                }
                energies.push_back(*v);
            }
        }
        return true;
    };
    if (!readBlock(O, nOccLines, lastOcc)) {
        r.End = LevelReadEnd::Failed;
        return r;
    }
    // Has to be taken between the two reads: the count at this point is the number of occupied
    // levels, from which the HOMO and the cut test are worked out.
    const size_t occupied = energies.size();
    if (!readBlock(V, nVirtLines, lastVirt)) {
        r.End = LevelReadEnd::Failed;
        return r;
    }
    // Happens when the last line of each list has an unknown length and no full line precedes it.
    // Going on would also call std::clamp with an upper bound of 0 below its lower bound of 1.
    if (energies.empty()) {
        r.Error = GaussianNoBlock(spin);
        r.End = LevelReadEnd::Failed;
        return r;
    }
    // A list shorter than the output states is a cut file; without the
    // stated counts, a list that runs to the end of the file is one too.
    const StatedLevels stated = GaussianStatedLevels(L, P, O);
    // The stated counts are lower bounds: 8 levels read of 10 stated is refused, while more than
    // stated passes.
    const size_t virtuals = energies.size() - occupied;
    std::string cut;
    if (stated.Occupied && occupied < *stated.Occupied)
        cut = CutBlock(O, occupied, *stated.Occupied, "occupied levels");
    else if (stated.Virtual && virtuals < *stated.Virtual)
        cut = CutBlock(O, virtuals, *stated.Virtual, "virtual levels");
    else if (!stated.Virtual && V + nVirtLines >= L.size())
        cut = "Warning: The MO eigenvalues from line " + LineNumber(O) +
              " run to the end of the file, which looks cut; nothing was changed.";
    if (!cut.empty()) {
        r.Error = std::move(cut);
        r.End = LevelReadEnd::Failed;
        return r;
    }
    // Ascending; equal energies keep their order.
    std::stable_sort(energies.begin(), energies.end());
    r.Energies = std::move(energies);
    // The HOMO is a position counted from 1 in the sorted list: 8 occupied levels give 8. With no
    // occupied level it is 1.
    r.Homo = std::clamp(int(occupied), 1, int(r.Energies.size()));
    r.End = LevelReadEnd::Read;
    return r;
}

namespace {

// The output a level window reads is loaded as the model again. When that
// gives the same atoms at the same coordinates, the orbitals drawn and the
// orbital viewers stay as they were: the after-load reset's viewer hooks are
// bridged for the length of the load (a load runs on the main thread, one at
// a time), and the viewer items and flags it clears are put back. Another
// molecule closes the viewers as any load does.
class SameModelReload {
public:
    // Records the atoms, menu items and viewer flags, then puts its own hooks in place of the
    // session's. It must be built before the load, while the old molecule is still there.
    explicit SameModelReload(Session& s) : s_(s) {
        const Molecule& m = s.Mol;
        const size_t n = size_t(std::max(m.MaxAtmNum, 0));
        // With coordinate arrays shorter than the atom count there is nothing sound to compare.
        // active_ is not set, so the destructor does nothing and the load runs with the usual
        // hooks.
        if (n > m.AtomElement.size() || n > m.AtomX.size() || n > m.AtomY.size() || n > m.AtomZ.size()) return;
        for (size_t i = 0; i < n; ++i) element_.emplace_back(m.AtomElement[i].str());
        x_.assign(m.AtomX.begin(), m.AtomX.begin() + std::ptrdiff_t(n));
        y_.assign(m.AtomY.begin(), m.AtomY.begin() + std::ptrdiff_t(n));
        z_.assign(m.AtomZ.begin(), m.AtomZ.begin() + std::ptrdiff_t(n));
        for (size_t k = 0; k < kItems.size(); ++k) enabled_[k] = s.Menu.Enabled(kItems[k]);
        viewerOpen_ = s.Windows.MOViewerOpen;
        const OrbitalState& o = s.Orbitals;
        iso_ = o.IsosurfaceShown;
        iso2_ = o.IsosurfaceShown2;
        punch_ = o.PunchOrbitalsLoaded;
        cubeEnergies_ = o.CubeMOEnergyCount;
        release22_ = o.ReleaseForm22;
        replaced31_ = o.ModelReplaced31;
        active_ = this;
        s.Orbitals.ReleaseForm22 = &Release22;
        s.Orbitals.ModelReplaced31 = &Replaced31;
    }
    ~SameModelReload() {
        // True only for a guard that finished its constructor; one that returned early has no
        // saved hooks to put back.
        if (active_ != this) return;
        active_ = nullptr;
        OrbitalState& o = s_.Orbitals;
        // The hooks are put back whatever was loaded. Only the menu items and flags below depend
        // on the molecule being the same.
        o.ReleaseForm22 = release22_;
        o.ModelReplaced31 = replaced31_;
        if (!Same(s_)) return;
        for (size_t k = 0; k < kItems.size(); ++k) s_.Menu.SetEnabled(kItems[k], enabled_[k]);
        s_.Windows.MOViewerOpen = viewerOpen_;
        o.IsosurfaceShown = iso_;
        o.IsosurfaceShown2 = iso2_;
        o.PunchOrbitalsLoaded = punch_;
        o.CubeMOEnergyCount = cubeEnergies_;
    }
    SameModelReload(const SameModelReload&) = delete;
    SameModelReload& operator=(const SameModelReload&) = delete;

private:
    static constexpr std::array<const char*, 3> kItems = {"MolecularOrbitalViewer1", "ElDensandElPot1",
                                                          "CUBEMOViewer1"};

    // Compares the session's present molecule with the recorded one: same count, same elements in
    // the same order, each coordinate within the tolerance. The sizes are tested first so that the
    // loop cannot index past an array.
    bool Same(const Session& s) const {
        const Molecule& m = s.Mol;
        const size_t n = element_.size();
        if (m.MaxAtmNum != int(n) || m.AtomElement.size() < n || m.AtomX.size() < n || m.AtomY.size() < n ||
            m.AtomZ.size() < n)
            return false;
        constexpr double kSamePlace = 1e-6;  // Angstrom
        for (size_t i = 0; i < n; ++i)
            if (m.AtomElement[i] != element_[i] || std::fabs(m.AtomX[i] - x_[i]) > kSamePlace ||
                std::fabs(m.AtomY[i] - y_[i]) > kSamePlace || std::fabs(m.AtomZ[i] - z_[i]) > kSamePlace)
                return false;
        // Two empty molecules do not count as the same, so a load that leaves no atoms resets the
        // viewers as usual.
        return n > 0;
    }
    // Stands in for the session's hook during the load. It passes the call on only if the molecule
    // now in the session differs, so the answer depends on the atoms being replaced before the
    // hook is called.
    static void Release22(Session& s) {
        if (active_ && !active_->Same(s) && active_->release22_) active_->release22_(s);
    }
    static void Replaced31(Session& s) {
        if (active_ && !active_->Same(s) && active_->replaced31_) active_->replaced31_(s);
    }

    // The hooks are plain function pointers that receive only the session, so they reach the guard
    // through this static. It holds one guard at a time.
    static inline SameModelReload* active_ = nullptr;
    Session& s_;
    std::vector<std::string> element_;
    std::vector<double> x_, y_, z_;
    std::array<bool, kItems.size()> enabled_{};
    bool viewerOpen_ = false, iso_ = false, iso2_ = false, punch_ = false;
    size_t cubeEnergies_ = 0;
    void (*release22_)(Session&) = nullptr;
    void (*replaced31_)(Session&) = nullptr;
};

}  // namespace

// Asks for a file, reads its levels into the window of `spin`, and on success loads the same file
// as the model. It does nothing when the window is not held. The later exits set
// DialogFolderReset.
void LoadGaussianLevels(Session& s, Spin spin) {
    MOLevelsForm* f = HeldMOLevelsForm(s, spin);
    if (!f) return;
    const bool beta = spin == Spin::Beta;
    std::error_code ec;
    // The error_code overload makes a missing or unreadable folder give false instead of an
    // exception; the base folder is then offered.
    const std::string folder = std::filesystem::is_directory(s.Set.Gaussian, ec) ? s.Set.Gaussian : s.Set.GaussianBase;
    s.Load.CurrentFileName = s.prompt().OpenFileName("Load new Gaussian Output for MO Eigenvalues",
                                                     "Gaussian output ( *.out/*.log )|*.out;*.log", folder);
    const std::string path = s.Load.CurrentFileName;
    // Edit3 is overwritten before the file is read, so the old name is kept here to be put back
    // when the file has no eigenvalue block.
    const std::string savedName = f->Edit3;
    if (s.Verbose() && !path.empty()) s.log.Add("Gaussian Output: " + path);
    if (!FileExists(path)) {
        if (!path.empty()) s.log.Add("Warning: File does not exist : Gaussian Output for MO Eigenvalues");
        s.Load.DialogFolderReset = true;
        return;
    }
    s.Set.Gaussian = FolderOf(path);
    f->Edit3 = NameOf(path);
    f->Label4 = "Gaussian Output";
    s.log.Add(beta ? "---------New Gaussian Output for Beta MO Eigenvalues --------"
                   : "---------New Gaussian Output for MO Eigenvalues --------");
    StringList& lines = s.Gaussian.OutputLines;
    lines.clear();
    if (!LoadLines(path, lines)) {
        s.log.Add("Warning: The file cannot be read : " + path);
        s.Load.DialogFolderReset = true;
        return;
    }

    // The result owns copies of what it took from the lines, so nothing below depends on the line
    // buffer once the model is loaded again.
    GaussianLevelRead r = ReadGaussianLevels(lines, spin);
    for (const std::string& line : r.Notes) s.log.Add(line);
    switch (r.End) {
        case LevelReadEnd::NoBlock: f->Edit3 = savedName; break;
        case LevelReadEnd::Nothing: break;
        case LevelReadEnd::Failed: s.log.Add(r.Error); break;
        case LevelReadEnd::Read:
            f->ShowLoadedLevels(s, std::move(r.Energies), r.Homo);
            s.log.Add(beta ? "Extraction of Gaussian Beta MO Eigenvalues : Done"
                           : "Extraction of Gaussian MO Eigenvalues : Done");
            {
                // The braces end the guard before FormPaint, so the repaint already sees the
                // restored hooks, menu items and viewer flags.
                const SameModelReload keep(s);
                LoadGaussian(s);
            }
            s.FormPaint();
            break;
    }
    s.Load.DialogFolderReset = true;
}

// ---- GAMESS / Firefly ----------------------------------------------------------

namespace {

// The run of blanks is part of the first two texts: lines where the words follow closely on other
// text are not taken for headers.
bool OrbitalHeader(std::string_view line) {
    return ContainsText(line, "          MOLECULAR ORBITALS") || ContainsText(line, "          EIGENVECTORS") ||
           ContainsText(line, "OPTIMIZED ORBITALS");
}

// Current GAMESS (US) and Firefly outputs of an unrestricted run put a set
// marker a few lines above the header of each set's block.
enum class DashedSet { None, Alpha, Beta };
// Looks at the four lines above the header at most, nearest first. None means the block names no
// spin.
DashedSet DashedSetAbove(const StringList& L, size_t header) {
    for (size_t k = header; k-- > 0 && header - k <= 4;) {
        if (ContainsText(L[k], "----- ALPHA SET -----")) return DashedSet::Alpha;
        if (ContainsText(L[k], "----- BETA SET -----")) return DashedSet::Beta;
    }
    return DashedSet::None;
}

}  // namespace

// Finds the last block of the spin, reads the header counts, then steps through the block in rows
// of up to five orbitals. numAO and loadedSetUHF only set how far the list is padded; they do not
// affect which values are read. Energies and Labels are meant for use only when End is Read.
GamessLevelRead ReadGamessLevels(const StringList& L, Spin spin, int numAO, bool loadedSetUHF) {
    GamessLevelRead r;
    const bool alpha = spin == Spin::Alpha;
    // The notes gathered so far stay in the result, so the loader logs them before the error.
    auto failed = [&](std::string why) {
        r.Error = std::move(why);
        r.End = LevelReadEnd::Failed;
        return r;
    };
    auto lineAt = [&](size_t k) -> const std::string* { return k < L.size() ? &L[k] : nullptr; };

    r.Recognised = IsGamessOutputText(L);
    std::string kindLine;
    r.IsGamessUS = OutputIsGamessUS(L, kindLine, "*** Perhaps, WinGamess Output***");
    r.Notes.push_back(kindLine);

    // The last orbital block of the window's spin.
    const std::string_view setMarker = alpha ? "**** ALPHA SET ****" : "**** BETA SET ****";
    bool mcscf = false;
    size_t S = npos;
    // Moves the start four lines on when the expected eigenvalue line holds a "CHECK" text
    // instead. It returns false if the start is already past the end of the file.
    auto checkLookUp = [&](size_t& start) {
        const std::string* line = lineAt(start);
        if (!line) return false;
        if (ContainsText(*line, "CHECK")) start += 4;
        return true;
    };
    // Going backwards and stopping at the first hit gives the last block, so in a run with several
    // steps the final orbitals are used.
    for (size_t k = L.size(); k-- > 0 && S == npos;) {
        const std::string& line = L[k];
        if (ContainsText(line, setMarker)) {
            r.SetMarker = true;
            S = k + 3;
            if (alpha && !checkLookUp(S)) return failed(CutShort(S));
            if (!alpha && !lineAt(S)) return failed(CutShort(S));
        } else if (OrbitalHeader(line)) {
            const DashedSet set = DashedSetAbove(L, k);
            // Only a block marked for the other spin is passed over. A header without a set marker
            // is accepted for either spin, so a beta request on a restricted output reads its
            // single block.
            if (set == (alpha ? DashedSet::Beta : DashedSet::Alpha)) continue;  // the other spin's block
            if (set != DashedSet::None) {
                r.SetMarker = true;
            } else if (ContainsText(line, "MCHF") || ContainsText(line, "MCSCF")) {
                r.Notes.push_back("*** MCSCF calculation ***");
                mcscf = true;
            }
            // The first eigenvalue line is 4 lines below a header but 3 below a starred set
            // marker, so the two cases need their own offsets.
            S = k + 4;
            if (!checkLookUp(S)) return failed(CutShort(S));
        }
    }
    r.OrbitalEnergiesRead = S != npos;

    if (mcscf) {
        size_t first = npos;
        for (size_t k = L.size(); k-- > 0 && first == npos;)
            if (ContainsText(L[k], "STATE #    1") || ContainsText(L[k], "STATE   1  ENERGY")) first = k;
        // The state summary is copied up to its end line; without one it is not shown.
        size_t stop = npos;
        for (size_t k = first; first != npos && k < L.size() && stop == npos; ++k)
            if (r.IsGamessUS ? ContainsText(L[k], "ENERGY COMPONENTS") ||
                                   ContainsText(L[k], "THE INITIAL GEOMETRY IS ALREADY CONVERGED")
                             : ContainsText(L[k], "properties for the MCSCF density") || ContainsText(L[k], "$VIB"))
                stop = k;
        if (stop != npos)
            for (size_t k = first; k < stop; ++k) r.Notes.push_back(L[k]);
    }

    if (!r.Recognised || !r.OrbitalEnergiesRead) {
        // A file with orbitals that is not recognised as GAMESS leaves End at its default; only a
        // missing block sets NoBlock, on which the loader restores the old file name.
        if (!r.Recognised) r.Notes.push_back("Warning: Loaded file is not a GAMESS Output!");
        if (!r.OrbitalEnergiesRead) {
            r.Notes.push_back("Warning: There is no MO data!");
            r.End = LevelReadEnd::NoBlock;
        }
        return r;
    }
    r.Start = S;

    GamessHeaderCounts& c = r.Counts;
    if (const size_t ecp = FirstFrom(L, 0, "THE ECP RUN REMOVES"); ecp != npos) {
        const std::optional<int> n = ParseInt(TrimView(ColView(L[ecp], 22, 25)));
        if (!n) return failed("Warning: The core electron count on line " + LineNumber(ecp) + " is not a number.");
        c.IsEcpRun = true;
        c.EcpRemovedElectrons = *n;
        if (alpha) r.Notes.push_back("The ECP run removes " + IntToStr(*n) + " electrons.");
    }
    {
        struct Marker {
            std::string_view Text;
            int* Field;
        };
        const std::array<Marker, 4> markers{{
            {r.IsGamessUS ? "NUMBER OF CARTESIAN GAUSSIAN BASIS FUNCTIONS" : "TOTAL NUMBER OF BASIS FUNCTIONS",
             &c.NumBasisFunctions},
            {"NUMBER OF ELECTRONS", &c.MOElectronCount},
            {"NUMBER OF OCCUPIED ORBITALS (ALPHA)", &c.NumOccAlpha},
            {"NUMBER OF OCCUPIED ORBITALS (BETA )", &c.NumOccBeta},
        }};
        // The counts stand in four columns, 49 to 52 in a GAMESS (US) output and 40 to 43
        // otherwise.
        const int first = r.IsGamessUS ? 49 : 40;
        bool done = false;
        for (size_t k = 0; k < L.size() && !done; ++k)
            for (size_t m = 0; m < markers.size(); ++m)
                if (ContainsText(L[k], markers[m].Text)) {
                    const std::optional<int> n = ParseInt(TrimView(ColView(L[k], first, first + 3)));
                    if (!n) return failed("Warning: The count on line " + LineNumber(k) + " is not a number.");
                    *markers[m].Field = *n;
                    // The beta count ends the scan, so it must stay the last entry of `markers`.
                    // Until then a marker met again overwrites the earlier count.
                    done = m == 3;
                    break;
                }
        // Only the electron total is lowered here. The alpha and beta occupied counts stay as
        // printed and are corrected for the ECP further down.
        if (c.IsEcpRun) c.MOElectronCount -= c.EcpRemovedElectrons;
    }

    // The eigenvalue lines: the line above each label line, up to a "BETA".
    size_t rows = 0;
    int lastRow = 0;
    for (size_t k = S; k < L.size(); ++k) {
        const std::string& line = L[k];
        // A label line starts with ten blanks and has one of A, B, E, T or F in column 22, the
        // first letter of a symmetry label. The line above it holds the eigenvalues.
        if (k > 0 && line.size() >= 22 && line.compare(0, 10, "          ") == 0 &&
            std::string_view("ABETF").find(line[21]) != std::string_view::npos) {
            const size_t n = L[k - 1].size();
            // A row of n values is 15 + 11 * n characters long: 70 is a full row of five, and 48
            // gives (48 - 15) / 11 = 3 for the short last row.
            if (n == 70) ++rows;
            else if (n == 59 || n == 48 || n == 37 || n == 26) lastRow = int(n - 15) / 11;
        }
        if (ContainsText(line, "BETA")) break;
    }
    r.Notes.push_back("The first eigen value is found at line " + LineNumber(S));

    StringList energyTexts;
    // From one eigenvalue line to the next there is one line per basis function and four more: the
    // eigenvalues, the labels and two before the next row. With 20 basis functions the third row
    // is at S + 48.
    const size_t stride = size_t(std::max(c.NumBasisFunctions, 0)) + 4;
    // The pass with b equal to rows is the short last row, skipped when there is none. Twelve
    // orbitals are read as 5, 5 and 2.
    for (size_t b = 0; b <= rows; ++b) {
        const int values = b < rows ? 5 : lastRow;
        if (values == 0) continue;
        const size_t k = S + b * stride;
        if (k + 1 >= L.size()) return failed(CutShort(k + 1));
        for (int j = 0; j < values; ++j) {
            energyTexts.push_back(Trim(ColView(L[k], 16 + 11 * j, 26 + 11 * j)));
            r.Labels.push_back(Trim(ColView(L[k + 1], 16 + 11 * j, 26 + 11 * j)));
        }
    }
    const size_t read = energyTexts.size();
    // The last row's coefficients and the line after them: a block the file
    // ends in is cut.
    if (read > 0) {
        // Subtracting 1 keeps a full last row from counting as a new one: 10 values give row index
        // 1, orbitals 6 to 10, and 12 give row index 2, orbitals 11 and 12.
        const size_t lastRow0 = (read - 1) / 5 * 5;  // orbitals before the last row
        const size_t k = S + (read - 1) / 5 * stride;
        if (k + stride - 2 >= L.size())
            return failed("Warning: The MO block from line " + LineNumber(S) +
                          " is cut short: the file ends in its row of orbitals " + IntToStr(int64_t(lastRow0) + 1) +
                          " to " + IntToStr(int64_t(read)) + " (" + IntToStr(c.NumBasisFunctions) +
                          " basis functions); nothing was changed.");
    }
    // The list is padded to the number of orbitals of the loaded basis, doubled for a UHF set.
    // `read` keeps the true count, on which the later checks rely.
    const size_t target = size_t(std::max(numAO, 0)) * (loadedSetUHF ? 2 : 1);
    if (read < target) {
        r.Dummies = target - read;
        r.Notes.push_back("The number of Molecular Orbitals in output file is");
        r.Notes.push_back(loadedSetUHF ? "less than (Basis Functions * 2). " : "less than that of Basis Functions. ");
        r.Notes.push_back(IntToStr(int64_t(r.Dummies)) + " dummy values (0.0000) are added to MO Energy List.");
        energyTexts.resize(target, "0.0000");
        r.Labels.resize(target, "---");
    }
    r.Energies.reserve(energyTexts.size());
    for (size_t i = 0; i < energyTexts.size(); ++i) {
        const std::optional<double> v = ParseFloat(energyTexts[i]);
        if (!v) {
            // Padded entries always parse, so a failing index belongs to a row that was read and
            // its line can be worked out from i.
            const size_t row = i / 5;
            return failed(NotANumber(energyTexts[i], S + row * stride));
        }
        r.Energies.push_back(*v);
    }
    // Padding may have filled the lists although nothing was read, so they are emptied again. Past
    // this point there is at least one real level.
    if (read == 0) {
        r.Notes.push_back("Warning: There is no MO data!");
        r.Energies.clear();
        r.Labels.clear();
        r.End = LevelReadEnd::Nothing;
        return r;
    }

    // Every occupied orbital the header states is in a whole block.
    int occupied = alpha ? c.NumOccAlpha : c.NumOccBeta;
    if (c.IsEcpRun) {
        const int n = c.EcpRemovedElectrons;
        // The removed electrons are split between the spins, alpha taking the odd one: 28 takes 14
        // from each, 5 takes 3 from alpha and 2 from beta.
        occupied -= n % 2 != 0 ? (alpha ? (n + 1) / 2 : (n - 1) / 2) : n / 2;
    }
    if (occupied > 0 && read < size_t(occupied)) {
        r.Energies.clear();
        r.Labels.clear();
        return failed(CutBlock(S, read, size_t(occupied), "occupied orbitals"));
    }

    const int levels = int(read);
    int homo = std::clamp(alpha ? c.NumOccAlpha : c.NumOccBeta, 1, levels);
    if (c.IsEcpRun) {
        const int n = c.EcpRemovedElectrons;
        homo -= n % 2 != 0 ? (alpha ? (n + 1) / 2 : (n - 1) / 2) : n / 2;
        homo = std::max(homo, 1);
    }
    r.Homo = homo;
    r.End = LevelReadEnd::Read;
    return r;
}

// Works like LoadGaussianLevels, but also stores the header counts, energies and labels in the
// orbital state before the file is loaded as the model.
void LoadGamessLevels(Session& s, Spin spin) {
    MOLevelsForm* f = HeldMOLevelsForm(s, spin);
    if (!f) return;
    const bool alpha = spin == Spin::Alpha;
    std::error_code ec;
    // The last folder used comes first; if it is gone, usePCGAMESS chooses between the two base
    // folders.
    const std::string folder = std::filesystem::is_directory(s.Set.Gamess, ec) ? s.Set.Gamess
                               : s.Set.usePCGAMESS                             ? s.Set.GamessBase
                                                                               : s.Set.WinGamessBase;
    s.Load.CurrentFileName = s.prompt().OpenFileName(
        alpha ? "Load new GAMESS Output for MO Eigenvalues" : "Load new GAMESS Output for Beta MO Eigenvalues",
        "Gamess output ( *out/*.log )|*.out;*.log", folder);
    const std::string path = s.Load.CurrentFileName;
    const std::string savedName = f->Edit3;
    if (s.Verbose() && !path.empty()) s.log.Add("GAMESS Output: " + path);
    if (!FileExists(path)) {
        if (!path.empty()) s.log.Add("Warning: The corresponding GAMESS Output does not exist.");
        s.Load.DialogFolderReset = true;
        return;
    }
    s.Set.Gamess = FolderOf(path);
    f->Edit3 = NameOf(path);
    f->Label4 = "GAMESS Output";
    StringList& lines = s.Gamess.GamessOutputLines;
    lines.clear();
    if (!LoadLines(path, lines)) {
        s.log.Add("Warning: The file cannot be read : " + path);
        s.Load.DialogFolderReset = true;
        return;
    }

    OrbitalState& o = s.Orbitals;
    // NumAO and MOIsUHF are those of the orbitals loaded before this file, so the padding fits the
    // tables already in the session.
    GamessLevelRead r = ReadGamessLevels(lines, spin, o.NumAO, o.MOIsUHF);
    s.Gamess.IsGamessUSOutput = r.IsGamessUS;
    for (const std::string& line : r.Notes) s.log.Add(line);
    switch (r.End) {
        case LevelReadEnd::NoBlock: f->Edit3 = savedName; break;
        case LevelReadEnd::Nothing: break;
        case LevelReadEnd::Failed: s.log.Add(r.Error); break;
        case LevelReadEnd::Read: {
            // The orbital tables' counts as the output header gives them
            // (the field names are those of the $VEC reader's tables).
            o.OrbitalEnergiesRead = true;
            o.NumOccMOAlpha = r.Counts.NumBasisFunctions;
            o.NumMOsInVec = r.Counts.MOElectronCount;
            o.NumOccMOBeta = r.Counts.NumOccAlpha;
            o.NumMOBeta = r.Counts.NumOccBeta;
            o.NumElectrons = r.Counts.EcpRemovedElectrons;
            o.IsUHF = r.Counts.IsEcpRun;
            // The window gets only the levels read, while the orbital state keeps the padded list.
            // The copy has to be made before r.Energies is moved from: 12 read and 8 dummies give
            // 12 levels here and 20 in the state.
            std::vector<double> levels(r.Energies.begin(), r.Energies.end() - std::ptrdiff_t(r.Dummies));
            (alpha ? o.MOEnergy : o.MOEnergyBeta) = std::move(r.Energies);
            (alpha ? o.MOSymmetry : o.MOSymmetryBeta) = std::move(r.Labels);
            f->ShowLoadedLevels(s, std::move(levels), r.Homo);
            s.log.Add("Extraction of GAMESS MO Eigenvalues : Done");
            {
                const SameModelReload keep(s);
                LoadGAMESS(s);
            }
            s.FormPaint();
            break;
        }
    }
    s.Load.DialogFolderReset = true;
}

}  // namespace vx
