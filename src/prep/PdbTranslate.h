#pragma once
// "Translate to Center": every atom of a PDB file moved so that the centre of
// the atoms' bounding box lands on an offset point, saved as "_T.pdb" (all
// offsets 0) or "_T_<x>_<y>_<z>.pdb".
#include <optional>
#include <string>
#include <string_view>

#include "prep/PdbFileTool.h"
#include "common/Text.h"

namespace vx {

class Log;

struct Translated {
    double X = 0, Y = 0, Z = 0;  // the translation vector (centre minus offset), subtracted from every atom
    StringList Text;
};

// The translated text; nothing when the file has no ATOM or HETATM line.
// Throws std::runtime_error naming the line whose coordinate is not a number.
std::optional<Translated> TranslateToCenter(const StringList& lines, double ox, double oy, double oz);

// The suffix of the output name: "_T", or "_T_" and the three offsets in the
// general number format joined by "_".
std::string TranslateSuffix(double ox, double oy, double oz);

// The run with its dialogs and log lines.
PdbFileTool TranslatePDBtoCenter(Session& s, double ox, double oy, double oz);

// "Translate to Center" (TForm129): the offset range, three scroll bars
// (-10..10 at the range "1" times its number) and the offsets they give.
struct TranslateForm : OneShotToolForm {
    TranslateForm() : OneShotToolForm("TranslatetoCenter1") {}
    static constexpr const char* kRanges[5] = {"1", "10", "100", "200", "300"};
    int ItemIndex = 1;            // ComboBox1: "10"
    std::string RangeText = "10";
    int BarMin = -10, BarMax = 10;
    int Position[3] = {0, 0, 0};  // ScrollBar1-3
    double Offset[3] = {0, 0, 0}; // TranslateX, TranslateY, TranslateZ
    std::string Edit[3] = {"0", "0", "0"};

    // A bar moved to `position` (axis 0-2).
    void ScrollBarChange(int axis, int position);
    // The range box now reads `text` (`index` -1 for typed text). A text that
    // is not a whole number from 1 gets a message and keeps the bars as they were.
    void ComboBox1Change(Session& s, int index, std::string_view text);
    // Whether `text` is a range the box takes (a whole number from 1 to 100000).
    static bool RangeTaken(std::string_view text);
    // "Load PDB and Execute": one run, then the window closes.
    void Button1Click(Session& s);
};

}  // namespace vx
