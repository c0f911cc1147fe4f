#pragma once
// "NMR Data Viewer" (TForm53): the carbon and hydrogen shieldings of the last
// NMR load (s.Nmr) as 13C and 1H chemical shifts against a TMS reference
// chosen from three custom settings or a built-in table, and the text file of
// both shift tables with the H-H couplings of a Gaussian load.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;

inline constexpr const char* kNmrViewerCaption = "NMR Data Viewer";
inline constexpr const char* kNmrSaveTitle = "Save NMR Chemical Shifts and Coupling Constants As Text";
inline constexpr const char* kNmrSaveFilter = "Text file ( *.txt )|*.txt";

// A built-in reference: the method/basis text and the absolute shieldings of
// TMS (13C, 1H) as the boxes show them.
struct NmrReference {
    const char* Text;
    const char* RefC;
    const char* RefH;
};

// The list items after the three custom settings (items 3 to 19).
extern const std::array<NmrReference, 17> kNmrReferences;

// The twenty texts of the reference list: "Custom1".."Custom3", then the table.
StringList NmrReferenceItems();

// One list line: the atom number in 5 characters, five blanks, the shift with
// four decimals.
std::string NmrShiftLine(int atom, double shift);

class NmrDataViewerForm {
public:
    explicit NmrDataViewerForm(Session& s) : s_(s) {}

    std::string ComboBox1 = "Custom1";  // the reference list's text
    std::string Edit1, Edit2;           // the 13C and 1H references
    std::string Edit3;                  // the custom setting's comment
    StringList Memo1, Memo2;            // the 13C and 1H shift lists
    double NMRRefC = 0, NMRRefH = 0;
    bool Closed = false;

    // The opening: custom setting 1 and both lists.
    void Open();
    // A change of the list's selection or text (ComboBox1 holds the new text):
    // an item fills the three boxes, then both lists are computed from the
    // boxes. A box that is no number leaves the lists with one message.
    void ComboBox1Change();
    // "Save As": the file of both tables and the couplings. The molecule's
    // file name stays as it was.
    void Button1Click();
    // Enables the viewer's item and the two NMR loaders again.
    void FormClose();

    // The file's lines for the references in the boxes; nothing, with
    // `why` naming the box, when a box is no number.
    std::optional<StringList> FileLines(std::string& why) const;

private:
    // Both references from the boxes; false with one message otherwise.
    bool ReadBoxes(double& c, double& h, std::string& why) const;

    Session& s_;
};

}  // namespace vx
