// The 5.5 panel's input options, the water for FMO/EFP and the frame of
// "Make FMO Input": the start state of every option, the solvent set, the
// water loads, the run's dialogs, checks, derived values, group choice and file.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "../FmoTestModels.h"
#include "common/FileText.h"
#include "fmo/panels/EfpWater.h"
#include "fmo/deck/FmoInputWriter.h"
#include "io/LoadDispatch.h"

using namespace vx;

namespace {

// ---- start state ----------------------------------------------------------------------------

struct InputStart {
    // Passed to OptionControl to look the control up and compared with the control's own Name
    // afterwards. Its prefix also decides how Shown reads the control, so it has to be spelled
    // exactly as the control's Name.
    const char* name;
    const char* caption;
    const char* items;  // joined by "|"; lists and radio groups
    // ComboBox3 with value "0" therefore has to stand on ENERGY, and "-1" means that nothing is
    // selected, as for ComboBox29, whose list is empty at the start.
    const char* value;  // list or radio group: the index; check box: "x" or ""; edit: the text
    // Compared apart from the value, because a disabled option still carries its designed setting:
    // Edit5 is disabled and already reads "10000".
    bool enabled;
};

// The designed start of the 5.5 panel's options, before any opener or rule.
const InputStart kStart[] = {
    {"ComboBox3", "RUNTYP", "ENERGY|GRADIENT|OPTIMIZE|MD|FMOHESS", "0", true},
    {"RadioGroup3", " Optimization Method ", "Conjugate Gradient|Simple Hessian Update|GAMESS Standard Optimizer", "2",
     false},
    {"CheckBox20", "FMO / FDD", "", "", false},
    {"ComboBox4", "SCFTYP", "RHF|ROHF|UHF|MCSCF", "0", true},
    {"ComboBox41", "Cube", "None|Den|Den+MEP|SpinDen", "0", true},
    {"ComboBox5", "Basis Set", "STO-3G|3-21G|6-31G|6-31G*|6-31G**|6-311G*|6-311G**|cc-pVDZ|cc-pVTZ|HF-3c", "1", true},
    {"ComboBox34", "DFTB", "None|3OB-3-1|MATSCI03|OB2W0PT3", "0", true},
    {"CheckBox3", "Mulliken Charges", "", "x", true},
    {"ComboBox28", "Diffuse Function", "None|Carboxylate|Heavy Atoms|All Atoms", "0", true},
    {"CheckBox24", "AP", "", "", false},
    {"CheckBox21", "DIRSCF", "", "x", true},
    {"ComboBox15", "DFT Functional", "None|B3LYP|PBE0|PW91|LCBLYP|M06|M11", "0", true},
    {"ComboBox17", "DFT Grid", "SG1|Lebedev", "0", false},
    {"CheckBox19", "RI", "", "", false},
    {"ComboBox21", "Correlation", "None|MP2|SCS-MP2|CCSD|CCSD(T)|CR-CC(2,3)", "0", true},
    {"ComboBox18", "Dispersion + CP", "None|Grimme, v2|Grimme, v3|Grimme, v4|3c", "0", true},
    {"CheckBox23", "PA (Partition Analysis)", "", "", false},
    {"ComboBox40", "Segmentation", "fragmentation|residue|PDB", "0", false},
    {"CheckBox2", "PIEDA", "", "", true},
    {"ComboBox39", "Output", "normal|short", "0", true},
    {"ComboBox38", "Hessian", "analytic|seminumeric", "0", false},
    {"RadioGroup1", " n-Body Expansion ", "2|3", "0", true},
    {"ComboBox6", "Accuracy of FMO3", "Low|Medium|High", "0", false},
    {"CheckBox17", "EFMO", "", "", true},
    {"Edit12", "Use Core Potential for Z >=", "", "", true},
    {"ComboBox35", "Core Potential", "None|ECP-SBKJC|ECP-READ|MCP-READ", "0", true},
    {"CheckBox8", "Use PCM / SMD", "", "", true},
    {"ComboBox29", "non-RHF Fragment", "", "-1", false},
    {"ComboBox20", "SCF Multiplicity", "1|2|3|4|5|6|7|8|9", "0", false},
    {"ComboBox13", "SCFTYP", "RHF|ROHF|UHF|MCSCF", "0", false},
    {"ComboBox14", "Basis Set", "STO-3G|3-21G|6-31G|6-31G*|6-31G**|6-311G*|6-311G**|cc-pVDZ|cc-pVTZ", "1", false},
    {"ComboBox33", "Diffuse Function", "None|Carboxylate|Heavy Atoms|All Atoms", "0", false},
    {"ComboBox16", "DFT Functional", "None|B3LYP|PBE0|PW91|LCBLYP|M06|M11", "0", false},
    {"ComboBox23", "Correlation", "None|MP2|SCS-MP2|CCSD|CCSD(T)", "0", false},
    {"ComboBox24", "Excitation Method", "None|CIS|TDDFT", "0", false},
    {"ComboBox22", "Excitation Method", "None|CIS|TDDFT", "0", true},
    {"ComboBox30", "Multiplicity", "1|2|3|4|5|6|7|8|9", "0", false},
    {"Edit8", "Root", "", "1", false},
    {"Edit9", "State", "", "10", false},
    {"ComboBox31", "Type", "NVE|NVT", "1", false},
    {"Edit5", "Duration (fs)", "", "10000", false},
    {"Edit10", "Temperature (Kelvin)", "", "300", false},
    {"Edit11", "SSBP Radius (Angstrom)", "", "0", false},
    {"CheckBox22", "Fluctuation Analysis", "", "", true},
    {"ComboBox1", "SOLVNT",
     "WATER|CH3OH|C2H5OH|CHCl3|CCl4|CH2Cl2|C2H4Cl2|C6H6|C6H5CH3|C6H5Cl|CH3NO2|C7H16|C6H12|C6H5NH2|ACETONE|THF|DMSO",
     "0", true},
    {"ComboBox8", "ICAV", "0|1", "1", true},
    {"ComboBox7", "ICOMP", "0|1|2", "2", true},
    {"ComboBox2", "TYPE", "C-PCM|IEF-PCM|C-SMD", "0", true},
    {"ComboBox10", "FMO Level", "PCM[1]|PCM<1>|PCM[1(2)]|PCM[2]", "1", true},
    {"ComboBox9", "IDISP", "0|1", "0", true},
    {"CheckBox9", "Use Multipoles", "", "x", true},
    {"ComboBox36", "Screening", "Local|Partial", "1", true},
    {"ComboBox11", "RADII", "VANDW|VDWEFP|SUAHF", "2", true},
    {"ComboBox12", "NTSALL", "60|240|960", "0", true},
    {"Button21", "Load Water for EFP", "", "", true},
    {"ComboBox32", "FMO/EFP", "monomer|subsystem", "0", true},
    {"CheckBox18", "IEA", "", "", false},
    {"Label35", "none", "", "", true},
    {"CheckBox11", "Robust Monomer", "", "", true},
    {"CheckBox13", "Robust DFT", "", "", false},
    {"CheckBox14", "Diffuse Basis", "", "", true},
    {"CheckBox12", "Robust Dimer", "", "", true},
    {"CheckBox15", "Robust SCC", "", "", true},
    {"ComboBox25", "ESP", "Point Charge|Screened Charge|Standard|Density", "2", true},
    {"ComboBox26", "Gradient", "Approximate|Standard|Exact", "1", true},
    {"ComboBox27", "Multipole", "None|ES Dimer|All", "0", true},
    {"ComboBox37", "Method", "none|LCMO|LCMOX", "0", true},
    {"Edit13", "occ", "", "0", true},
    {"Edit14", "virt", "", "0", true},
    {"Edit6", "Number of Node", "", "1", true},
    {"Edit7", "Number of CPU Core / Node", "", "1", true},
    {"Edit1", "Memory / Node (MB)", "", "64", true},
    {"Edit2", "Comment", "", "", true},
    {"RadioGroup6", " Bond Model ", "Large|Small", "0", false},
};

// The separator depends on whether the text so far is empty, not on the position of the item.
// {"2", "3"} gives "2|3", but a leading empty item leaves no trace: {"", "A"} gives "A".
std::string InputJoined(const StringList& items) {
    std::string t;
    for (const std::string& i : items) t += (t.empty() ? "" : "|") + i;
    return t;
}

// What a control shows as the table above writes it.
InputStart Shown(FormControl& c) {
    // The returned struct holds bare pointers, so the joined texts must outlive the call; that is
    // why they are static. The next call overwrites them, so a caller has to finish with one
    // result before asking for another.
    static std::string items, value;
    items.clear();
    value.clear();
    const std::string& n = c.Name;
    // The name prefix alone picks the static_cast below, with no check at run time, so a control's
    // class must agree with its name. Buttons and labels match no branch and keep empty items and
    // value, as the rows of Button21 and Label35 expect.
    if (n.starts_with("ComboBox")) {
        auto* box = static_cast<ComboBoxCtl*>(&c);
        items = InputJoined(box->Items);
        value = IntToStr(box->ItemIndex);
        // The shown text must agree with the selection for each list the table names: the item at
        // ItemIndex, or an empty text when the index is -1.
        EXPECT_EQ(box->Text, box->ItemIndex >= 0 ? box->Items[size_t(box->ItemIndex)] : "") << n;
    } else if (n.starts_with("RadioGroup")) {
        auto* group = static_cast<RadioGroupCtl*>(&c);
        items = InputJoined(group->Items);
        value = IntToStr(group->ItemIndex);
    } else if (n.starts_with("CheckBox")) {
        value = static_cast<CheckBoxCtl*>(&c)->Checked ? "x" : "";
    } else if (n.starts_with("Edit")) {
        value = static_cast<EditCtl*>(&c)->Text;
    }
    // Name and caption point into the control itself, the other two into the static strings above,
    // so the result is valid only while the control lives and these texts stay unchanged.
    return {c.Name.c_str(), c.Caption.c_str(), items.c_str(), value.c_str(), c.Enabled};
}

}  // namespace

// The form is constructed directly instead of through the session's opener, so that the values
// seen are the designed ones. The test compares both ways: each row must have its control, and
// each listed control must have its row.
TEST(FmoInputOptions, TheDesignedStartOfEveryOption) {
    vxtest::TempDir home;
    Session s{home.path()};
    vxtest::SetModel(s, {"O", "H", "H"}, {{1, 2}, {1, 3}});
    FmoPanelForm f(s, ProfileForVersion("5.5"));
    for (const InputStart& want : kStart) {
        FormControl* c = OptionControl(f, want.name);
        // ASSERT and not EXPECT, because the pointer is dereferenced on the next line. The row's
        // name is printed so that a failure tells which control is absent.
        ASSERT_TRUE(c) << want.name;
        const InputStart got = Shown(*c);
        // Wrapped in std::string because EXPECT_EQ on two C string pointers would compare
        // addresses, not characters.
        EXPECT_EQ(std::string(got.name), want.name);
        EXPECT_EQ(std::string(got.caption), want.caption) << want.name;
        EXPECT_EQ(std::string(got.items), want.items) << want.name;
        EXPECT_EQ(std::string(got.value), want.value) << want.name;
        EXPECT_EQ(got.enabled, want.enabled) << want.name;
    }
    // Every option the window shows is in the table above (the window's
    // controls are the table's, nothing else).
    for (const ControlEntry& e : f.OptionControls()) {
        // The one listed control that has no row in the table, so it is left out of the reverse
        // check. Any further control added to the form needs a row in kStart, or this loop fails.
        if (e.Control == &f.WaterForEfpLabel) continue;
        EXPECT_TRUE(std::any_of(std::begin(kStart), std::end(kStart),
                                [&](const InputStart& st) { return e.Control->Name == st.name; }))
            << e.Control->Name;
    }
    // Hints are not part of InputStart, so the ones that matter are checked by hand here.
    EXPECT_EQ(f.CheckBox24.Hint, "Auxiliary Polarization");
    EXPECT_EQ(f.CheckBox23.Hint, "Partition Analysis");
    EXPECT_EQ(f.Edit7.Hint, "Parameter NumCPU in [FMO] section of Vexil.ini ");
    EXPECT_TRUE(f.StdOptimizerAccepted);
    EXPECT_TRUE(f.EFPWaterLines.empty());
    // A typed text that matches no item leaves the list without a selection.
    f.UserType(f.ComboBox5, "6-31G(d)");
    EXPECT_EQ(f.ComboBox5.ItemIndex, -1);
    EXPECT_EQ(f.ComboBox5.Text, "6-31G(d)");
}

TEST(FmoInputOptions, SolventSetSwitchesTogetherAndKeepsValues) {
    vxtest::PanelSession p;
    FmoPanelForm* f = p.Open({"O", "H", "H"}, {{1, 2}, {1, 3}});
    ASSERT_TRUE(f);
    // Index 16 is the last solvent of the list, DMSO. Together with the cleared CheckBox9, which
    // starts checked, it gives the set two values that differ from the start, so a reset to the
    // defaults would show.
    f->UserSelect(f->ComboBox1, 16);
    f->SetChecked(f->CheckBox9, false);
    const std::vector<FormControl*> set = {&f->ComboBox1, &f->ComboBox2, &f->ComboBox7,  &f->ComboBox8, &f->ComboBox9,
                                           &f->ComboBox10, &f->ComboBox11, &f->ComboBox12, &f->CheckBox9};
    // Off comes first and on second, so the values have to survive being disabled and also being
    // enabled again.
    for (bool on : {false, true}) {
        on ? EnablePCM(*f) : DisablePCM(*f);
        for (FormControl* c : set) EXPECT_EQ(c->Enabled, on) << c->Name;
        // Screening and the PCM / SMD box itself lie outside the set. If DisablePCM took CheckBox8
        // along, the user would have no way to switch PCM on again.
        EXPECT_TRUE(f->ComboBox36.Enabled);
        EXPECT_TRUE(f->CheckBox8.Enabled);
        EXPECT_EQ(f->ComboBox1.Text, "DMSO");
        EXPECT_FALSE(f->CheckBox9.Checked);
    }
}

// ---- water for FMO/EFP -----------------------------------------------------------------------

namespace {

// A PDB atom record with the atom name in columns 13-16 and the element in 77-78.
std::string Record(const char* kind, int serial, const char* name, const char* element) {
    // A record of one water fills 78 characters, so the buffer has room to spare; snprintf would
    // cut a longer line instead of running over the end.
    char line[96];
    // The residue number comes from integer division: serials 1 to 3 give 1, serials 4 to 6 give
    // 2. The name field pads to four characters but does not shorten, so a longer name would push
    // all later columns to the right.
    std::snprintf(line, sizeof line, "%-6s%5d %-4s HOH A%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s", kind,
                  serial, name, (serial + 2) / 3, serial * 0.1, 0.0, 0.0, element);
    return line;
}

StringList WaterFile(int waters, const char* kind = "ATOM  ") {
    StringList l = {"REMARK   solvent shell"};
    for (int w = 0; w < waters; ++w) {
        l.push_back(Record(kind, 3 * w + 1, " O", "O"));
        l.push_back(Record(kind, 3 * w + 2, " H1", "H"));
        l.push_back(Record(kind, 3 * w + 3, " H2", "H"));
    }
    l.push_back("END");
    return l;
}

// One run of the load button: the file behind the dialog and what panel, messages and worksheet
// must show afterwards.
struct WaterCase {
    const char* what;
    std::function<StringList()> file;  // none: the dialog is cancelled
    bool loaded;
    size_t kept;                   // records in EFPWaterLines
    // The whole list is compared, so both the order of the messages and the absence of any other
    // count.
    std::vector<std::string> messages;
    bool countLine;                // the worksheet names a count not a multiple of 3
};

const char* kOther = "Warning : There is at least one atom other than O or H.";

}  // namespace

TEST(FmoEfpWater, Loads) {
    // Both broken files below have their fault in the second water, which owns records 3 * 2 - 2 =
    // 4 to 3 * 2 = 6. A case with the fault in another water would need a text of its own.
    const std::string misordered = "Water for EFP: water 2 of water.pdb (records 4 to 6) is not O, H, H in this order. "
                                   "No water was loaded.";
    const WaterCase cases[] = {
        {"cancelled", nullptr, false, 0, {}, false},
        {"100 waters", [] { return WaterFile(100); }, true, 300, {}, false},
        {"HETATM records", [] { return WaterFile(100, "HETATM"); }, true, 300, {}, false},
        {"one record too many",
         [] {
             // 301 records leave a remainder of 1 when divided by three, so the file is refused as
             // a whole instead of keeping the first 100 waters. The reason goes to the worksheet
             // and no message box appears.
             StringList l = WaterFile(100);
             l.insert(l.end() - 1, Record("ATOM  ", 301, " O", "O"));
             return l;
         },
         false, 0, {}, true},
        {"\"ATOM\" with one blank is no record",
         [] {
             // The first six characters are "ATOM 9" and not "ATOM" with two blanks. If the line
             // were counted, the file would have 7 records and be refused, so the 6 kept records
             // prove that it was passed over.
             StringList l = WaterFile(2);
             l.insert(l.begin(), "ATOM 999  O   HOH A   9       0.000   0.000   0.000");
             return l;
         },
         true, 6, {}, false},
        {"a sodium ion in place of a hydrogen",
         [] {
             // The count is still 9, a multiple of three, so the file gets past the count check.
             // The foreign element first raises the warning, and then the order check refuses the
             // file.
             StringList l = WaterFile(3);
             l[5] = Record("HETATM", 5, "NA", "NA");
             return l;
         },
         false, 0, {kOther, misordered}, false},
        {"H, O, H",
         [] {
             // Records 4 and 5 change places, so the second water reads H, O, H. All atoms are O
             // or H, which is why the general warning does not appear and the order message stands
             // alone.
             StringList l = WaterFile(3);
             std::swap(l[4], l[5]);
             return l;
         },
         false, 0, {misordered}, false},
        {"an oxygen named from column 13 passes on its element",
         [] {
             // The name starts one column further left than in " O" and the element columns are
             // blank. The warning is shown, yet the water is kept: this warning does not by itself
             // stop a load.
             StringList l = WaterFile(1);
             l[1] = Record("ATOM  ", 1, "OW", "");
             return l;
         },
         true, 3, {kOther}, false},
    };
    for (const WaterCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new panel for each case, since a loaded file changes the button into a reset and would
        // turn the next case's click into something else.
        vxtest::PanelSession p;
        FmoPanelForm* f = p.Open({"O", "H", "H"}, {{1, 2}, {1, 3}});
        ASSERT_TRUE(f);
        const std::filesystem::path path = p.home.path() / "water.pdb";
        // Without a file no name is scripted for the dialog, which is how a cancel is played. The
        // click still has to open the dialog once.
        if (c.file) {
            ASSERT_TRUE(SaveLines(path, c.file()));
            p.s.scripted().fileNames = {path.string()};
        }
        f->Click(f->Button21);
        // ASSERT, because the entry at index 0 is read next. A refused file must not bring the
        // dialog up a second time by itself.
        ASSERT_EQ(p.s.scripted().dialogs.size(), 1u);
        EXPECT_EQ(p.s.scripted().dialogs[0], "Load Solvent for FMO/EFP|");
        EXPECT_EQ(f->EFPWaterLines.size(), c.kept);
        EXPECT_EQ(p.s.scripted().messages, c.messages);
        EXPECT_EQ(f->Button21.Caption, c.loaded ? "Reset Water for EFP" : "Load Water for EFP");
        EXPECT_EQ(f->Label35.Caption, c.loaded ? "water.pdb" : "none");
        // Loaded EFP water and PCM exclude each other on the panel: a load disables the PCM box
        // and the solvent set and enables CheckBox18, while a cancelled or refused load leaves all
        // of them as they were.
        EXPECT_EQ(f->CheckBox8.Enabled, !c.loaded);
        EXPECT_FALSE(f->CheckBox8.Checked);
        EXPECT_EQ(f->CheckBox18.Enabled, c.loaded);
        EXPECT_EQ(f->ComboBox1.Enabled, !c.loaded);
        // Compared with the flag in both directions, so the line has to be there in the one case
        // with 301 records and absent in the others. The count is written into the text, so a case
        // with another surplus would not match it.
        EXPECT_EQ(p.s.log.Contains("Water for EFP: water.pdb holds 301 atom records, not three per water; no water "
                                   "was loaded."),
                  c.countLine);
        if (c.loaded) {
            // The first letter of the case's title selects the expected record kind. "H, O, H"
            // starts with H too but is not loaded, so it does not get here; a new loaded case must
            // avoid a leading H unless it uses HETATM records.
            EXPECT_EQ(f->EFPWaterLines.front().substr(0, 6), c.what[0] == 'H' ? "HETATM" : "ATOM  ");
        }
    }
}

// The same button loads and resets, depending on whether water is held. The test walks through a
// refused load, a good load and a reset on one panel, so state left behind by one step would show
// in the next.
TEST(FmoEfpWater, ResetAfterLoadedAndRefusedFiles) {
    vxtest::PanelSession p;
    FmoPanelForm* f = p.Open({"O", "H", "H"}, {{1, 2}, {1, 3}});
    ASSERT_TRUE(f);
    ScriptedPrompts& ask = p.s.scripted();
    const auto good = p.home.path() / "good.pdb", odd = p.home.path() / "odd.pdb";
    ASSERT_TRUE(SaveLines(good, WaterFile(2)));
    StringList oddLines = WaterFile(2);
    // Two waters plus one oxygen before END make 7 records, one more than a multiple of three.
    oddLines.insert(oddLines.end() - 1, Record("ATOM  ", 7, " O", "O"));
    ASSERT_TRUE(SaveLines(odd, oddLines));

    // A file of 7 records is refused before anything changes: no records
    // kept, the work lines as they were, and the next click loads again.
    p.s.Mol.WorkLines = {"mine"};
    ask.fileNames = {odd.string()};
    f->Click(f->Button21);
    EXPECT_TRUE(f->EFPWaterLines.empty());
    EXPECT_EQ(p.s.Mol.WorkLines, StringList{"mine"});
    EXPECT_EQ(f->Button21.Caption, "Load Water for EFP");

    // Then the dialog again: loaded, and "Reset Water for EFP" takes it back.
    ask.fileNames = {good.string()};
    f->Click(f->Button21);
    // One dialog for the refused file and one for the good one: the refusal has to leave the
    // button in its loading state, otherwise the second click would reset and open nothing.
    EXPECT_EQ(ask.dialogs.size(), 2u);
    EXPECT_EQ(f->Button21.Caption, "Reset Water for EFP");
    // Checked before the reset so that the reset has to do two things, clear the box and disable
    // it. Left unchecked, the box would pass the Checked test below without any work.
    f->SetChecked(f->CheckBox18, true);
    f->Click(f->Button21);
    EXPECT_TRUE(f->EFPWaterLines.empty());
    EXPECT_EQ(f->Button21.Caption, "Load Water for EFP");
    EXPECT_EQ(f->Label35.Caption, "none");
    EXPECT_TRUE(f->CheckBox8.Enabled && f->ComboBox1.Enabled && f->CheckBox9.Enabled);
    // ComboBox32 is enabled in the designed start, yet after a reset it must be disabled, because
    // there is no water left for it to act on.
    EXPECT_FALSE(f->CheckBox18.Enabled || f->CheckBox18.Checked || f->ComboBox32.Enabled);
}

// The element columns come first, in capitals: "Na" gives "NA" and "o" gives "O". Otherwise the
// name decides, and a leading digit is skipped, so "1HW" gives "H". A line that ends before the
// name columns gives an empty text instead of an error.
TEST(FmoEfpWater, ElementOfARecord) {
    const struct {
        std::string record;
        const char* element;
    } cases[] = {
        {Record("ATOM  ", 1, " O", "O"), "O"},
        {Record("ATOM  ", 1, "OW", ""), "O"},
        {Record("ATOM  ", 1, "1HW", ""), "H"},
        {Record("HETATM", 1, "NA", "Na"), "NA"},
        {Record("ATOM  ", 1, "OW", "o"), "O"},
        // Columns that state no element leave it to the name.
        {Record("ATOM  ", 1, "OW", "XX"), "O"},
        {Record("ATOM  ", 1, "HW1", "1+"), "H"},
        {"ATOM      1  H", "H"},
        {"ATOM      1", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WaterRecordElement(c.record), c.element) << c.record;
}

// ---- the writer's frame ------------------------------------------------------------------------

namespace {

// A panel on two waters (fragments 1-3 and 4-6) of "job.pdb", decks saved
// into the session's folder.
struct WriterSession : vxtest::PanelSession {
    FmoPanelForm* f = nullptr;
    std::filesystem::path deck;
    // The model is read from "in/job.pdb" in name only; what the writer takes from it is the stem
    // "job" for the proposed deck. Input and output folders differ, so a deck written beside the
    // model would be noticed.
    WriterSession() {
        const auto [elements, bonds] = vxtest::Waters(2);
        f = Open(elements, bonds);
        s.Load.CurrentFileName = (home.path() / "in" / "job.pdb").string();
        s.Set.Gamess = (home.path() / "decks").string();
        // The folder has to exist before a run, since the test scripts only the file name and
        // expects the deck to appear in it.
        std::filesystem::create_directories(s.Set.Gamess);
        deck = std::filesystem::path(s.Set.Gamess) / "job.inp";
        SetFragments({{"1", "2", "3"}, {"4", "5", "6"}}, {1, 1});
    }
    void SetFragments(std::vector<StringList> members, std::vector<int> layers) {
        // The count must be taken before the vector is moved on the next line. The layers are
        // stored as given, even when their number differs from the number of fragments, because
        // one test needs a layer array that is too short.
        s.Fmo.NumFrag = int(members.size());
        s.Fmo.FMO_Frag = std::move(members);
        s.Fmo.FMO_FragLayer = std::move(layers);
    }
    // Plays one press of "Make FMO Input" with the given file chosen; an empty name stands for a
    // cancelled dialog.
    void Run(std::string file) {
        s.scripted().fileNames = {std::move(file)};
        // The fragments were put straight into the session, so the panel steps that normally
        // enable this button have not run. It is enabled by hand to let the click through.
        f->Button8.Enabled = true;
        f->Click(f->Button8);
    }
    // Builds the values and the option state a deck is made from, without dialog or file, so
    // derived numbers and the choice of groups can be tested alone. It uses EXPECT because gtest's
    // ASSERT cannot be used in a function that returns a value.
    FmoDeckRun DeckRun() {
        std::string why;
        const auto r = ReadFmoResources(*f, why);
        EXPECT_TRUE(r) << why;
        return FmoDeckRun{s, *f, DeriveFmoValues(*f, s, *r), {}};
    }
};

const char* kHeader = "!*** FMO 5.5 (Gamess) INPUT generated by Vexil 25.1.2.64 ***";
const char* kLayerWarning = "WARNING: Check the fragment layer setting.";

}  // namespace

TEST(FmoInputWriter, WritesTheFrameWithLfEnds) {
    WriterSession w;
    w.SetFragments({{"1", "2", "3"}, {"4", "5", "6"}}, {1, 2});
    // A stale entry of the wrong length. The run has to replace the array with one entry for each
    // atom, which gives three times "1" and three times "2" for these layers, and must not append
    // to it.
    w.s.Fmo.AtomFragLayer = {"x"};
    w.Run(w.deck.string());
    EXPECT_EQ(w.s.scripted().dialogs,
              (std::vector<std::string>{"Save As FMO (GAMESS) input file|" + w.s.Set.Gamess + "/job"}));
    EXPECT_EQ(w.s.scripted().filters, (std::vector<std::string>{"Gamess input file ( *.inp )|*.inp"}));
    const std::string text = vxtest::ReadAll(w.deck);
    EXPECT_TRUE(text.starts_with(std::string(kHeader) + "\n"));
    EXPECT_TRUE(text.ends_with("\n       \n"));
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(w.s.Fmo.AtomFragLayer, (std::vector<std::string>{"1", "1", "1", "2", "2", "2"}));
    EXPECT_TRUE(w.s.scripted().messages.empty());
    // A finished run remembers the folder of the chosen file as the new GAMESS folder. Here it is
    // the folder set before, so the value stays the same.
    EXPECT_EQ(w.s.Set.Gamess, w.deck.parent_path().string());
    const auto& log = w.s.log.Lines();
    // Makes sure that back() below has something to read.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), "Make FMO Input : Done");
    // Every row of the table has its composer: nothing is left out.
    for (const std::string& line : log) EXPECT_FALSE(line.starts_with("Make FMO Input : not built yet")) << line;
    EXPECT_TRUE(w.s.log.Contains("Checking Interatomic Distances..."));
}

TEST(FmoInputWriter, CancelAndTheOverwriteQuestion) {
    WriterSession w;
    // Kept to show that a cancelled dialog does not touch the remembered folder, the atom layers
    // or the worksheet.
    const std::string folder = w.s.Set.Gamess;
    w.s.Fmo.AtomFragLayer = {"kept"};
    w.Run("");
    EXPECT_TRUE(w.s.log.Lines().empty());
    EXPECT_EQ(w.s.Set.Gamess, folder);
    EXPECT_EQ(w.s.Fmo.AtomFragLayer, (std::vector<std::string>{"kept"}));
    EXPECT_FALSE(std::filesystem::exists(w.deck));

    // The old deck has CR LF line ends, so an answer of No must leave its bytes alone and not just
    // its words; a rewrite with LF ends would be caught.
    vxtest::WriteText(w.deck, "old deck\r\n");
    w.s.scripted().answers = {Answer::No};
    w.Run(w.deck.string());
    EXPECT_EQ(w.s.scripted().questions, (std::vector<std::string>{"job.inp already exists. Overwrite?"}));
    EXPECT_EQ(vxtest::ReadAll(w.deck), "old deck\r\n");
    EXPECT_TRUE(w.s.log.Lines().empty());

    // The worksheet is still empty after the cancel and the refusal, so the closing line found
    // below can only come from this third run.
    w.s.scripted().answers = {Answer::Yes};
    w.Run(w.deck.string());
    EXPECT_TRUE(vxtest::ReadAll(w.deck).starts_with(kHeader));
    EXPECT_EQ(w.s.log.Lines().back(), "Make FMO Input : Done");
}

// The layer check advises and does not stop the run. Layer 3 lies outside the two layers the panel
// knows, and {2} gives one entry for two fragments; both raise the warning once, and the deck is
// written and reported as done.
TEST(FmoInputWriter, LayerCheckWarnsAndWritesAllTheSame) {
    const struct {
        const char* what;
        std::vector<int> layers;
        bool warns;
    } cases[] = {{"layers 1 and 2", {1, 2}, false}, {"layer 3", {1, 3}, true}, {"a short layer array", {2}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriterSession w;
        w.SetFragments({{"1", "2", "3"}, {"4", "5", "6"}}, c.layers);
        w.Run(w.deck.string());
        EXPECT_EQ(w.s.scripted().messages, c.warns ? std::vector<std::string>{kLayerWarning} : std::vector<std::string>{});
        EXPECT_TRUE(std::filesystem::exists(w.deck));
        EXPECT_EQ(w.s.log.Lines().back(), "Make FMO Input : Done");
    }
}

// These checks run before the save dialog, so a refusal must leave no trace: no dialog, no
// worksheet line, the same folder, no file. Each message quotes the text that was typed, so the
// user can find the field.
TEST(FmoInputWriter, RefusesBadNumbersAndLostAtomsBeforeAnythingChanges) {
    // The wording follows the rule of each field: nodes must be a whole number, while memory and
    // cores may be fractions. "1e300" is a valid number above 0 and is refused for its size alone.
    const struct {
        const char* what;
        std::function<void(WriterSession&)> set;
        const char* message;
    } cases[] = {
        {"memory not a number", [](WriterSession& w) { w.f->Edit1.Text = "abc"; },
         "Make FMO Input: \"Memory / Node (MB)\" must be a number above 0 (it reads \"abc\")."},
        {"no cores", [](WriterSession& w) { w.f->Edit7.Text = "0"; },
         "Make FMO Input: \"Number of CPU Core / Node\" must be a number above 0 (it reads \"0\")."},
        {"negative nodes", [](WriterSession& w) { w.f->Edit6.Text = "-2"; },
         "Make FMO Input: \"Number of Node\" must be a whole number above 0 (it reads \"-2\")."},
        {"memory beyond counting", [](WriterSession& w) { w.f->Edit1.Text = "1e300"; },
         "Make FMO Input: \"Memory / Node (MB)\" must be a memory this program can count (it reads \"1e300\")."},
        {"a member atom the model lost",
         [](WriterSession& w) { w.SetFragments({{"1", "2", "3"}, {"4", "5", "7"}}, {1, 1}); },
         "Make FMO Input: fragment 2 holds the atom \"7\", which the model (6 atoms) does not have. Define the "
         "fragments again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriterSession w;
        const std::string folder = w.s.Set.Gamess;
        // Applied after the session has its two good fragments, so each case breaks exactly one
        // thing.
        c.set(w);
        w.Run(w.deck.string());
        EXPECT_EQ(w.s.scripted().messages, (std::vector<std::string>{c.message}));
        EXPECT_TRUE(w.s.scripted().dialogs.empty());
        EXPECT_TRUE(w.s.log.Lines().empty());
        EXPECT_EQ(w.s.Set.Gamess, folder);
        EXPECT_FALSE(std::filesystem::exists(w.deck));
    }
}

// Pairs of options GAMESS's input check stops on are refused with the reason
// before anything is written: a two-layer three-body run with PCM, a
// three-body run of two fragments, EFMO with three bodies, TDDFT of one
// fragment, DFTB with the exact gradient or RESPPC=0, FMO/FDD of one layer.
TEST(FmoInputWriter, RefusesOptionsGamessCannotRunTogether) {
    // Each row sets the options straight on the controls. Neighbouring rows often differ in a
    // single value, which pins the refusal to the combination and not to one option alone.
    const struct {
        const char* what;
        // Also the number of fragments, as each water becomes a fragment of its own; the layers
        // must have one entry for each.
        int waters;
        std::vector<int> layers;
        int bodies;
        bool pcm, efmo;
        // Index in the excitation list: 0 is None, 1 is CIS and 2 is TDDFT.
        int excitation;
        bool dftb;
        // List indexes: esp 2 is Standard and 3 is Density; gradient 1 is Standard and 2 is Exact;
        // runtyp 0 is ENERGY, 1 is GRADIENT and 2 is OPTIMIZE.
        int esp, gradient, runtyp;
        const char* refusal;  // empty: the deck is written
        // Defaulted so that the rows without diffuse functions can leave it out; a null pointer
        // leaves the list at its start value.
        const char* diffuse = nullptr;
    } cases[] = {
        {"two layers and PCM", 3, {1, 1, 2}, 3, true, false, 0, false, 2, 1, 0, "of two layers without a solvent only"},
        {"two layers without PCM", 3, {1, 1, 2}, 3, false, false, 0, false, 2, 1, 0, ""},
        {"one layer and PCM", 3, {1, 1, 1}, 3, true, false, 0, false, 2, 1, 0, ""},
        {"two fragments", 2, {1, 1}, 3, false, false, 0, false, 2, 1, 0, "needs three fragments or more"},
        {"two fragments, two bodies", 2, {1, 1}, 2, false, false, 0, false, 2, 1, 0, ""},
        // Diffuse shells on heavy atoms hold the panel at three bodies: the
        // way out named is the diffuse choice.
        {"two fragments, diffuse shells", 2, {1, 1}, 3, false, false, 0, false, 2, 1, 0,
         "Diffuse Function \"Heavy Atoms\" asks for the three-body expansion", "Heavy Atoms"},
        {"EFMO", 3, {1, 1, 1}, 3, false, true, 0, false, 2, 1, 0, "runs EFMO with n-Body Expansion 2 only"},
        {"EFMO, two bodies", 3, {1, 1, 1}, 2, false, true, 0, false, 2, 1, 0, ""},
        {"TDDFT of one fragment", 1, {1}, 2, false, false, 2, false, 2, 1, 0, "has one fragment"},
        {"ESP Density", 2, {1, 1}, 2, false, false, 0, false, 3, 1, 0, ""},
        {"DFTB, ESP Density", 2, {1, 1}, 2, false, false, 0, true, 3, 1, 0, "writes RESPPC=0"},
        {"DFTB, exact gradient", 2, {1, 1}, 2, false, false, 0, true, 2, 2, 1, "no \"Exact\" gradient"},
        // FMO/FDD (runs of RUNTYP OPTIMIZE on an active fragment).
        {"FMO/FDD of one layer", 2, {1, 1}, 2, false, false, 0, false, 3, 2, 2, "with two layers only"},
        {"FMO/FDD of two layers", 2, {1, 2}, 2, false, false, 0, false, 3, 2, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vxtest::PanelSession p;
        const auto [elements, bonds] = vxtest::Waters(c.waters);
        FmoPanelForm* f = p.Open(elements, bonds);
        ASSERT_TRUE(f);
        Session& s = p.s;
        s.Load.CurrentFileName = (p.home.path() / "job.pdb").string();
        s.Set.Gamess = p.home.path().string();
        s.Fmo.NumFrag = c.waters;
        s.Fmo.FMO_Frag.clear();
        for (int w = 0; w < c.waters; ++w)
            s.Fmo.FMO_Frag.push_back({std::to_string(3 * w + 1), std::to_string(3 * w + 2), std::to_string(3 * w + 3)});
        s.Fmo.FMO_FragLayer = c.layers;
        // The group offers "2|3", so two bodies are index 0 and three bodies are index 1.
        f->RadioGroup1.ItemIndex = c.bodies - 2;
        f->CheckBox8.Checked = c.pcm;
        f->CheckBox17.Checked = c.efmo;
        f->ComboBox22.Select(c.excitation);
        f->ComboBox25.Select(c.esp);
        f->ComboBox26.Select(c.gradient);
        f->ComboBox3.Select(c.runtyp);
        if (c.diffuse) f->ComboBox28.SelectText(c.diffuse);
        // In this table run type 2 belongs to the two FMO/FDD rows. They also need an active
        // fragment, here the second water with atoms 4 to 6, so that the layers are the one thing
        // left to object to.
        if (c.runtyp == 2) {
            f->CheckBox20.Checked = true;
            s.Fmo.FMO_ActiveFragList = {"2"};
            s.Fmo.FMO_ActiveAtomLines = {"    4,    5,    6"};
        }
        if (c.dftb) {
            // Checked first because the next line picks index 1, the first entry after "None".
            ASSERT_GT(f->ComboBox34.Items.size(), 1u);
            f->ComboBox34.Select(1);
        }
        const auto deck = p.home.path() / "job.inp";
        s.scripted().fileNames = {deck.string()};
        f->Button8.Enabled = true;
        f->Click(f->Button8);
        // Tests the first character: an empty text means that the deck must be written. For a
        // refusal the text is looked up inside the one message, so the rest of the wording is free
        // to change.
        if (*c.refusal) {
            EXPECT_FALSE(std::filesystem::exists(deck));
            ASSERT_EQ(s.scripted().messages.size(), 1u);
            EXPECT_NE(s.scripted().messages[0].find(c.refusal), std::string::npos) << s.scripted().messages[0];
            EXPECT_TRUE(s.scripted().dialogs.empty());
        } else {
            EXPECT_TRUE(std::filesystem::exists(deck)) << (s.scripted().messages.empty() ? "" : s.scripted().messages[0]);
        }
    }
}

// A parent that is a plain file makes the write fail without relying on access rights, which can
// differ with the account running the tests.
TEST(FmoInputWriter, AFailedWriteNamesThePath) {
    WriterSession w;
    // The chosen folder is a file: nothing can be written there.
    const auto blocker = w.home.path() / "blocker";
    vxtest::WriteText(blocker, "a file\n");
    const std::string path = (blocker / "job.inp").string();
    w.Run(path);
    EXPECT_EQ(w.s.scripted().messages, (std::vector<std::string>{"The FMO input file could not be written: " + path}));
    EXPECT_FALSE(w.s.log.Contains("Make FMO Input : Done"));
    // The worksheet says so too, and no distance check's "Done." reads as success.
    EXPECT_EQ(w.s.log.Lines().back(), "The FMO input file could not be written: " + path);
    EXPECT_FALSE(w.s.log.Contains("Checking Interatomic Distances..."));
    EXPECT_EQ(vxtest::ReadAll(blocker), "a file\n");
}

// ---- the fragments' electrons before the deck --------------------------------------------------

TEST(FmoInputWriter, ElectronsTheMultiplicityCannotHave) {
    const struct {
        const char* what;
        StringList electrons;
        std::vector<int> charges;
        // The multiplicity applies to this one fragment, counted from 1, and all others are taken
        // as singlets. 0 means that there is no open-shell fragment.
        int openFragment, multiplicity;
        std::vector<int> refused;
    } cases[] = {
        {"even singlets", {"10", "18"}, {0, 0}, 0, 1, {}},
        {"an odd singlet", {"10", "9"}, {0, 0}, 0, 1, {2}},
        {"the charge evens it", {"9", "11"}, {-1, 1}, 0, 1, {}},
        {"the charge makes it odd", {"10", "10"}, {1, 0}, 0, 1, {1}},
        {"a doublet of its own", {"10", "9"}, {0, 0}, 2, 2, {}},
        {"an even doublet", {"10", "10"}, {0, 0}, 2, 2, {2}},
        {"a triplet of one electron", {"1"}, {0}, 1, 3, {1}},
        {"more charge than electrons", {"0"}, {2}, 0, 1, {1}},
        {"charges of another count", {"9", "9"}, {0}, 0, 1, {1}},
    };
    for (const auto& c : cases) {
        // Only the fragment numbers are compared, in the order they are reported. In the last row
        // the second fragment has 9 electrons but no charge, and it is not reported.
        std::vector<int> refused;
        for (const ElectronMismatch& m : ElectronMismatches(c.electrons, c.charges, c.openFragment, c.multiplicity))
            refused.push_back(m.Fragment);
        EXPECT_EQ(refused, c.refused) << c.what;
    }
    std::vector<ElectronMismatch> seven;
    // The fields are fragment, electrons, charge and multiplicity. For k = 3 this gives fragment 6
    // with 7 electrons and charge -1, so the sign is tested along with the text.
    for (int k = 1; k <= 7; ++k) seven.push_back({2 * k, 2 * k + 1, k == 3 ? -1 : 0, 1});
    // Five entries are written out and the rest is counted, here 7 - 5 = 2. This keeps the
    // question box readable when many fragments fail.
    EXPECT_EQ(ElectronMismatchList(seven, "; "),
              "Fragment #2 : 3 electrons, charge 0, multiplicity 1; Fragment #4 : 5 electrons, charge 0, multiplicity "
              "1; Fragment #6 : 7 electrons, charge -1, multiplicity 1; Fragment #8 : 9 electrons, charge 0, "
              "multiplicity 1; Fragment #10 : 11 electrons, charge 0, multiplicity 1; ... and 2 more");
}

// The box counts a fragment's electrons as GAMESS does when it stops: the
// nuclear charges, one moved from the BDA's fragment to the BAA's by each
// fractioned bond, less the fragment's charge.
TEST(FmoInputWriter, ElectronsCountedAsGamessCountsThem) {
    vxtest::TempDir home;
    Session s{home.path()};
    s.Mol.MaxAtmNum = 7;
    s.Mol.AtomElement = {"C", "C", "C", "O", "H", "H", "H"};
    // By nuclear charge the first fragment has 6 + 6 + 1 + 1 = 14 and the second 6 + 8 + 1 = 15.
    s.Fmo.FMO_Frag = {{"1", "2", "5", "6"}, {"3", "4", "7"}};
    // The cut bond runs from atom 2 in the first fragment to atom 3 in the second, and the bond
    // line below names the same pair.
    s.Fmo.List_A = {"2"};
    s.Fmo.List_B = {"3"};
    s.Fmo.FMOBND_List = {FormatInt(2, 10) + FormatInt(3, 10)};
    // The definition's 14 + 1 and 15 + 1.
    const StringList counted{"15", "16"};
    // One charge moves from the first fragment to the second: 14 - 1 = 13 and 15 + 1 = 16. The
    // counts passed in, 15 and 16, are replaced and not corrected.
    EXPECT_EQ(GamessFragmentElectrons(counted, s), (StringList{"13", "16"}));
    // The charge of -1 adds an electron to the second fragment, so its 16 become 17. Both counts
    // are then odd, and both fragments are listed as impossible singlets.
    EXPECT_EQ(ElectronMismatchList(ElectronMismatches(GamessFragmentElectrons(counted, s), {0, -1}, 0, 1), "; "),
              "Fragment #1 : 13 electrons, charge 0, multiplicity 1; Fragment #2 : 17 electrons, charge -1, "
              "multiplicity 1");
    // Without fractioned bonds the definition's count stands.
    s.Fmo.List_A.clear();
    s.Fmo.List_B.clear();
    s.Fmo.FMOBND_List.clear();
    EXPECT_EQ(GamessFragmentElectrons({"14", "15"}, s), (StringList{"14", "15"}));
}

// A water and a methyl radical (9 electrons) defined on a panel, the deck
// asked for: the box first, No leaves every file as it was, Yes writes the
// deck as before with a worksheet line; a water alone asks nothing.
TEST(FmoInputWriter, AsksBeforeADeckGamessRefusesForItsElectrons) {
    // The full text is compared, with the count in the first sentence and the list of fragments in
    // the second paragraph, so any change to the wording in the code has to be made here as well.
    const std::string question =
        "GAMESS will stop on this input: the electrons of 1 fragment do not fit its charge and multiplicity.\n\n"
        "Fragment #2 : 9 electrons, charge 0, multiplicity 1\n\nA singlet needs an even number of electrons. "
        "Missing hydrogen atoms or a wrong fragment charge make the count odd.\n\n"
        "Write the FMO input file anyway?";
    // Both forms go through the same steps, so the question must not depend on which panel asked
    // for the deck.
    for (const char* form : {"Form156", "Form140"})
        for (const bool radical : {true, false}) {
            SCOPED_TRACE(std::string(form) + (radical ? " radical" : " water"));
            vxtest::PanelSession p;
            std::vector<std::string> elements{"O", "H", "H"};
            vxtest::Bonds bonds{{1, 2}, {1, 3}};
            // Carbon and three hydrogens bring 6 + 3 = 9 electrons, an odd number that cannot be a
            // singlet. They are bonded among themselves and not to the water, so they form a
            // second fragment.
            if (radical) {
                elements.insert(elements.end(), {"C", "H", "H", "H"});
                bonds.insert(bonds.end(), {{4, 5}, {4, 6}, {4, 7}});
            }
            FmoPanelForm* f = p.Open(elements, bonds, form);
            ASSERT_TRUE(f);
            // The fragments are defined by the panel's own steps in this order, because the
            // electron counts the box relies on are made there. Button8 becoming enabled shows
            // that the definition went through.
            f->InitStep();
            f->Click(f->Button14);  // "Skip"
            f->Click(f->Button3);   // "Find Group Member and Charge in Each Fragment"
            ASSERT_TRUE(f->Button8.Enabled);
            Session& s = p.s;
            s.Load.CurrentFileName = (p.home.path() / "job.pdb").string();
            s.Set.Gamess = p.home.path().string();
            const auto deck = p.home.path() / "job.inp";
            // An existing deck serves two purposes: its bytes show whether No left the file alone,
            // and it makes the overwrite question appear, which the water case waits for.
            vxtest::WriteText(deck, "old deck\r\n");
            // Opening the panel and defining fragments may write to the worksheet. Clearing it
            // here lets the checks below speak for the deck run alone.
            s.log.Clear();

            s.scripted().fileNames = {deck.string()};
            // A single No. With the radical it answers the electron box, with the water it goes to
            // the overwrite question, and in both cases the old deck must remain.
            s.scripted().answers = {Answer::No};
            f->Click(f->Button8);
            if (radical) {
                EXPECT_EQ(s.scripted().questions, (std::vector<std::string>{question}));
                // The electron box comes before the save dialog, so after No the user has not been
                // asked for a file at all. The scripted file name is therefore still unused when
                // the button is clicked again.
                EXPECT_TRUE(s.scripted().dialogs.empty());
                EXPECT_EQ(vxtest::ReadAll(deck), "old deck\r\n");
                EXPECT_TRUE(s.log.Lines().empty());
                // Yes, then Yes to the overwrite question.
                s.scripted().answers = {Answer::Yes, Answer::Yes};
                f->Click(f->Button8);
                EXPECT_TRUE(s.log.Contains("### Make FMO Input : written as asked, though GAMESS will stop on "
                                           "Fragment #2 : 9 electrons, charge 0, multiplicity 1 ###"));
            } else {
                // No electron box: the one question is the overwrite, answered No.
                EXPECT_EQ(s.scripted().questions, (std::vector<std::string>{"job.inp already exists. Overwrite?"}));
                // The dialog was already answered once in this branch, so the second run gets its
                // file name again.
                s.scripted().fileNames = {deck.string()};
                s.scripted().answers = {Answer::Yes};
                f->Click(f->Button8);
                for (const std::string& line : s.log.Lines()) EXPECT_FALSE(line.starts_with("### Make FMO Input")) << line;
            }
            EXPECT_TRUE(vxtest::ReadAll(deck).starts_with("!*** FMO ")) << vxtest::ReadAll(deck).substr(0, 40);
            EXPECT_EQ(s.log.Lines().back(), "Make FMO Input : Done");
        }
}

// With an open-shell fragment the box reads the multiplicity the deck gives it.
TEST(FmoInputWriter, TheOpenShellFragmentKeepsItsMultiplicity) {
    WriterSession w;
    w.f->FMO_Electrons = {"10", "9"};
    w.s.Fmo.FMO_Charge = {0, 0};
    w.f->ComboBox4.Select(1);
    // The list of fragments is empty on a fresh panel and is normally filled from the definition,
    // which this test skips.
    w.f->ComboBox29.SetItems({"1", "2"});
    // With fragment 2 as the open shell, 9 electrons fit a doublet and nothing is asked. With
    // fragment 1, its 10 electrons do not fit a doublet and fragment 2 falls back to a singlet
    // with 9, so both are named.
    for (const auto& [fragment, asked] : {std::pair{2, false}, {1, true}}) {
        SCOPED_TRACE(fragment);
        w.f->ComboBox29.Select(fragment - 1);
        w.f->ComboBox20.Select(1);  // "2"
        w.s.scripted().questions.clear();
        w.s.scripted().answers = {Answer::No};
        // Removes the deck of the round before. Otherwise the file check would see the old one,
        // and the overwrite question would add to the count of questions.
        std::filesystem::remove(w.deck);
        w.Run(w.deck.string());
        EXPECT_EQ(std::filesystem::exists(w.deck), !asked);
        ASSERT_EQ(w.s.scripted().questions.size(), asked ? 1u : 0u);
        if (asked) {
            EXPECT_NE(w.s.scripted().questions[0].find("Fragment #1 : 10 electrons, charge 0, multiplicity 2\n"
                                                       "Fragment #2 : 9 electrons, charge 0, multiplicity 1\n\n"),
                      std::string::npos);
        }
    }
}

TEST(FmoInputWriter, UnsupportedBondDetachedAtomsAreNamedOnce) {
    for (int detachment : {0, 1}) {
        SCOPED_TRACE(detachment ? "AFO" : "HOP");
        WriterSession w;
        // The mark N stands at two atoms, yet the worksheet must get a single line for it. Empty
        // entries are atoms without a mark.
        w.s.Mol.FragMarkB = {"", "C", "N", "S", "N", ""};
        w.f->RadioGroup5.ItemIndex = detachment;
        w.Run(w.deck.string());
        int lines = 0;
        // The comparison adds 1 for each matching line, so a repeated line would show as a count
        // above one.
        for (const std::string& l : w.s.log.Lines()) lines += l.starts_with("### Unsupported FMO BND : ");
        EXPECT_EQ(lines, detachment ? 0 : 1);
        // The notice and the message belong to HOP, which needs hybrid orbitals for the cut bonds.
        // With AFO neither may appear, and in both cases the deck is finished.
        EXPECT_EQ(w.s.log.Contains("### Unsupported FMO BND : N"), !detachment);
        EXPECT_EQ(w.s.scripted().messages.size(), detachment ? 0u : 1u);
        if (!detachment) {
            EXPECT_EQ(w.s.scripted().messages[0], "Please provide hybridized molecular orbitals\r\nfor the covalent "
                                                  "bonds, you fractioned.\r\n  \r\nFor details, see the FMO input "
                                                  "file created.");
        }
        EXPECT_EQ(w.s.log.Lines().back(), "Make FMO Input : Done");
    }
}

TEST(FmoInputWriter, DerivedValues) {
    using Set = std::function<void(WriterSession&)>;
    using Get = std::function<std::string(const FmoRunValues&)>;
    // The rows agree with MB per core / 8 * 0.9, rounded with halves going to the even number: 64
    // gives 7.2 and so 7, and 400 on 2.5 cores gives 18. The second number agrees with the amount
    // above 20 in millions, at least one: 29 gives 9000000 and 18 gives 1000000.
    auto words = [](const FmoRunValues& v) {
        return std::to_string(v.MemWordsPerCore) + " " + std::to_string(v.NinticWords);
    };
    // Monomer, dimer and trimer groups, the low layer before the slash and the high layer after
    // it. In these rows no count exceeds the number of nodes, and a layer without fragments still
    // gets 1, not 0.
    auto groups = [](const FmoRunValues& v) {
        return IntToStr(v.GroupsMonomer1) + " " + IntToStr(v.GroupsDimer1) + " " + IntToStr(v.GroupsTrimer1) + " / " +
               IntToStr(v.GroupsMonomer2) + " " + IntToStr(v.GroupsDimer2) + " " + IntToStr(v.GroupsTrimer2);
    };
    auto ispher = [](const FmoRunValues& v) { return v.IspherText; };
    auto runtyp = [](const FmoRunValues& v) { return v.RuntypText; };
    auto memory = [](const char* mb, const char* cores = "1") {
        return [=](WriterSession& w) { w.f->Edit1.Text = mb, w.f->Edit7.Text = cores; };
    };
    // Replaces the layer array but not the fragment count or the members, which stay at two
    // waters. The rows with ten fragments therefore rest on the entries of this array.
    auto fragments = [](int low, int high, const char* nodes) {
        return [=](WriterSession& w) {
            std::vector<int> layers(size_t(low), 1);
            layers.insert(layers.end(), size_t(high), 2);
            w.s.Fmo.FMO_FragLayer = layers;
            w.f->Edit6.Text = nodes;
        };
    };
    // Changes the fifth of the six atoms. The symbol is matched with its case: "Zn" and "ZN" turn
    // the value to 1, while "zn" is not recognised and leaves -1.
    auto element = [](const char* e) { return [=](WriterSession& w) { w.s.Mol.AtomElement[4] = e; }; };
    // The low basis is chosen as a user would, so the panel's rules run; the high one is set
    // afterwards from code because its list is disabled. The row with index 3 there shows that
    // even a disabled high layer basis counts.
    auto basis = [](int low, int high) {
        return [=](WriterSession& w) { w.f->UserSelect(w.f->ComboBox5, low), w.f->ComboBox14.Select(high); };
    };
    const struct {
        const char* what;
        Set set;
        Get get;
        const char* want;
    } cases[] = {
        {"64 MB", memory("64"), words, "7 1000000"},
        {"200 MB: 22.5 to the even 22", memory("200"), words, "22 2000000"},
        {"220 MB", memory("220"), words, "25 5000000"},
        {"256 MB as the 7JY4 deck", memory("256"), words, "29 9000000"},
        {"400 MB on 2.5 cores", memory("400", "2.5"), words, "18 1000000"},
        {"one node", fragments(10, 4, "1"), groups, "1 1 1 / 1 1 1"},
        {"10 fragments on 8 nodes", fragments(10, 0, "8"), groups, "3 8 8 / 1 1 1"},
        {"2 fragments on 4 nodes", fragments(2, 0, "4"), groups, "1 3 4 / 1 1 1"},
        {"the high layer on 8 nodes", fragments(1, 10, "8"), groups, "1 1 4 / 3 8 8"},
        {"light elements, 6-31G", basis(2, 2), ispher, "-1"},
        {"Zn", element("Zn"), ispher, "1"},
        {"ZN", element("ZN"), ispher, "1"},
        {"zn", element("zn"), ispher, "-1"},
        {"La", element("La"), ispher, "-1"},
        {"the disabled high layer's 6-31G*", basis(1, 3), ispher, "1"},
        {"HF-3c", basis(9, 1), ispher, "1"},
        {"MD", [](WriterSession& w) { w.f->UserSelect(w.f->ComboBox3, 3); }, runtyp, "MD"},
        {"OPTIMIZE with the standard optimizer",
         [](WriterSession& w) { w.f->UserSelect(w.f->ComboBox3, 2); }, runtyp, "OPTIMIZE"},
        {"OPTIMIZE with the flag unset",
         [](WriterSession& w) { w.f->UserSelect(w.f->ComboBox3, 2), w.f->StdOptimizerAccepted = false; }, runtyp,
         "OPTFMO"},
        {"OPTIMIZE by conjugate gradient",
         [](WriterSession& w) { w.f->UserSelect(w.f->ComboBox3, 2), w.f->RadioGroup3.ItemIndex = 0; }, runtyp,
         "OPTFMO"},
        {"a checked but disabled Robust DFT",
         [](WriterSession& w) { w.f->CheckBox13.Checked = true; },
         [](const FmoRunValues& v) { return std::string(v.RobustScf ? "robust" : "plain"); }, "plain"},
        {"Robust SCC",
         [](WriterSession& w) { w.f->CheckBox15.Checked = true; },
         [](const FmoRunValues& v) { return std::string(v.RobustScf ? "robust" : "plain"); }, "robust"},
    };
    // A session of its own for each row, so a setting made by one case cannot reach the next. No
    // deck is written; the values are read straight from the derivation.
    for (const auto& c : cases) {
        WriterSession w;
        c.set(w);
        EXPECT_EQ(c.get(w.DeckRun().v), c.want) << c.what;
    }
}

TEST(FmoInputWriter, GroupsChosenForTheDeck) {
    // The least a run writes, in the order of the deck. "resource comment" is an entry without a
    // group of its own, but it has a fixed place like the others.
    const StringList plain = {"$CONTRL", "$SYSTEM", "$GDDI", "$SCF", "resource comment", "$FMOPRP",
                              "$FMO", "$FMOHYB", "$FMOBND", "$DATA", "$FMOXYZ"};
    WriterSession w;
    EXPECT_EQ(FmoGroupsFor(w.DeckRun()), plain);
    // One fragment holding all six atoms has no neighbour to cut a bond to, so $FMOBND drops out
    // while the other groups stay.
    w.SetFragments({{"1", "2", "3", "4", "5", "6"}}, {1});
    StringList single = plain;
    std::erase(single, "$FMOBND");
    EXPECT_EQ(FmoGroupsFor(w.DeckRun()), single);

    // A run with many options on: each group at its place.
    WriterSession m;
    // UserSelect lets the panel's rules run, and these may change other controls, so the order of
    // the settings matters: the choices that go past the rules are made directly on the controls.
    m.f->UserSelect(m.f->ComboBox3, 2);  // OPTIMIZE with the standard optimizer
    m.f->Edit1.Text = "400";
    m.f->CheckBox21.Checked = false;
    m.f->UserSelect(m.f->ComboBox21, 1);
    m.f->CheckBox19.Checked = true;
    m.f->UserSelect(m.f->ComboBox5, 7);
    m.f->ComboBox15.Select(1);  // B3LYP beside MP2: set from code, past the rules
    m.f->CheckBox8.Checked = true;
    m.f->CheckBox9.Checked = false;
    m.f->UserSelect(m.f->ComboBox41, 1);
    // The AFO choice: in the expected list "AFO charges" stands where $FMOHYB stood, between $FMO
    // and $FMOBND.
    m.f->RadioGroup5.ItemIndex = 1;
    m.f->Edit12.Text = "37";
    m.f->UserSelect(m.f->ComboBox35, 3);
    // Set from code, since on the panel a loaded water disables the PCM box. Having both on at
    // once lets one run check the place of the PCM groups and of $EFRAG at the very end.
    m.f->EFPWaterLines = {"a", "b", "c"};
    EXPECT_EQ(FmoGroupsFor(m.DeckRun()),
              (StringList{"$CONTRL", "$MP2 $RIMP2 $AUXBAS", "$SYSTEM", "$STATPT", "$GDDI", "$INTGRL", "$SCF",
                          "$BASIS", "resource comment", "$DFT", "$PCM $PCMCAV $TESCAV", "$PCMITR", "$FMOPRP", "$GRID",
                          "$FMO", "AFO charges", "$FMOBND", "$DATA", "$MCP", "$FMOXYZ", "$EFRAG"}));
}

TEST(FmoInputWriter, TheProteinSiteDeckFrame) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    vxtest::TempDir home;
    Session s{home.path()};
    s.Load.CurrentFileName = vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.pdb").string();
    // The loader is chosen and run from the file name set just before, so the order of these two
    // lines matters. The atom count after it guards against going on with a model that did not
    // load.
    SelectLoadEngine(s);
    ASSERT_GT(s.Mol.MaxAtmNum, 600);
    s.Windows.FMOPanelOpen = true;
    FmoPanelForm* f = OpenFmoPanel(s, "Form156");
    ASSERT_TRUE(f);
    // The designed start of this field is 64, so the opener must have put 256 there. That is the
    // memory whose derived words are tested above.
    EXPECT_EQ(f->Edit1.Text, "256");
    f->InitStep();
    ASSERT_TRUE(f->FindGroupMemberAndCharge());
    ASSERT_TRUE(f->Button8.Enabled);
    s.Set.Gamess = home.path().string();
    const std::string deck = (home.path() / "7JY4_W47_A_702_FMO_5_H.inp").string();
    s.scripted().fileNames = {deck};
    f->Click(f->Button8);
    EXPECT_EQ(s.scripted().dialogs.back(), "Save As FMO (GAMESS) input file|" + home.path().string() +
                                               "/7JY4_W47_A_702_FMO_5_H");
    const std::string text = vxtest::ReadAll(deck);
    EXPECT_TRUE(text.starts_with(std::string(kHeader) + "\n"));
    EXPECT_TRUE(text.ends_with("       \n"));
    EXPECT_EQ(s.log.Lines().back(), "Make FMO Input : Done");

    // The second half needs a clean start: without the deck of the first run, its absence below
    // proves that the refused run wrote nothing, and with the messages cleared the one that
    // remains belongs to the zero cores.
    std::filesystem::remove(deck);
    f->Edit7.Text = "0";
    s.scripted().messages.clear();
    f->Click(f->Button8);
    EXPECT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(deck));
}
