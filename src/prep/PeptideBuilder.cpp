/*
 * Keeps the state of a peptide being entered and turns it into the text deck for the protein
 * builder. Clicks append rows to the form's Rows, taking the current Phi, Psi and Omega, which the
 * preset functions set from angle tables. An N cap may open the chain, residues follow, and a C
 * cap or terminator closes it with an empty row; the button flags in On are updated with each step
 * to hold the user to that order. Back space undoes the last step, and PeptideDeck writes the rows
 * out.
 */
#include "prep/PeptideBuilder.h"

#include <algorithm>

#include "io/LoadState.h"

namespace vx {

// Functions address this table by position, not by the Button number: index 20 is "Hid", whose
// number is 35. An empty one-letter code makes the caption fall back to the three-letter one, and
// Gly alone refuses the D form.
const std::array<PeptideResidueButton, 25> kPeptideResidues = {{
    {1, "Ala", "A", true},  {2, "Cys", "C", true},  {3, "Asp", "D", true},  {4, "Glu", "E", true},
    {5, "Phe", "F", true},  {6, "Gly", "G", false}, {7, "His", "H", true},  {8, "Ile", "I", true},
    {9, "Lys", "K", true},  {10, "Leu", "L", true}, {11, "Met", "M", true}, {12, "Asn", "N", true},
    {13, "Pro", "P", true}, {14, "Gln", "Q", true}, {15, "Arg", "R", true}, {16, "Ser", "S", true},
    {17, "Thr", "T", true}, {18, "Val", "V", true}, {19, "Trp", "W", true}, {20, "Tyr", "Y", true},
    {35, "Hid", "", true},  {36, "Hie", "", true},  {32, "Orn", "", true},  {33, "Aib", "", true},
    {34, "Pca", "", true},
}};

// The order must match kHelixAngles, as one item index reads both; the strand and turn lists are
// tied to their angle tables in the same way.
const std::array<std::string_view, 8> kHelixPresets = {
    "Alpha Helix (3.6/13)", "310-Helix (3.0/10)",          "Pi-Helix   (4.4/16)",         "Polyproline I",
    "Polyproline II (Collagen Helix)", "Right-handed Polyglycine II", "Left-handed Polyglycine II",
    "Left-handed Alpha Helix"};
const std::array<std::string_view, 4> kStrandPresets = {"Antiparallel Beta", "Parallel Beta", "Extended",
                                                         "Fully Extended"};
const std::array<std::string_view, 7> kBetaTurnTypes = {"Type I",   "Type II",  "Type III", "Type V",
                                                         "Type VIa", "Type VIb", "Type VIII"};

namespace {

struct PeptideAngles {
    int Phi, Psi, Omega;
};

constexpr PeptideAngles kHelixAngles[8] = {{-57, -47, 180}, {-49, -26, 180}, {-57, -70, 180}, {-75, 160, 0},
                                           {-75, 145, 180}, {80, -150, 180}, {-80, 150, 180}, {57, 47, 180}};
constexpr PeptideAngles kStrandAngles[4] = {{-139, 135, -178}, {-119, 113, -178}, {-135, -135, 180}, {-180, 180, 180}};
// Per turn type: 2nd and 3rd residue, then whether "Inverse" mirrors them.
struct PeptideTurn {
    PeptideAngles Second, Third, SecondInverse, ThirdInverse;
    bool Invertible;
};
// An inverse entry negates Phi and Psi and leaves Omega alone. The last three types have no
// inverse; their empty entries would read as zero angles, which Invertible keeps from being used.
constexpr PeptideTurn kTurnAngles[7] = {
    {{-60, -30, 180}, {-90, 0, 180}, {60, 30, 180}, {90, 0, 180}, true},
    {{-60, 120, 180}, {80, 0, 180}, {60, -120, 180}, {-80, 0, 180}, true},
    {{-60, -30, 180}, {-60, -30, 180}, {60, 30, 180}, {60, 30, 180}, true},
    {{-80, 80, 180}, {80, -80, 180}, {80, -80, 180}, {-80, 80, 180}, true},
    {{-60, 120, 0}, {-90, 0, 180}, {}, {}, false},
    {{-120, 120, 0}, {-60, 0, 180}, {}, {}, false},
    {{-60, -30, 180}, {-120, 120, 180}, {}, {}, false},
};

void PeptideSetBars(PeptideBuilderForm& f, const PeptideAngles& a) {
    f.Phi = a.Phi;
    f.Psi = a.Psi;
    f.Omega = a.Omega;
}

// An item index, the last one for a text typed over or out of range.
size_t PeptidePresetIndex(int item, size_t count) {
    // For the eight helix presets, item -1 gives 7, "Left-handed Alpha Helix".
    return item >= 0 && size_t(item) < count ? size_t(item) : count - 1;
}

void PeptideResButtons(PeptideBuilderForm& f, bool on) {
    // Pca is left out because it depends on the chain being empty, not on its being open.
    f.On.Residues = on;
    f.On.Enders = on;
}

// A fixed-width right-aligned field that never cuts its text.
void PeptideField(std::string& line, std::string_view text, size_t width) {
    if (text.size() < width) line.append(width - text.size(), ' ');
    line += text;
}

}  // namespace

std::string PeptideResidueCaption(const PeptideBuilderForm& f, size_t index) {
    // The index is not checked here; PeptideResidueClick tests it before asking for the caption.
    const PeptideResidueButton& b = kPeptideResidues[index];
    return std::string(f.OneLetterChecked && !b.One.empty() ? b.One : b.Three);
}

void PeptideResidueClick(PeptideBuilderForm& f, size_t index) {
    if (index >= kPeptideResidues.size()) return;
    const PeptideResidueButton& b = kPeptideResidues[index];
    std::string code = PeptideResidueCaption(f, index);
    // The prefix travels inside the code, as in "D-Ala", until ParseRes takes it off again for the
    // deck.
    if (f.DChirality && b.DAllowed) code = "D-" + code;
    f.On.OneLetter = f.On.Caps = f.On.Pca = false;
    f.Rows.push_back({code, IntToStr(f.Phi), IntToStr(f.Psi), IntToStr(f.Omega)});
    // The count is one more than the entries. With 12 entries it is 13 and TopRow becomes 1, which
    // scrolls the newest row into a view of 12.
    const int rowCount = int(f.Rows.size()) + 1;
    if (rowCount > 12) f.TopRow = rowCount - 12;
    f.On.BackSpace = f.On.Enders = true;
}

void PeptideNCapClick(PeptideBuilderForm& f, std::string_view cap) {
    // A cap carries no angles. Enders is not switched on, since a chain of just a cap has no
    // residue to close.
    f.Rows.push_back({std::string(cap), "", "", ""});
    f.On.BackSpace = true;
    f.On.Caps = f.On.Pca = false;
}

void PeptideCCapClick(PeptideBuilderForm& f, std::string_view cap) {
    f.Rows.push_back({std::string(cap), "", "", ""});
    // The empty row is the terminator. CCapFlag records that this one click added two rows, so
    // that Back space removes both.
    f.Rows.push_back({});
    f.CyclizeFlag = false;
    f.CCapFlag = true;
    PeptideResButtons(f, false);
    f.On.Build = true;
}

void PeptideTerminateClick(PeptideBuilderForm& f, bool cyclize) {
    f.Rows.push_back({});
    f.CyclizeFlag = cyclize;
    f.CCapFlag = false;
    PeptideResButtons(f, false);
    f.On.Build = true;
}

void PeptideBackSpaceClick(PeptideBuilderForm& f) {
    // For Ala, NME and the terminator, this takes the terminator and the CCapFlag branch below
    // takes NME, leaving Ala in an open chain.
    if (!f.Rows.empty()) f.Rows.pop_back();
    f.CyclizeFlag = false;
    PeptideResButtons(f, true);
    f.On.Build = f.On.Minimize = f.On.Optimize = false;
    if (f.CCapFlag) {
        if (!f.Rows.empty()) f.Rows.pop_back();
        f.CCapFlag = false;
    }
    if (f.Rows.empty()) {
        // PeptideResButtons has just switched Enders on, so an emptied chain must switch it off
        // again along with restoring the starting buttons.
        f.On.OneLetter = f.On.Caps = f.On.Pca = true;
        f.On.BackSpace = f.On.Enders = false;
        return;
    }
    f.On.OneLetter = f.On.Caps = f.On.Pca = false;
    if (f.Rows.size() == 1 && (f.Rows[0].Code == "ACE" || f.Rows[0].Code == "FOR")) f.On.Enders = false;
}

void PeptideFamilyClick(PeptideBuilderForm& f, int family) {
    f.Family = family;
    if (family == 0) PeptideSetHelix(f);
    else if (family == 1) PeptideSetStrand(f);
    else PeptideSetBetaTurn(f);
}

void PeptideSetHelix(PeptideBuilderForm& f) {
    PeptideSetBars(f, kHelixAngles[PeptidePresetIndex(f.HelixItem, std::size(kHelixAngles))]);
}

void PeptideSetStrand(PeptideBuilderForm& f) {
    PeptideSetBars(f, kStrandAngles[PeptidePresetIndex(f.StrandItem, std::size(kStrandAngles))]);
}

void PeptideSetBetaTurn(PeptideBuilderForm& f) {
    const PeptideTurn& t = kTurnAngles[PeptidePresetIndex(f.TurnItem, std::size(kTurnAngles))];
    const bool second = f.TurnResidue == 0;
    // "Inverse" may stay ticked while a type without a mirror image is chosen; the normal angles
    // are used then.
    const bool inverse = f.Inverse && t.Invertible;
    PeptideSetBars(f, second ? (inverse ? t.SecondInverse : t.Second) : (inverse ? t.ThirdInverse : t.Third));
}

bool ParseRes(std::string& code) {
    if (!ContainsText(code, "D-")) return false;
    code.erase(0, std::min<size_t>(2, code.size()));
    return true;
}

StringList PeptideDeck(const PeptideBuilderForm& f) {
    StringList deck;
    deck.push_back("Vexil");
    deck.push_back(f.Name + " created by Tinker/protein.exe and " + ProgramTitle);
    for (const PeptideRow& row : f.Rows) {
        // A copy is taken because ParseRes strips the "D-" from its argument, and the form's row
        // must keep it.
        std::string code = row.Code;
        const bool d = ParseRes(code);
        std::string line;
        // "D-Ala" with -57, -47, 180 gives "Ala    -57  -47  180  D". The terminator row gives a
        // line of 20 blanks.
        PeptideField(line, code, 3);
        line += "  ";
        PeptideField(line, row.Phi, 5);
        PeptideField(line, row.Psi, 5);
        PeptideField(line, row.Omega, 5);
        if (d) line += "  D";
        deck.push_back(line);
    }
    deck.push_back(f.CyclizeFlag ? "Y" : "N");
    return deck;
}

// 144 ppi has the ratio 1.5, rounded to 2, so 36; 120 ppi has 1.25, so 18. The floor of 1 keeps a
// low ppi, such as 48, from giving height 0.
int BuilderRowHeight(int ppi) { return 18 * std::max(1, int(Round(double(ppi) / 96.0))); }

}  // namespace vx
