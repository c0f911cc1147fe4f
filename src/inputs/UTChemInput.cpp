/*
 * Drives the window that composes a UTChem input from its controls and the loaded molecule, saves
 * it and starts the job. Button2Click does the main work: it checks the typed numbers, asks for a
 * file name, turns that into an absolute job path, composes script and input, and only then writes
 * them. The scratch path is derived from the job path in the script and in the input alike, so the
 * two agree. Button1Click runs the Vexil.sh that a save put into the scratch folder, and its
 * button stays grey until a save has succeeded.
 */
#include "inputs/UTChemInput.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <utility>

#include "common/FileText.h"
#include "common/Process.h"
#include "common/QuotedWord.h"
#include "gamess/JobScripts.h"
#include "inputs/GaussianJob.h"
#include "io/LoadState.h"
#include "io/UTChemReader.h"
#include "model/BondRule.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr double kUTChemBohr = 0.529177249;  // Angstrom per bohr

// The chosen name goes into the input as it is spelled here: the preset choices give the line
// "scf/6-31g/ene". The constructor picks "6-31g" by its text, so that entry has to stay in the
// list.
const char* const kUTChemBasisSets[] = {
    "3-21++g", "3-21++gs", "3-21g", "3-21g*", "3-21gs", "3-21gs_polarization", "3-21gsp", "4-22gsp", "4-31g",
    "6-31++g", "6-31++gs", "6-31++gss", "6-31+gs", "6-311++g2d_2p", "6-311++g3df_3pd", "6-311++gss", "6-311+gs",
    "6-311g", "6-311g2df_2pd", "6-311gs", "6-311gs_polarization", "6-311gss", "6-311gss_polarization", "6-31g",
    "6-31g-blaudeau", "6-31g3df_3pd", "6-31gs", "6-31gs-blaudeau", "6-31gs_polarization", "6-31gss",
    "6-31gss_polarization", "ahlrichs_coulomb_fitting", "ahlrichs_polarization", "ahlrichs_pvdz", "ahlrichs_tzv",
    "ahlrichs_vdz", "ahlrichs_vtz", "allbasisset.txt", "anol-aug-dz", "anol-aug-tz", "anol-dz", "anol-tz",
    "anos-aug-dz", "anos-dz", "aug-cc-pcv5z", "aug-cc-pcvdz", "aug-cc-pcvqz", "aug-cc-pcvtz", "aug-cc-pv5+dz",
    "aug-cc-pv5+dz_diffuse", "aug-cc-pv5z", "aug-cc-pv5z_diffuse", "aug-cc-pv6+dz", "aug-cc-pv6+dz_diffuse",
    "aug-cc-pv6z", "aug-cc-pv6z_diffuse", "aug-cc-pvd+dz", "aug-cc-pvd+dz_diffuse", "aug-cc-pvdz",
    "aug-cc-pvdz_diffuse", "aug-cc-pvq+dz", "aug-cc-pvq+dz_diffuse", "aug-cc-pvqz", "aug-cc-pvqz_diffuse",
    "aug-cc-pvt+dz", "aug-cc-pvt+dz_diffuse", "aug-cc-pvtz", "aug-cc-pvtz_diffuse", "bauschlicher_ano",
    "binning-curtiss_1d_polarization", "binning-curtiss_df_polarization", "binning_curtiss_sv",
    "binning_curtiss_svp", "binning_curtiss_vtz", "binning_curtiss_vtzp", "blaudeau_polarization", "cc-pcv5z",
    "cc-pcv6z", "cc-pcvdz", "cc-pcvqz", "cc-pcvtz", "cc-pv5+dz", "cc-pv5z", "cc-pv5z_dk", "cc-pv5zfi_sf_fw",
    "cc-pv5zfi_sf_lc", "cc-pv5zfi_sf_sc", "cc-pv5zpt_sf_fw", "cc-pv5zpt_sf_lc", "cc-pv5zpt_sf_sc", "cc-pv6+dz",
    "cc-pv6z", "cc-pvd+dz", "cc-pvdz", "cc-pvdz-fit2-1", "cc-pvdz_dk", "cc-pvdzfi_sf_fw", "cc-pvdzfi_sf_lc",
    "cc-pvdzfi_sf_sc", "cc-pvdzpt_sf_fw", "cc-pvdzpt_sf_lc", "cc-pvdzpt_sf_sc", "cc-pvdzseg-opt", "cc-pvq+dz",
    "cc-pvqz", "cc-pvqz_dk", "cc-pvqzfi_sf_fw", "cc-pvqzfi_sf_lc", "cc-pvqzfi_sf_sc", "cc-pvqzpt_sf_fw",
    "cc-pvqzpt_sf_lc", "cc-pvqzpt_sf_sc", "cc-pvqzseg-opt", "cc-pvt+dz", "cc-pvtz", "cc-pvtz-fit2-1", "cc-pvtz_dk",
    "cc-pvtzfi_sf_fw", "cc-pvtzfi_sf_lc", "cc-pvtzfi_sf_sc", "cc-pvtzpt_sf_fw", "cc-pvtzpt_sf_lc", "cc-pvtzpt_sf_sc",
    "cc-pvtzseg-opt", "chipman_dzp_+_diffuse", "core_val._functions_cc-pcv5z", "core_val._functions_cc-pcv6z",
    "core_val._functions_cc-pcvdz", "core_val._functions_cc-pcvqz", "core_val._functions_cc-pcvtz", "crenbl_ecp",
    "crenbs_ecp", "d-aug-cc-pv5z", "d-aug-cc-pv5z_diffuse", "d-aug-cc-pv6z", "d-aug-cc-pv6z_diffuse",
    "d-aug-cc-pvdz", "d-aug-cc-pvdz_diffuse", "d-aug-cc-pvqz", "d-aug-cc-pvqz_diffuse", "d-aug-cc-pvtz",
    "d-aug-cc-pvtz_diffuse", "demon_coulomb_fitting", "dgauss_a1_dft_coulomb_fitting",
    "dgauss_a1_dft_exchange_fitting", "dgauss_a2_dft_coulomb_fitting", "dgauss_a2_dft_exchange_fitting",
    "dhms_polarization", "dunning-hay_diffuse", "dunning-hay_double_rydberg", "dunning-hay_rydberg",
    "dz_+_double_rydberg_dunning-hay", "dz_+_rydberg_dunning", "dz_dunning", "dzp_+_diffuse_dunning",
    "dzp_+_rydberg_dunning", "dzp_dunning", "dzvp2_dft_orbital", "dzvp_dft_orbital", "feller_misc._cvdz",
    "feller_misc._cvqz", "feller_misc._cvtz", "gamess_pvtz", "gamess_vtz", "glendening_polarization",
    "hay-wadt_mb_n+1_ecp", "hay-wadt_vdz_n+1_ecp", "hondo7_polarization", "huzinaga_polarization", "lanl2dz_ecp",
    "lanl2dzdp_ecp", "lanl2dzdp_ecp_polarization", "mclean_chandler_vtz", "midi!", "midi_huzinaga", "mini_huzinaga",
    "mini_scaled", "nasa_ames_ano", "nasa_ames_cc-pcv5z", "nasa_ames_cc-pcvqz", "nasa_ames_cc-pcvtz",
    "nasa_ames_cc-pv5z", "nasa_ames_cc-pvqz", "nasa_ames_cc-pvtz", "partridge_uncontr._1", "partridge_uncontr._2",
    "partridge_uncontr._3", "pople-style_diffuse", "pople_2d_2p_polarization", "pople_2df_2pd_polarization",
    "pople_3df_3pd_polarization", "pv6z", "rbas-oh", "rbas-t5", "sadlej_pvtz", "sbkjc_vdz_ecp", "sdb-aug-cc-pvqz",
    "sdb-aug-cc-pvqz_diffuse", "sdb-aug-cc-pvtz", "sdb-aug-cc-pvtz_diffuse", "sdb-cc-pvqz", "sdb-cc-pvtz", "sto-2g",
    "sto-3g", "sto-3g*", "sto-3gs", "sto-3gs_polarization", "sto-6g", "stuttgart_rlc_ecp", "stuttgart_rsc_1997_ecp",
    "stuttgart_rsc_ano_ecp", "stuttgart_rsc_segmented_ecp", "sv_+_double_rydberg_dunning-hay",
    "sv_+_rydberg_dunning-hay", "sv_dunning-hay", "svp_+_diffuse_+_rydberg", "svp_+_diffuse_dunning-hay",
    "svp_+_rydberg_dunning-hay", "svp_dunning-hay", "tz_dunning", "tzvp_dft_orbital", "wachters+f", "wtbs"
};

// The file name of a path without its folder and extension.
std::string UTChemBaseName(const std::string& path) {
    // The folder is cut off first, so that a dot in a folder name is not taken for the start of an
    // extension. Only the last extension goes: "/a/b.c.pdb" gives "b.c". A name whose only dot is
    // its first character is kept whole.
    std::string name = path;
    const size_t cut = name.find_last_of("/\\");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

}  // namespace

const StringList& UTChemBasisSets() {
    // Built from the array on the first call and kept until the program ends, so callers may hold
    // on to the reference.
    static const StringList list(std::begin(kUTChemBasisSets), std::end(kUTChemBasisSets));
    return list;
}

std::string UTChemJobPath(std::string_view chosen, std::string& why) {
    // An absolute path is used unchanged. The test for an empty name must come first, since
    // front() on an empty view is undefined.
    if (!chosen.empty() && chosen.front() == '/') return std::string(chosen);
    // A drive path loses its first two characters and gets forward slashes: "C:\jobs\a.ut" becomes
    // "/jobs/a.ut". The cast is needed because isalpha is undefined for negative char values,
    // which bytes of non-ASCII names can be.
    if (chosen.size() >= 3 && std::isalpha(static_cast<unsigned char>(chosen[0])) && chosen[1] == ':' &&
        (chosen[2] == '\\' || chosen[2] == '/')) {
        std::string job(chosen.substr(2));
        for (char& c : job)
            if (c == '\\') c = '/';
        return job;
    }
    // The empty result tells the caller of the refusal; `why` is set on this way out only.
    why = "The UTChem input must be saved under an absolute path (\"/...\" or \"C:\\...\"), not at \"" +
          std::string(chosen) + "\". Nothing was written.";
    return {};
}

std::string UTChemScratchPath(std::string_view jobPath) {
    // Cuts three characters by length, without looking at them, so it counts on a path that ends
    // in ".ut": "/s/water.ut" gives "/s/water". A path shorter than three characters gives an
    // empty string.
    return std::string(jobPath.substr(0, jobPath.size() >= 3 ? jobPath.size() - 3 : 0));
}

UTChemScript MakeUTChemScript(const std::string& jobPath, const std::string& scratchFolder,
                              const std::string& boot) {
    UTChemScript out;
    struct Named {
        const char* what;
        const std::string& value;
    };
    // The scratch folder is only checked here; no script line below holds it. A refusal returns
    // before any line is added, so Lines is then empty.
    for (const Named& n : {Named{"job path", jobPath}, Named{"scratch folder", scratchFolder}})
        if (Unquotable(n.value, true)) {
            out.Refusal = std::string("The ") + n.what + " \"" + n.value +
                          "\" holds a character that a shell script cannot quote (" + UnquotableCharacters(true) +
                          "). No files were written.";
            return out;
        }
    // With -p, mkdir also makes missing parent folders and accepts a folder that exists already,
    // so the same job can be run again.
    out.Lines.push_back("mkdir -pv " + QuotedName(UTChemScratchPath(jobPath)));
    // boot stands unquoted, so the shell splits it at blanks and it can carry arguments, while the
    // job path stays one word. tee shows the output and saves it beside the input: "/s/water.ut"
    // gives "/s/water.utout".
    out.Lines.push_back(boot + " " + QuotedName(jobPath) + " | tee " + QuotedName(jobPath + "out"));
    return out;
}

UTChemForm::UTChemForm(Session& s) : s_(s) {
    auto name = [](FormControl& c, const char* n, const char* caption) {
        c.Name = n;
        c.Caption = caption;
    };
    // The items are set before the choice, which is made by text; each preset passed below must
    // therefore be spelled as an entry of its list.
    auto list = [](ComboBoxCtl& box, StringList items, const char* chosen) {
        box.SetItems(std::move(items));
        box.SelectText(chosen);
    };
    name(Edit1, "Edit1", "TITLE :");
    name(Edit2, "Edit2", "SCRATCH :");
    name(Label1, "Label1", "----- The First Active Line -----");
    name(ComboBox1, "ComboBox1", "Calc. Method");
    list(ComboBox1,
         {"scf", "drpa", "rtddft", "utddft", "tddft", "mp2", "lccd", "ccd", "lccsd", "ccsd", "qcisd", "ccsdt",
          "ccsdtq", "cisd", "cisdt", "imp2", "imp3", "imp4", "r4dscf", "r4dmp2", "r4dtddft", "mcqdpt", "mcqdpt_int"},
         "scf");
    name(ComboBox2, "ComboBox2", "Basis Set");
    list(ComboBox2, UTChemBasisSets(), "6-31g");
    name(ComboBox3, "ComboBox3", "Job Purpose");
    list(ComboBox3, {"ene", "opt", "mc", "md"}, "ene");
    name(ComboBox4, "ComboBox4", "charge");
    list(ComboBox4, NumberItems(-6, 6), "0");
    name(ComboBox5, "ComboBox5", "mult");
    list(ComboBox5, NumberItems(1, 9), "1");
    name(ComboBox6, "ComboBox6", "Type of Gaussian");
    list(ComboBox6, {"Spherical", "Cartesian"}, "Spherical");
    name(ComboBox7, "ComboBox7", "sym");
    list(ComboBox7, {"C1", "Ci", "Cs", "C2", "C2v", "C2h", "D2", "D2h"}, "C1");
    name(Edit3, "Edit3", "nproc");
    Edit3.Text = "1";
    name(ComboBox8, "ComboBox8", "units");
    list(ComboBox8, {"ang", "bohr"}, "ang");
    name(Edit4, "Edit4", "scf_maxloop");
    Edit4.Text = "30";
    name(ComboBox9, "ComboBox9", "int2");
    list(ComboBox9, {"direct", "disk"}, "direct");
    name(ComboBox10, "ComboBox10", "guess");
    list(ComboBox10, {"hcore", "sto-3g"}, "hcore");
    name(ComboBox11, "ComboBox11", "scf_type");
    list(ComboBox11, {"rhf", "uhf"}, "rhf");
    name(ComboBox12, "ComboBox12", "dft_type");
    list(ComboBox12, {"hnone", "b3lyp", "bhhlyp", "slater", "b88", "pw91", "gill", "pbe", "vwn", "lyp", "op"},
         "hnone");
    // For this box and the next two the caption shows the number up to its exponent and the text
    // holds only the exponent's digits: "4" here is written as 5.0E-4. The list is a shorter
    // choice than what may be typed, since RangeRefusal accepts 1 to 15.
    name(ComboBox13, "ComboBox13", "scf_cnvden  5.0E-");
    list(ComboBox13, NumberItems(2, 6), "4");
    name(ComboBox14, "ComboBox14", "scf_cnvene  5.0E-");
    list(ComboBox14, NumberItems(4, 10), "8");
    name(ComboBox15, "ComboBox15", "geopt_thresh  1.0E-");
    list(ComboBox15, NumberItems(2, 6), "4");
    name(CheckBox1, "CheckBox1", "scf_diffock");
    name(Memo1, "Memo1", "Additional\nOptions\n( if any )");
    name(Edit6, "Edit6", "Job Name");
    name(Button2, "Button2", "Save As UTChem Input");
    name(Button1, "Button1", "Execute the Job");
    // The button runs the script that a save writes. Before a save from this window the scratch
    // folder may hold no script, or that of another job.
    Button1.EnableFor(false, "Waits for the input saved: \"Save As UTChem Input\".");
    name(Button3, "Button3", "Close");
    // The table points at members of this very object, so the form must stay at one address as
    // long as the table is used. OpenUTChemForm creates it on the heap, where handing over the
    // pointer does not move it.
    controls_ = {{&Edit1, ControlKind::Edit, ""},          {&Edit2, ControlKind::Edit, ""},
                 {&Label1, ControlKind::Label, ""},        {&ComboBox1, ControlKind::ComboBox, ""},
                 {&ComboBox2, ControlKind::ComboBox, ""},  {&ComboBox3, ControlKind::ComboBox, ""},
                 {&ComboBox4, ControlKind::ComboBox, ""},  {&ComboBox5, ControlKind::ComboBox, ""},
                 {&ComboBox6, ControlKind::ComboBox, ""},  {&ComboBox7, ControlKind::ComboBox, ""},
                 {&Edit3, ControlKind::Edit, ""},          {&ComboBox8, ControlKind::ComboBox, ""},
                 {&Edit4, ControlKind::Edit, ""},          {&ComboBox9, ControlKind::ComboBox, ""},
                 {&ComboBox10, ControlKind::ComboBox, ""}, {&ComboBox11, ControlKind::ComboBox, ""},
                 {&ComboBox12, ControlKind::ComboBox, ""}, {&ComboBox13, ControlKind::ComboBox, ""},
                 {&ComboBox14, ControlKind::ComboBox, ""}, {&ComboBox15, ControlKind::ComboBox, ""},
                 {&CheckBox1, ControlKind::CheckBox, ""},  {&Memo1, ControlKind::Memo, ""},
                 {&Edit6, ControlKind::Edit, ""},          {&Button2, ControlKind::Button, ""},
                 {&Button1, ControlKind::Button, ""},      {&Button3, ControlKind::Button, ""}};
}

// Composes the input as lines and writes no file, so Button2Click can finish it before touching
// the disk. The texts of the controls go in as they stand; the number boxes must have passed
// RangeRefusal first.
StringList UTChemForm::MakeUTChemInput(const std::string& jobPath) {
    StringList l;
    l.push_back(std::string("# *** UTChem Input generated by ") + ProgramTitle + " ***");
    l.push_back(" ");
    l.push_back(ComboBox1.Text + "/" + ComboBox2.Text + "/" + ComboBox3.Text);
    l.push_back(" ");
    l.push_back("title: " + Edit1.Text);
    l.push_back(" ");
    // Taken from the job path and not from Edit2, which the user can change, so that it names the
    // folder made by the script's mkdir.
    l.push_back("scratch: " + UTChemScratchPath(jobPath));
    l.push_back(" ");
    l.push_back("geometry:");
    const Molecule& m = s_.Mol;
    // A negative atom count is raised to 0 first; converted straight to size_t it would become a
    // huge number.
    const size_t n = size_t(std::max(m.MaxAtmNum, 0));
    // The alternate coordinates are used only when all three arrays cover every atom. Otherwise
    // the whole geometry falls back to the main ones, so the two sets are never mixed within one
    // input.
    const bool alt = s_.Load.UseAltCoords && m.AltX.size() >= n && m.AltY.size() >= n && m.AltZ.size() >= n;
    const std::string& units = ComboBox8.Text;
    // The stored coordinates are in Angstrom and are scaled only for the three spellings of bohr:
    // 1.0 is then written as about 1.889726. With any other text they stay as they are, and the
    // "units" option below repeats the text of the same box.
    const double scale = (units == "bohr" || units == "Bohr" || units == "Au") ? 1 / kUTChemBohr : 1.0;
    for (size_t a = 0; a < n && a < m.AtomElement.size(); ++a) {
        const std::string symbol = m.AtomElement[a];
        if (symbol == "Du") {
            // A dummy atom (a TER record) is no atom of the calculation.
            s_.log.Add("Du is a dummy atom and is NOT included in the input.");
            continue;
        }
        const double x = alt ? m.AltX[a] : m.AtomX[a], y = alt ? m.AltY[a] : m.AtomY[a],
                     z = alt ? m.AltZ[a] : m.AtomZ[a];
        l.push_back(Format("  %-3s%20.15f%20.15f%20.15f", {symbol, x * scale, y * scale, z * scale}));
    }
    l.push_back(" ");
    l.push_back("options:");
    l.push_back("charge = " + ComboBox4.Text);
    l.push_back("mult = " + ComboBox5.Text);
    // The threshold is written for a geometry optimisation only, although RangeRefusal checks its
    // box for every job purpose.
    if (ComboBox3.Text == "opt") l.push_back("geopt_thresh = 1.0E-" + ComboBox15.Text);
    // This option is the bare word "Spherical" or "Cartesian", with no key before it.
    l.push_back(ComboBox6.Text);
    l.push_back("sym = " + ComboBox7.Text);
    l.push_back("nproc = " + Edit3.Text);
    l.push_back("units = " + ComboBox8.Text);
    l.push_back("scf_maxloop = " + Edit4.Text);
    l.push_back("int2 = " + ComboBox9.Text);
    l.push_back("guess = " + ComboBox10.Text);
    l.push_back("scf_type = " + ComboBox11.Text);
    l.push_back("dft_type = " + ComboBox12.Text);
    // The word alone switches the option on; when the box is not ticked, no line is written.
    if (CheckBox1.Checked) l.push_back("scf_diffock");
    l.push_back("scf_cnvden = 5.0E-" + ComboBox13.Text);
    l.push_back("scf_cnvene = 5.0E-" + ComboBox14.Text);
    // The extra lines come last and are copied unchecked; an empty memo adds nothing.
    for (const std::string& line : Memo1.Lines) l.push_back(line);
    return l;
}

// Looks for the first number box whose text is outside its limits and returns the message for it,
// or an empty string when all seven pass. The check is needed because these texts are pasted into
// the input unchanged.
std::string UTChemForm::RangeRefusal() const {
    struct Box {
        const FormControl& box;
        const std::string& text;
        int lo, hi;
    };
    // The order of the rows decides which box is reported when several are wrong. The limits
    // include both ends, and each row refers to the live text of its control.
    const Box boxes[] = {{ComboBox4, ComboBox4.Text, -kMaxTypedCharge, kMaxTypedCharge},
                         {ComboBox5, ComboBox5.Text, 1, kMaxTypedMultiplicity},
                         {Edit3, Edit3.Text, 1, MaxProcesses},      {Edit4, Edit4.Text, 1, MaxScfLoops},
                         {ComboBox13, ComboBox13.Text, 1, 15},     {ComboBox14, ComboBox14.Text, 1, 15},
                         {ComboBox15, ComboBox15.Text, 1, 15}};
    for (const Box& b : boxes)
        if (!RangedInt(b.text, b.lo, b.hi)) return RangeMessage(Trim(b.box.Caption), b.text, b.lo, b.hi);
    return {};
}

void UTChemForm::Button2Click() {
    const Settings& t = s_.Set;
    // The numbers are checked before the file dialog opens, so the user is not asked for a name
    // that could not be used yet.
    if (const std::string why = RangeRefusal(); !why.empty()) {
        s_.log.Add(why);
        return s_.prompt().Message(why);
    }
    // The proposed name is that of the loaded file without folder and extension, placed in the
    // scratch folder: "/x/water.pdb" proposes "water" there.
    const std::string chosen =
        SaveFileNameAskingOverwrite(s_.prompt(), "Save As UTChem input file", "UTChem input file ( *.ut )|*.ut",
                                    InFolder(t.SCRATCH, UTChemBaseName(s_.Load.CurrentFileName)), "ut");
    // An empty name means that the dialog gave no file; the save ends without a message and the
    // window keeps its state.
    if (chosen.empty()) return;
    // Everything is composed and checked before any file is written.
    std::string why;
    const std::string job = UTChemJobPath(chosen, why);
    if (job.empty()) {
        s_.log.Add(why);
        return s_.prompt().Message(why);
    }
    UTChemScript script = MakeUTChemScript(job, t.SCRATCH, t.BOOT);
    if (!script.Refusal.empty()) {
        s_.log.Add(script.Refusal);
        return s_.prompt().Message(script.Refusal);
    }
    // Composed only now because its scratch line needs the final job path. It also logs a line for
    // each dummy atom that it leaves out.
    const StringList input = MakeUTChemInput(job);

    // The input first; when the script then cannot be written, the input
    // goes back to what it was, so a failed save leaves every file alone.
    std::string before;
    // The old text is read before SaveLines replaces the file, as it is the only copy from which a
    // failed script write can restore it.
    const bool existed = FileExists(job) && ReadWholeFile(job, before);
    if (!SaveLines(job, input, "\n")) {
        why = "Warning: Cannot write file : " + job;
        s_.log.Add(why);
        return s_.prompt().Message(why);
    }
    JobScripts files;
    // The script goes into the scratch folder under one fixed name, whatever the job is called, so
    // each save replaces the script of the save before.
    files.Folder = t.SCRATCH;
    files.Files.push_back({"Vexil.sh", std::move(script.Lines), true});
    if (!WriteJobScripts(files, why)) {
        // The error code keeps remove from throwing. The outcome of the clean-up is not reported;
        // the message remains the one about the script.
        std::error_code ec;
        if (existed) WriteWholeFileAtomic(job, before);
        else std::filesystem::remove(job, ec);
        s_.log.Add(why);
        return s_.prompt().Message(why);
    }
    // The distance check follows the writes, so that its "Done." never
    // stands before a file that could not be written.
    CheckInteratomicDistance(s_);
    // The window takes over the new job only after both files are written. After a failed save it
    // goes on showing the job saved before, and the start button keeps its state.
    UTChemJOB = job;
    Edit6.Text = job;
    Edit2.Text = UTChemScratchPath(job);
    Button1.Enabled = true;
}

// Starts the script without waiting for it, so the log can tell only that bash started, not how
// the job ends. The scratch folder is read from the settings again at this moment and must still
// be the one used by the last save.
void UTChemForm::Button1Click() {
    const std::string& scratch = s_.Set.SCRATCH;
    const ProcessResult r = StartDetached("/bin/bash", {NameArgument(InFolder(scratch, "Vexil.sh"))}, scratch);
    if (!r.started) {
        LogStartFailure(s_.log, r);
        return;
    }
    s_.log.Add("*** UTChem has started. ***");
    s_.log.Add("   ");
    s_.log.Add("UTChemJOB: " + UTChemJOB);
    s_.log.Add("Scratch: " + Edit2.Text);
}

void UTChemForm::Button3Click() { FormClose(); }

void UTChemForm::FormClose() {
    // A second call returns here, so closing twice does not enable the menu command again at a
    // time when that may no longer be wanted.
    if (Closed) return;
    Closed = true;
    s_.Menu.SetEnabled("UTChem1", true);
}

// The box is recognised by its address, so the caller must pass this form's own control and not a
// copy of it.
void UTChemForm::UserEdit(EditCtl& edit, std::string text) {
    // "Job Name" only shows the job path.
    if (&edit == &Edit6) return;
    edit.Text = std::move(text);
}

void UTChemForm::Click(ButtonCtl& button) {
    // A grey button does nothing even when a click is passed on to it; this keeps Button1Click
    // from running before a save. A button that is none of the three is ignored.
    if (!button.Enabled) return;
    if (&button == &Button1) Button1Click();
    else if (&button == &Button2) Button2Click();
    else if (&button == &Button3) Button3Click();
}

// Builds the form and then replaces the constructor's starting texts, among them the "1" for
// nproc, by those made from the session. The scratch text holds until the first successful save,
// which puts the path derived from the job there. The caller owns the form, and the session must
// outlive it, since the handlers keep working on it.
std::unique_ptr<UTChemForm> OpenUTChemForm(Session& s) {
    const UTChemInputTexts texts = MakeUTChemInputTexts(s);
    auto form = std::make_unique<UTChemForm>(s);
    form->Edit1.Text = texts.Title;
    form->Edit2.Text = texts.Scratch;
    form->Edit3.Text = texts.Nproc;
    return form;
}

}  // namespace vx
