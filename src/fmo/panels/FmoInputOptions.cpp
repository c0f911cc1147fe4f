/*
 * Holds the option tables of the 5.5, 5.4 and 5.3 panels and writes the table named by a form's
 * profile into its controls. The 5.4 rows are derived from the 5.5 rows and the 5.3 rows from the
 * 5.4 ones, so an edit to the 5.5 table reaches the older panels unless they override it.
 * ForEachOption links row names to form members; OptionControl searches that link, and Require
 * turns a missing name into an exception. ApplyOptionTable sets the start state without running
 * option rules. EnablePCM and DisablePCM are the shared switch that the rules and the water loader
 * use for the PCM controls.
 */
#include "fmo/panels/FmoInputOptions.h"

#include <stdexcept>
#include <utility>

#include "fmo/panels/FmoOptionRules.h"
#include "fmo/panels/FmoPanelForm.h"

namespace vx {

namespace {

using K = ControlKind;

StringList Multiplicities() { return NumberItems(1, 9); }
StringList ScfTypes() { return {"RHF", "ROHF", "UHF", "MCSCF"}; }
StringList BasisSets() {
    return {"STO-3G", "3-21G", "6-31G", "6-31G*", "6-31G**", "6-311G*", "6-311G**", "cc-pVDZ", "cc-pVTZ"};
}
StringList Diffuse() { return {"None", "Carboxylate", "Heavy Atoms", "All Atoms"}; }
// "None" comes first here, unlike in the 4.1 list, so index 1 is B3LYP on this list and PBE0 on
// that one. Positions must not be carried from one panel's rules to the other's.
StringList Functionals() { return {"None", "B3LYP", "PBE0", "PW91", "LCBLYP", "M06", "M11"}; }
StringList Excitations() { return {"None", "CIS", "TDDFT"}; }

// A row designed grey is given what it waits for (`greyFor`).
OptionRow List(const char* name, const char* box, const char* caption, StringList items, int index,
               const char* greyFor = nullptr, const char* hint = "") {
    // The values go in by position, and the final three are Enabled, Hint and Why. Leaving greyFor
    // null makes the row start enabled with no reason attached.
    return {name, K::ComboBox, box, caption, std::move(items), index, false, "", !greyFor, hint, greyFor ? greyFor : ""};
}
OptionRow Check(const char* name, const char* box, const char* caption, bool checked, const char* greyFor = nullptr,
                const char* hint = "") {
    return {name, K::CheckBox, box, caption, {}, -1, checked, "", !greyFor, hint, greyFor ? greyFor : ""};
}
OptionRow Edit(const char* name, const char* box, const char* caption, const char* text,
               const char* greyFor = nullptr, const char* hint = "") {
    // The hint follows greyFor, so an enabled field with a hint has to pass nullptr first, as
    // "Edit6" does; a hint given in its place would grey the field and show as the reason.
    return {name, K::Edit, box, caption, {}, -1, false, text, !greyFor, hint, greyFor ? greyFor : ""};
}
OptionRow Radio(const char* name, const char* box, const char* caption, StringList items, int index,
                const char* greyFor = nullptr) {
    return {name, K::RadioGroup, box, caption, std::move(items), index, false, "", !greyFor, "", greyFor ? greyFor : ""};
}

// Boxes: "" lies directly in " FMO Input Options "; null is the left half.
constexpr const char* kMain = "";
constexpr const char* kHigh = " High Layer ";
constexpr const char* kExcitation = " Excitation ";
constexpr const char* kMd = " MD ";
constexpr const char* kPcm = " $PCM ";
constexpr const char* kPcmCav = " $PCMCAV ";
constexpr const char* kTesCav = " $TESCAV ";
constexpr const char* kEfp = " FMO/EFP ";
constexpr const char* kScf = " SCF Converger ";
constexpr const char* kAccuracy = " Accuracy and Acceleration ";
constexpr const char* kOrbital = " Molecular Orbital ";

std::vector<OptionRow> MakeRows55() {
    // "HF-3c" is offered to the low layer alone. Being appended, it takes index 9 and leaves
    // positions 0 to 8 the same as in the high-layer list.
    StringList basisLow = BasisSets();
    basisLow.push_back("HF-3c");
    // Since no rule runs when the table is applied, a row that depends on another must start in
    // the matching state. RUNTYP starts at ENERGY, so the optimization method and the MD fields
    // are given a reason and start grey; a new default for RUNTYP would need those rows changed
    // too.
    std::vector<OptionRow> r = {
        Edit("Edit2", kMain, "Comment", ""),
        List("ComboBox3", kMain, "RUNTYP", {"ENERGY", "GRADIENT", "OPTIMIZE", "MD", "FMOHESS"}, 0),
        Radio("RadioGroup3", kMain, " Optimization Method ",
              {"Conjugate Gradient", "Simple Hessian Update", "GAMESS Standard Optimizer"}, 2,
              kOptWaitsForOptimisation),
        Check("CheckBox20", kMain, "FMO / FDD", false, kOptWaitsForOptimisation),
        List("ComboBox4", kMain, "SCFTYP", ScfTypes(), 0),
        List("ComboBox41", kMain, "Cube", {"None", "Den", "Den+MEP", "SpinDen"}, 0),
        List("ComboBox5", kMain, "Basis Set", basisLow, 1),
        List("ComboBox34", kMain, "DFTB", {}, 0),
        Check("CheckBox3", kMain, "Mulliken Charges", true),
        List("ComboBox28", kMain, "Diffuse Function", Diffuse(), 0),
        Check("CheckBox24", kMain, "AP", false, kOptWaitsForAp, "Auxiliary Polarization"),
        Check("CheckBox21", kMain, "DIRSCF", true),
        List("ComboBox15", kMain, "DFT Functional", Functionals(), 0),
        List("ComboBox17", kMain, "DFT Grid", {"SG1", "Lebedev"}, 0, kOptWaitsForDft),
        List("ComboBox21", kMain, "Correlation", {"None", "MP2", "SCS-MP2", "CCSD", "CCSD(T)", "CR-CC(2,3)"}, 0),
        Check("CheckBox19", kMain, "RI", false, kOptWaitsForRi),
        List("ComboBox18", kMain, "Dispersion + CP", {"None", "Grimme, v2", "Grimme, v3", "Grimme, v4", "3c"}, 0),
        Check("CheckBox23", kMain, "PA (Partition Analysis)", false, kOptWaitsForPa, "Partition Analysis"),
        List("ComboBox40", kMain, "Segmentation", {"fragmentation", "residue", "PDB"}, 0, kOptWaitsForPaChecked),
        Check("CheckBox2", kMain, "PIEDA", false),
        List("ComboBox39", kMain, "Output", {"normal", "short"}, 0),
        List("ComboBox38", kMain, "Hessian", {"analytic", "seminumeric"}, 0, kOptWaitsForHessian),
        Radio("RadioGroup1", kMain, " n-Body Expansion ", {"2", "3"}, 0),
        List("ComboBox6", kMain, "Accuracy of FMO3", {"Low", "Medium", "High"}, 0, kOptWaitsForThreeBody),
        Check("CheckBox17", kMain, "EFMO", false),
        Edit("Edit12", kMain, "Use Core Potential for Z >=", ""),
        List("ComboBox35", kMain, "Core Potential", {"None", "ECP-SBKJC", "ECP-READ", "MCP-READ"}, 0),
        Check("CheckBox8", kMain, "Use PCM / SMD", false),
        List("ComboBox29", kMain, "non-RHF Fragment", {}, -1, kOptWaitsForOpenShell),
        List("ComboBox20", kMain, "SCF Multiplicity", Multiplicities(), 0, kOptWaitsForOpenShell),
        List("ComboBox13", kHigh, "SCFTYP", ScfTypes(), 0, kOptWaitsForHighLayer),
        List("ComboBox14", kHigh, "Basis Set", BasisSets(), 1, kOptWaitsForHighLayer),
        List("ComboBox33", kHigh, "Diffuse Function", Diffuse(), 0, kOptWaitsForHighLayer),
        List("ComboBox16", kHigh, "DFT Functional", Functionals(), 0, kOptWaitsForHighLayer),
        List("ComboBox23", kHigh, "Correlation", {"None", "MP2", "SCS-MP2", "CCSD", "CCSD(T)"}, 0,
             kOptWaitsForHighLayer),
        List("ComboBox24", kHigh, "Excitation Method", Excitations(), 0, kOptWaitsForHighLayer),
        List("ComboBox22", kExcitation, "Excitation Method", Excitations(), 0),
        List("ComboBox30", kExcitation, "Multiplicity", Multiplicities(), 0, kOptWaitsForExcitation),
        Edit("Edit8", kExcitation, "Root", "1", kOptWaitsForExcitation),
        Edit("Edit9", kExcitation, "State", "10", kOptWaitsForExcitation),
        List("ComboBox31", kMd, "Type", {"NVE", "NVT"}, 1, kOptWaitsForMd),
        Edit("Edit5", kMd, "Duration (fs)", "10000", kOptWaitsForMd),
        Edit("Edit10", kMd, "Temperature (Kelvin)", "300", kOptWaitsForMd),
        Edit("Edit11", kMd, "SSBP Radius (Angstrom)", "0", kOptWaitsForMd),
        Check("CheckBox22", kMd, "Fluctuation Analysis", false),
        List("ComboBox1", kPcm, "SOLVNT",
             {"WATER", "CH3OH", "C2H5OH", "CHCl3", "CCl4", "CH2Cl2", "C2H4Cl2", "C6H6", "C6H5CH3", "C6H5Cl",
              "CH3NO2", "C7H16", "C6H12", "C6H5NH2", "ACETONE", "THF", "DMSO"},
             0),
        List("ComboBox8", kPcm, "ICAV", {"0", "1"}, 1),
        List("ComboBox7", kPcm, "ICOMP", {"0", "1", "2"}, 2),
        List("ComboBox2", kPcm, "TYPE", {"C-PCM", "IEF-PCM", "C-SMD"}, 0),
        List("ComboBox10", kPcm, "FMO Level", {"PCM[1]", "PCM<1>", "PCM[1(2)]", "PCM[2]"}, 1),
        List("ComboBox9", kPcm, "IDISP", {"0", "1"}, 0),
        Check("CheckBox9", kPcm, "Use Multipoles", true),
        List("ComboBox36", kPcm, "Screening", {"Local", "Partial"}, 1),
        List("ComboBox11", kPcmCav, "RADII", {"VANDW", "VDWEFP", "SUAHF"}, 2),
        List("ComboBox12", kTesCav, "NTSALL", {"60", "240", "960"}, 0),
        {"Button21", K::Button, kEfp, "Load Water for EFP", {}, -1, false, "", true, ""},
        {"WaterForEfpLabel", K::Label, kEfp, "Water for EFP :", {}, -1, false, "", true, ""},
        {"Label35", K::Label, kEfp, "none", {}, -1, false, "", true, ""},
        List("ComboBox32", kEfp, "FMO/EFP", {"monomer", "subsystem"}, 0),
        Check("CheckBox18", kEfp, "IEA", false, kOptWaitsForWater),
        Check("CheckBox11", kScf, "Robust Monomer", false),
        Check("CheckBox13", kScf, "Robust DFT", false, kOptWaitsForDft),
        Check("CheckBox14", kScf, "Diffuse Basis", false),
        Check("CheckBox12", kScf, "Robust Dimer", false),
        Check("CheckBox15", kScf, "Robust SCC", false),
        List("ComboBox25", kAccuracy, "ESP", {"Point Charge", "Screened Charge", "Standard", "Density"}, 2),
        List("ComboBox26", kAccuracy, "Gradient", {"Approximate", "Standard", "Exact"}, 1),
        List("ComboBox27", kAccuracy, "Multipole", {"None", "ES Dimer", "All"}, 0),
        List("ComboBox37", kOrbital, "Method", {"none", "LCMO", "LCMOX"}, 0),
        Edit("Edit13", kOrbital, "occ", "0"),
        Edit("Edit14", kOrbital, "virt", "0"),
        Edit("Edit6", kMain, "Number of Node", "1", nullptr, "Parameter NumNodes in [FMO] section of Vexil.ini "),
        Edit("Edit7", kMain, "Number of CPU Core / Node", "1", nullptr,
             "Parameter NumCPU in [FMO] section of Vexil.ini "),
        Edit("Edit1", kMain, "Memory / Node (MB)", "64", nullptr,
             "Parameter MemPerNode in [FMO] section of Vexil.ini "),
        Radio("RadioGroup6", nullptr, " Bond Model ", {"Large", "Small"}, 0, kOptWaitsForAfo),
    };
    return r;
}

// The 5.4 rows: the 5.5 rows without the controls the panel lacks, with its
// own start values and labels; the FMO/EFP strip lies in the options box.
std::vector<OptionRow> MakeRows54() {
    std::vector<OptionRow> r = MakeRows55();
    // Rows are dropped by exact name. A name that matches nothing is passed over silently, so
    // renaming one of these controls in the 5.5 table without changing it here would let it into
    // the 5.4 and 5.3 tables. The form still has the dropped controls, but the table no longer
    // sets them.
    std::erase_if(r, [](const OptionRow& row) {
        for (const char* absent : {"CheckBox23", "ComboBox40", "CheckBox24", "ComboBox38", "ComboBox39", "ComboBox41",
                                   "ComboBox37", "Edit13", "Edit14"})
            if (std::string_view(row.Name) == absent) return true;
        return false;
    });
    for (OptionRow& row : r) {
        const std::string_view n = row.Name;
        // This compares pointers, not text. It works because MakeRows55 stores this very constant;
        // a row given the same caption as a separate literal need not match.
        if (row.Box == kEfp) row.Box = kMain;
        if (n == "CheckBox21") row.Checked = false;
        // The comma keeps both assignments under the one condition. With index -1 nothing is
        // selected and ApplyOptionTable shows the text instead, so the box reads "C-PCM" while its
        // ItemIndex is -1.
        if (n == "ComboBox2") row.Index = -1, row.Text = "C-PCM";
        // "IDISP" differs in each version: 5.5 selects item 0, "0"; 5.4 shows the text "1" with
        // nothing selected; 5.3 selects item 1, "1".
        if (n == "ComboBox9") row.Index = -1, row.Text = "1";
        // Item 0 is "NVE", where the 5.5 panel starts at "NVT".
        if (n == "ComboBox31") row.Index = 0;
        if (n == "ComboBox36") row.Index = 0;
        if (n == "Edit7") row.Caption = "Number of CPU Core per Node";
        if (n == "Edit1") row.Caption = "Memory per Node (MB)";
    }
    return r;
}

// The 5.3 rows: the 5.4 rows without "Screening", "IDISP" at "1".
std::vector<OptionRow> MakeRows53() {
    std::vector<OptionRow> r = MakeRows54();
    std::erase_if(r, [](const OptionRow& row) { return std::string_view(row.Name) == "ComboBox36"; });
    // The 5.4 row carries its value as text, so the text is emptied once a real item is selected.
    for (OptionRow& row : r)
        if (std::string_view(row.Name) == "ComboBox9") row.Index = 1, row.Text = "";
    return r;
}

// The single place that links an option name to its control, used for lookups from all the tables.
// A new table row needs an entry here as well, or Require throws when the table is applied.
template <class F>
void ForEachOption(FmoPanelForm& f, F&& visit) {
    FmoInputOptions& o = f;
    // Built anew on each call because the pointers lead into the form that was passed in.
    // RadioGroup5 and CheckBox10 are not listed, so they cannot be table rows.
    std::pair<const char*, FormControl*> all[] = {
        {"Edit2", &f.Edit2}, {"Edit6", &f.Edit6}, {"Edit7", &f.Edit7}, {"Edit1", &f.Edit1},
        {"RadioGroup3", &f.RadioGroup3}, {"ComboBox34", &f.ComboBox34}, {"ComboBox29", &f.ComboBox29},
        {"ComboBox3", &o.ComboBox3}, {"CheckBox20", &o.CheckBox20}, {"ComboBox4", &o.ComboBox4},
        {"ComboBox41", &o.ComboBox41}, {"ComboBox5", &o.ComboBox5}, {"CheckBox3", &o.CheckBox3},
        {"ComboBox28", &o.ComboBox28}, {"CheckBox24", &o.CheckBox24}, {"CheckBox21", &o.CheckBox21},
        {"ComboBox15", &o.ComboBox15}, {"ComboBox17", &o.ComboBox17}, {"CheckBox19", &o.CheckBox19},
        {"ComboBox21", &o.ComboBox21}, {"ComboBox18", &o.ComboBox18}, {"CheckBox23", &o.CheckBox23},
        {"ComboBox40", &o.ComboBox40}, {"CheckBox2", &o.CheckBox2}, {"ComboBox39", &o.ComboBox39},
        {"ComboBox38", &o.ComboBox38}, {"RadioGroup1", &o.RadioGroup1}, {"ComboBox6", &o.ComboBox6},
        {"CheckBox17", &o.CheckBox17}, {"Edit12", &o.Edit12}, {"ComboBox35", &o.ComboBox35},
        {"CheckBox8", &o.CheckBox8}, {"ComboBox20", &o.ComboBox20}, {"ComboBox13", &o.ComboBox13},
        {"ComboBox14", &o.ComboBox14}, {"ComboBox33", &o.ComboBox33}, {"ComboBox16", &o.ComboBox16},
        {"ComboBox23", &o.ComboBox23}, {"ComboBox24", &o.ComboBox24}, {"ComboBox22", &o.ComboBox22},
        {"ComboBox30", &o.ComboBox30}, {"Edit8", &o.Edit8}, {"Edit9", &o.Edit9}, {"ComboBox31", &o.ComboBox31},
        {"Edit5", &o.Edit5}, {"Edit10", &o.Edit10}, {"Edit11", &o.Edit11}, {"CheckBox22", &o.CheckBox22},
        {"ComboBox1", &o.ComboBox1}, {"ComboBox8", &o.ComboBox8}, {"ComboBox7", &o.ComboBox7},
        {"ComboBox2", &o.ComboBox2}, {"ComboBox10", &o.ComboBox10}, {"ComboBox9", &o.ComboBox9},
        {"CheckBox9", &o.CheckBox9}, {"ComboBox36", &o.ComboBox36}, {"ComboBox11", &o.ComboBox11},
        {"ComboBox12", &o.ComboBox12}, {"Button21", &o.Button21}, {"WaterForEfpLabel", &o.WaterForEfpLabel},
        {"Label35", &o.Label35}, {"ComboBox32", &o.ComboBox32}, {"CheckBox18", &o.CheckBox18},
        {"CheckBox11", &o.CheckBox11}, {"CheckBox13", &o.CheckBox13}, {"CheckBox14", &o.CheckBox14},
        {"CheckBox12", &o.CheckBox12}, {"CheckBox15", &o.CheckBox15}, {"ComboBox25", &o.ComboBox25},
        {"ComboBox26", &o.ComboBox26}, {"ComboBox27", &o.ComboBox27}, {"ComboBox37", &o.ComboBox37},
        {"Edit13", &o.Edit13}, {"Edit14", &o.Edit14}, {"RadioGroup6", &o.RadioGroup6},
    };
    for (auto& [name, control] : all) visit(name, control);
}

// A name without a control is a mistake in the tables, not in user input, hence logic_error. It
// shows up when a table is applied or listed, not when the program is built.
FormControl& Require(FmoPanelForm& f, const char* name) {
    FormControl* c = OptionControl(f, name);
    if (!c) throw std::logic_error(std::string("the option table names no control ") + name);
    return *c;
}

}  // namespace

// The table is built once and lives until the program ends. MakeRows54 calls MakeRows55 for a
// fresh copy instead of editing this one, so the 5.4 changes never reach the 5.5 panel.
const std::vector<OptionRow>& FmoOptionRows55() {
    static const std::vector<OptionRow> rows = MakeRows55();
    return rows;
}

const std::vector<OptionRow>& FmoOptionRows54() {
    static const std::vector<OptionRow> rows = MakeRows54();
    return rows;
}

const std::vector<OptionRow>& FmoOptionRows53() {
    static const std::vector<OptionRow> rows = MakeRows53();
    return rows;
}

// The match is exact and case-sensitive, and an unknown name gives null: "RadioGroup5" does, for
// example. Callers that cannot go on without the control use Require.
FormControl* OptionControl(FmoPanelForm& f, std::string_view name) {
    FormControl* found = nullptr;
    ForEachOption(f, [&](const char* n, FormControl* c) {
        if (name == n) found = c;
    });
    return found;
}

// Puts each control in the table back to its start state, overwriting what the user has chosen. A
// profile without a table leaves the form as it is, and controls without a row are not touched.
void ApplyOptionTable(FmoPanelForm& f) {
    if (!f.Profile.Options) return;
    for (const OptionRow& row : f.Profile.Options()) {
        FormControl& c = Require(f, row.Name);
        c.Name = row.Name;
        c.Caption = row.Caption;
        c.Hint = row.Hint;
        // For an enabled row the reason is empty; a grey row passes on the text it was given as
        // greyFor.
        c.EnableFor(row.Enabled, row.Why);
        // Kind must name the control's real class, because static_cast makes no check: a row
        // marked CheckBox for a combo box would write through the wrong type.
        switch (row.Kind) {
            case K::ComboBox: {
                auto& box = static_cast<ComboBoxCtl&>(c);
                // An empty item list means that the table does not own the items. "DFTB" and
                // "non-RHF Fragment" keep whatever their lists hold when the table is applied.
                if (!row.Items.empty()) box.SetItems(row.Items);
                box.Select(row.Index);
                // Text is written only when nothing is selected, so that it cannot overwrite the
                // caption of a selected item. This is how the 5.4 "TYPE" box comes to show
                // "C-PCM".
                if (box.ItemIndex < 0) box.Text = row.Text;
                break;
            }
            case K::RadioGroup: {
                auto& group = static_cast<RadioGroupCtl&>(c);
                group.Items = row.Items;
                // Two choices stand side by side, as "2" and "3" do; the three optimization
                // methods are stacked in one column.
                group.Columns = row.Items.size() > 2 ? 1 : 2;
                group.ItemIndex = row.Index;
                break;
            }
            // The field is set directly because SetChecked would run the box's rule on a change,
            // while later rows still hold their old state.
            case K::CheckBox: static_cast<CheckBoxCtl&>(c).Checked = row.Checked; break;
            case K::Edit: static_cast<EditCtl&>(c).Text = row.Text; break;
            // Buttons and labels have no value beyond the caption, hint and enabled state set
            // above.
            default: break;
        }
    }
}

// Lists the controls that belong in a titled box or directly in the options box, in table order.
// The entries point into the form, so they must not be used after it is gone. Without a table the
// list is empty.
std::vector<ControlEntry> OptionTableEntries(FmoPanelForm& f) {
    std::vector<ControlEntry> entries;
    if (!f.Profile.Options) return entries;
    // A null box marks a row placed outside the options box, such as RadioGroup6: it still gets
    // its start values from ApplyOptionTable but has no entry here. An empty box name is not null
    // and does get one.
    for (const OptionRow& row : f.Profile.Options())
        if (row.Box) entries.push_back({&Require(f, row.Name), row.Kind, row.Box});
    return entries;
}

namespace {

// Opens or greys the PCM controls as a group, giving one shared reason. "Use PCM" itself is left
// out: the tick is neither read nor changed here, so the caller has to keep the box and the group
// in step.
void SwitchPCM(FmoPanelForm& f, bool on) {
    EnableFor({&f.ComboBox1, &f.ComboBox2, &f.ComboBox7, &f.ComboBox8, &f.ComboBox9, &f.ComboBox10, &f.ComboBox11,
               &f.ComboBox12, &f.CheckBox9},
              on, kOptWaitsForPcmChecked);
}

}  // namespace

// Called from the "Use PCM" rule and also when loaded water is dropped.
void EnablePCM(FmoPanelForm& f) { SwitchPCM(f, true); }
// Rules that clear "Use PCM" through SetChecked call this as well when the box may already be
// clear, because its own rule would then not run.
void DisablePCM(FmoPanelForm& f) { SwitchPCM(f, false); }

}  // namespace vx
