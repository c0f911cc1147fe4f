// The closing groups of the FMO deck: $DATA with its element entries, the
// core potential skeletons, $FMOXYZ, $PDB and $EFRAG, and the complete deck
// read back by the FMO input parser.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <span>
#include <stdexcept>

#include "../FmoTestModels.h"
#include "TestSupport.h"
#include "common/FileText.h"
#include "fmo/basis/FmoDataShells.h"
#include "fmo/deck/FmoDeckDataGroups.h"
#include "fmo/deck/FmoDeckFragmentGroups.h"
#include "fmo/basis/FmoElementShells.h"
#include "fmo/deck/FmoInputParser.h"
#include "fmo/deck/FmoInputWriter.h"
#include "fmo/panels/FmoPanelForm.h"
#include "io/LoadDispatch.h"
#include "model/Pipeline.h"
#include "model/Rebuild.h"
#include "session/Session.h"

using namespace vx;

namespace {

// A panel on the model `elements` (no bonds) with two fragments of layers
// `layers`; the composers run on a fresh run of its options.
struct DataDeck : vxtest::PanelSession {
    // Set by the constructor from Open and dereferenced by the helpers below. Tests change its
    // controls between calls, and the next Compose picks the changes up because it starts from a
    // new run.
    FmoPanelForm* f = nullptr;
    // The length of `layers` fixes the number of fragments, so {1, 1} is a one-layer deck and {1,
    // 2} puts the second fragment on layer 2. `form` chooses the panel variant, which some tests
    // vary to compare decks.
    explicit DataDeck(const StringList& elements, std::vector<int> layers = {1, 1}, const char* form = "Form156") {
        f = Open(elements, {}, form);
        f->Edit2.Text = "w";
        s.Fmo.NumFrag = int(layers.size());
        s.Fmo.FMO_FragLayer = std::move(layers);
        // The fragments get empty member lists, one per layer entry, so the lists stay the same
        // length as NumFrag. Atom layers are kept as text and start at "1" even in a two-layer
        // deck; a test that needs atoms on layer 2 sets them itself.
        s.Fmo.FMO_Frag.assign(s.Fmo.FMO_FragLayer.size(), {});
        s.Fmo.AtomFragLayer.assign(elements.size(), "1");
    }
    // Reads the panel as it stands now and derives the values afresh, so no option or basis name
    // is carried over from an earlier run. The last member, the deck lines, starts empty.
    FmoDeckRun Run() {
        std::string why;
        const auto r = ReadFmoResources(*f, why);
        EXPECT_TRUE(r) << why;
        return FmoDeckRun{s, *f, DeriveFmoValues(*f, s, *r), {}};
    }
    // The basis names come from the hybrid orbital (or AFO) row before.
    StringList Compose(void (*composer)(FmoDeckRun&)) {
        FmoDeckRun run = Run();
        // Index 0 of RadioGroup5 takes the hybrid orbital row, any other index the AFO one. Both
        // composers get the same `run` object, because what the first leaves in it is needed by
        // the second.
        if (f->RadioGroup5.ItemIndex == 0) ComposeHybridOrbitalGroup(run);
        else ComposeAfoCharges(run);
        // Drops only the text of the row before; the other values in `run` stay for the composer
        // under test. The returned list is then that composer's output alone and can be compared
        // whole.
        run.DeckLines.clear();
        composer(run);
        return run.DeckLines;
    }
    // The $DATA lines after " $DATA", the title and " C1 ", to its " $END".
    StringList Entries() {
        StringList lines = Compose(ComposeDataGroup);
        EXPECT_GE(lines.size(), 3u);
        // The title ends in the "w" that the constructor put into Edit2. The header is checked
        // here once, so the expected lists of the cases can begin at the first element entry.
        EXPECT_EQ(StringList(lines.begin(), lines.begin() + 3), (StringList{" $DATA", " FMO calculation : w", " C1 "}));
        // Remarks written after " $END" are cut off here; tests that look at them call Compose
        // directly. If the terminator is missing, the list runs to the last line, and a comparison
        // that expects " $END" fails.
        const auto end = std::find(lines.begin(), lines.end(), " $END");
        return StringList(lines.begin() + 3, end == lines.end() ? end : end + 1);
    }
};

const char* const kDataSix = "      ";

// Joins the parts in the order given, so an expected entry can mix literal cards with shells taken
// from the basis library.
StringList Concat(std::initializer_list<StringList> parts) {
    StringList all;
    for (const StringList& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// An element's written-out shells with `diffuse` before the set's polarisation shells.
StringList Written(std::string_view symbol, std::string_view basis, const StringList& diffuse) {
    // The shell lines come from the basis library itself, so an expectation built on them checks
    // where the lines land in the deck and not the exponents they hold.
    const std::span<const std::string_view> shells = WrittenOutShells(symbol, basis);
    // Counts the lines, not the shells, that make up the polarisation part at the end of the set.
    // With ten lines of which two are polarisation, the result is eight lines, then `diffuse`,
    // then the last two; with none, `diffuse` simply goes to the end.
    const size_t polar = WrittenOutPolarisationLines(symbol, basis);
    StringList lines(shells.begin(), shells.end() - long(polar));
    lines.insert(lines.end(), diffuse.begin(), diffuse.end());
    lines.insert(lines.end(), shells.end() - long(polar), shells.end());
    return lines;
}

// Sulphur's shells as the deck writes them out at the panel's `basis`.
StringList Sulfur(std::string_view basis) { return Written("S", basis, {}); }

}  // namespace

// ---- element labels ----------------------------------------------------------------------------

TEST(FmoDeckData, ElementLabelsBySpellingOrderAndDftb) {
    // `labels` and `atoms` run in step: the entry's card and the element it stands for. The `ap`
    // pair does the same for the second basis set, with one exception that the cases pin down:
    // with DFTB on, the second labels stay empty while the atom list is still filled.
    struct Case {
        StringList elements;
        bool dftb, ap;
        StringList labels, atoms, apLabels, apAtoms;
    } cases[] = {
        {{"CL", "Cl", "Cl"}, false, false, {" Cl.1-1  17"}, {"Cl"}, {}, {}},
        {{"O", "H", "H"}, false, false, {" O.1-1    8", " H.1-1    1"}, {"O", "H"}, {}, {}},
        {{"H", "Fe"}, true, false, {" H    1", " Fe.1-1  26"}, {"H", "Fe"}, {}, {}},
        {{"H", "C", "S"}, true, true, {" H    1", " C    6", " S   16"}, {"H", "C", "S"}, {}, {"H", "C", "S"}},
        {{"N", "S", "O", "Zn"}, false, true, {" N.1-1    7", " S.1-1   16", " O.1-1    8", " Zn.1-1  30"},
         {"N", "S", "O", "Zn"}, {" N.2-1    7", " S.2-1   16", " O.2-1    8", " Zn.2-1  30"}, {"N", "S", "O", "Zn"}},
        // Elements outside the label table get their label too ($FMOXYZ lists them).
        {{"Du", "cl", "c", "Xe"}, false, false, {" Xe.1-1  54"}, {"Xe"}, {}, {}},
        {{"CD", "W"}, true, false, {" Cd.1-1  48", " W.1-1   74"}, {"Cd", "W"}, {}, {}},
        {{"K", "V", "I", "Sn"}, false, false, {" K.1-1  19", "  V.1-1  23", "  I.1-1  53", " Sn.1-1  50"},
         {"K", "V", "I", "Sn"}, {}, {}},
        {{"K", "I", "Ar"}, true, false, {" K  19", "  I  53", " Ar.1-1  18"}, {"K", "I", "Ar"}, {}, {}},
    };
    // The first case shows that spelling matters: "CL" gets no entry, yet does not block the "Cl"
    // after it, and the repeated "Cl" adds nothing. Order is that of first appearance, as in N, S,
    // O, Zn.
    for (const Case& c : cases) {
        Molecule m;
        m.AtomElement = c.elements;
        m.MaxAtmNum = int(c.elements.size());
        const DataElementLists l = DataElementLabels(m, c.dftb, c.ap);
        // The first element names the case in a failure message; the test for an empty list keeps
        // the index valid.
        const std::string what = c.elements.empty() ? "" : c.elements[0];
        EXPECT_EQ(l.Labels, c.labels) << what;
        EXPECT_EQ(l.Atoms, c.atoms) << what;
        EXPECT_EQ(l.ApLabels, c.apLabels) << what;
        EXPECT_EQ(l.ApAtoms, c.apAtoms) << what;
        // The second-layer atom list must match the first-layer one in these cases, which is why
        // the table has no column for it.
        EXPECT_EQ(l.Atoms2, c.atoms) << what;
    }
    Molecule m;
    m.AtomElement = {"K", "I", "H"};
    m.MaxAtmNum = 3;
    EXPECT_EQ(DataElementLabels(m, true, false).Labels2, (StringList{" K.1-2  19", "  I.1-2  53", " H.1-2    1"}));

    // Zero is the answer for a symbol that is not found, the empty one included. Lower-case "w" is
    // not found although "W" is, while radon is accepted in both spellings, so the lookup cannot
    // be taken as blind to case.
    const std::pair<const char*, int> numbers[] = {{"W", 74}, {"Rn", 86}, {"RN", 86}, {"Xe", 54},
                                                   {"w", 0},  {"Fr", 0},  {"X", 0},   {"", 0}};
    for (const auto& [symbol, z] : numbers) EXPECT_EQ(AtomNameToAtomicNumber(symbol), z) << symbol;
}

// The labels and $FMOXYZ lines of the linear passes against a plain reading:
// a set of taken symbols searched without regard to case, and the line
// formats of the group.
TEST(FmoDeckData, FastPathsMatchAPlainReading) {
    // The pool mixes several spellings of chlorine and iron with "Du" and "Xe", so that random
    // models hit the rules on case, on unknown symbols and on the one element labelled outside the
    // table.
    const StringList pool = {"C", "H", "CL", "Cl", "cl", "Du", "O", "Fe", "FE", "Xe", "N", "S", "I", "Zn"};
    uint32_t seed = 7;
    // A linear congruential generator with a fixed seed: the unsigned product wraps at 32 bits, so
    // each run of the test sees the same models. The low eight bits are dropped because they
    // repeat after short periods. The first call turns 7 into 3429651764 and returns 13397077.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
    for (int trial = 0; trial < 20; ++trial) {
        // Gives 1 to 40 atoms, never an empty model. The first trial has 1 + 13397077 % 40 = 38
        // atoms.
        const int n = 1 + int(next() % 40);
        StringList elements;
        for (int i = 0; i < n; ++i) elements.push_back(pool[next() % pool.size()]);
        DataDeck d(elements);
        Molecule& m = d.s.Mol;
        for (int i = 0; i < n; ++i) {
            // The cast to int comes before the subtraction, since an unsigned difference would
            // wrap for values below 100000. The range is about -100.3 to 100.3, and dividing by
            // 997 gives long decimals that put the rounding to three places to work.
            m.AtomX.push_back(double(int(next() % 200000) - 100000) / 997.0);
            m.AtomY.push_back(double(int(next() % 200000) - 100000) / 991.0);
            // z is zero or negative, down to 4999 / 7, about -714.14, so the minus sign and a
            // wider number both pass through the 13-column field.
            m.AtomZ.push_back(-double(next() % 5000) / 7.0);
        }
        // `taken` is scanned from the start for each atom. That is slow but easy to check by eye,
        // which is what an expectation for a linear pass needs.
        StringList labels, taken;
        for (const std::string& e : elements) {
            bool seen = false;
            for (const std::string& t : taken) seen = seen || SameText(t, e);
            const DataElement* known = DataElementOf(e);
            // An unknown symbol is skipped before it enters `taken`. If it were recorded, a later
            // spelling that the table does know would count as seen and lose its entry. Xenon is
            // let through although the table has no record for it.
            if (seen || (!known && e != "Xe")) continue;
            taken.push_back(e);
            // The table gives no record for xenon, so its card is spelled out here; for the others
            // the record's own first-set, first-layer label is used.
            labels.emplace_back(known ? std::string(known->Label11) : " Xe.1-1  54");
        }
        EXPECT_EQ(DataElementLabels(m, false, false).Labels, labels);

        StringList xyz = {" $FMOXYZ"};
        // The atom number counts from 1 and the element is written as the model spells it, so even
        // atoms that get no $DATA entry, such as "Du", have a line. The four blanks after the
        // symbol are a field of their own, before three coordinates of 13 columns each.
        for (int i = 0; i < n; ++i)
            xyz.push_back(Format("%7d%7s%4s%13.3f%13.3f%13.3f",
                                 {i + 1, elements[size_t(i)], "    ", m.AtomX[size_t(i)], m.AtomY[size_t(i)],
                                  m.AtomZ[size_t(i)]}));
        xyz.push_back(" $END");
        EXPECT_EQ(d.Compose(ComposeFmoxyz), xyz);
    }
}

// ---- $DATA ---------------------------------------------------------------------------------------

TEST(FmoDeckData, EntriesByBasisSetAndOptions) {
    // The opening two cards of the oxygen and hydrogen entries at 6-31G. The water cases put them
    // in front of their own diffuse and polarisation cards.
    const StringList o631 = {" O.1-1    8", "      N31 6"}, h631 = {" H.1-1    1", "      N31 6"};
    struct Case {
        // `basis` is the index in ComboBox5: 0 STO-3G, 1 3-21G, 2 6-31G, 3 6-31G*, 4 6-31G**, 5
        // 6-311G*, 6 6-311G**, 7 cc-pVDZ, 8 cc-pVTZ, 9 HF-3c. `diffuse` is the index in
        // ComboBox28: 0 none, 2 heavy atoms, 3 all atoms; 1, carboxylates, has its own test below.
        const char* name;
        StringList elements;
        int basis, diffuse = 0;
        bool ap = false;
        // The index in ComboBox35: 0 no core potential, 1 SBKJC, 2 and 3 potentials read from a
        // $ECP or $MCP group.
        int core = 0;
        // The lowest atomic number that takes the core potential, as typed. With "21" and index 3,
        // iron (26) gets a placeholder for its basis while carbon (6) keeps N21 3. The default
        // empty text is accepted.
        const char* limit = "";
        // The expected lines from the first entry to " $END". With AP on, the whole ".1-1" series
        // comes before the ".2-1" series; the entries are not paired by element.
        StringList entries;
    } cases[] = {
        {"H-C-O 6-31G", {"H", "C", "O", "H"}, 2, 0, false, 0, "",
         {" H.1-1    1", "      N31 6", "    ", " C.1-1    6", "      N31 6", "    ", " O.1-1    8", "      N31 6",
          "    ", " $END"}},
        {"S 6-311G** all atoms", {"S"}, 6, 3, false, 0, "",
         Concat({{" S.1-1   16"}, Written("S", "6-311G**", {"      l 1", "      1 0.0405 1.0 1.0"}),
                 {"    ", " $END"}})},
        {"S 6-311G* none", {"S"}, 5, 0, false, 0, "",
         Concat({{" S.1-1   16"}, Sulfur("6-311G*"), {"    ", " $END"}})},
        {"K 6-311G* heavy atoms", {"K"}, 5, 2, false, 0, "",
         Concat({{" K.1-1  19"}, Written("K", "6-311G*", {"      l 1", "      1 0.0047 1.0 1.0"}), {"    ", " $END"}})},
        {"Fe MCP-READ from 21", {"Fe", "C", "H"}, 1, 0, false, 3, "21",
         {" Fe.1-1  26", "      <Enter the basis set here.>", "    ", " C.1-1    6", "      N21 3", "    ",
          " H.1-1    1", "      N21 3", "    ", " $END"}},
        {"Fe SBKJC from 26, limit ignored without a potential", {"Fe"}, 1, 0, false, 1, "26",
         {" Fe.1-1  26", "      SBKJC", "    ", " $END"}},
        // The potential replaces psi4's STO-3G as it would GAMESS's.
        {"Fe SBKJC from 26 at STO-3G", {"Fe", "C"}, 0, 0, false, 1, "26",
         {" Fe.1-1  26", "      SBKJC", "    ", " C.1-1    6", "      STO 3", "    ", " $END"}},
        {"HF-3c", {"O", "H"}, 9, 0, false, 0, "", {" O.1-1    8", " H.1-1    1", " $END"}},
        // GAMESS's CCT for every entry: the $BASIS group, atom cards alone.
        {"cc-pVTZ", {"O", "H"}, 8, 0, false, 0, "", {" O.1-1    8", " H.1-1    1", " $END"}},
        // No $BASIS group with diffuse shells on heavy atoms only: the entries name cc-pVTZ.
        {"cc-pVTZ heavy atoms", {"C", "H"}, 8, 2, false, 0, "",
         {" C.1-1    6", "      cct", "      l 1", "      1 0.0438 1.0 1.0", "    ", " H.1-1    1", "      cct", "    ",
          " $END"}},
        {"water 6-31G** all atoms", {"O", "H", "H"}, 4, 3, false, 0, "",
         Concat({o631, {"      l 1", "      1 0.0845 1.0 1.0", "      d 1", "      1 0.800 1.0", "    "}, h631,
                 {"      s 1", "      1 0.0360 1.0", "      p 1", "      1 1.100 1.0", "    ", " $END"}})},
        {"water 6-31G** all atoms AP", {"O", "H", "H"}, 4, 3, true, 0, "",
         Concat({o631, {"      d 1", "      1 0.800 1.0", "    "}, h631,
                 {"      s 1", "      1 0.0360 1.0", "      p 1", "      1 1.100 1.0", "    "},
                 {" O.2-1    8", "      N31 6", "      l 1", "      1 0.0845 1.0 1.0", "      d 1",
                  "      1 0.800 1.0", "    "},
                 {" H.2-1    1", "      N31 6", "      s 1", "      1 0.0360 1.0", "      p 1", "      1 1.100 1.0",
                  "    ", " $END"}})},
        {"C-H cc-pVDZ AP", {"C", "H"}, 7, 3, true, 0, "",
         {" C.1-1    6", "      ccd", "    ", " H.1-1    1", "      ccd", "    ", " C.2-1    6", "      accd", "    ",
          " H.2-1    1", "      accd", "    ", " $END"}},
        {"C-H 6-31G** AP carbon", {"C"}, 4, 3, true, 0, "",
         {" C.1-1    6", "      N31 6", "      d 1", "      1 0.800 1.0", "    ", " C.2-1    6", "      N31 6",
          "      l 1", "      1 0.0438 1.0 1.0", "      d 1", "      1 0.800 1.00", "    ", " $END"}},
        // AP gives every element its basis set 2: 6-31++G** where 6-31+G has a diffuse shell for
        // it, aug-cc-pVDZ where GAMESS has it; else a placeholder (and a warning, see HybridSetsAndBondRows).
        {"6-31G** AP with S, P, Cl, Zn", {"S", "P", "Cl", "Zn"}, 4, 3, true, 0, "",
         {" S.1-1   16", "      N31 6", "      l 1", "      1 0.0405 1.0 1.0", "      d 1", "      1 0.650 1.0", "    ",
          " P.1-1   15", "      N31 6", "      d 1", "      1 0.550 1.0", "    ", " Cl.1-1  17", "      N31 6",
          "      d 1", "      1 0.750 1.0", "    ", " Zn.1-1  30", "      N31 6", "      F   1",
          "        1            0.8            1.0", "    ", " S.2-1   16", "      N31 6",
          "      l 1", "      1 0.0405 1.0 1.0", "      d 1", "      1 0.650 1.0", "    ", " P.2-1   15", "      N31 6",
          "      l 1", "      1 0.0348 1.0 1.0", "      d 1", "      1 0.550 1.0", "    ", " Cl.2-1  17", "      N31 6",
          "      l 1", "      1 0.0483 1.0 1.0", "      d 1", "      1 0.750 1.0", "    ", " Zn.2-1  30",
          "      <Enter the basis set here.>", "    ", " $END"}},
        // Sulphur in the plain cc shells its sets are computed in, not GAMESS's cc-pV(D+d)Z.
        {"cc-pVDZ AP with S, Ca, K", {"S", "Ca", "K"}, 7, 3, true, 0, "",
         // GAMESS has no cc-pVDZ for K (a named placeholder), no aug-cc-pVDZ for Ca (its ACCD is plain cc-pVDZ).
         Concat({{" S.1-1   16"}, Sulfur("cc-pVDZ"), {"    ", " Ca.1-1  20", "      ccd", "    ", " K.1-1  19",
                  "      <Enter the cc-pVDZ basis set of K here.>", "    ", " S.2-1   16"},
                 Sulfur("aug-cc-pVDZ"),
                 {"    ", " Ca.2-1  20", "      <Enter the basis set here.>", "    ", " K.2-1  19",
                  "      <Enter the basis set here.>", "    ", " $END"}})},
        {"3-21G heavy atoms with Cl", {"C", "H", "Cl"}, 1, 2, false, 0, "",
         {" C.1-1    6", "      N21 3", "      l 1", "      1 0.0438 1.0 1.0", "    ", " H.1-1    1", "      N21 3",
          "    ", " Cl.1-1  17", "      N21 3", "      l 1", "      1 0.0483 1.0 1.0", "    ", " $END"}},
        // No library has a diffuse shell for Sc-Zn: a placeholder, named as every other.
        {"6-31G* heavy atoms S, F, Sc, Fe", {"S", "F", "Sc", "Fe"}, 3, 2, false, 0, "",
         {" S.1-1   16", "      N31 6", "      l 1", "      1 0.0405 1.0 1.0", "      d 1", "      1 0.650 1.0", "    ",
          " F.1-1    9", "      N31 6", "      l 1", "      1 0.1076 1.0 1.0", "      d 1", "      1 0.800 1.0", "    ",
          " Sc.1-1  21", "      N31 6", "      <Enter the diffuse sp shell of Sc at 6-31G* here.>", "      f 1",
          "      1 0.800 1.0", "    ", " Fe.1-1  26", "      N31 6",
          "      <Enter the diffuse sp shell of Fe at 6-31G* here.>", "      F   1",
          "        1            0.8            1.0",
          "    ", " $END"}},
        // Every element the starred sets define gets its polarisation shell, psi4's where the
        // decks' own table stops: Zn 29 + 10 functions, Br 29 + 6.
        {"6-31G* Zn, Br, Ca", {"Zn", "Br", "Ca"}, 3, 0, false, 0, "",
         // psi4's 6-31G* for calcium, not GAMESS's other 6-31G.
         Concat({{" Zn.1-1  30", "      N31 6", "      F   1", "        1            0.8            1.0", "    ",
                  " Br.1-1  35", "      N31 6", "      D   1", "        1         0.4366            1.0", "    ",
                  " Ca.1-1  20"},
                 Written("Ca", "6-31G*", {}), {"    ", " $END"}})},
        {"6-31G** Kr, Cu", {"Kr", "Cu"}, 4, 0, false, 0, "",
         {" Kr.1-1  36", "      N31 6", "      D   1", "        1         0.4948            1.0", "    ", " Cu.1-1  29",
          "      N31 6", "      F   1", "        1            0.8            1.0", "    ", " $END"}},
        // The diffuse shells of the 6-31+G* and 6-311+G* files for Li, Be, B, K and Ca, and sulphur's
        // at 6-311G* too.
        {"6-31G** heavy atoms Li, Be, B, Ca", {"Li", "Be", "B", "Ca"}, 4, 2, false, 0, "",
         Concat({{" Li.1-1   3", "      N31 6", "      l 1", "      1 0.0074 1.0 1.0", "      d 1", "      1 0.200 1.0",
                  "    ",
          " Be.1-1   4", "      N31 6", "      l 1", "      1 0.0207 1.0 1.0", "      d 1", "      1 0.400 1.0", "    ",
          " B.1-1    5", "      N31 6", "      l 1", "      1 0.0315 1.0 1.0", "      d 1", "      1 0.600 1.0", "    ",
          " Ca.1-1  20"},
                 Written("Ca", "6-31G**", {"      l 1", "      1 0.0071 1.0 1.0"}), {"    ", " $END"}})},
        {"6-311G** He all atoms", {"He"}, 6, 3, false, 0, "",
         {" He.1-1   2", "      N311 6", "      p 1", "      1 0.750 1.0", "    ", " $END"}},
    };
    for (const Case& c : cases) {
        // A new panel and session for each case, so no option or message of one case can reach the
        // next.
        DataDeck d(c.elements);
        d.f->ComboBox5.ItemIndex = c.basis;
        d.f->ComboBox28.ItemIndex = c.diffuse;
        d.f->CheckBox24.Checked = c.ap;
        d.f->ComboBox35.ItemIndex = c.core;
        d.f->Edit12.Text = c.limit;
        // The lists are compared whole and character by character, including the cards made of
        // blanks alone. A change in spacing fails here just as a wrong exponent does.
        EXPECT_EQ(d.Entries(), c.entries) << c.name;
    }
    // A diffuse shell no library has is named in the deck, the worksheet and one box.
    {
        // Carbon has a diffuse shell and must not be reported; zinc and bromine lack one at 6-31G*
        // with diffuse shells on heavy atoms.
        DataDeck d({"C", "Zn", "Br"});
        d.f->ComboBox5.ItemIndex = 3;
        d.f->ComboBox28.ItemIndex = 2;
        const StringList deck = d.Compose(ComposeDataGroup);
        for (const char* what : {"the diffuse sp shell of Zn at 6-31G* (entry Zn.1-1  30)",
                                 "the diffuse sp shell of Br at 6-31G* (entry Br.1-1  35)"}) {
            // The same sentence is looked for in two places with different openings: "! " makes it
            // a remark in the deck, and "Make FMO Input : " marks it in the log.
            const std::string why =
                "$DATA has no basis for " + std::string(what) + ": give it there before running GAMESS.";
            EXPECT_NE(std::find(deck.begin(), deck.end(), "! " + why), deck.end()) << what;
            EXPECT_TRUE(d.s.log.Contains("Make FMO Input : " + why)) << what;
            // Two elements are lacking but one box is allowed, so the messages have to be gathered
            // first. The count covers the whole Compose call, including the hybrid orbital row
            // that runs before $DATA. It is an ASSERT because the next check reads element 0.
            ASSERT_EQ(d.s.scripted().messages.size(), 1u);
            EXPECT_NE(d.s.scripted().messages[0].find(what), std::string::npos) << what;
        }
    }
    // An element whose AP entry the deck cannot write is named in the deck, the worksheet and
    // one box.
    const struct {
        // At index 4 zinc has no diffuse shell for its second set, at index 7 potassium has no
        // aug-cc-pVDZ. Each text names the entry to fill in by its card label, such as Zn.2-1.
        int basis;
        const char* element;
        std::string why;
    } lacking[] = {
        {4, "Zn",
         "AP: $DATA has no basis-set-2 entry for Zn at 6-31G** (no 6-31+G diffuse shell for it here), which GAMESS's "
         "dual-basis pass needs: give its basis in the entry Zn.2-1."},
        {7, "K",
         "AP: $DATA has no basis-set-2 entry for K at cc-pVDZ (GAMESS has no aug-cc-pVDZ for it), which GAMESS's "
         "dual-basis pass needs: give its basis in the entry K.2-1."},
    };
    for (const auto& c : lacking) {
        DataDeck d({"C", "H", c.element});
        d.f->ComboBox5.ItemIndex = c.basis;
        d.f->ComboBox28.ItemIndex = 3;
        d.f->CheckBox24.Checked = true;
        // The warning is written by the hybrid orbital composer, whose lines Compose would throw
        // away. The run is therefore made by hand, and its deck lines are read before anything
        // clears them.
        FmoDeckRun run = d.Run();
        ComposeHybridOrbitalGroup(run);
        EXPECT_NE(std::find(run.DeckLines.begin(), run.DeckLines.end(), "! " + c.why), run.DeckLines.end()) << c.why;
        EXPECT_TRUE(d.s.log.Contains("Make FMO Input : " + c.why));
        // Comparing the complete message list proves two things at once: there is a single box,
        // and carbon and hydrogen, which do have a second set, are not named in it.
        EXPECT_EQ(d.s.scripted().messages, StringList{"##### Warning #####\r\n" + c.why});
    }
}

// In a label such as C.2-1 the first digit is the basis set and the second the layer. Carboxylate
// atoms with diffuse shells use set 2, so O.2-1 is a carboxylate oxygen on layer 1 and O.1-2 an
// ordinary one on layer 2.
TEST(FmoDeckData, CarboxylateAndLayerTwoEntries) {
    // A formate-like C, O, O with a water; carbon 1 with oxygens 2 and 3.
    const StringList atoms = {"C", "O", "O", "H", "O", "H"};
    // The closing card of these entries has four blanks, while the carboxylate and layer-2 entries
    // in this test close with three. The comparisons are exact, so the two must not be made alike.
    const StringList layer1 = {" C.1-1    6", "      N21 3", "    ", " O.1-1    8", "      N21 3", "    ",
                               " H.1-1    1", "      N21 3", "    "};
    {
        DataDeck d(atoms);
        // Atoms are named by their 1-based number as text, with two oxygens for each carbon.
        d.f->Carboxylate_C = {"1"};
        d.f->Carboxylate_O = {"2", "3"};
        d.f->ComboBox5.ItemIndex = 3;
        d.f->ComboBox28.ItemIndex = 1;
        const StringList e = d.Entries();
        ASSERT_GE(e.size(), 15u);
        // Two entries of seven cards each and " $END" make 15 lines. Hydrogen has no ".2-1" entry,
        // since the second set is written for the carboxylate's elements only.
        EXPECT_EQ(StringList(e.end() - 15, e.end()),
                  (StringList{" C.2-1    6", "      N31 6", "      l 1", "      1 0.0438 1.0 1.0", "      d 1",
                              "      1 0.800 1.0", "   ", " O.2-1    8", "      N31 6", "      l 1",
                              "      1 0.0845 1.0 1.0", "      d 1", "      1 0.800 1.0", "   ", " $END"}));
        // The model loses its carboxylates: nothing of the earlier run stays.
        d.f->Carboxylate_C.clear();
        // The same panel is used again with both lists emptied, so a ".2-1" entry could come only
        // from something kept from the first run.
        d.f->Carboxylate_O.clear();
        for (const std::string& line : d.Entries()) EXPECT_EQ(line.find(".2-1"), std::string::npos);
    }
    {
        // Two layers, 3-21G and 6-31G**: the layer-1 entries as in one layer.
        DataDeck d({"O", "H", "H", "O", "H", "H"}, {1, 2});
        // ComboBox5 holds the basis of layer 1 and ComboBox14 that of layer 2. The polarisation
        // shells of 6-31G** therefore appear only under the ".1-2" labels.
        d.f->ComboBox5.ItemIndex = 1;
        d.f->ComboBox14.ItemIndex = 4;
        EXPECT_EQ(d.Entries(), (StringList{" O.1-1    8", "      N21 3", "    ", " H.1-1    1", "      N21 3", "    ",
                                           " O.1-2    8", "      N31 6", "      d 1", "      1 0.800 1.0", "   ",
                                           " H.1-2    1", "      N31 6", "      p 1", "      1 1.100 1.0", "   ",
                                           " $END"}));
    }
    {
        // Carboxylates on both layers; every entry names its basis and ends with its blank card.
        DataDeck d(atoms, {1, 2});
        d.f->Carboxylate_C = {"1"};
        d.f->Carboxylate_O = {"2", "3"};
        d.f->ComboBox5.ItemIndex = 1;
        d.f->ComboBox28.ItemIndex = 1;
        d.f->ComboBox14.ItemIndex = 7;
        // ComboBox33 is the diffuse choice of layer 2, as ComboBox28 is that of layer 1. With both
        // at 1, the series follow one another as .1-1, .2-1, .1-2 and .2-2.
        d.f->ComboBox33.ItemIndex = 1;
        EXPECT_EQ(d.Entries(),
                  Concat({layer1,
                          {" C.2-1    6", "      N21 3", "      l 1", "      1 0.0438 1.0 1.0", "   ", " O.2-1    8",
                           "      N21 3", "      l 1", "      1 0.0845 1.0 1.0", "   "},
                          {" C.1-2    6", "      ccd", "   ", " O.1-2    8", "      ccd", "   ", " H.1-2    1", "      ccd",
                           "   "},
                          {" C.2-2    6", "      ccd", "   ", " O.2-2    8", "      ccd", "   ", " $END"}}));
    }
    {
        // cc-pVDZ beside cc-pVTZ: no $BASIS group, every entry names its own.
        DataDeck d({"C", "H"}, {1, 2});
        d.f->ComboBox5.ItemIndex = 7;
        d.f->ComboBox14.ItemIndex = 8;
        const StringList e = d.Entries();
        ASSERT_GE(e.size(), 7u);
        EXPECT_EQ(StringList(e.end() - 7, e.end()),
                  (StringList{" C.1-2    6", "      cct", "   ", " H.1-2    1", "      cct", "   ", " $END"}));
    }
    // The 5.4 and 5.3 decks: a $BASIS group only where it gives every entry its basis.
    for (const char* form : {"Form154", "Form103"}) {
        struct Case {
            // `low` and `high` are basis indexes of layers 1 and 2, `lowDiffuse` the diffuse
            // choice of layer 1. One $BASIS group can name one set only, so bare atom cards are
            // expected just where both layers use cc-pVDZ without diffuse shells; 7 beside 8
            // already needs the set named in each entry.
            int low, lowDiffuse, high;
            StringList layer2;
        } cases[] = {
            {3, 1, 7, {" C.1-2    6", "      ccd", "   ", " H.1-2    1", "      ccd", "   ", " $END"}},
            {3, 1, 8, {" C.1-2    6", "      cct", "   ", " H.1-2    1", "      cct", "   ", " $END"}},
            {7, 0, 8, {" C.1-2    6", "      cct", "   ", " H.1-2    1", "      cct", "   ", " $END"}},
            // $BASIS GBASIS=CCD gives both layers theirs.
            {7, 0, 7, {" C.1-2    6", " H.1-2    1", " $END"}},
        };
        for (const Case& c : cases) {
            DataDeck d({"C", "H"}, {1, 2}, form);
            d.f->ComboBox5.ItemIndex = c.low;
            d.f->ComboBox28.ItemIndex = c.lowDiffuse;
            d.f->ComboBox14.ItemIndex = c.high;
            const StringList e = d.Entries();
            ASSERT_GE(e.size(), c.layer2.size());
            // The layer-2 entries stand last, so the tail is cut to the length of the expected
            // list. The check above it keeps the iterator inside the list.
            EXPECT_EQ(StringList(e.end() - long(c.layer2.size()), e.end()), c.layer2) << form << " " << c.high;
            if (c.low == 7 && c.high == 7) {
                // Two atom cards in direct succession show that layer 1 too has neither a basis
                // card nor a blank card when $BASIS covers it.
                EXPECT_EQ(StringList(e.begin(), e.begin() + 2), (StringList{" C.1-1    6", " H.1-1    1"})) << form;
            }
        }
    }
    {
        // High layer 3-21G with heavy atoms; "None" after "All Atoms" writes no diffuse shell.
        DataDeck d({"C", "H"}, {1, 2});
        d.f->ComboBox5.ItemIndex = 1;
        d.f->ComboBox14.ItemIndex = 1;
        // Layer 1 asks for diffuse shells on all atoms and layer 2 on heavy atoms only. Hydrogen's
        // ".1-2" entry must follow its own layer's choice and stay without one.
        d.f->ComboBox28.ItemIndex = 3;
        d.f->ComboBox33.ItemIndex = 2;
        const StringList e = d.Entries();
        ASSERT_GE(e.size(), 9u);
        // Five cards for carbon and three for hydrogen, with the closing " $END" left out of the
        // slice.
        EXPECT_EQ(StringList(e.end() - 9, e.end() - 1),
                  (StringList{" C.1-2    6", "      N21 3", "      l 1", "      1 0.0438 1.0 1.0", "   ", " H.1-2    1",
                              "      N21 3", "   "}));
        // Both choices go back to none on the same panel. "l 1" is the card of a heavy atom's
        // diffuse sp shell and "s 1" that of hydrogen's, and 3-21G has no other use for either
        // here.
        d.f->ComboBox28.ItemIndex = 0;
        d.f->ComboBox33.ItemIndex = 0;
        for (const std::string& line : d.Entries()) {
            EXPECT_NE(line, "      l 1");
            EXPECT_NE(line, "      s 1");
        }
    }
}

// The lines of the entry labelled `label`, up to the next label, separator or " $END".
StringList EntryOf(const StringList& entries, const std::string& label) {
    // The label must match as a whole card, blanks included. If it is absent, the text returned
    // names it, so the failed comparison says which entry was missing instead of showing an empty
    // list.
    auto it = std::find(entries.begin(), entries.end(), label);
    if (it == entries.end()) return {"no entry " + label};
    StringList lines;
    // Shell cards are indented by three blanks or more, labels by one or two ("  I.1-1" has two)
    // and " $END" by one. A card of blanks alone gives npos, which is larger than 3 and would pass
    // the first test, so it needs the second one to end the entry.
    for (++it; it != entries.end() && it->find_first_not_of(' ') >= 3 && it->find_first_not_of(' ') != std::string::npos;
         ++it)
        lines.push_back(*it);
    return lines;
}

// GAMESS's cc sets for Na-Ar carry an extra tight d: sulphur's and phosphorus's entries at
// cc-pVDZ, aug-cc-pVDZ and cc-pVTZ hold psi4's plain shells (the sulphur sets are computed in
// them), whether the layer names its basis or not, on every panel.
TEST(FmoDeckData, SulfurAtCcBasesTakesThePlainShells) {
    // At cc-pVDZ these cards follow the complete written-out set, as the Concat calls in the table
    // show. At 6-311G** in the test above they go in front of the polarisation shells instead.
    const StringList diffuse = {"      l 1", "      1 0.0405 1.0 1.0"};
    const StringList diffuseP = {"      l 1", "      1 0.0348 1.0 1.0"};
    const StringList pDz = Written("P", "cc-pVDZ", {}), pTz = Written("P", "cc-pVTZ", {});
    const struct {
        // The form is varied together with the bases because the panels differ in where they name
        // a basis: in each entry or once in $BASIS. Sulphur and phosphorus must be written out
        // either way.
        const char* form;
        int low, lowDiffuse, high;  // high -1: one layer
        StringList sulfur1, phosphorus1, sulfur2, phosphorus2;
    } cases[] = {
        {"Form156", 7, 0, -1, Sulfur("cc-pVDZ"), pDz, {}, {}},
        {"Form156", 8, 0, -1, Sulfur("cc-pVTZ"), pTz, {}, {}},
        {"Form156", 7, 2, -1, Concat({Sulfur("cc-pVDZ"), diffuse}), Concat({pDz, diffuseP}), {}, {}},
        {"Form154", 7, 0, -1, Sulfur("cc-pVDZ"), pDz, {}, {}},
        {"Form140", 8, 0, -1, Sulfur("cc-pVTZ"), pTz, {}, {}},
        {"Form156", 2, 0, 8, {"      N31 6"}, {"      N31 6"}, Sulfur("cc-pVTZ"), pTz},
        {"Form103", 7, 0, 7, Sulfur("cc-pVDZ"), pDz, Sulfur("cc-pVDZ"), pDz},
        {"Form154", 7, 0, 8, Sulfur("cc-pVDZ"), pDz, Sulfur("cc-pVTZ"), pTz},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.form) + " " + std::to_string(c.low) + "/" + std::to_string(c.high);
        // A negative `high` keeps both fragments on layer 1; otherwise the second fragment moves
        // to layer 2 and the deck gains the ".1-2" entries.
        DataDeck d({"S", "P"}, c.high < 0 ? std::vector<int>{1, 1} : std::vector<int>{1, 2}, c.form);
        d.f->ComboBox5.ItemIndex = c.low;
        d.f->ComboBox28.ItemIndex = c.lowDiffuse;
        if (c.high >= 0) d.f->ComboBox14.ItemIndex = c.high;
        const StringList e = d.Entries();
        EXPECT_EQ(EntryOf(e, " S.1-1   16"), c.sulfur1) << what;
        EXPECT_EQ(EntryOf(e, " P.1-1   15"), c.phosphorus1) << what;
        // A one-layer deck has no ".1-2" entries to look up, and its last two columns in the table
        // are empty.
        if (c.high < 0) continue;
        EXPECT_EQ(EntryOf(e, " S.1-2   16"), c.sulfur2) << what;
        EXPECT_EQ(EntryOf(e, " P.1-2   15"), c.phosphorus2) << what;
    }
}

// Checks the remarks that follow $DATA. They depend on element and basis together: silicon brings
// the remark at 6-31G but not at 6-31G*, and bromine at 3-21G does even when layer 2 uses another
// set.
TEST(FmoDeckData, DefaultBasisRemark) {
    struct Case {
        StringList elements;
        int low, high;  // high -1: one layer
        bool remark;
    } cases[] = {
        {{"Si", "H"}, 2, -1, true},      {{"Si"}, 3, 3, false},  {{"Si", "K"}, 3, -1, false},
        {{"P"}, 1, 0, false},            {{"Br"}, 1, 3, true},   {{"Fe"}, 0, -1, false},
        {{"Cl", "C"}, 0, -1, false},     {{"C", "N", "O"}, 0, -1, false},
    };
    // The two sentences are framed by cards of five blanks, which belong to the remark and are
    // compared with it.
    const StringList remark = {"     ", "! Using the default basis set definition in GAMESS",
                               "! for the elements with several published basis set variants.", "     "};
    for (const Case& c : cases) {
        DataDeck d(c.elements, c.high < 0 ? std::vector<int>{1, 1} : std::vector<int>{1, 2});
        d.f->ComboBox5.ItemIndex = c.low;
        if (c.high >= 0) d.f->ComboBox14.ItemIndex = c.high;
        const StringList e = d.Compose(ComposeDataGroup);
        // The length is tested first, so the iterators and the index stay valid on a short deck.
        // The remark has to be the very end of the list, directly after " $END"; `has` is
        // therefore also false when other remark lines follow it.
        const bool has = e.size() >= 5 && StringList(e.end() - 4, e.end()) == remark && e[e.size() - 5] == " $END";
        EXPECT_EQ(has, c.remark) << c.elements[0] << " " << c.low << " " << c.high;
    }
    // Where psi4's set is written out in place of GAMESS's keyword of the same name, the deck says so
    // after $DATA, per layer; GAMESS's default remark then stands only for the elements naming its keyword.
    {
        DataDeck d({"S", "C", "Cl", "K", "Br"}, {1, 2});
        d.f->ComboBox5.ItemIndex = 0;
        d.f->ComboBox14.ItemIndex = 3;
        const StringList e = d.Compose(ComposeDataGroup);
        // The elements are listed in model order for each layer: four at STO-3G on layer 1 and
        // potassium alone at 6-31G* on layer 2. Carbon is in neither list. The GAMESS remark comes
        // first, and the layers share one closing card of blanks.
        const StringList tail = {
            " $END",
            "     ",
            "! Using the default basis set definition in GAMESS",
            "! for the elements with several published basis set variants.",
            "     ",
            "     ",
            "! S, Cl, K, Br at STO-3G: psi4's basis library written out, where GAMESS's STO 3 gives another set of "
            "that name;",
            "! the hybrid orbital sets are computed in psi4's sets.",
            "! K at 6-31G*: psi4's basis library written out, where GAMESS's N31 6 gives another set of that name;",
            "! the hybrid orbital sets are computed in psi4's sets.",
            "     "};
        ASSERT_GE(e.size(), tail.size());
        EXPECT_EQ(StringList(e.end() - long(tail.size()), e.end()), tail);
    }
    // SBKJC reaches layer 1 only.
    DataDeck d({"Br", "C"}, {1, 2});
    d.f->ComboBox5.ItemIndex = 1;
    d.f->ComboBox14.ItemIndex = 1;
    d.f->ComboBox35.ItemIndex = 1;
    // Bromine (35) is above the limit of 19 and carbon (6) below it, so one layer-1 entry has the
    // potential and the other names its basis.
    d.f->Edit12.Text = "19";
    const StringList e = d.Entries();
    EXPECT_EQ(StringList(e.begin(), e.begin() + 3), (StringList{" Br.1-1  35", "      SBKJC", "    "}));
    // Bromine and carbon take three cards each on layer 1, so the layer-2 bromine entry starts at
    // offset 6. It names 3-21G although the element is above the limit.
    EXPECT_EQ(StringList(e.begin() + 6, e.begin() + 9), (StringList{" Br.1-2  35", "      N21 3", "   "}));
}

// ---- $ECP / $MCP ---------------------------------------------------------------------------------

TEST(FmoDeckData, CorePotentialSkeletons) {
    DataDeck d({"H", "C", "N", "O", "Zn"});
    // The limit equals zinc's atomic number, which shows that the comparison includes the limit
    // itself: zinc at 30 gets the potential.
    d.f->Edit12.Text = "30";
    d.f->ComboBox35.ItemIndex = 2;
    // $ECP has a line for each element, with NONE for those below the limit. $MCP, checked next,
    // lists only the elements that take a potential.
    EXPECT_EQ(d.Compose(ComposeCorePotential),
              (StringList{" $ECP", " H   NONE", " C   NONE", " N   NONE", " O   NONE", " Zn",
                          "   <Enter the core potential here.>", " $END"}));
    d.f->ComboBox35.ItemIndex = 3;
    EXPECT_EQ(d.Compose(ComposeCorePotential),
              (StringList{" $MCP", "   ", "   MCP for Zn", "   ", "   Zn", "   <Enter the core potential here.>",
                          " $END"}));
    // At 31 no element qualifies. The $MCP group is still written, as its head, a blank card and "
    // $END".
    d.f->Edit12.Text = "31";
    EXPECT_EQ(d.Compose(ComposeCorePotential), (StringList{" $MCP", "   ", " $END"}));
    // SBKJC is named inside the $DATA entries, so it needs no group of its own.
    d.f->ComboBox35.ItemIndex = 1;
    EXPECT_TRUE(d.Compose(ComposeCorePotential).empty());
    // A limit that is no whole number names the field, in $DATA and here.
    d.f->ComboBox35.ItemIndex = 2;
    // The second character is the letter O, not a zero. A lenient conversion would stop there and
    // read 3, which would give nearly every element a potential.
    d.f->Edit12.Text = "3O";
    for (auto composer : {ComposeCorePotential, ComposeDataGroup}) {
        try {
            // The refusal arrives as an exception that passes through Compose; the next statement
            // is reached only when nothing was thrown. The message must quote the caption of the
            // field so that the user can find it.
            d.Compose(composer);
            ADD_FAILURE() << "no refusal";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("\"Use Core Potential for Z >=\""), std::string::npos) << e.what();
        }
    }
}

// ---- $FMOXYZ, $EFRAG -----------------------------------------------------------------------------

TEST(FmoDeckData, FmoxyzFormsAndCarboxylateLabels) {
    DataDeck d({"C", "O", "O", "H"}, {1, 2});
    Molecule& m = d.s.Mol;
    // The short and long coordinates differ on purpose, so an expected line shows which set it was
    // written from. In the short set, 0.0004 has to round to 0.000 and -123.4567 to -123.457.
    m.AtomX = {0, 1.5, -1.5, 12.25};
    m.AtomY = {1.25, 0, 0, 3};
    m.AtomZ = {-10.5, 0.0004, 2, -123.4567};
    m.LongX = {0.123456789012, 1, 2, 3};
    m.LongY = {4, 5, 6, 7};
    m.LongZ = {8, 9, 10, -11};
    m.LongCoordsValid = true;
    // Atoms 1 and 2 are on layer 1, atoms 3 and 4 on layer 2. The carboxylate of atoms 1 to 3 thus
    // spans both layers, and the label of each atom must follow the diffuse choice of its own
    // layer.
    d.s.Fmo.AtomFragLayer = {"1", "1", "2", "2"};
    d.f->Carboxylate_C = {"1"};
    d.f->Carboxylate_O = {"2", "3"};
    d.f->ComboBox28.ItemIndex = 1;
    StringList xyz = d.Compose(ComposeFmoxyz);
    // A head, four atoms and " $END". Atom k stands at index k, which the checks below rely on.
    ASSERT_EQ(xyz.size(), 6u);
    // ".2" fills the two columns after the atom number and marks the atom for basis set 2. Atom 3
    // is a carboxylate oxygen too, but its layer has no carboxylate diffuse shells, so it stays
    // unlabelled.
    EXPECT_EQ(xyz[1], "      1.2    C         0.1234567890     4.0000000000     8.0000000000");
    EXPECT_EQ(xyz[3], "      3      O         2.0000000000     6.0000000000    10.0000000000");
    // An edit clears the long set: the whole group at model precision.
    m.LongCoordsValid = false;
    xyz = d.Compose(ComposeFmoxyz);
    EXPECT_EQ(xyz, (StringList{" $FMOXYZ", "      1.2    C            0.000        1.250      -10.500",
                               "      2.2    O            1.500        0.000        0.000",
                               "      3      O           -1.500        0.000        2.000",
                               "      4      H           12.250        3.000     -123.457", " $END"}));
    // `low` and `high` are the diffuse choices of layers 1 and 2. With 0 and 1 only atom 3 is
    // labelled, as the one carboxylate atom on layer 2. Choice 2, heavy atoms, labels nothing,
    // because those shells go into the ordinary entries.
    struct Case {
        int low, high;
        const char* labelled;  // per atom 1..3: '2' labelled
    } cases[] = {{0, 1, "..2"}, {1, 1, "222"}, {2, 0, "..."}, {0, 0, "..."}};
    for (const Case& c : cases) {
        d.f->ComboBox28.ItemIndex = c.low;
        d.f->ComboBox33.ItemIndex = c.high;
        xyz = d.Compose(ComposeFmoxyz);
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(xyz[size_t(a + 1)].substr(7, 2) == ".2", c.labelled[a] == '2') << c.low << c.high << a;
    }
    // An oxygen list that is not twice the carbons: nothing labelled.
    d.f->Carboxylate_O = {"2"};
    // One carbon with one oxygen breaks the rule of two oxygens per carbon. The diffuse choice
    // that labelled atoms before now labels none, not even the carbon.
    d.f->ComboBox28.ItemIndex = 1;
    for (const std::string& line : d.Compose(ComposeFmoxyz)) EXPECT_NE(Copy(line, 8, 2), ".2") << line;
}

TEST(FmoDeckData, EfragWaters) {
    // PDB records with the coordinates in columns 31 to 54. The hydrogen record stops right after
    // column 54, so the test also shows that the later columns are not needed.
    const std::string o = "HETATM    1  O   HOH     1      10.000  20.000  30.000  1.00  0.00           O";
    const std::string h = "HETATM    2  H1  HOH     1      10.500  20.500  30.500";
    DataDeck d({"O"});
    // A water is three records. The one cut to "short" still counts as a record and gives an H3
    // card without coordinates, whereas seven records are not a multiple of three and give no
    // group at all.
    struct Case {
        StringList water;
        StringList lines;
    } cases[] = {
        {{}, {}},
        {{o, h, "short"}, {" $EFRAG", "COORD=CART", " FRAGNAME=H2ORHF", "  O1       10.000  20.000  30.000",
                           "  H2       10.500  20.500  30.500", "  H3     "}},
        {{o, h, h, o, h, h}, {}},
        {{o, h, h, o, h, h, o}, {}},
    };
    cases[1].lines.push_back(" $END");
    cases[2].lines = {" $EFRAG", "COORD=CART"};
    // Two equal waters, completed here because the repeated block is easier to build than to spell
    // out. COORD=CART stands once for the group, FRAGNAME once for each water.
    for (int w = 0; w < 2; ++w)
        cases[2].lines.insert(cases[2].lines.end(),
                              {" FRAGNAME=H2ORHF", "  O1       10.000  20.000  30.000",
                               "  H2       10.500  20.500  30.500", "  H3       10.500  20.500  30.500"});
    cases[2].lines.push_back(" $END");
    for (const Case& c : cases) {
        d.f->EFPWaterLines = c.water;
        EXPECT_EQ(d.Compose(ComposeEfrag), c.lines) << c.water.size();
    }
}

// ---- through the writer --------------------------------------------------------------------------

namespace {

// Two waters (fragments 1-3, 4-6) of "job.pdb"; decks go to the session's folder.
struct DeckFile : vxtest::PanelSession {
    FmoPanelForm* f = nullptr;
    std::filesystem::path deck;
    // The fragments are set by hand, one water each, and not searched for. The model's file name
    // and the deck share the temporary home folder.
    DeckFile() {
        const auto [elements, bonds] = vxtest::Waters(2);
        f = Open(elements, bonds);
        s.Mol.AtomX = {0, 0.96, -0.24, 3, 3.96, 2.76};
        s.Mol.AtomY.assign(6, 0.5);
        s.Mol.AtomZ.assign(6, -1.0);
        s.Load.CurrentFileName = (home.path() / "job.pdb").string();
        s.Set.Gamess = home.path().string();
        deck = home.path() / "job.inp";
        s.Fmo.NumFrag = 2;
        s.Fmo.FMO_Frag = {{"1", "2", "3"}, {"4", "5", "6"}};
        s.Fmo.FMO_FragLayer = {1, 1};
    }
    std::string Run() {
        // The old deck is removed first; otherwise a refused run would return the text of the run
        // before. An empty result thus means that no file was written.
        std::filesystem::remove(deck);
        // Messages are cleared so that a test can count those of this run alone. The file name is
        // given again for each run as the scripted answer to the save dialog.
        s.scripted().messages.clear();
        s.scripted().fileNames = {deck.string()};
        MakeFmoInput(*f);
        return std::filesystem::exists(deck) ? vxtest::ReadAll(deck) : std::string();
    }
};

// Returns the first group with this head, both end lines included. A group that is not there gives
// an empty list, and one without " $END" runs to the last line of the deck.
StringList GroupLines(const StringList& deck, const std::string& head) {
    StringList group;
    bool in = false;
    for (const std::string& line : deck) {
        if (line == head) in = true;
        if (!in) continue;
        group.push_back(line);
        // Ends at the exact card " $END". A PDB record "END" inside $PDB does not match it, so the
        // copied file is kept whole.
        if (line == " $END") break;
    }
    return group;
}

}  // namespace

TEST(FmoDeckData, WriterRefusesABadCoreLimitAndDumpsInTheWorkFolder) {
    DeckFile d;
    d.f->ComboBox35.ItemIndex = 2;
    d.f->Edit12.Text = "ten";
    // A limit that cannot be read stops the writer before a file appears. The user gets one
    // message, and the log must not claim that the deck was done.
    EXPECT_TRUE(d.Run().empty());
    ASSERT_EQ(d.s.scripted().messages.size(), 1u);
    EXPECT_NE(d.s.scripted().messages[0].find("\"Use Core Potential for Z >=\""), std::string::npos);
    EXPECT_FALSE(d.s.log.Contains("Make FMO Input : Done"));

    // An empty limit is accepted even with a potential chosen, and both elements keep N21 3 in the
    // deck below.
    d.f->Edit12.Text = "";
    d.s.Menu.SetChecked("Verbose1", true);
    const std::filesystem::path work = d.home.path() / "work";
    std::filesystem::create_directories(work);
    // The work folder is set apart from the folder the deck is saved in, so finding the dump there
    // proves which of the two is used.
    d.s.CurrentFolder = work;
    const StringList deck = SplitLines(d.Run());
    EXPECT_EQ(GroupLines(deck, " $DATA"),
              (StringList{" $DATA", " FMO calculation : " + d.f->Edit2.Text, " C1 ", " O.1-1    8", "      N21 3",
                          "    ", " H.1-1    1", "      N21 3", "    ", " $END"}));
    // Six atoms with the group's head and " $END".
    EXPECT_EQ(GroupLines(deck, " $FMOXYZ").size(), 8u);
    StringList dumped;
    ASSERT_TRUE(LoadLines(work / "ExtraFMODATAStr_Atom.txt", dumped));
    EXPECT_EQ(dumped, (StringList{"O", "H"}));
}

TEST(FmoDeckData, ProteinSiteDeckAgainstTheRealOne) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    vxtest::TempDir home;
    Session s{home.path()};
    s.Load.CurrentFileName = vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.pdb").string();
    SelectLoadEngine(s);
    // The counts further down depend on this number: $FMOXYZ must have 653 + 2 = 655 lines.
    // Stopping here avoids a long list of failures when the model was read differently.
    ASSERT_EQ(s.Mol.MaxAtmNum, 653);
    s.Windows.FMOPanelOpen = true;
    FmoPanelForm* f = OpenFmoPanel(s, "Form156");
    ASSERT_TRUE(f);
    f->InitStep();
    // The fragments have to be found before the first deck is made; the carboxylate lists and the
    // fragment definition are read from the panel and session later on.
    ASSERT_TRUE(f->FindGroupMemberAndCharge());
    f->UserSelect(f->ComboBox34, 1);
    s.Set.Gamess = home.path().string();
    const std::filesystem::path deck = home.path() / "site.inp";
    // Presses the panel's own button instead of calling the writer, so the way from the click to
    // the file is covered as well. An empty list means that no deck was written.
    auto run = [&] {
        std::filesystem::remove(deck);
        s.scripted().messages.clear();
        s.scripted().fileNames = {deck.string()};
        f->Click(f->Button8);
        return std::filesystem::exists(deck) ? SplitLines(vxtest::ReadAll(deck)) : StringList();
    };
    const StringList ours = run();
    StringList real;
    ASSERT_TRUE(LoadLines(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.inp"), real));
    const StringList data = GroupLines(ours, " $DATA"), realData = GroupLines(real, " $DATA");
    ASSERT_GE(data.size(), 9u);
    EXPECT_EQ(StringList(data.begin(), data.begin() + 3), StringList(realData.begin(), realData.begin() + 3));
    // The short cards without a suffix belong to DFTB, which index 1 of ComboBox34 selected above.
    // The elements are in the order in which the protein site first uses them.
    EXPECT_EQ(StringList(data.begin() + 3, data.end() - 1),
              (StringList{" N    7", " C    6", " O    8", " H    1", " S   16", " F    9"}));
    // Checks one direction only: each of our entries is in the real deck, in any position.
    for (auto it = data.begin() + 3; it != data.end() - 1; ++it)
        EXPECT_NE(std::find(realData.begin(), realData.end(), *it), realData.end()) << *it;
    // The ligand's hydrogens named "HC11", "HC3" ... are hydrogens by their
    // element columns, as in the real deck: the atoms are the real deck's.
    const StringList xyz = GroupLines(ours, " $FMOXYZ");
    EXPECT_EQ(xyz.size(), 655u);
    EXPECT_EQ(xyz, GroupLines(real, " $FMOXYZ"));

    // 6-31G* with "Carboxylate": the basis-set-2 entries, their atoms labelled ".2", read back whole.
    f->UserSelect(f->ComboBox34, 0);
    // Index 3 is 6-31G* and index 1 of the next list limits diffuse shells to carboxylates. DFTB
    // was switched off just before, since its entries carry no basis of this kind.
    f->UserSelect(f->ComboBox5, 3);
    f->UserSelect(f->ComboBox28, 1);
    // Without a carboxylate the two sets compared below could both be empty, and the test would
    // pass without having checked a label.
    ASSERT_FALSE(f->Carboxylate_C.empty());
    const StringList carboxylate = run();
    const StringList data2 = GroupLines(carboxylate, " $DATA");
    EXPECT_NE(std::find(data2.begin(), data2.end(), " C.2-1    6"), data2.end());
    EXPECT_NE(std::find(data2.begin(), data2.end(), " O.2-1    8"), data2.end());
    // The labels are found by column: 8 and 9 hold the mark, 1 to 7 the atom number. Trimmed, the
    // number is the same text as in the panel's lists, so the sets can be compared directly.
    std::set<std::string> labelled;
    for (const std::string& line : GroupLines(carboxylate, " $FMOXYZ"))
        if (Copy(line, 8, 2) == ".2") labelled.insert(Trim(Copy(line, 1, 7)));
    std::set<std::string> listed(f->Carboxylate_C.begin(), f->Carboxylate_C.end());
    listed.insert(f->Carboxylate_O.begin(), f->Carboxylate_O.end());
    // Equality works both ways: each listed atom is labelled, and no other atom is.
    EXPECT_EQ(labelled, listed);
    {
        // The deck is parsed in a separate session, so nothing of the model that wrote it can help
        // the result.
        vxtest::TempDir other;
        Session back{other.path()};
        back.Fmo.FMOInputList4 = carboxylate;
        ASSERT_TRUE(ParseFMOInput(back));
        // Only the first 653 elements are compared, so entries the session's list may hold beyond
        // its atoms do not matter.
        EXPECT_EQ(back.Mol.AtomElement, StringList(s.Mol.AtomElement.begin(), s.Mol.AtomElement.begin() + 653));
        EXPECT_EQ(back.Fmo.FMO_Frag, s.Fmo.FMO_Frag);
    }

    // The partition analysis by PDB segments copies the file the model came from ...
    f->CheckBox23.Checked = true;
    f->ComboBox40.ItemIndex = 2;
    const StringList withPdb = run();
    const StringList pdb = GroupLines(withPdb, " $PDB");
    StringList file;
    ASSERT_TRUE(LoadLines(s.Load.CurrentFileName, file));
    // The file's lines stand between the head and " $END" without change, which is why the
    // comparison starts one line into the group.
    ASSERT_EQ(pdb.size(), file.size() + 2);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), pdb.begin() + 1));
    // ... and refuses once the model was rebuilt from other text.
    s.Mol.RebuildBuffer = s.Mol.PdbRecordList;
    Refresh(s);
    ASSERT_EQ(s.Mol.MaxAtmNum, 653);
    EXPECT_TRUE(run().empty());
    ASSERT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_NE(s.scripted().messages[0].find("\"PDB\""), std::string::npos);
}

TEST(FmoDeckData, PdbCopyOnlyOfTheModelsOwnFile) {
    vxtest::TempDir home;
    Session s{home.path()};
    // The function returns the reason for a refusal, and an empty text means that the copy is
    // allowed. A session with no file loaded is refused.
    EXPECT_NE(PdbCopyRefusal(s), "");
    const std::filesystem::path pdb = home.path() / "w.pdb", xyz = home.path() / "w.xyz";
    vxtest::WriteText(pdb,
                      "HETATM    1  O   HOH     1       0.000   0.000   0.000  1.00  0.00           O\n"
                      "HETATM    2  H1  HOH     1       0.960   0.000   0.000  1.00  0.00           H\n"
                      "HETATM    3  H2  HOH     1      -0.240   0.930   0.000  1.00  0.00           H\n");
    vxtest::WriteText(xyz, "3\nwater\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n");
    s.Load.CurrentFileName = pdb.string();
    SelectLoadEngine(s);
    ASSERT_EQ(s.Mol.MaxAtmNum, 3);
    EXPECT_EQ(PdbCopyRefusal(s), "");
    // A file refused keeps the model and its PDB lines together.
    s.Load.CurrentFileName = (home.path() / "missing.pdb").string();
    SelectLoadEngine(s);
    // The name now points to a file that does not exist, but model and lines are still those of
    // the earlier load, so the copy stays allowed. The answer does not follow CurrentFileName
    // alone.
    EXPECT_EQ(PdbCopyRefusal(s), "");
    s.Load.CurrentFileName = xyz.string();
    SelectLoadEngine(s);
    ASSERT_EQ(s.Mol.MaxAtmNum, 3);
    // The XYZ load also leaves raw lines behind. Their presence is not enough for a copy: they
    // have to be PDB text.
    EXPECT_FALSE(s.Load.RawFileLines.empty());
    EXPECT_NE(PdbCopyRefusal(s), "");
}

// ---- complete decks ------------------------------------------------------------------------------

namespace {

// A whole deck of the panel on its model, compared with its golden file
// (VEXIL_WRITE_FMO_GOLDENS=1 writes them), then read back by the FMO input
// parser into a fresh session: the same atoms and fragment definition.
void CheckCompleteDeck(vxtest::PanelSession& p, FmoPanelForm& f, const std::string& golden) {
    Session& s = p.s;
    s.Load.CurrentFileName = (p.home.path() / "model.pdb").string();
    s.Set.Gamess = p.home.path().string();
    // A fixed title keeps the temporary folder's name, which changes from run to run, out of the
    // text compared with the golden file.
    f.Edit2.Text = "model.pdb";
    const std::filesystem::path deck = p.home.path() / "model.inp";
    std::filesystem::remove(deck);
    s.scripted().fileNames = {deck.string()};
    MakeFmoInput(f);
    ASSERT_TRUE(std::filesystem::exists(deck)) << golden;
    const std::string text = vxtest::ReadAll(deck);
    // The deck must end with a card of seven blanks and a line feed, and the next check allows no
    // carriage return anywhere, so the golden files hold plain line feeds on each platform.
    EXPECT_TRUE(text.ends_with("\n       \n")) << golden;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    for (const std::string& line : s.log.Lines()) EXPECT_FALSE(line.starts_with("Make FMO Input : not built yet"));
    const std::filesystem::path file = vxtest::TestData(golden);
    // The file is written before it is compared, so a run with the variable set always agrees with
    // itself. The parser checks below still apply to that run.
    if (std::getenv("VEXIL_WRITE_FMO_GOLDENS")) vxtest::WriteText(file, text);
    EXPECT_EQ(text, vxtest::ReadAll(file)) << golden;

    vxtest::TempDir home;
    Session back{home.path()};
    back.Fmo.FMOInputList4 = SplitLines(text);
    back.Fmo.FMOOutputLoaded = false;
    ASSERT_TRUE(ParseFMOInput(back)) << golden;
    const Molecule &a = s.Mol, &b = back.Mol;
    // The loop below indexes both models by the same number, so a difference in atom count has to
    // end the check here.
    ASSERT_EQ(b.MaxAtmNum, a.MaxAtmNum) << golden;
    for (size_t i = 0; i < size_t(a.MaxAtmNum); ++i) {
        EXPECT_EQ(b.AtomElement[i], a.AtomElement[i]) << golden << " atom " << i + 1;
        // The deck holds three decimals, so a coordinate read back may differ by half a unit of
        // the last place, 0.0005.
        EXPECT_NEAR(b.AtomX[i], a.AtomX[i], 5e-4);
        EXPECT_NEAR(b.AtomY[i], a.AtomY[i], 5e-4);
        EXPECT_NEAR(b.AtomZ[i], a.AtomZ[i], 5e-4);
    }
    EXPECT_EQ(back.Fmo.NumFrag, s.Fmo.NumFrag) << golden;
    EXPECT_EQ(back.Fmo.FMO_Frag, s.Fmo.FMO_Frag) << golden;
    EXPECT_EQ(back.Fmo.FMO_Charge, s.Fmo.FMO_Charge) << golden;
    EXPECT_EQ(back.Fmo.FMO_FragName, s.Fmo.FMO_FragName) << golden;
    EXPECT_EQ(back.Fmo.FMO_FragLayer, s.Fmo.FMO_FragLayer) << golden;
    // Rebuilds the marks that a parser can know from the deck: "A" and "B" at the cut bonds, and
    // empty text for the other atoms. The second bound covers a model whose mark list is shorter
    // than its atom list.
    std::vector<std::string> marks(size_t(a.MaxAtmNum));
    for (size_t i = 0; i < marks.size() && i < a.FragMarkA.size(); ++i)
        if (a.FragMarkA[i] == "A" || a.FragMarkA[i] == "B") marks[i] = a.FragMarkA[i];
    EXPECT_EQ(b.FragMarkA, marks) << golden;
}

// Replaces the coordinates and leaves elements and atom count alone. The rows have to be in atom
// order, one for each atom.
void DataPlace(Molecule& m, const std::vector<std::array<double, 3>>& xyz) {
    m.AtomX.clear(), m.AtomY.clear(), m.AtomZ.clear();
    for (const auto& p : xyz) m.AtomX.push_back(p[0]), m.AtomY.push_back(p[1]), m.AtomZ.push_back(p[2]);
}

// One water repeated with a shift, (3, 0, 0.5) for the second and (0, 3, -0.25) for the third, in
// the order O, H, H. The coordinates have at most three decimals, so the deck shows them without
// rounding.
const std::vector<std::array<double, 3>> kThreeWaters = {
    {0, 0, 0},     {0.957, 0, 0},     {-0.24, 0.927, 0},     {3, 0, 0.5},  {3.957, 0, 0.5},
    {2.76, 0.927, 0.5}, {0, 3, -0.25}, {0.957, 3, -0.25}, {-0.24, 3.927, -0.25}};

FmoPanelForm* ThreeWaters(vxtest::PanelSession& p) {
    const auto [elements, bonds] = vxtest::Waters(3);
    FmoPanelForm* f = p.Open(elements, bonds);
    // The coordinates are in place before the panel's first step and the fragment search run, so
    // both work on the final model.
    DataPlace(p.s.Mol, kThreeWaters);
    f->InitStep();
    EXPECT_TRUE(f->FindGroupMemberAndCharge());
    return f;
}

}  // namespace

TEST(FmoDeckData, CompleteWaterDecks) {
    {
        vxtest::PanelSession p;
        FmoPanelForm* f = ThreeWaters(p);
        f->Edit1.Text = "64";
        CheckCompleteDeck(p, *f, "fmo_deck_three_waters.inp");
    }
    {
        // Two layers: the second water high, 3-21G and 6-31G**.
        vxtest::PanelSession p;
        FmoPanelForm* f = ThreeWaters(p);
        // The layers go straight into the session, both as numbers and as the text line that shows
        // them, and the two have to agree. For the same reason the layer-2 basis list is enabled
        // by hand before it is used.
        p.s.Fmo.FMO_FragLayer = {1, 2, 1};
        p.s.Fmo.FMO_LayerLines = {"  1,  2,  1"};
        f->UserSelect(f->ComboBox5, 1);
        f->ComboBox14.Enabled = true;
        f->UserSelect(f->ComboBox14, 4);
        CheckCompleteDeck(p, *f, "fmo_deck_two_layers.inp");
    }
    {
        vxtest::PanelSession p;
        FmoPanelForm* f = ThreeWaters(p);
        // Selects DFTB, the same choice as in the protein site deck.
        f->UserSelect(f->ComboBox34, 1);
        CheckCompleteDeck(p, *f, "fmo_deck_dftb.inp");
    }
}

TEST(FmoDeckData, CompleteAfoDeckWithAFractionedBond) {
    // Butane cut between C2 and C3, AFO with cc-pVTZ in PCM water.
    vxtest::PanelSession p;
    // The four carbons are atoms 1 to 4, so the hydrogens added below are numbered from 5.
    StringList elements = {"C", "C", "C", "C"};
    vxtest::Bonds bonds = {{1, 2}, {2, 3}, {3, 4}};
    const int hydrogens[4] = {3, 2, 2, 3};
    std::vector<std::array<double, 3>> xyz = {{0, 0, 0}, {1.53, 0, 0}, {2.04, 1.44, 0}, {3.57, 1.44, 0}};
    // The size of the list after the push is the new hydrogen's 1-based number: the first carbon
    // gets the bonds 1-5, 1-6 and 1-7, the second starts with 2-8. The positions are only
    // distinct, not a true geometry; the bonds are given explicitly.
    for (int c = 0; c < 4; ++c)
        for (int h = 0; h < hydrogens[c]; ++h) {
            elements.push_back("H");
            bonds.push_back({c + 1, int(elements.size())});
            xyz.push_back({xyz[size_t(c)][0] + 0.3 * h, xyz[size_t(c)][1] - 0.9, 0.5 * (h + 1)});
        }
    FmoPanelForm* f = p.Open(elements, bonds);
    DataPlace(p.s.Mol, xyz);
    f->InitStep();
    // Offsets 1 and 2 are atoms 2 and 3. The marks are set after the panel's first step and before
    // the fragment search, which has to see them to cut the chain into two fragments.
    p.s.Mol.FragMarkA[1] = "A";
    p.s.Mol.FragMarkA[2] = "B";
    ASSERT_TRUE(f->FindGroupMemberAndCharge());
    ASSERT_EQ(p.s.Fmo.NumFrag, 2);
    // Switches from hybrid orbitals to AFO, the branch of RadioGroup5 that Compose above also
    // tells apart.
    f->UserClick(f->RadioGroup5, 1);
    f->UserSelect(f->ComboBox5, 8);
    f->CheckBox8.Checked = true;
    CheckCompleteDeck(p, *f, "fmo_deck_afo_pcm.inp");
}
