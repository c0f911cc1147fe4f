// The two sequence builders without their windows: which buttons are on
// after each step, the angle presets, the table's scrolling and row height,
// and the decks handed to TINKER's builders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prep/NucleicBuilder.h"
#include "prep/PeptideBuilder.h"

using namespace vx;

namespace {

// The enabled buttons as flags: residues, "Pca", caps, " 1 Letter Code",
// "Back space", the four enders, "Build", "Minimize", "Optimize".
std::string PeptideOnFlags(const PeptideBuilderForm& f) {
    const PeptideControls& c = f.On;
    std::string s;
    // The position in the string is the only key to a flag, so this order must match the strings
    // in ButtonsAfterEachStep. "000010100" reads as back space and "Build" on, the other seven
    // off.
    for (bool b : {c.Residues, c.Pca, c.Caps, c.OneLetter, c.BackSpace, c.Enders, c.Build, c.Minimize, c.Optimize})
        s += b ? '1' : '0';
    return s;
}

// Steps: "A" Ala, "G" Gly, "ace", "nme", "term", "cyc", "bs", "built".
void PeptideStep(PeptideBuilderForm& f, const std::string& step) {
    // The numbers are positions in the builder's residue list: 0 gives Ala, 5 Gly and 23 Aib.
    // "built" runs no program and only sets the two flags that a finished build would leave on. A
    // misspelt step records a failure, so it cannot pass as a step that did nothing.
    if (step == "A") PeptideResidueClick(f, 0);
    else if (step == "G") PeptideResidueClick(f, 5);
    else if (step == "Aib") PeptideResidueClick(f, 23);
    else if (step == "ace") PeptideNCapClick(f, "ACE");
    else if (step == "nme") PeptideCCapClick(f, "NME");
    else if (step == "term") PeptideTerminateClick(f, false);
    else if (step == "cyc") PeptideTerminateClick(f, true);
    else if (step == "bs") PeptideBackSpaceClick(f);
    else if (step == "built") f.On.Minimize = f.On.Optimize = true;
    else ADD_FAILURE() << step;
}

// Reads the code column in table order. Cap rows are included, so a comparison also shows whether
// a cap was left behind or removed.
std::vector<std::string> PeptideCodes(const PeptideBuilderForm& f) {
    std::vector<std::string> codes;
    for (const PeptideRow& r : f.Rows) codes.push_back(r.Code);
    return codes;
}

std::string NucleicOnFlags(const NucleicBuilderForm& f) {
    const NucleicControls& c = f.On;
    std::string s;
    // Seven positions here against nine for the peptide form: bases, helix forms, back space,
    // terminate, build, minimize, optimize.
    for (bool b : {c.Bases, c.Forms, c.BackSpace, c.Terminate, c.Build, c.Minimize, c.Optimize}) s += b ? '1' : '0';
    return s;
}

}  // namespace

// Each case replays its steps on a fresh form and checks only the state after the last one. An
// intermediate state is therefore covered by a shorter case of its own, as {"ace"} is for {"ace",
// "bs"}.
TEST(PeptideBuilderStates, ButtonsAfterEachStep) {
    struct Case {
        std::vector<std::string> steps;
        std::string on;  // residues Pca caps 1-letter backspace enders build min opt
        size_t rows;
    };
    // Rows count caps and the terminator as well as residues: "ace", "A", "nme" gives ACE, Ala,
    // NME and the terminator, so 4. One back space then takes off the last two together and leaves
    // 2, while after "term" it takes off the terminator alone. It also turns "Build", "Minimize"
    // and "Optimize" off and the enders on again, because the chain is open once more.
    const Case cases[] = {
        {{}, "111100000", 0},                                   // empty
        {{"ace"}, "100110000", 1},                              // N-capped: 1-letter stays on
        {{"ace", "bs"}, "111100000", 0},                        // back to empty
        {{"ace", "A", "bs"}, "100010000", 1},                   // N-capped after back space: 1-letter off
        {{"A"}, "100011000", 1},                                // open chain
        {{"A", "A", "bs"}, "100011000", 1},                     // still open
        {{"A", "term"}, "000010100", 2},                        // ended
        {{"A", "cyc"}, "000010100", 2},                         // ended, cyclic
        {{"ace", "A", "nme"}, "000010100", 4},                  // ended by a cap: cap and terminator rows
        {{"ace", "A", "nme", "built"}, "000010111", 4},         // built
        {{"ace", "A", "nme", "built", "bs"}, "100011000", 2},   // back space removes cap and terminator
        {{"A", "term", "bs"}, "100011000", 1},
        {{"A", "bs"}, "111100000", 0},
    };
    for (const Case& c : cases) {
        PeptideBuilderForm f;
        std::string trail;
        // The trail collects the steps already done, so that a failing case can be told from the
        // others in the output.
        for (const std::string& step : c.steps) {
            PeptideStep(f, step);
            trail += step + " ";
        }
        EXPECT_EQ(PeptideOnFlags(f), c.on) << trail;
        EXPECT_EQ(f.Rows.size(), c.rows) << trail;
    }
}

// Two kinds of ending are undone on the same form. The C cap adds two rows (5 in all) and one back
// space returns to 3. Closing the ring adds only the terminator (4 rows) and one back space again
// returns to 3. In both cases the flag must go with the rows, or the next ending would start from
// a stale one.
TEST(PeptideBuilderStates, BackSpaceAfterCapRemovesBothRowsAndClearsCyclize) {
    PeptideBuilderForm f;
    for (const char* step : {"ace", "A", "G", "nme"}) PeptideStep(f, step);
    EXPECT_TRUE(f.CCapFlag);
    PeptideStep(f, "bs");
    EXPECT_EQ(PeptideCodes(f), (std::vector<std::string>{"ACE", "Ala", "Gly"}));
    EXPECT_FALSE(f.CCapFlag);
    PeptideStep(f, "cyc");
    EXPECT_TRUE(f.CyclizeFlag);
    PeptideStep(f, "bs");
    EXPECT_FALSE(f.CyclizeFlag);
    EXPECT_EQ(f.Rows.size(), 3u);
}

TEST(PeptideBuilderStates, CodesFollowLetterStyleAndChirality) {
    PeptideBuilderForm f;
    f.OneLetterChecked = true;
    f.DChirality = true;
    // With one-letter codes on, only Ala and Gly shorten here; Hid, Aib and Pca keep three
    // letters. The "D-" prefix goes in front of either style, except for Gly, which has no chiral
    // alpha carbon.
    for (size_t k : {0u, 5u, 20u, 23u, 24u}) PeptideResidueClick(f, k);  // Ala Gly Hid Aib Pca
    EXPECT_EQ(PeptideCodes(f), (std::vector<std::string>{"D-A", "G", "D-Hid", "D-Aib", "D-Pca"}));
    // The caption follows the letter style alone: chirality is still D here, yet the button reads
    // "A" and not "D-A". Orn keeps its three letters even in one-letter style.
    EXPECT_EQ(PeptideResidueCaption(f, 0), "A");
    EXPECT_EQ(PeptideResidueCaption(f, 22), "Orn");
    f.OneLetterChecked = false;
    EXPECT_EQ(PeptideResidueCaption(f, 0), "Ala");
}

TEST(PeptideBuilderStates, LastRowsStayInView) {
    PeptideBuilderForm f;
    // Each click adds one row. The first 11 leave the table unscrolled, and from then on the top
    // row moves down by one per entry: 12 entries give 1, 13 give 2.
    for (int k = 0; k < 11; ++k) PeptideStep(f, "A");
    EXPECT_EQ(f.TopRow, 0);
    PeptideStep(f, "A");
    EXPECT_EQ(f.TopRow, 1);
    PeptideStep(f, "A");  // 13 entries
    EXPECT_EQ(f.TopRow, 2);

    NucleicBuilderForm n;
    // The nucleic table starts to scroll earlier than the peptide one: 10 entries already give top
    // row 1, and 11 give 2.
    for (int k = 0; k < 10; ++k) NucleicBaseClick(n, 0);
    EXPECT_EQ(n.TopRow, 1);
    NucleicBaseClick(n, 0);  // 11 entries
    EXPECT_EQ(n.TopRow, 2);
}

TEST(PeptideBuilderStates, RowHeightByResolution) {
    // The heights are multiples of 18, the factor being ppi / 96 rounded with halves going to the
    // even number. 144 / 96 = 1.5 becomes 2 and gives 36, but 240 / 96 = 2.5 also becomes 2 and
    // gives 36. Rounding halves up would give 54 there.
    const std::pair<int, int> cases[] = {{96, 18}, {120, 18}, {144, 36}, {192, 36}, {240, 36}, {288, 54}};
    for (const auto& [ppi, height] : cases) EXPECT_EQ(BuilderRowHeight(ppi), height) << ppi;
}

TEST(PeptideBuilderPresets, AnglesOfEachFamily) {
    struct Case {
        int family, item, residue;
        bool inverse;
        int phi, psi, omega;
    };
    // Families are 0 helix, 1 strand, 2 turn, and item -1 stands for a list whose text was typed
    // over. The inverse changes the sign of phi and psi but leaves omega alone: turn item 1, first
    // residue, expects 60, -120 and still 180.
    const Case cases[] = {
        {0, 0, 0, false, -57, -47, 180},   {0, 3, 0, false, -75, 160, 0},     {0, 7, 0, false, 57, 47, 180},
        {0, -1, 0, false, 57, 47, 180},    // typed over: the last item
        {1, 0, 0, false, -139, 135, -178}, {1, 1, 0, false, -119, 113, -178}, {1, 2, 0, false, -135, -135, 180},
        {1, -1, 0, false, -180, 180, 180}, {2, 0, 0, false, -60, -30, 180},   {2, 0, 1, true, 90, 0, 180},
        {2, 1, 0, true, 60, -120, 180},    {2, 1, 1, true, -80, 0, 180},      {2, 3, 1, true, -80, 80, 180},
        {2, 4, 0, true, -60, 120, 0},      // no inverse for VIa
        {2, 5, 0, false, -120, 120, 0},    {2, 6, -1, false, -120, 120, 180},  // any state but 2nd is 3rd
        {2, -1, 0, true, -60, -30, 180},
    };
    for (const Case& c : cases) {
        PeptideBuilderForm f;
        // All three lists get the same item, so the family passed to the click is the only thing
        // that decides which list is read.
        f.HelixItem = f.StrandItem = f.TurnItem = c.item;
        f.TurnResidue = c.residue;
        f.Inverse = c.inverse;
        PeptideFamilyClick(f, c.family);
        EXPECT_EQ(f.Phi, c.phi) << c.family << " " << c.item << " " << c.residue;
        EXPECT_EQ(f.Psi, c.psi) << c.family << " " << c.item << " " << c.residue;
        EXPECT_EQ(f.Omega, c.omega) << c.family << " " << c.item << " " << c.residue;
    }
}

// A row takes its angles as text at the moment of the click, so the preset chosen between the two
// clicks must not reach the first row. That row keeps omega 180 from the form's starting angles,
// and the second gets -75 and 0.
TEST(PeptideBuilderPresets, PresetsChangeOnlyLaterRows) {
    PeptideBuilderForm f;
    PeptideStep(f, "A");
    f.HelixItem = 3;  // "Polyproline I"
    PeptideSetHelix(f);
    PeptideStep(f, "A");
    EXPECT_EQ(f.Rows[0].Omega, "180");
    EXPECT_EQ(f.Rows[1].Phi, "-75");
    EXPECT_EQ(f.Rows[1].Omega, "0");
}

TEST(PeptideBuilderDeck, ParseRes) {
    // "D-" counts wherever it stands and in either case, but what is cut is always the first two
    // characters. "AlaD-" is therefore reported as D and loses "Al", leaving "aD-". "Asp" has no
    // "D-" and stays whole.
    const struct {
        std::string code, left;
        bool d;
    } cases[] = {{"D-Ala", "Ala", true}, {"d-Ala", "Ala", true}, {"Ala", "Ala", false},
                 {"AlaD-", "aD-", true},   {"D-", "", true},       {"Asp", "Asp", false}};
    for (const auto& c : cases) {
        // ParseRes shortens its argument in place, so it needs a copy that can be written to.
        std::string code = c.code;
        EXPECT_EQ(ParseRes(code), c.d) << c.code;
        EXPECT_EQ(code, c.left) << c.code;
    }
}

TEST(PeptideBuilderDeck, CappedChainWithDResidue) {
    PeptideBuilderForm f;
    f.Name = "tri";
    PeptideNCapClick(f, "ACE");
    f.DChirality = true;
    PeptideResidueClick(f, 0);
    PeptideCCapClick(f, "NME");
    const StringList deck = PeptideDeck(f);
    // Expected layout: two heading lines, one line per row, then the answer to the cyclic
    // question. A residue line has the code left-aligned in 5 columns and three angles
    // right-aligned in 5 each, 20 in all. The "D-" of the code moves to the end as "  D". Caps and
    // the terminator have blank angles but keep the full width.
    const StringList want = {"Vexil",
                             "tri created by Tinker/protein.exe and Vexil 25.1.2.64",
                             "ACE                 ",
                             "Ala    -57  -47  180  D",
                             "NME                 ",
                             "                    ",
                             "N"};
    EXPECT_EQ(deck, want);
}

TEST(PeptideBuilderDeck, CyclicEditedAndUnnamed) {
    PeptideBuilderForm f;
    f.DChirality = true;
    PeptideResidueClick(f, 5);  // Gly: never D
    PeptideResidueClick(f, 0);
    f.Rows[1].Code = "d-Ala";  // edited in place
    f.Rows[1].Phi = "-123456";  // a long cell is never cut
    PeptideTerminateClick(f, true);
    const StringList deck = PeptideDeck(f);
    // Two heading lines, Gly, Ala, the terminator and the cyclic answer make 6. The assertion
    // stops the test here because the indexes below rely on that size.
    ASSERT_EQ(deck.size(), 6u);
    EXPECT_EQ(deck[1], " created by Tinker/protein.exe and Vexil 25.1.2.64");
    EXPECT_EQ(deck[2], "Gly    -57  -47  180");
    // The lower-case "d-" typed into the cell still gives the trailing D. The 7-character angle
    // overflows its 5 columns and pushes the rest of the line two places to the right.
    EXPECT_EQ(deck[3], "Ala  -123456  -47  180  D");
    EXPECT_EQ(deck[5], "Y");
}

// The helix form can be chosen only while the sequence is empty: the first base switches it off,
// and it comes back when the last base is removed. The first back space after the end takes off
// only the terminator, so two are needed to empty a sequence of one base.
TEST(NucleicBuilderStates, ButtonsAfterEachStep) {
    NucleicBuilderForm f;
    EXPECT_EQ(NucleicOnFlags(f), "1100000");
    NucleicBaseClick(f, 4);
    EXPECT_EQ(NucleicOnFlags(f), "1011000");
    NucleicTerminateClick(f);
    EXPECT_EQ(NucleicOnFlags(f), "0010100");
    f.On.Minimize = f.On.Optimize = true;  // built
    NucleicBackSpaceClick(f);              // reopens the sequence
    EXPECT_EQ(NucleicOnFlags(f), "1011000");
    NucleicBackSpaceClick(f);  // the helix form may change again
    EXPECT_EQ(NucleicOnFlags(f), "1100000");
    EXPECT_TRUE(f.Codes.empty());
}

TEST(NucleicBuilderDeck, CodesByTinkerVersion) {
    NucleicBuilderForm f;
    f.Name = "dna";
    f.DoubleHelix = true;
    NucleicBaseClick(f, 4);  // dA
    NucleicBaseClick(f, 7);  // dT
    NucleicTerminateClick(f);
    // The deck has two headings, the helix letter, one line per base, an empty line for the
    // terminator, and Y or N for a double helix. "B" is the form's starting choice.
    EXPECT_EQ(NucleicDeck(f, true), (StringList{"Vexil", "dna created by Tinker/nucleic.exe and Vexil 25.1.2.64", "B",
                                                "DA", "DT", "", "Y"}));
    // The form is changed after it was terminated, and the next deck must show the new values: the
    // helix letter and the last answer come from the form when the deck is made.
    f.HelixForm = 2;
    f.DoubleHelix = false;
    const StringList old = NucleicDeck(f, false);
    EXPECT_EQ(StringList(old.begin() + 2, old.end()), (StringList{"Z", "DAD", "THY", "", "N"}));

    // Matching is exact, including case: "da" and a bare "T" are no known codes and give an empty
    // string under both versions.
    const struct {
        const char *code, *now, *before;
    } codes[] = {{"A", "A", "ADE"},   {"G", "G", "GUA"},   {"C", "C", "CYT"},  {"U", "U", "URA"}, {"dA", "DA", "DAD"},
                 {"dG", "DG", "DGU"}, {"dC", "DC", "DCY"}, {"dT", "DT", "THY"}, {"da", "", ""},    {"T", "", ""}};
    for (const auto& c : codes) {
        EXPECT_EQ(NucleicDeckCode(c.code, true), c.now) << c.code;
        EXPECT_EQ(NucleicDeckCode(c.code, false), c.before) << c.code;
    }
}
