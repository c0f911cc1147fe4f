/*
 * Reads two GAMESS FMO outputs and leaves the first one's pair table holding first minus second.
 * Button1Click drives the run: it parses the offsets, loads the first output into the session's
 * FmoData, and confirms through Revision that a new table arrived. LoadGamessOutput4FMO2 then
 * reads the second output into a local table, checks that the two can be matched, maps fragments
 * through a partner list and subtracts in place. Both readers take their path from
 * CurrentFileName, so it must be set before each call. The window serves one run and closes itself
 * afterwards.
 */
#include "fmo/analysis/OutputDifference.h"

#include <algorithm>
#include <filesystem>

#include "common/FileText.h"
#include "common/Text.h"
#include "fmo/analysis/FmoAnalysis.h"
#include "fmo/analysis/FmoOutputLoader.h"
#include "fmo/analysis/FmoOutputTables.h"
#include "fmo/analysis/PiedaChart.h"
#include "gamess/GamessOutput.h"
#include "io/LoaderCommon.h"
#include "session/Session.h"

namespace vx {

namespace {

const char* const kInvalidOffsets = "Warning : Offset1 and/or Offset2 are invalid.";

// first -= second over the matched pairs; pairs with an ignored fragment 0.
template <class T>
void Subtract(PairMatrix<T>& m, const PairMatrix<T>& d, const std::vector<int>& partner) {
    // Pairs are visited with i > j, so the diagonal keeps its values and a matrix without rows
    // passes through unchanged. The partner list needs an entry for each row of m, and an entry
    // that is not negative must be a valid row of d.
    const size_t n = m.Rows();
    for (size_t i = 1; i < n; ++i)
        for (size_t j = 0; j < i; ++j) {
            const int a = partner[i], b = partner[j];
            m.Set(i, j, a < 0 || b < 0 ? T{} : T(m(i, j) - d(size_t(a), size_t(b))));
        }
}

std::string Counts(int n1, int n2, int o1, int o2) {
    return "The number of fragments in Output1 : " + IntToStr(n1) + "\r\nThe number of fragments in Output2 : " +
           IntToStr(n2) + "\r\nOffset1 : " + IntToStr(o1) + "\r\nOffset2 : " + IntToStr(o2);
}

}  // namespace

bool ParseDiffOffsets(const std::string& o1, const std::string& o2, int& out1, int& out2) {
    // Two plain zeros are a mode of their own: fragments are matched by number and none is cut
    // out. Other input must be two integers with 1 <= a <= b, so "3" and "5" pass while "5" and
    // "3", or "0" and "4", are refused. The results are written only on success.
    if (o1 == "0" && o2 == "0") {
        out1 = out2 = 0;
        return true;
    }
    int a = 0, b = 0;
    if (!TryStrToInt(Trim(o1), a) || !TryStrToInt(Trim(o2), b) || a < 1 || a > b) return false;
    out1 = a;
    out2 = b;
    return true;
}

std::string DiffTitleOf(const std::string& path1, const std::string& path2) {
    // Either separator: the paths may be Windows paths.
    auto stem = [](std::string p) {
        std::replace(p.begin(), p.end(), '\\', '/');
        return std::filesystem::path(p).stem().string();
    };
    // For C:\runs\dimer.out and mono.log the title becomes dimer_-_mono.
    return stem(path1) + "_-_" + stem(path2);
}

bool LoadGamessOutput4FMO2(Session& s, int o1, int o2, const std::string& title) {
    FmoAnalysisData& d = s.FmoData;
    const std::string path = s.Load.CurrentFileName;
    if (s.Menu.Checked("Verbose1") && !path.empty()) s.log.Add("GAMESS Output: " + path);
    std::string text;
    if (!FileExists(path) || !ReadWholeFile(path, text)) {
        s.log.Add("Warning: File does not exist : GAMESS Output");
        return false;
    }
    s.log.Add("---New GAMESS FMO Output ---");
    const StringList lines = SplitLines(text);
    const OutputLandmarks lm(lines);
    const bool family = lm.First("EXECUTION OF PC GAMESS BEGUN") != OutputLandmarks::npos ||
                        lm.First("EXECUTION OF GAMESS BEGUN") != OutputLandmarks::npos ||
                        lm.First("EXECUTION OF FIREFLY BEGUN") != OutputLandmarks::npos;
    for (const auto& line : DetectFmoVersion(lm).Log) s.log.Add(line);
    // The state is taken here but reported by finish, so the warning follows the messages of the
    // outcome itself, and on success it comes after the windows have opened.
    const bool scfFailed = FmoScfUnconverged(lm);
    auto finish = [&](bool formed) {
        if (scfFailed) s.prompt().Message("WARNING :  SCF is unconverged. Check the output file.");
        return formed;
    };
    std::string kindLine;
    const bool gamessUS = family && OutputIsGamessUS(lines, kindLine, "*** GAMESS (US) Output ***");
    if (!family) {
        s.log.Add("Warning: Loaded file is not a GAMESS Output!");
        return finish(false);
    }
    s.log.Add(kindLine);
    if (!gamessUS) {
        s.log.Add("Warning: Loaded file is not a Gamess Output!");
        s.log.Add("##### Use Gamess for FMO calculation. #####");
        return finish(false);
    }
    // The second table stays local. Until the first Subtract call nothing is written to d, so a
    // refusal on the way leaves the first output's table as it was read.
    FmoAnalysisData second;
    PairTableRead r;
    if (!ReadPairTable(lm, s.Set.FMOVersion, second, r)) {
        s.prompt().Message(r.Error);
        return false;
    }
    if (!r.Found) {
        s.log.Add("Warning : There is no PIEDA output!");
        return finish(false);
    }
    const int n1 = d.PIEDANumFrag, n2 = second.PIEDANumFrag;
    // In the mode without offsets the second output's fragment numbers index the first one's
    // partner list, so n2 must not exceed n1.
    if (n1 < n2) {
        s.prompt().Message("The numer of fragments in output 1 (" + IntToStr(n1) + ")\r\nshould be larger than that of "
                           "output 2 (" + IntToStr(n2) + ").");
        return finish(false);
    }
    // Only tables of one layout and unit subtract term by term.
    const bool sameLayout = d.PIEDAHasE0 == second.PIEDAHasE0 && d.PIEDAHasEbs == second.PIEDAHasEbs &&
                            d.PIEDAHasErc == second.PIEDAHasErc && d.PIEDAHasErcDi == second.PIEDAHasErcDi &&
                            d.PairEnergiesInHartree == second.PairEnergiesInHartree &&
                            d.PairEes.Empty() == second.PairEes.Empty() &&
                            d.PairEdisp.Empty() == second.PairEdisp.Empty();
    if (!sameLayout) {
        s.prompt().Message("Warning :\r\nThe pair tables of Output1 and Output2 have different columns;\r\n"
                           "no difference is made.");
        return finish(false);
    }
    // Partners: m(k) of each first-output fragment (from 0), -1 when ignored.
    std::vector<int> partner(size_t(n1), -1);
    if (o1 == 0 && o2 == 0) {
        // Fragments beyond n2 keep -1, so their pairs become 0. With n1 = 5 and n2 = 3, the pairs
        // of fragments 4 and 5 are zeroed and the pairs among 1 to 3 are subtracted.
        for (int k = 0; k < n2; ++k) partner[size_t(k)] = k;
    } else {
        // Offset1 to Offset2 is the inclusive block of the first output that has no counterpart in
        // the second. This equality makes the shifted indices below end exactly at n2 - 1.
        if (n1 != n2 + (o2 - o1) + 1) {
            s.prompt().Message("Warning :\r\nThe number of fragments in Output1 should be equal to\r\n(the number of "
                               "fragments in Output2) + (Offset2 - Offset1) + 1.\r\n\r\n" +
                               Counts(n1, n2, o1, o2));
            return finish(false);
        }
        if (o1 > n1 || o2 > n1 || o1 < 1 || o2 < o1) {
            s.prompt().Message("Warning :\r\nOffset1 and Offset2 should be smaller than the number of fragments in "
                               "Output1.\r\n\r\n" + Counts(n1, n2, o1, o2));
            return finish(false);
        }
        // Fragments before the block keep their number and those after it move down by its length.
        // With n1 = 10, offsets 3 and 5 and n2 = 7, the shift is 3: fragment 6 meets index 2 of
        // the second output, and fragment 10 meets index 6, its last.
        const int shift = o2 - o1 + 1;
        for (int k = 1; k <= n1; ++k)
            if (k < o1)
                partner[size_t(k - 1)] = k - 1;
            else if (k > o2)
                partner[size_t(k - 1)] = k - shift - 1;
    }
    // PairR is not among the subtracted matrices, so the table keeps the distances of the first
    // output, which the maps also use to decide whether a pair is drawn.
    Subtract(d.PairQ, second.PairQ, partner);
    Subtract(d.PairTot, second.PairTot, partner);
    Subtract(d.PairEes, second.PairEes, partner);
    Subtract(d.PairEex, second.PairEex, partner);
    Subtract(d.PairEctmix, second.PairEctmix, partner);
    Subtract(d.PairZ, second.PairZ, partner);
    Subtract(d.PairEEE, second.PairEEE, partner);
    Subtract(d.PairdDV, second.PairdDV, partner);
    Subtract(d.PairGsol, second.PairGsol, partner);
    Subtract(d.PairEdisp, second.PairEdisp, partner);
    Subtract(d.PairEbs, second.PairEbs, partner);
    Subtract(d.PairErc, second.PairErc, partner);
    // Both lists are brought to their fragment counts first, with 0 for missing charges, so the
    // loop can index them through the partner list.
    d.FragDeltaQ.resize(size_t(n1), 0.0);
    second.FragDeltaQ.resize(size_t(n2), 0.0);
    for (int k = 0; k < n1; ++k) {
        const int m = partner[size_t(k)];
        d.FragDeltaQ[size_t(k)] = m < 0 ? 0.0 : d.FragDeltaQ[size_t(k)] - second.FragDeltaQ[size_t(m)];
    }
    // The band grid key contains Revision, so this step makes a map drop cells computed from the
    // first output alone. It has to come before the windows open.
    ++d.Revision;
    // The chart and maps of this run, opened or reused, titled by the
    // difference's name (the opening names them after CurrentFileName).
    s.Load.CurrentFileName = title;
    OpenPiedaWindows(s, r.IsPIEDA);
    // The title stood in for the path only while the windows were opened; the second output's path
    // is put back before returning.
    s.Load.CurrentFileName = path;
    return finish(true);
}

// ---- the window ------------------------------------------------------------------------

void OutputDifferenceForm::Browse(std::string& edit, const char* title) {
    const std::string name =
        ses_.prompt().OpenFileName(title, "Gamess output ( *out/*.log )|*.out;*.log", ses_.Set.WinGamessBase);
    // An empty name leaves the earlier choice in place. The run button and the offset boxes open
    // once both paths are filled, whichever was chosen first.
    if (!name.empty()) edit = name;
    if (!Edit1.empty() && !Edit2.empty()) Button1Enabled = Edit3Enabled = Edit4Enabled = true;
}

void OutputDifferenceForm::Button3Click() { Browse(Edit1, "FMO1"); }
void OutputDifferenceForm::Button4Click() { Browse(Edit2, "FMO2"); }

void OutputDifferenceForm::Button1Click() {
    Session& s = ses_;
    int o1 = 0, o2 = 0;
    // The offsets are checked before any control is greyed, so after the message the user can
    // correct them and press the button again.
    if (!ParseDiffOffsets(Edit3, Edit4, o1, o2)) {
        s.prompt().Message(kInvalidOffsets);
        return;
    }
    // Why() looks at Button3Enabled to choose its text, so greying that button also switches the
    // explanation to the finished run.
    Button1Enabled = Button2Enabled = Button3Enabled = Button4Enabled = Edit3Enabled = Edit4Enabled = false;
    FmoAnalysisData& d = s.FmoData;
    const std::string title = DiffTitleOf(Edit1, Edit2);
    // FmoData may still hold a table from an earlier load. An unchanged Revision after the first
    // reading shows that nothing new came in, and subtracting from the old table would give a
    // meaningless result.
    const unsigned before = d.Revision;
    d.FMODiffMode = true;
    s.Load.CurrentFileName = Edit1;
    LoadGamessOutput4FMO(s);
    // The difference mode covers the first reading alone and is off again before the second one
    // opens the chart and maps.
    d.FMODiffMode = false;
    if (d.Revision == before || d.PIEDANumFrag < 1) {
        // A difference is made only against a first output read now.
        s.prompt().Message("Warning : Output 1 has no pair table; no difference is made.");
    } else {
        s.Load.CurrentFileName = Edit2;
        if (LoadGamessOutput4FMO2(s, o1, o2, title)) SetCaptionToFile(s, Edit1);
    }
    FormClose();
}

void OutputDifferenceForm::FormClose() {
    // Closing twice does nothing the second time: the menu entry is released once, by whichever of
    // the run's end and the user's close comes first.
    if (Closed) return;
    ses_.Menu.SetEnabled("MakeFMODifferenceFile1", true);
    Closed = true;
}

}  // namespace vx
