/*
 * Turns the session's absolute shieldings into chemical shifts by subtracting each from a
 * reference value, for carbon and hydrogen separately. Choosing a reference fills the text boxes,
 * and the boxes are then parsed to give the numbers for both lists. The file export parses the
 * boxes again instead of taking the stored references, so it follows what they show at that
 * moment. A box that does not parse stops either path before anything is changed or written.
 */
#include "results/viewers/NmrDataViewer.h"

#include <algorithm>
#include <filesystem>

#include "common/FileText.h"
#include "common/Prompts.h"
#include "session/Session.h"

namespace vx {

// The order is tied to the item list: entry i is item i + 3 there, so item 3 is HF/3-21G. The
// values are kept as text because they are copied unchanged into the boxes.
const std::array<NmrReference, 17> kNmrReferences = {{
    {"HF/3-21G", "213.5527", "33.5426"},
    {"HF/6-31G(d)", "199.9853", "32.5976"},
    {"HF/6-31G(d, p)", "201.3498", "32.0165"},
    {"HF/6-31+G(d)", "200.1609", "32.5272"},
    {"HF/6-31+G(d, p)", "201.3475", "31.9630"},
    {"HF/6-31++G(d, p)", "201.6892", "31.9714"},
    {"HF/6-311G(d)", "193.8951", "32.4911"},
    {"HF/6-311G(d, p)", "194.3688", "32.1582"},
    {"HF/6-311+G(d, p)", "194.1036", "32.1404"},
    {"HF/6-311++G(d, p)", "194.3699", "32.1316"},
    {"HF/6-311+G(2d, p)", "192.5973", "32.0730"},
    {"HF/6-311++G(2d, p)", "192.6654", "32.0731"},
    {"HF/6-311++G(2d, 2p)", "192.8847", "31.8927"},
    {"HF/6-311+G(2df, p)", "192.6664", "32.0876"},
    {"B3LYP/6-311+G(2d, p)", "182.4656", "31.8221"},
    {"B3LYP/6-311++G(2d, p)", "182.4560", "31.8194"},
    {"B3LYP/6-311++G(2d, 2p)", "182.4572", "31.6297"},
}};

// The custom names must stay the first three, since ComboBox1Change takes items 0 to 2 from the
// settings and subtracts 3 to index the table.
StringList NmrReferenceItems() {
    StringList items = {"Custom1", "Custom2", "Custom3"};
    for (const NmrReference& r : kNmrReferences) items.emplace_back(r.Text);
    return items;
}

std::string NmrShiftLine(int atom, double shift) { return FormatInt(atom, 5) + "     " + FormatFixed(shift, 3, 4); }

namespace {

constexpr const char* kNmrItems[] = {"NMRDataViewer1", "LoadWinGamessOutputforGIAOChemicalShiftShieldingTensor1",
                                     "LoadGaussianOutputforNMRShieldingTensor1"};

// The shift is the reference minus the shielding: 182.4656 - 50.0 gives 132.4656, and a shielding
// above the reference gives a negative shift. If the two vectors differ in length, the surplus
// entries are dropped.
StringList ShiftLines(const std::vector<int>& atoms, const std::vector<double>& shieldings, double reference) {
    StringList lines;
    const size_t n = std::min(atoms.size(), shieldings.size());
    lines.reserve(n);
    for (size_t k = 0; k < n; ++k) lines.push_back(NmrShiftLine(atoms[k], reference - shieldings[k]));
    return lines;
}

// The file's counterpart of ShiftLines: it appends to lines already there and puts the shielding
// itself before the shift, both in columns of 20 with four decimals.
void AddTable(StringList& out, const std::vector<int>& atoms, const std::vector<double>& shieldings,
              double reference) {
    const size_t n = std::min(atoms.size(), shieldings.size());
    for (size_t k = 0; k < n; ++k)
        out.push_back(FormatInt(atoms[k], 5) + FormatFixed(shieldings[k], 20, 4) +
                      FormatFixed(reference - shieldings[k], 20, 4));
}

}  // namespace

void NmrDataViewerForm::Open() {
    const Settings& set = s_.Set;
    ComboBox1 = "Custom1";
    Edit1 = FloatToStr(set.Ref_C_Custom1);
    Edit2 = FloatToStr(set.Ref_H_Custom1);
    Edit3 = set.NMRCustom1Comment;
    // Taken straight from the settings, not parsed back from the boxes, so opening cannot fail on
    // a number.
    NMRRefC = set.Ref_C_Custom1;
    NMRRefH = set.Ref_H_Custom1;
    Memo1 = ShiftLines(s_.Nmr.NMRAtomIndex, s_.Nmr.NMRShielding, NMRRefC);
    Memo2 = ShiftLines(s_.Nmr.NMRHAtomIndex, s_.Nmr.NMRHShielding, NMRRefH);
}

// Both boxes are parsed before c and h are assigned, so a failure leaves the caller's values
// alone. The 13C box is tested first; if both are bad, only that one is named.
bool NmrDataViewerForm::ReadBoxes(double& c, double& h, std::string& why) const {
    const auto bad = [&](const char* nucleus, const std::string& text) {
        why = "The " + std::string(nucleus) + " Absolute Shielding Value of TMS \"" + text + "\" is not a number.";
        return false;
    };
    const std::optional<double> rc = ParseFloat(Edit1);
    if (!rc) return bad("13C", Edit1);
    const std::optional<double> rh = ParseFloat(Edit2);
    if (!rh) return bad("1H", Edit2);
    c = *rc;
    h = *rh;
    return true;
}

// The text is compared with each item in full. Text that matches none leaves the boxes as they
// are, so references typed by hand are used for the lists.
void NmrDataViewerForm::ComboBox1Change() {
    const Settings& set = s_.Set;
    const double customC[] = {set.Ref_C_Custom1, set.Ref_C_Custom2, set.Ref_C_Custom3};
    const double customH[] = {set.Ref_H_Custom1, set.Ref_H_Custom2, set.Ref_H_Custom3};
    const std::string* comment[] = {&set.NMRCustom1Comment, &set.NMRCustom2Comment, &set.NMRCustom3Comment};
    const StringList items = NmrReferenceItems();
    for (size_t k = 0; k < items.size(); ++k) {
        if (items[k] != ComboBox1) continue;
        // The custom settings also supply a comment; a built-in entry has none and overwrites
        // Edit3 with blanks.
        if (k < 3) {
            Edit1 = FloatToStr(customC[k]);
            Edit2 = FloatToStr(customH[k]);
            Edit3 = *comment[k];
        } else {
            Edit1 = kNmrReferences[k - 3].RefC;
            Edit2 = kNmrReferences[k - 3].RefH;
            Edit3 = "  ";
        }
        break;
    }
    double c = 0, h = 0;
    std::string why;
    // Returning here keeps the stored references and both lists in step with each other, though
    // the boxes may already show something else.
    if (!ReadBoxes(c, h, why)) {
        s_.prompt().Message(why);
        return;
    }
    NMRRefC = c;
    NMRRefH = h;
    Memo1 = ShiftLines(s_.Nmr.NMRAtomIndex, s_.Nmr.NMRShielding, NMRRefC);
    Memo2 = ShiftLines(s_.Nmr.NMRHAtomIndex, s_.Nmr.NMRHShielding, NMRRefH);
}

// The headings quote the box text as typed, while the columns use the parsed numbers. An empty
// table loses its whole section, but the separator lines after the 13C and 1H sections are written
// regardless, so even a load without data gives two lines.
std::optional<StringList> NmrDataViewerForm::FileLines(std::string& why) const {
    double c = 0, h = 0;
    if (!ReadBoxes(c, h, why)) return std::nullopt;
    const NmrTables& t = s_.Nmr;
    const std::string dashes(52, '-');
    StringList out;
    if (!t.NMRShielding.empty()) {
        out.insert(out.end(), {"13C NMR Chemical Shifts  ", "Absolute Shielding Value of TMS : " + Edit1, "   ",
                               "Atom Number   Absolute Shielding   Chemical Shifts", dashes});
        AddTable(out, t.NMRAtomIndex, t.NMRShielding, c);
    }
    out.push_back("   ");
    if (!t.NMRHShielding.empty()) {
        out.insert(out.end(), {"1H NMR Chemical Shifts", "Absolute Shielding Value of TMS : " + Edit2, "   ",
                               "Atom Number    Absolute Shielding    Chemical Shifts", dashes});
        AddTable(out, t.NMRHAtomIndex, t.NMRHShielding, h);
    }
    out.push_back("   ");
    if (!t.NMRCouplingLines.empty()) {
        out.insert(out.end(), {"1H NMR H-H Coupling Constants, J (Hz)", "   "});
        out.insert(out.end(), t.NMRCouplingLines.begin(), t.NMRCouplingLines.end());
    }
    return out;
}

void NmrDataViewerForm::Button1Click() {
    std::string why;
    // Built before the file name is asked for, so a bad reference is reported without a save
    // dialog first.
    const std::optional<StringList> lines = FileLines(why);
    if (!lines) {
        s_.prompt().Message(why);
        return;
    }
    // The text file's name is not the molecule's: CurrentFileName stays.
    const std::string path = SaveFileNameAskingOverwrite(s_.prompt(), kNmrSaveTitle, kNmrSaveFilter, "", "txt");
    // An empty path ends the save silently, with no file written and no message.
    if (path.empty()) return;
    if (!SaveLines(path, *lines)) s_.prompt().Message("Cannot write " + path);
}

// Enables all three menu items whatever their state was before.
void NmrDataViewerForm::FormClose() {
    for (const char* item : kNmrItems) s_.Menu.SetEnabled(item, true);
    Closed = true;
}

}  // namespace vx
