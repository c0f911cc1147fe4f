/*
 * Creates the GAMESS options dialog, fills it from the settings, the loaded deck and the model,
 * and takes it down again. A menu handler sets UsePCGAMESS first and then goes through OpenFor,
 * which runs the common OpenGamessInput and after it the fill for the chosen program, so the
 * second pass can override the first. s.Gamess.Form12 both owns the dialog and marks that one
 * exists, even after its Close button was used, until ReleaseGamessOptions resets it. The opener
 * greys the two menu items and the dialog's FormClose gives them back, so a failed fill has to
 * pass through the release too.
 */
#include "gamess/GamessOpening.h"

#include <filesystem>
#include <functional>
#include <system_error>

#include "session/ModelNeeded.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "common/Text.h"
#include "gamess/ElectronCounts.h"
#include "gamess/GamessOptionsForm.h"
#include "gamess/GamessPreview.h"
#include "gamess/ZMatrixForm.h"

namespace vx {

namespace {

// The file name of a path without its folder (either separator) and extension.
std::string BaseName(std::string_view path) {
    // The folder is cut first, so a dot in a folder name cannot be taken for the extension. Just
    // the last extension goes: "C:\runs.old\water.v2.pdb" gives "water.v2", and a name without a
    // dot stays whole.
    const size_t slash = path.find_last_of("/\\:");
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

// A missing file is no error.
void DeleteCopiedOutput(std::string_view folder) {
    // With an error_code, remove reports a failure in ec instead of throwing, and ec is not looked
    // at, so a file that cannot be deleted does not stop the dialog from opening.
    std::error_code ec;
    std::filesystem::remove(InFolder(folder, "CopyVexil.out"), ec);
}

// DFTTYP after the opener: the loaded deck's value, else the setting, else
// the second item when the setting names B3LYP; "NONE" when nothing matched.
void SelectDfttyp(Session& s, GamessOptionsForm& f) {
    // Works on the items the list holds at the time of the call, so a fill that replaces the items
    // must do so first. A loaded deck's value hides the setting completely: if the list lacks it,
    // the setting is not tried and the result is "NONE".
    ComboBoxCtl& box = f.ComboBox18;
    if (!s.Gamess.LoadedGamessInput3.empty()) {
        box.SelectText(s.Gamess.LoadedGamessInput3);
    } else if (!box.SelectText(s.Set.dfttyp) && ContainsText(s.Set.dfttyp, "B3LYP")) {
        // The two programs spell the functional differently. Item 1 is "B3LYP1" in the Firefly
        // list and "B3LYP" in the GAMESS (US) list, so a stored "B3LYP" still finds its
        // counterpart in Firefly, and a stored "B3LYP5" in GAMESS (US).
        box.Select(1);
    }
    if (box.ItemIndex < 0) box.Select(0);
}

// The run controls of the Mac mode: input and scripts only.
void MacRunControls(GamessOptionsForm& f, const char* executeCaption) {
    // CheckBox13Click returns at once in this mode, so the radio button, the greying and the
    // caption have to be set here. The check box is greyed while ticked, which keeps the user from
    // switching to execution.
    f.RadioButton1.Checked = false;
    f.SetChecked(f.CheckBox13, true);
    EnableFor({&f.RadioButton1, &f.RadioButton2, &f.CheckBox13}, false, kMacMakesScriptsOnly);
    f.Button1.Caption = executeCaption;
}

// The run controls of the Linux-Wine mode with a native executable.
void LinuxRunControls(GamessOptionsForm& f) {
    // UserCheck sets both radio buttons together, so this also clears the second one.
    f.UserCheck(f.RadioButton1);
    f.RadioButton1.Enabled = true;
    f.RadioButton2.Enabled = true;
    f.SetChecked(f.CheckBox13, false);
    f.CheckBox13.Enabled = true;
}

}  // namespace

// Backslashes are turned before the drive is cut, and just the two characters of the drive go:
// "D:work\gms" gives the relative "work/gms". The size test comes first so that an empty or
// one-character folder is not indexed past its end.
std::string UnixFolder(std::string_view folder) {
    std::string r = ReplaceAll(folder, "\\", "/");
    const bool driveLetter = r.size() >= 2 && r[1] == ':' &&
                             ((r[0] >= 'A' && r[0] <= 'Z') || (r[0] >= 'a' && r[0] <= 'z'));
    if (driveLetter) r.erase(0, 2);
    return r;
}

std::string DftbSetName(std::string_view path, bool linuxMode) {
    std::string name(path);
    // In Linux mode the text after the last "/" counts, so a path without a slash, or one ending
    // in a slash, gives an empty name.
    if (linuxMode) {
        const size_t slash = name.rfind('/');
        name = slash == std::string::npos ? std::string() : name.substr(slash + 1);
    }
    // Runs in both modes, on what is left by then. Outside Linux mode "/" is no separator:
    // "C:\dftb\mio" gives "mio", but "C:/dftb/mio" gives "/dftb/mio".
    const size_t sep = name.find_last_of("\\:");
    if (sep != std::string::npos) name.erase(0, sep + 1);
    return name;
}

bool OpenGamessInput(Session& s) {
    // The model is needed for the electron and orbital counts of step 19. UsePCGAMESS must be set
    // before the call, because step 21 picks the program folder by it.
    if (!s.Rebuild.ModelLoaded || s.Gamess.Form12) return false;
    const Settings& set = s.Set;

    // 1. A new dialog, narrow.
    s.Gamess.Form12 = std::make_unique<GamessOptionsForm>(s);
    GamessOptionsForm& f = *s.Gamess.Form12;
    // CheckBox12Click scales the current width by the same 0.73 and the "More Options" box starts
    // unticked, so the dialog has to begin narrow and both places must keep one factor.
    f.Width = int(Round(GamessOptionsForm::DesignWidth * 0.73));
    f.WholeAtoms.clear();

    // 2. Lists from the settings, compared exactly.
    struct ListFromSetting {
        ComboBoxCtl GamessOptionsForm::*Box;
        std::string Settings::*Value;
    };
    // Pairs a list with its setting through member pointers, so another plain list needs one more
    // row. A value the list lacks gets no fallback here; where one is wanted, a later step
    // supplies it, as step 11 does for the function counts.
    static const ListFromSetting kLists[] = {
        {&GamessOptionsForm::ComboBox1, &Settings::icharg},   {&GamessOptionsForm::ComboBox2, &Settings::mult},
        {&GamessOptionsForm::ComboBox3, &Settings::scftyp},   {&GamessOptionsForm::ComboBox4, &Settings::runtyp},
        {&GamessOptionsForm::ComboBox5, &Settings::maxit},    {&GamessOptionsForm::ComboBox6, &Settings::opttol},
        {&GamessOptionsForm::ComboBox7, &Settings::nstep},    {&GamessOptionsForm::ComboBox19, &Settings::method},
        {&GamessOptionsForm::ComboBox22, &Settings::hess},    {&GamessOptionsForm::ComboBox8, &Settings::gbasis},
        {&GamessOptionsForm::ComboBox18, &Settings::dfttyp},  {&GamessOptionsForm::ComboBox9, &Settings::ngauss},
        {&GamessOptionsForm::ComboBox23, &Settings::ndfunc},  {&GamessOptionsForm::ComboBox25, &Settings::npfunc},
        {&GamessOptionsForm::ComboBox24, &Settings::nffunc},  {&GamessOptionsForm::ComboBox10, &Settings::exetyp},
        {&GamessOptionsForm::ComboBox11, &Settings::damp},    {&GamessOptionsForm::ComboBox12, &Settings::shift},
        {&GamessOptionsForm::ComboBox26, &Settings::rstrct},  {&GamessOptionsForm::ComboBox34, &Settings::dirscf},
        {&GamessOptionsForm::ComboBox13, &Settings::local},   {&GamessOptionsForm::ComboBox14, &Settings::guess},
    };
    for (const ListFromSetting& l : kLists) (f.*l.Box).SelectText(set.*l.Value);
    if (set.scftyp == "MCSCF") f.Button4.Enabled = true;
    f.Edit1.Text = set.timlim;
    f.Edit2.Text = set.memory;
    // This reads the stored form "1". The forms ".TRUE." and ".FALSE." are read in step 11, for an
    // ab initio basis.
    f.SetChecked(f.CheckBox3, set.diffsp == "1");
    f.SetChecked(f.CheckBox4, set.diffs == "1");

    // 3. No restart: the first guess.
    if (set.irest == "0" && set.guess != "HUCKEL") f.ComboBox14.Select(0);

    // 4. Restart, mesh and the density and potential grids.
    f.ComboBox15.SelectText(set.irest);
    f.ComboBox17.SelectText(set.mesh);
    f.SetChecked(f.CheckBox1, set.ieden == "1");
    f.Edit3.EnableFor(set.ieden == "1", kWaitsForEldens);
    f.SetChecked(f.CheckBox2, set.iepot == "1");
    f.Edit3.Text = "0";

    // 5. $IRC lists.
    f.ComboBox16.SelectText(set.pace);
    f.ComboBox20.SelectText(set.saddle);
    f.ComboBox21.SelectText(set.forwrd);

    // 6. Point group and principal-axis order: a loaded deck's, else the last composed.
    const bool loaded = !s.Gamess.LoadedGamessInput1.empty() && !s.Gamess.LoadedGamessInput2.empty();
    // A deck counts only when both its group and its axis order are present. With one of them
    // missing both values come from the last composed input, so the pair is never mixed from two
    // sources. An unknown value falls back to the first item.
    if (!f.ComboBox27.SelectText(loaded ? s.Gamess.LoadedGamessInput1 : s.Gamess.PointGroup)) f.ComboBox27.Select(0);
    if (!f.ComboBox28.SelectText(loaded ? s.Gamess.LoadedGamessInput2 : s.Gamess.PrincipalAxisOrder)) f.ComboBox28.Select(0);
    f.ComboBox28.EnableFor(f.ComboBox28.ItemIndex != 0, kWaitsForAxisGroup);

    // 7.
    f.Edit4.Text = set.npoint;
    f.Edit5.Text = set.stride;

    // 8. Solvent.
    if (!f.ComboBox32.SelectText(s.Gamess.GamessInputWork2)) f.ComboBox32.Select(0);
    f.ComboBox32.EnableFor(!IsSemiEmpirical(set.gbasis), kWaitsForAbInitio);

    // 9.
    if (set.runtyp != "OPTIMIZE") {
        f.SetChecked(f.CheckBox1, false);
        f.SetChecked(f.CheckBox2, false);
    }

    // 10.
    f.SetChecked(f.CheckBox7, s.Gamess.GamessOptionsInitialised);

    // 11. Ab initio basis or semi-empirical method.
    const bool abInitio = !IsSemiEmpirical(f.ComboBox8.Text);
    auto selectOrFirst = [](ComboBoxCtl& box, const std::string& v) {
        if (!box.SelectText(v)) box.Select(0);
    };
    if (abInitio) {
        f.CheckBox1.Enabled = f.CheckBox2.Enabled = true;
        f.ComboBox23.Enabled = f.ComboBox24.Enabled = f.ComboBox25.Enabled = true;
        selectOrFirst(f.ComboBox23, set.ndfunc);
        selectOrFirst(f.ComboBox24, set.nffunc);
        selectOrFirst(f.ComboBox25, set.npfunc);
        f.CheckBox3.Enabled = f.CheckBox4.Enabled = true;
        // An empty value clears the box like ".FALSE.". Any other text, such as "1", is left alone
        // so that the tick from step 2 stays.
        auto diffuse = [&](CheckBoxCtl& box, const std::string& v) {
            if (v == ".FALSE." || v.empty()) f.SetChecked(box, false);
            else if (v == ".TRUE.") f.SetChecked(box, true);
        };
        diffuse(f.CheckBox3, set.diffsp);
        diffuse(f.CheckBox4, set.diffs);
        f.ComboBox18.Enabled = f.ComboBox17.Enabled = f.Edit3.Enabled = f.CheckBox8.Enabled = true;
    } else {
        // The three function counts go back to their first item, "0", before they are greyed, so a
        // stored NDFUNC of 1 does not stay selected for PM3.
        for (ComboBoxCtl* box : {&f.ComboBox23, &f.ComboBox24, &f.ComboBox25}) box->Select(0);
        EnableFor({&f.ComboBox17, &f.Edit3, &f.CheckBox1, &f.CheckBox2, &f.ComboBox23, &f.ComboBox24, &f.ComboBox25,
                   &f.CheckBox3, &f.CheckBox4, &f.ComboBox18, &f.CheckBox8},
                  false, kWaitsForAbInitio);
    }

    // 12. The orbital-range mode.
    if (set.ieden == "1") {
        // $ELDENS and ICORBS exclude each other: either branch ticks one and clears the other, and
        // opens the fields that belong to the ticked one.
        f.SetChecked(f.CheckBox1, true);
        f.SetChecked(f.CheckBox8, false);
        if (abInitio) {
            f.Edit3.Enabled = true;
            EnableFor({&f.ComboBox29, &f.ComboBox30}, false, kWaitsForIcorbs);
        }
    } else {
        f.SetChecked(f.CheckBox1, false);
        f.SetChecked(f.CheckBox8, true);
        if (abInitio) {
            // Step 11 enabled MORB for any ab initio basis, so it has to be greyed again after
            // that step when the orbital range is in use.
            f.Edit3.EnableFor(false, kWaitsForEldens);
            f.ComboBox29.Enabled = f.ComboBox30.Enabled = true;
        }
    }
    f.SetChecked(f.CheckBox2, set.iepot == "1");
    // The semi-empirical branch of step 11 leaves these two lists out, so they are greyed here,
    // after the mode is chosen.
    if (!abInitio) EnableFor({&f.ComboBox29, &f.ComboBox30}, false, kWaitsForAbInitio);

    // 13. - 15.
    const std::string& basis = f.ComboBox8.Text;
    // NGAUSS goes with the STO and N families only: it opens for "N31" and is greyed for "TZV" or
    // "PM3".
    f.ComboBox9.EnableFor(basis == "STO" || basis == "N21" || basis == "N31" || basis == "N311", kWaitsForGaussianBasis);
    const bool irc = f.ComboBox4.Text == "IRC";
    EnableFor({&f.ComboBox16, &f.ComboBox20, &f.ComboBox21, &f.Edit4, &f.Edit5}, irc, kWaitsForIrc);
    const bool stored = s.Mol.HasStationaryPoint || s.Mol.LongCoordsValid;
    f.Label39.Caption = stored ? "Available" : "Not Available";
    f.Label39.Color = stored ? kColorBlue : kColorRed;

    // 16. Frozen atoms.
    if (!s.Gamess.FrozenAtomList.empty()) {
        f.Memo1.Lines = s.Gamess.FrozenAtomList;
        f.SetChecked(f.CheckBox6, true);
    }

    // 17.
    if (!s.Gamess.VecGroupLoaded) f.ComboBox12.Select(0);

    // 18. Large models.
    if (s.Mol.MaxAtmNum > 200) {
        f.SetChecked(f.CheckBox5, true);
        s.log.Add("GAMESS option NPRT=-2 is automatically checked,");
        s.log.Add("in case of Maximum Atom Number > 200.");
    }

    // 19. Orbital ranges from the counts.
    const int h = FindHOMO(s);
    const int m = FindNumMO(s);
    // The constructor put "0" into both lists, so counting starts at 1. With HOMO 5 and 7 orbitals
    // the first list gains 1 to 4, as HOMO-4 is orbital 1; the LUMO is 6, so the second gains just
    // 1, for orbital 7. When nothing lies below the HOMO or above the LUMO, "0" stays alone.
    for (int k = 1; k <= h - 1; ++k) f.ComboBox29.Items.push_back(std::to_string(k));
    for (int k = 1; k <= m - h - 1; ++k) f.ComboBox30.Items.push_back(std::to_string(k));
    // The stored ends can be selected only now that the items exist. A stored offset too large for
    // this model falls back to "0".
    selectOrFirst(f.ComboBox29, set.homominus);
    selectOrFirst(f.ComboBox30, set.lumoplus);

    // 20. Base file name.
    f.Edit7.Text = !s.Gamess.GamessJobBaseName.empty() ? s.Gamess.GamessJobBaseName : BaseName(s.Load.CurrentFileName);

    // 21. The executable of the chosen program.
    const std::string exe = s.Gamess.UsePCGAMESS ? InFolder(set.GamessBase, set.GamessExeName)
                                                 : InFolder(set.WinGamessBase, set.WinGamessExeName);
    // An empty reason lets the calculation run. The constructor leaves the Execute button
    // disabled, so this call must not be skipped. FillGamessUS may still refuse a program that was
    // found here.
    f.RefuseExecute(FileExists(exe) ? std::string()
                                    : "Waits for the program: \"" + exe +
                                          "\" is not there. Set it in Preferences > External Programs.");

    // 22. One dialog at a time.
    s.Menu.SetEnabled("SaveAsGamess", true);
    // FormClose reverses these menu changes. Dropping the dialog without it would leave both
    // program items grey.
    s.Menu.SetEnabled("Gamess1", false);
    s.Menu.SetEnabled("WinGamess1", false);
    return true;
}

namespace {

// Fills the new dialog; a failure on the way (a charge that is not a number)
// drops the half-filled dialog, so the menu items keep opening a new one.
bool OpenFor(Session& s, const std::function<void(GamessOptionsForm&)>& fill) {
    if (s.Gamess.Form12) return false;
    try {
        if (!OpenGamessInput(s)) return false;
        fill(*s.Gamess.Form12);
    } catch (...) {
        // A throw while the form is being constructed leaves Form12 empty and the release does
        // nothing; a later one finds it set and closes it. The exception then goes on to the
        // caller.
        ReleaseGamessOptions(s);  // its close handler gives the menu items back
        throw;
    }
    return true;
}

// Declared ahead because the handlers below name them; the unnamed namespace further down is the
// same one, so these are the functions defined there.
void FillFirefly(Session& s, GamessOptionsForm& f);
void FillGamessUS(Session& s, GamessOptionsForm& f);

}  // namespace

// Both handlers leave an open dialog (and its modes) alone.
bool Gamess1Click(Session& s) {
    // The test must come before the flag is set: an open dialog asks UsePCGAMESS anew through
    // Firefly(), so changing it would turn a GAMESS (US) dialog into a Firefly one halfway.
    if (!ModelLoadedFor(s, "making a Firefly input") || s.Gamess.Form12) return false;
    s.Gamess.UsePCGAMESS = true;
    return OpenFor(s, [&](GamessOptionsForm& f) { FillFirefly(s, f); });
}

bool WinGamess1Click(Session& s) {
    if (!ModelLoadedFor(s, "making a GAMESS (US) input") || s.Gamess.Form12) return false;
    s.log.Add("Gamess Executable Version:  " + s.Gamess.GamessVersionText);
    s.Gamess.GamessInputLines.clear();
    s.Gamess.UsePCGAMESS = false;
    return OpenFor(s, [&](GamessOptionsForm& f) { FillGamessUS(s, f); });
}

namespace {

// Steps of the Firefly menu handler after the opener.
void FillFirefly(Session& s, GamessOptionsForm& f) {
    const Settings& set = s.Set;

    f.ComboBox4.Items.push_back("RSURFACE");
    if (s.Mol.MaxAtmNum == 1) f.Button5.EnableFor(false, kWaitsForTwoAtoms);
    SelectDfttyp(s, f);
    s.Gamess.GamessInputLines.clear();
    DeleteCopiedOutput(set.GamessBase);

    s.Gamess.UseWineBash = ContainsText(set.GamessExeName, ".exe");
    f.Caption = s.Gamess.UseWineBash ? "Firefly (Windows Ver.) Input Options" : "Firefly (Linux Ver.) Input Options";
    // With neither mode set, the run controls stay as the constructor and the opener left them.
    if (set.WineskinApp) MacRunControls(f, "Make Input / Scripts");
    else if (set.Linux) LinuxRunControls(f);

    s.Gamess.FireflyAppName = UnixFolder(set.GamessBase);
    // The list is created empty. Selecting "NONE" gives it index 0, the one index that DFTBreset
    // takes as no DFTB.
    f.ComboBox35.SetItems({"NONE"});
    f.ComboBox35.Select(0);
}

// Steps of the GAMESS (US) menu handler after the opener.
void FillGamessUS(Session& s, GamessOptionsForm& f) {
    const Settings& set = s.Set;

    // 4. No $CUBE for GAMESS (US).
    f.ComboBox17.LabelEnabled = f.Edit3.LabelEnabled = false;
    f.ComboBox29.LabelEnabled = f.ComboBox30.LabelEnabled = false;
    // The opener may have enabled these for an ab initio basis, so the greying has to come after
    // it.
    EnableFor({&f.CheckBox8, &f.CheckBox1, &f.CheckBox2, &f.ComboBox17, &f.Edit3, &f.ComboBox29, &f.ComboBox30}, false,
              kWaitsForFireflyCube);

    // 5. - 6.
    f.ComboBox18.SetItems({"NONE",  "B3LYP",  "XALPHA", "SLATER", "LOCAL",  "LSDA",   "BECKE",  "DEPRISTO",
                           "CAMA",  "HALF",   "VWN",    "PWLOC",  "LYP",    "BVWN",   "BLYP",   "BPWLOC",
                           "CAMB",  "XVWN",   "XPWLOC", "SVWN",   "SPWLOC", "WIGNER", "WS",     "WIGEXP"});
    f.ComboBox4.Items.push_back("NMR");
    f.Button5.EnableFor(false, kWaitsForFireflyScan);

    // 7. - 8. DFTB parameter sets.
    StringList dftb = {"NONE"};
    for (const std::string* p : {&set.DFTBpath1, &set.DFTBpath2, &set.DFTBpath3, &set.DFTBpath4})
        dftb.push_back(DftbSetName(*p, set.Linux));
    // From version 5.4 on the folder names are dropped for built-in names. A version that is not a
    // number counts as 0 and keeps the folders, so "5.2" or unreadable text shows "NONE" and four
    // folder names.
    if (StrToFloatDef(set.FMOVersion, 0) >= 5.4) dftb = {"NONE", "3OB-3-1", "MATSCI03"};
    f.ComboBox35.SetItems(std::move(dftb));
    if (!set.dftb.empty()) f.ComboBox35.SelectText(set.dftb);
    else f.ComboBox35.Select(0);
    // A stored set that the list lacks becomes "NONE". This has to precede DFTBreset, which takes
    // any index but 0, a negative one included, as DFTB chosen.
    if (f.ComboBox35.ItemIndex < 0) f.ComboBox35.Select(0);
    f.DFTBreset();

    // 9. - 10.
    SelectDfttyp(s, f);
    f.Caption = "GAMESS (US) Input Options";
    f.Color = kColorGamessUS;
    f.Label10.Caption = "-- GAMESS (US) --";
    f.Label10.Color = kColorRed;
    // The constructor gives these two controls Firefly's keywords; the same controls serve GAMESS
    // (US) under its own.
    f.CheckBox9.Caption = "TDDFT=EXCITE";
    f.ComboBox31.Caption = "CONV 10**-";

    // 11. SIMOMM layers defined.
    if (!s.Mol.SimommMMAtomList.empty()) {
        f.CheckBox11.Enabled = true;
        f.SetChecked(f.CheckBox11, true);
    }

    // 12. - 14.
    DeleteCopiedOutput(set.WinGamessBase);
    s.Gamess.WinGamessSelected = ContainsText(set.WinGamessExeName, ".exe");
    f.Caption = s.Gamess.WinGamessSelected ? "GAMESS (Windows Ver.) Input Options" : "GAMESS (Linux Ver.) Input Options";
    if (set.WineskinApp) {
        MacRunControls(f, "Make Input / Script");
    } else if (set.Linux) {
        // The refusal holds even when the program file exists, and replaces the answer the opener
        // gave from the file test alone.
        if (s.Gamess.WinGamessSelected) {
            f.RadioButton1.Checked = false;
            f.RefuseExecute("A Windows program is not run in the Linux-WINE mode: the GAMESS (US) program name \"" +
                            set.WinGamessExeName +
                            "\" ends in \".exe\". Name the Linux program in Preferences > External Programs, or "
                            "write the input with File > Save As > GAMESS Input.");
            // ExecuteRefusal is read after RefuseExecute was given the reason, so these controls
            // are greyed for the same cause as the button.
            EnableFor({&f.RadioButton1, &f.RadioButton2, &f.CheckBox13}, false, f.ExecuteRefusal);
        } else {
            LinuxRunControls(f);
        }
    }

    // 15.
    s.Gamess.GamessUSAppName = UnixFolder(set.WinGamessBase);
}

}  // namespace

void ReleaseGamessOptions(Session& s) {
    if (!s.Gamess.Form12) return;
    // Both windows go while the dialog they depend on still exists.
    ReleaseGamessPreview(s);  // the dialog owns its preview and its Z-matrix window
    ReleaseZMatrixForm(s);
    // When the Close button already ran the handler, its Closed flag ends this second call at
    // once. It has to run before the reset, since it is what restores the menu.
    s.Gamess.Form12->FormClose();
    s.Gamess.Form12.reset();
}

}  // namespace vx
