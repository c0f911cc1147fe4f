/*
 * Keeps the sequence of the builder window as a list of codes and turns it into the input lines
 * for TINKER. Base clicks append codes, Terminate closes the strand, and Back Space undoes either
 * step. Each click also sets which buttons are enabled, and NucleicDeck reads the finished form.
 */
#include "prep/NucleicBuilder.h"

#include "io/LoadState.h"

namespace vx {

const std::array<std::string_view, 8> kNucleicBases = {"A", "G", "C", "U", "dA", "dG", "dC", "dT"};

void NucleicBaseClick(NucleicBuilderForm& f, size_t index) {
    if (index >= kNucleicBases.size()) return;
    f.Codes.emplace_back(kNucleicBases[index]);
    // The count is one above the number of codes, so the tenth code gives 11 and sets TopRow to 1.
    const int rowCount = int(f.Codes.size()) + 1;
    if (rowCount > 10) f.TopRow = rowCount - 10;
    f.On.Forms = false;
    f.On.BackSpace = f.On.Terminate = true;
}

// The terminator is an empty code, so one Back Space removes it like a base and reopens the
// strand.
void NucleicTerminateClick(NucleicBuilderForm& f) {
    f.Codes.emplace_back();
    f.On.Bases = f.On.Terminate = false;
    f.On.Build = true;
}

void NucleicBackSpaceClick(NucleicBuilderForm& f) {
    if (!f.Codes.empty()) f.Codes.pop_back();
    f.On.Bases = f.On.Terminate = true;
    f.On.Build = f.On.Minimize = f.On.Optimize = false;
    const bool empty = f.Codes.empty();
    f.On.Forms = empty;
    f.On.BackSpace = f.On.Terminate = !empty;
}

std::string NucleicDeckCode(std::string_view code, bool tinker5) {
    struct Entry {
        std::string_view Code, New, Old;
    };
    static constexpr Entry kCodes[] = {{"A", "A", "ADE"},   {"G", "G", "GUA"},   {"C", "C", "CYT"},
                                       {"U", "U", "URA"},   {"dA", "DA", "DAD"}, {"dG", "DG", "DGU"},
                                       {"dC", "DC", "DCY"}, {"dT", "DT", "THY"}};
    for (const Entry& e : kCodes)
        if (e.Code == code) return std::string(tinker5 ? e.New : e.Old);
    return {};
}

StringList NucleicDeck(const NucleicBuilderForm& f, bool tinker5) {
    StringList deck;
    deck.push_back("Vexil");
    deck.push_back(f.Name + " created by Tinker/nucleic.exe and " + ProgramTitle);
    static constexpr const char* kForms[3] = {"A", "B", "Z"};
    // A HelixForm outside 0 to 2 falls back to "B".
    deck.push_back(kForms[f.HelixForm >= 0 && f.HelixForm < 3 ? f.HelixForm : 1]);
    for (const std::string& code : f.Codes) deck.push_back(NucleicDeckCode(code, tinker5));
    deck.push_back(f.DoubleHelix ? "Y" : "N");
    return deck;
}

}  // namespace vx
