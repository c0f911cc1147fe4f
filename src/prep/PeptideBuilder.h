#pragma once
// "Polypeptide Builder" (TForm29) without its widgets: the residue table, the
// chain's end, the angle presets, the enabled state of every button and the
// protein deck for TINKER's builder. The window owns one form and mirrors it.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

// One entry row of the residue table; the terminator row has every cell empty.
struct PeptideRow {
    std::string Code, Phi, Psi, Omega;
};

// The buttons that change state together.
struct PeptideControls {
    bool Residues = true;   // the 24 residue buttons other than "Pca"
    bool Pca = true;
    bool Caps = true;       // "ACE", "FOR"
    bool OneLetter = true;  // " 1 Letter Code"
    bool BackSpace = false;
    bool Enders = false;    // "Terminate", "Cyclize", "NME", "NH2"
    bool Build = false, Minimize = false, Optimize = false;
    // What each waits for while grey.
    static constexpr const char* ResiduesWhy = "Waits for the chain to be open again: \"Back space\".";
    static constexpr const char* StartWhy =
        "Waits for an empty sequence, as it starts a chain: \"Back space\" empties it.";
    static constexpr const char* BackSpaceWhy = "Waits for a residue in the sequence.";
    static constexpr const char* EndersWhy = "Waits for a residue in the sequence, its chain still open.";
    static constexpr const char* BuildWhy = "Waits for a closed chain: \"Terminate\", \"Cyclize\", \"NME\" or \"NH2\".";
    static constexpr const char* JobWhy = "Waits for a model built by \"Build\", and no job under way.";
    static constexpr const char* HelixWhy = "Waits for \"Helix\" to be chosen.";
    static constexpr const char* StrandWhy = "Waits for \"Strand\" to be chosen.";
    static constexpr const char* TurnWhy = "Waits for \"Beta Turn\" to be chosen.";
};

struct PeptideResidueButton {
    int Button;              // the button's number
    std::string_view Three;  // its three-letter caption and code
    std::string_view One;    // one-letter code; empty: always `Three`
    bool DAllowed;
};
// The 25 residue buttons in their panel order (Ala .. Tyr, Hid, Hie, Orn, Aib, Pca).
extern const std::array<PeptideResidueButton, 25> kPeptideResidues;

// The preset lists of the combo boxes, in item order.
extern const std::array<std::string_view, 8> kHelixPresets;
extern const std::array<std::string_view, 4> kStrandPresets;
extern const std::array<std::string_view, 7> kBetaTurnTypes;

struct PeptideBuilderForm {
    std::vector<PeptideRow> Rows;  // entry k in Rows[k - 1]
    bool CyclizeFlag = false, CCapFlag = false;
    bool OneLetterChecked = false, DChirality = false;
    int Phi = -57, Psi = -47, Omega = 180;  // the bars; the boxes show them as whole numbers
    int Family = 0;                         // 0 "Helix", 1 "Strand", 2 "Beta Turn"
    int HelixItem = 0, StrandItem = 0, TurnItem = 0, TurnResidue = 0;  // -1: the text was typed over
    bool Inverse = false;
    int TopRow = 0;  // the table's top visible row
    std::string Name;
    PeptideControls On;
    bool Closed = false;
};

// The caption of residue button `index` of kPeptideResidues.
std::string PeptideResidueCaption(const PeptideBuilderForm& f, size_t index);

void PeptideResidueClick(PeptideBuilderForm& f, size_t index);
void PeptideNCapClick(PeptideBuilderForm& f, std::string_view cap);  // "ACE", "FOR"
void PeptideCCapClick(PeptideBuilderForm& f, std::string_view cap);  // "NME", "NH2"
void PeptideTerminateClick(PeptideBuilderForm& f, bool cyclize);
void PeptideBackSpaceClick(PeptideBuilderForm& f);
// The preset radio buttons and combo boxes: the angle bars move.
void PeptideFamilyClick(PeptideBuilderForm& f, int family);
void PeptideSetHelix(PeptideBuilderForm& f);
void PeptideSetStrand(PeptideBuilderForm& f);
void PeptideSetBetaTurn(PeptideBuilderForm& f);

// A code holding "D-" anywhere, in any case, loses its first two characters
// and is a D residue.
bool ParseRes(std::string& code);

// The deck answered to the builder, "Vexil" first and "Y"/"N" last.
StringList PeptideDeck(const PeptideBuilderForm& f);

// The row height of the builders' tables at `ppi` dots per inch: 18 times
// the ratio to 96 rounded to a whole number (a half to the even neighbour).
int BuilderRowHeight(int ppi);

}  // namespace vx
