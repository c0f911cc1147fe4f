// The "UTChem Input" window's work: the input of water written line by line
// as UTChem reads it, the run script in the scratch folder, the job started
// on a stand-in UTChem made here, and the refusals that leave the window and
// every file as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "TestSupport.h"
#include "common/FileText.h"
#include "inputs/UTChemInput.h"
#include "io/SessionForLoads.h"
#include "model/ModelTestSupport.h"
#include "io/UTChemReader.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Water loaded from XYZ text in a folder with a 41+ character path, the form
// opened as Calculations > "UTChem" opens it, a stand-in UTChem as BOOT.
struct UTChemInputSession : vxtest::SaveSession {
    // The constructor does not create this folder. The script is later read from it, so saving an
    // input has to make it.
    std::filesystem::path scratch = home / "scratch";
    // The blank and the apostrophe travel through the dialog, the script and the shell, so a path
    // that lost its quotes would show in the arguments.
    std::filesystem::path jobs = home / "my jobs" / "it's";
    std::filesystem::path bin = home / "bin";

    UTChemInputSession() {
        std::filesystem::create_directories(jobs);
        std::filesystem::create_directories(bin);
        s.Set.SCRATCH = scratch.string();
        s.Set.NPROC = "2";
        // The stand-in writes its arguments, one a line, into the bin folder.
        WriteStandIn();
        s.Set.BOOT = (bin / "utchem").string();
        // This folder name alone has 41 characters, so the full path is longer than the title can
        // hold wherever the home folder lies.
        const std::filesystem::path deep = home / "a-folder-name-long-enough-to-be-cut-short";
        std::filesystem::create_directories(deep);
        const std::filesystem::path xyz = deep / "water.xyz";
        // Each hydrogen lies exactly 1 along one axis, so the factor for the chosen unit can be
        // read straight from the written coordinate.
        vxtest::WriteText(xyz, "3\nwater\nO 0.0 0.0 0.0\nH 1.0 0.0 0.0\nH 0.0 1.0 0.0\n");
        Load(xyz);
    }
    void WriteStandIn() {
        // The arguments go to a temporary name that is then moved into place, so a waiting reader
        // never finds "args.txt" half written. The final "ran" goes to standard output, which the
        // script passes through tee.
        vxtest::WriteText(bin / "utchem", "#!/bin/bash\nprintf '%s\\n' \"$@\" > \"" + bin.string() +
                                              "/args.tmp\" && mv \"" + bin.string() + "/args.tmp\" \"" +
                                              bin.string() + "/args.txt\"\necho ran\n");
        std::filesystem::permissions(bin / "utchem", std::filesystem::perms(0755));
    }
    void LoadText(const std::string& name, const std::string& text) {
        vxtest::WriteText(home / name, text);
        Load(home / name);
    }
    UTChemForm& Open() {
        // The form belongs to this struct, so the returned reference holds until the next Open or
        // the end of the session.
        form = OpenUTChemForm(s);
        return *form;
    }
    // As a member of the derived struct the form is destroyed before the base and its session, to
    // which it was opened.
    std::unique_ptr<UTChemForm> form;
    // Saves through the scripted dialog; the file's lines.
    StringList Save(UTChemForm& f, const std::filesystem::path& p) {
        // The name is queued before the click because the save dialog takes its answer from this
        // list. The lines are then read from disk, so a test compares what was written and not
        // what the form holds.
        s.scripted().fileNames = {p.string()};
        f.Click(f.Button2);
        StringList l;
        LoadLines(p, l);
        return l;
    }
    std::string Args() const {
        for (int k = 0; k < 400 && !std::filesystem::exists(bin / "args.txt"); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return vxtest::ReadAll(bin / "args.txt");
    }
};

std::string UTChemAtomLine(const char* symbol, const char* x, const char* y, const char* z) {
    // Numbers are right-aligned in 20 columns: "1.000000000000000" has 17 characters and gets 3
    // blanks. A value longer than 20 would make the count wrap round, so callers must stay within
    // it.
    auto field = [](const char* v) { return std::string(20 - std::string(v).size(), ' ') + v; };
    std::string sym = symbol;
    // The symbol is padded to three characters, "O" becoming "O" and two blanks, which gives a
    // line of 2 + 3 + 60 = 65 characters.
    sym.resize(3, ' ');
    return "  " + sym + field(x) + field(y) + field(z);
}

TEST(UTChemJobPaths, AbsoluteAndDrivePathsOnly) {
    // A drive letter of either case is dropped and backslashes become slashes. A network share, a
    // bare file name and an empty name have no absolute local path and are refused.
    struct Case {
        const char* chosen;
        const char* job;  // "" refused
    } cases[] = {
        {"/home/u/w.ut", "/home/u/w.ut"},
        {"Z:\\home\\u\\w.ut", "/home/u/w.ut"},
        {"c:/tmp/w.ut", "/tmp/w.ut"},
        {"\\\\server\\share\\w.ut", ""},
        {"w.ut", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(UTChemJobPath(c.chosen, why), c.job) << c.chosen;
        // A reason must be given exactly when the path is refused, so an accepted path leaves the
        // text empty.
        EXPECT_EQ(why.empty(), *c.job != 0) << c.chosen;
    }
    EXPECT_EQ(UTChemScratchPath("/home/u/w.ut"), "/home/u/w");
}

TEST(UTChemInput, WaterLineByLineForUnitsPurposeAndDiffock) {
    UTChemInputSession u;
    ASSERT_EQ(u.s.Mol.MaxAtmNum, 3);
    UTChemForm& f = u.Open();
    const std::string path = u.s.Load.CurrentFileName;
    // The next check takes the last 40 characters, so a shorter path would either break the
    // subtraction or not be cut at all.
    ASSERT_GT(path.size(), 41u);
    EXPECT_EQ(f.Edit1.Text, "*** " + path.substr(path.size() - 40));
    // Before a job is chosen this box shows the general scratch folder; after a save it shows the
    // job's own, as checked at the end of the test.
    EXPECT_EQ(f.Edit2.Text, u.scratch.string());
    EXPECT_EQ(f.Edit3.Text, "2");
    EXPECT_EQ(f.ComboBox2.Items.size(), 223u);
    EXPECT_EQ(f.ComboBox2.Text, "6-31g");
    // Joining the first item, the last item and the shown text checks all three in one comparison.
    EXPECT_EQ(f.ComboBox4.Items.front() + f.ComboBox4.Items.back() + f.ComboBox4.Text, "-660");

    // One angstrom is 1 / 0.529177249, about 1.8897 bohr. "bohr" and "Au" scale the coordinates,
    // "ang" and "angstrom" leave them as they are.
    struct Case {
        const char* units;
        const char* purpose;
        bool diffock;
        const char* one;  // 1 Angstrom as written
    } cases[] = {
        {"ang", "ene", false, "1.000000000000000"},
        {"bohr", "opt", true, "1.889725988578923"},
        {"Au", "mc", false, "1.889725988578923"},
        {"angstrom", "md", true, "1.000000000000000"},
    };
    const std::filesystem::path w = u.jobs / "w.ut";
    for (const Case& c : cases) {
        // The unit is typed rather than picked, and the "units" line must repeat it as typed,
        // capital letter included.
        f.UserType(f.ComboBox8, c.units);
        f.UserSelect(f.ComboBox3, f.ComboBox3.IndexOf(c.purpose));
        f.SetChecked(f.CheckBox1, c.diffock);
        f.UserSelect(f.ComboBox15, f.ComboBox15.IndexOf("3"));
        f.UserEdit(f.Memo1, {"dft_grid = fine"});
        // The file of the case before is removed, so no overwrite question comes up and the lines
        // read back belong to this case.
        std::filesystem::remove(w);
        StringList expected = {"# *** UTChem Input generated by Vexil 25.1.2.64 ***",
                               " ",
                               std::string("scf/6-31g/") + c.purpose,
                               " ",
                               "title: " + f.Edit1.Text,
                               " ",
                               "scratch: " + (u.jobs / "w").string(),
                               " ",
                               "geometry:",
                               UTChemAtomLine("O", "0.000000000000000", "0.000000000000000", "0.000000000000000"),
                               UTChemAtomLine("H", c.one, "0.000000000000000", "0.000000000000000"),
                               UTChemAtomLine("H", "0.000000000000000", c.one, "0.000000000000000"),
                               " ",
                               "options:",
                               "charge = 0",
                               "mult = 1"};
        // The threshold belongs to a geometry optimization and has a fixed place, after "mult" and
        // before "Spherical", so it is added at this point and not at the end.
        if (std::string(c.purpose) == "opt") expected.push_back("geopt_thresh = 1.0E-3");
        for (const std::string& l : StringList{"Spherical", "sym = C1", "nproc = 2", std::string("units = ") + c.units,
                                              "scf_maxloop = 30", "int2 = direct", "guess = hcore", "scf_type = rhf",
                                              "dft_type = hnone"})
            expected.push_back(l);
        // The flag has no value and stands between "dft_type" and the convergence lines. The free
        // text from the memo comes last of all.
        if (c.diffock) expected.push_back("scf_diffock");
        expected.push_back("scf_cnvden = 5.0E-4");
        expected.push_back("scf_cnvene = 5.0E-8");
        expected.push_back("dft_grid = fine");
        EXPECT_EQ(u.Save(f, w), expected) << c.units;
        EXPECT_EQ(vxtest::ReadAll(w).find('\r'), std::string::npos);
    }
    // The job path and the scratch path are shown; the script names them.
    EXPECT_EQ(f.UTChemJOB, w.string());
    EXPECT_EQ(f.Edit6.Text, w.string());
    EXPECT_EQ(f.Edit2.Text, (u.jobs / "w").string());
    EXPECT_TRUE(f.Button1.Enabled);
    // The script makes the job's scratch folder before it starts the program. The output name is
    // the input name with "out" added, so "w.ut" gives "w.utout" in the same folder.
    EXPECT_EQ(vxtest::ReadAll(u.scratch / "Vexil.sh"), "mkdir -pv \"" + (u.jobs / "w").string() + "\"\n" +
                                                           u.s.Set.BOOT + " \"" + w.string() + "\" | tee \"" +
                                                           w.string() + "out\"\n\n");
}

TEST(UTChemInput, ExecuteStartsTheStandInOnTheJobPath) {
    UTChemInputSession u;
    UTChemForm& f = u.Open();
    const std::filesystem::path w = u.jobs / "w.ut";
    // Saving comes first: it writes the script and enables the button that starts it.
    u.Save(f, w);
    ASSERT_TRUE(f.Button1.Enabled);
    const size_t mark = u.s.log.Count();
    f.Click(f.Button1);
    // One line means one argument: the path with its blank and apostrophe reached the program
    // whole. Without quotes it would have arrived in pieces.
    EXPECT_EQ(u.Args(), w.string() + "\n");
    EXPECT_EQ(u.s.log.Since(mark), (std::vector<std::string>{"*** UTChem has started. ***", "   ",
                                                             "UTChemJOB: " + w.string(),
                                                             "Scratch: " + (u.jobs / "w").string()}));
    // The output went through "tee" beside the input; the scratch folder was made.
    for (int k = 0; k < 400 && vxtest::ReadAll(u.jobs / "w.utout").empty(); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(vxtest::ReadAll(u.jobs / "w.utout"), "ran\n");
    EXPECT_TRUE(std::filesystem::is_directory(u.jobs / "w"));
}

TEST(UTChemInput, DummyAtomsAndTheLoadedUTChemGeometry) {
    UTChemInputSession u;
    // Two waters' oxygens apart, the dummy atom a TER record leaves between them.
    vxtest::FillModel(u.s, {{"O", 0, 0, 0}, {"Du", 0, 0, 0}, {"O", 3, 0, 0}}, {});
    // The dummy counts as an atom of the model, so leaving it out must happen while the input is
    // made and not before.
    ASSERT_EQ(u.s.Mol.MaxAtmNum, 3);
    ASSERT_EQ(u.s.Mol.AtomElement[1], "Du");
    UTChemForm& f = u.Open();
    const size_t mark = u.s.log.Count();
    // The lines are returned and nothing is saved, so the folder in this path need not exist.
    const StringList pdbInput = f.MakeUTChemInput("/j/p.ut");
    // The pattern is the two leading blanks and the padded symbol of an atom line. Both oxygens
    // must remain, which shows that the dummy is skipped and does not end the list.
    EXPECT_EQ(std::count_if(pdbInput.begin(), pdbInput.end(), [](const std::string& l) { return l.rfind("  O  ", 0) == 0; }), 2);
    for (const std::string& l : pdbInput) EXPECT_NE(l.rfind("  Du", 0), 0u) << l;
    const std::vector<std::string> logged = u.s.log.Since(mark);
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Du is a dummy atom and is NOT included in the input."),
              logged.end());

    // A UTChem geometry keeps every digit it was read with.
    const std::filesystem::path full = u.home / "w.fullatom";
    vxtest::WriteText(full, "geometry\nO 8 0.123456789012345 0 0 1\nH 1 1.1 0 0 1\n#\n");
    u.s.scripted().fileNames = {full.string()};
    LoadUTChemOutputatom1Click(u.s);
    ASSERT_TRUE(u.s.Load.UseAltCoords);
    // The form was opened before this load, so the input has to come from the session's present
    // molecule and not from a copy taken at opening.
    const StringList l = f.MakeUTChemInput("/j/w.ut");
    const auto at = std::find(l.begin(), l.end(), "geometry:");
    ASSERT_NE(at, l.end());
    // Fifteen decimals were read and the same fifteen must be written; coordinates rounded for
    // display would lose most of them.
    EXPECT_EQ(*(at + 1), UTChemAtomLine("O", "0.123456789012345", "0.000000000000000", "0.000000000000000"));
}

TEST(UTChemInput, RefusalsCancelAndNoLeaveEverythingAsItWas) {
    UTChemInputSession u;
    UTChemForm& f = u.Open();
    const std::filesystem::path w = u.jobs / "w.ut";
    // An accepted job is saved first, so each refusal below has a path, a script and an input it
    // could spoil.
    u.Save(f, w);
    const std::string script = vxtest::ReadAll(u.scratch / "Vexil.sh");
    const std::string input = vxtest::ReadAll(w);
    // Called after each refused step with a label for the failure text. It compares the shown
    // paths, the button and both files with the accepted job, so every step starts from the same
    // state.
    auto unchanged = [&](const char* what) {
        EXPECT_EQ(f.UTChemJOB, w.string()) << what;
        EXPECT_EQ(f.Edit6.Text, w.string()) << what;
        EXPECT_EQ(f.Edit2.Text, (u.jobs / "w").string()) << what;
        EXPECT_TRUE(f.Button1.Enabled) << what;
        EXPECT_EQ(vxtest::ReadAll(u.scratch / "Vexil.sh"), script) << what;
        EXPECT_EQ(vxtest::ReadAll(w), input) << what;
    };

    // A name the shell would run.
    u.s.scripted().fileNames = {(u.jobs / "$(touch x).ut").string()};
    // The name holds a command substitution, which a shell runs even inside double quotes. It is
    // refused before the input is written, so no file of that name appears.
    f.Click(f.Button2);
    ASSERT_FALSE(u.s.scripted().messages.empty());
    EXPECT_NE(u.s.scripted().messages.back().find("cannot quote"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(u.jobs / "$(touch x).ut"));
    unchanged("$(...)");
    // A path without a root.
    u.s.scripted().fileNames = {"w.ut"};
    f.Click(f.Button2);
    EXPECT_NE(u.s.scripted().messages.back().find("absolute path"), std::string::npos);
    unchanged("relative");
    // Cancel, and No at the overwrite question.
    u.s.scripted().fileNames = {""};
    f.Click(f.Button2);
    unchanged("cancel");
    const std::filesystem::path other = u.jobs / "other.ut";
    vxtest::WriteText(other, "kept\n");
    u.s.scripted().fileNames = {other.string()};
    // The answer is queued before the click, as the overwrite question is asked while the click is
    // handled.
    u.s.scripted().answers = {Answer::No};
    f.Click(f.Button2);
    EXPECT_EQ(u.s.scripted().questions.back(), "other.ut already exists. Overwrite?");
    EXPECT_EQ(vxtest::ReadAll(other), "kept\n");
    unchanged("No");
    // An input that cannot be written, and a script that cannot: the message
    // names the path; the input written before the script went back.
    u.s.scripted().fileNames = {(u.home / "absent" / "w.ut").string()};
    f.Click(f.Button2);
    EXPECT_NE(u.s.scripted().messages.back().find((u.home / "absent" / "w.ut").string()), std::string::npos);
    unchanged("input");
    // The memo is altered so that the new input differs from the saved one. Finding the old text
    // afterwards then proves that it was put back and not merely written again.
    f.UserEdit(f.Memo1, {"changed"});
    u.s.scripted().fileNames = {w.string()};
    u.s.scripted().answers = {Answer::Yes};
    // A plain file takes the place of the scratch folder, so the input can still be written but
    // the script cannot.
    u.s.Set.SCRATCH = (u.home / "plain-file").string();
    vxtest::WriteText(u.home / "plain-file", "");
    f.Click(f.Button2);
    EXPECT_NE(u.s.scripted().messages.back().find((u.home / "plain-file").string()), std::string::npos);
    u.s.Set.SCRATCH = u.scratch.string();
    unchanged("script");
    f.UserEdit(f.Memo1, {});
    // A scratch folder the rule cannot hold.
    u.s.Set.SCRATCH = (u.home / "a\"b").string();
    u.s.scripted().fileNames = {(u.jobs / "new.ut").string()};
    f.Click(f.Button2);
    EXPECT_NE(u.s.scripted().messages.back().find("cannot quote"), std::string::npos);
    // The scratch folder is judged before the input is written; otherwise "new.ut" would be left
    // without a script.
    EXPECT_FALSE(std::filesystem::exists(u.jobs / "new.ut"));
    u.s.Set.SCRATCH = u.scratch.string();
    unchanged("scratch");
    // Nothing the refused names held ran anywhere.
    f.Click(f.Button1);
    EXPECT_EQ(u.Args(), w.string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(u.scratch / "x"));
    EXPECT_FALSE(std::filesystem::exists(u.jobs / "x"));
}

// Typed numbers out of their ranges: the box named, no question asked and
// nothing written.
TEST(UTChemInput, TypedNumbersHeldToTheirRanges) {
    UTChemInputSession u;
    UTChemForm& f = u.Open();
    // The cases cover values below the range, above it and with text behind the number. 2147483648
    // is one more than a signed 32-bit integer holds, so it must be refused and not wrap into
    // something that passes.
    struct Typed {
        FormControl* box;
        std::string* text;
        std::string value, message;
    } cases[] = {
        {&f.Edit3, &f.Edit3.Text, "0", "\"nproc\" takes a whole number from 1 to 4096 (it reads \"0\")."},
        {&f.Edit3, &f.Edit3.Text, "2147483648", "\"nproc\" takes a whole number from 1 to 4096 (it reads \"2147483648\")."},
        {&f.Edit4, &f.Edit4.Text, "-1", "\"scf_maxloop\" takes a whole number from 1 to 10000 (it reads \"-1\")."},
        {&f.Edit4, &f.Edit4.Text, "30 x", "\"scf_maxloop\" takes a whole number from 1 to 10000 (it reads \"30 x\")."},
        {&f.ComboBox5, &f.ComboBox5.Text, "0", "\"mult\" takes a whole number from 1 to 99 (it reads \"0\")."},
        {&f.ComboBox13, &f.ComboBox13.Text, "99",
         "\"scf_cnvden  5.0E-\" takes a whole number from 1 to 15 (it reads \"99\")."},
    };
    const std::filesystem::path w = u.jobs / "w.ut";
    for (Typed& c : cases) {
        // The old text is put back after each case, so one box is wrong at a time and the single
        // message can be tied to it.
        const std::string before = *c.text;
        *c.text = c.value;
        u.s.scripted().fileNames = {w.string()};
        u.s.scripted().messages.clear();
        f.Click(f.Button2);
        ASSERT_EQ(u.s.scripted().messages.size(), 1u) << c.box->Name;
        EXPECT_EQ(u.s.scripted().messages[0], c.message);
        // The queued name is still there, which shows that the numbers are checked before the save
        // dialog is asked.
        EXPECT_EQ(u.s.scripted().fileNames.size(), 1u) << "no save dialog for " << c.box->Name;
        EXPECT_FALSE(std::filesystem::exists(w) || std::filesystem::exists(u.scratch / "Vexil.sh")) << c.box->Name;
        EXPECT_FALSE(f.Button1.Enabled);
        *c.text = before;
    }
    // Both upper limits belong to their ranges and must be written as typed.
    f.Edit3.Text = "4096";
    f.Edit4.Text = "10000";
    const StringList lines = u.Save(f, w);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "nproc = 4096"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "scf_maxloop = 10000"), lines.end());
}

TEST(UTChemInput, CloseEnablesTheItem) {
    UTChemInputSession u;
    u.s.Menu.SetEnabled("UTChem1", false);
    UTChemForm& f = u.Open();
    // Typing into the job path box has no effect; the path shown there comes from a save.
    f.UserEdit(f.Edit6, "typed");
    EXPECT_EQ(f.Edit6.Text, "");
    f.Click(f.Button3);
    // Closing does not destroy the form, which the session struct still owns, so its state can be
    // read after the click.
    EXPECT_TRUE(f.Closed);
    EXPECT_TRUE(u.s.Menu.Enabled("UTChem1"));
}

}  // namespace
