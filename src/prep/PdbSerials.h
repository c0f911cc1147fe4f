#pragma once
// The serial tools of FMO > "PDB Utilities": "Delete TER Serial Number"
// cuts every TER record to its record name and (optionally) numbers the ATOM
// and HETATM records 1, 2, 3, ... with their CONECT records following;
// "Make Serial Number Serial" numbers ATOM, HETATM and TER records together
// and keeps only them, cut after Z.
#include <functional>
#include <string>
#include <string_view>

#include "prep/PdbFileTool.h"
#include "common/Text.h"

namespace vx {

class Log;

// Serials fit five columns up to here.
inline constexpr int kMaxPdbSerialRecords = 99999;

struct SerialRewrite {
    bool Refused = false;  // too many records for five serial columns (logged)
    StringList Text;
};

// TER lines ("TER   " in columns 1-6) become "TER   "; with `renumber`,
// ATOM and HETATM lines get their position among them as serial ("%5d", the
// line from column 12 kept up to 120 characters) and each CONECT field is
// mapped by its serial text (the first atom of that text wins). A field that
// names no atom is dropped with a log line, and so is a CONECT record whose
// own atom is unknown or which keeps no partner. More than 99999 atoms, or a
// serial field that is neither blank nor a whole number (an overflowed
// "*****"), refuse the renumbering with the two warning lines. `pump` runs
// now and then during the renumbering.
SerialRewrite DeleteTerSerials(const StringList& in, bool renumber, Log& log,
                               const std::function<void()>& pump = {});

// ATOM, HETATM and TER lines numbered 1, 2, 3, ... together, each cut after
// column 54; every other line left out. Refused as above past 99999 such
// records or at an overflowed serial.
SerialRewrite MakeSerialsSerial(const StringList& in, Log& log);

// The two runs with their dialogs; the paths they used.
PdbFileTool DeleteTerSerialNumber(Session& s, std::string_view suffix, bool renumber);
PdbFileTool MakeSerialNumberSerial(Session& s, std::string_view suffix);

// "Delete TER Serial Number" (TForm136).
struct TerSerialForm : OneShotToolForm {
    TerSerialForm() : OneShotToolForm("DeleteTERrecordserialnumberandRenumber1") {}
    std::string Edit1 = "_R";
    bool CheckBox1 = true;
    // "LoadPDB and Execute": one run, then the window closes.
    void Button1Click(Session& s);
};

// "Make Serial Number Serial" (TForm139).
struct SerialNumberForm : OneShotToolForm {
    SerialNumberForm() : OneShotToolForm("MakeSerialNumberSerial1") {}
    std::string Edit1 = "_S";
    void Button1Click(Session& s);
};

}  // namespace vx
