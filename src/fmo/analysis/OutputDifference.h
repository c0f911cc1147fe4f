#pragma once
// FMO > "Make FMO Output Difference" (TForm120, "Make FMO Output Difference "):
// two GAMESS FMO outputs and two fragment offsets; the first output is read
// as usual without windows, then the second, whose pair values are
// subtracted from the first's, and the chart and the maps open on the result.
#include <string>

namespace vx {

struct Session;

struct OutputDifferenceState {
    std::string Caption = "Make FMO Output Difference ";
    std::string Edit1, Edit2;            // the two outputs
    std::string Edit3 = "0", Edit4 = "0";  // Offset1, Offset2
    bool Button1Enabled = false, Edit3Enabled = false, Edit4Enabled = false;
    bool Button2Enabled = true, Button3Enabled = true, Button4Enabled = true;
    // What the grey controls wait for: both outputs chosen, then the
    // difference made (the window serves one difference).
    const char* Why() const {
        return Button3Enabled ? "Waits for both FMO outputs chosen: the two \"Browse\" buttons."
                              : "Waits for the window to open again: it has made its difference.";
    }
    bool Closed = false;
};

class OutputDifferenceForm : public OutputDifferenceState {
public:
    explicit OutputDifferenceForm(Session& s) : ses_(s) {}
    void Button3Click();  // "Brows" for Output 1
    void Button4Click();  // "Brows" for Output 2
    void Button1Click();  // "Create Output Difference and Show"
    void FormClose();     // "Close", the close box, the end of a run

private:
    void Browse(std::string& edit, const char* title);
    Session& ses_;
};

// The offsets as typed: both "0", or 1 <= Offset1 <= Offset2 (the upper
// bound is the first output's count, checked by the second reading).
bool ParseDiffOffsets(const std::string& o1, const std::string& o2, int& out1, int& out2);
// "a_-_b" of the two paths' file names without folder and extension.
std::string DiffTitleOf(const std::string& path1, const std::string& path2);

// The second reading: the output named by CurrentFileName read into a fresh
// table, checked against the first (layout, counts, offsets), subtracted in
// place and shown titled `title`. False, with a message or worksheet line,
// when nothing was subtracted.
bool LoadGamessOutput4FMO2(Session& s, int offset1, int offset2, const std::string& title);

}  // namespace vx
