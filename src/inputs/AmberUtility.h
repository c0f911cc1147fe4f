#pragma once
// "Gaussian/AMBER Utility for Polypeptide" (Form143): reads a protein PDB
// file and writes "<name>_GAATPC.txt" beside it, one line per ATOM/HETATM
// record, "-<AMBER type>-<ff94 charge>" padded to a common width, to go
// behind the element of an atom line in a Gaussian job with molecular
// mechanics. Terminal residues (amine "1H"/"2H", or "OXT"), the three
// histidine forms and thiol/disulfide cysteines are told apart.
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;

inline constexpr const char* kAmberUtilityOpenTitle = "PDB (ATOM record)";
inline constexpr const char* kAmberUtilityOutputSuffix = "_GAATPC.txt";

// The record with its atom name in the digit-first form ("1HB ", "2HG1",
// "1H  ") and a water's " OH2" as " O  "; columns beyond 136 are dropped.
std::string NormalizeAmberHydrogenName(std::string_view record);

// The window's controls and lists as core state; the methods are its handlers.
struct GaussianAmberForm {
    std::string Edit1;  // "PDB file": path of the input
    std::string Edit2;  // "File Name : ": base name of the output
    bool Button2Enabled = false;  // the Make button
    static constexpr const char* Button2Why = "Waits for a polypeptide PDB file chosen by \"Browse\".";
    bool Closed = false;

    StringList tmps, PDB1;
    StringList ResidueTypeList, HisTypeList, CysTypeList;
    std::vector<std::string> GaussianAmberAtomType, AmberCharge, tmpPC;
    std::string LastOutput;  // the file the last run wrote (empty when none)

    void Button1Click(Session& s);  // "Browse"
    void Button2Click(Session& s);  // "Make AMBER Atom Type and Partial Charge for Gaussian"
    void Button3Click(Session& s);  // "Close"
    void FormClose(Session& s);

    void Check_HistidineType();
    void Check_CysType();
    void FindAMBER_AT_PC();
    void Convert2PartialCharge();
};

}  // namespace vx
