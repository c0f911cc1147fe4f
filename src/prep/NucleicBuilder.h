#pragma once
// "Polynucleotide Builder" (TForm32) without its widgets: the base table, the
// helix form, the double-helix choice, the enabled state of every button and
// the nucleic deck for TINKER's builder. The window owns one form.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

struct NucleicControls {
    bool Bases = true;  // the eight base buttons
    bool Forms = true;  // the helix-form radio buttons
    bool BackSpace = false, Terminate = false;
    bool Build = false, Minimize = false, Optimize = false;
    // What each waits for while grey.
    static constexpr const char* BasesWhy = "Waits for the strand to be open again: \"Back space\".";
    static constexpr const char* FormsWhy = "Waits for an empty sequence: \"Back space\" empties it.";
    static constexpr const char* BackSpaceWhy = "Waits for a base in the sequence.";
    static constexpr const char* TerminateWhy = "Waits for a base in the sequence, its strand still open.";
    static constexpr const char* BuildWhy = "Waits for a closed strand: \"Terminate\".";
    static constexpr const char* JobWhy = "Waits for a model built by \"Build\", and no job under way.";
};

// The base buttons' codes in button order ("A" .. "dT").
extern const std::array<std::string_view, 8> kNucleicBases;

struct NucleicBuilderForm {
    StringList Codes;  // entry k in Codes[k - 1]; the terminator's code is empty
    int HelixForm = 1;  // 0 "A", 1 "B", 2 "Z"
    bool DoubleHelix = false;
    int TopRow = 0;
    std::string Name;
    NucleicControls On;
    bool Closed = false;
};

void NucleicBaseClick(NucleicBuilderForm& f, size_t index);
void NucleicTerminateClick(NucleicBuilderForm& f);
void NucleicBackSpaceClick(NucleicBuilderForm& f);

// The line of a table code for TINKER 5 and later or earlier; empty for any
// other code.
std::string NucleicDeckCode(std::string_view code, bool tinker5);

// The deck answered to the builder, "Vexil" first and "Y"/"N" last.
StringList NucleicDeck(const NucleicBuilderForm& f, bool tinker5);

}  // namespace vx
