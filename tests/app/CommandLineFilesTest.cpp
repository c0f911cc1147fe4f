// Files named on the command line or dropped on the main window: each either
// loads, or leaves one line that names it, says why it did not load and what
// reads it; a file that loads nothing leaves the model as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/LoaderMenu.h"
#include "io/LoadDispatch.h"
#include "io/LoadRules.h"
#include "results/CheckpointText.h"
#include "results/CubeText.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace fs = std::filesystem;
using namespace vx;

namespace {

// Logged only when a model was there before the failed load; a start with an empty session must
// not show it.
const std::string kKept = "The model on the screen was kept.";

// An SD file of two records, water and a hydrogen molecule.
const std::string kTwoRecords = "water\n\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
                                "    0.0000    0.0000    0.1173 O   0  0  0\n"
                                "    0.0000    0.7572   -0.4692 H   0  0  0\n"
                                "    0.0000   -0.7572   -0.4692 H   0  0  0\n"
                                "  1  2  1  0\n  1  3  1  0\nM  END\n$$$$\n"
                                "hydrogen\n\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
                                "    0.0000    0.0000    0.0000 H   0  0  0\n"
                                "    0.7400    0.0000    0.0000 H   0  0  0\n"
                                "  1  2  1  0\nM  END\n$$$$\n";

// Builds a cube whose first title line is the given text. The orbital list is filled only on
// request, so one helper serves both orbital cubes and cubes of a single property.
vxtest::Cube CubeTitled(const std::string& title, bool orbitals) {
    vxtest::Cube c;
    c.Title = title;
    if (orbitals) c.List = {vxtest::ListLine({1, 4})};
    return c;
}

// Compares whole lines, so a message with a different path or ending does not count. The order and
// number of matching lines are not checked.
bool CmdHasLine(const Session& s, const std::string& line) {
    const auto& l = s.log.Lines();
    return std::find(l.begin(), l.end(), line) != l.end();
}

}  // namespace

// Runs each case twice, in an empty session as at start-up and in a session that already shows a
// model. The logged line must be the same both times; what differs is whether a failed load has a
// model to keep.
TEST(CommandLineFiles, EachFileLoadsOrSaysWhyAndWhatReadsIt) {
    vxtest::TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        std::string line;  // before " : <path>"
        int atoms;         // the model after the command line; 0: nothing loaded; -1: the reader's own verdict
    } cases[] = {
        {"a.fchk", vxtest::FchkGeometry({8, 1, 1}, {0, 0, 0, 1.8, 0, 0, 0, 1.8, 0}),
         "Gaussian formatted checkpoint: handed to Tools > Load Gaussian > \"Formatted Checkpoint for Geometry\"", 3},
        {"b.cube", CubeTitled(" benzene mo=21", true).Text(),
         "Gaussian cube of orbitals: handed to Tools > Load Gaussian > \"Cube for MO(s) ( in Single File Mode )\"",
         -1},
        {"c.cub", CubeTitled(" Electron Density from Total SCF Density", false).Text(),
         "Gaussian cube of the electron density: handed to Tools > Load Gaussian > \"Cube for Electron Density\"", 2},
        {"d.CUBE", CubeTitled(" Electrostatic Potential from Total SCF Density", false).Text(),
         "Gaussian cube of the electrostatic potential: handed to Tools > Load Gaussian > \"Cube for Electrostatic "
         "Potential\"",
         2},
        {"e.cube", CubeTitled(" some grid", false).Text(),
         "Warning: The first lines of this cube file do not tell orbitals, density or potential; Tools > Load "
         "Gaussian > \"Cube for MO(s) ( in Single File Mode )\", \"Cube for Electron Density\" or \"Cube for "
         "Electrostatic Potential\" reads it",
         0},
        {"f.dat", vxtest::ReadAll(vxtest::TestData("vec_mini_csh.dat")),
         "GAMESS punch with orbitals: handed to File > Load New GAMESS > \"Punch ( *.pun/*.dat ) for $VEC/Molecular "
         "Orbitals\"",
         2},
        {"g.pun", " $DATA\nwater\nC1       0\nO           8.0      0.0  0.0  0.0\n $END\n",
         "Warning: This GAMESS punch holds no $VEC or $CUBE group; File > Load New GAMESS > \"Punch ( *.pun/*.dat ) "
         "for Normal Mode Vibration\" reads the normal modes of a Hessian run",
         0},
        {"h.dat", "PM7 VECTORS\nwater\n\nO 0.0 1 0.0 1 0.0 1\n",
         "Warning: No reader for this type of file (a \".dat\" or \".pun\" file is read as a GAMESS punch, which "
         "starts with its $DATA group).",
         0},
        {"i.arc", "\n\n      SUMMARY OF PM7 CALCULATION\n\n          MOPAC2016 (Version: 16.093M)\n",
         "Warning: No reader for MOPAC archives; the output of the same run (i.out) loads from the command line, by "
         "a drop or by Tools > Load MOPAC > \"Output for Optimized Geometry and MO\"",
         0},
        {"j.xyzz", "1\n\nO 0.0 0.0 0.0\n", "Warning: No reader for this type of file.", 0},
        {"k.out", " Program ORCA 5.0\n\n FINAL SINGLE POINT ENERGY  -76.0\n",
         "Warning: The program that wrote this output was not recognised (no GAMESS, Firefly, Gaussian or MOPAC in "
         "its first 31 lines)",
         0},
        {"l.log", " MOPAC2016\n\n PM7\n",
         "Warning: This output names MOPAC, whose outputs are read from \".out\" files only", 0},
        {"m.sdf", kTwoRecords, "MDL SD file: handed to File > Load New Structure > \"MDL Molfile ( *.mol )\"", 3},
        {"n.sd", kTwoRecords, "MDL SD file: handed to File > Load New Structure > \"MDL Molfile ( *.mol )\"", 3},
        {"o.SDF", "no molfile\n", "MDL SD file: handed to File > Load New Structure > \"MDL Molfile ( *.mol )\"", -1},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / c.name;
        vxtest::WriteText(file, c.text);
        // The full path ends the line, so a log covering several files still tells which one each
        // message is about. For a.fchk the expected text is the "handed to" sentence, then " : "
        // and the path in the temporary folder.
        const std::string line = c.line + " : " + file.string();

        // At start-up: nothing before, the file's model or still nothing after.
        vxtest::TempDir home;
        // Each case gets its own session, so neither log lines nor atoms of an earlier file can
        // satisfy the checks.
        Session s(home.path());
        ASSERT_EQ(s.Mol.MaxAtmNum, 0);
        CommandLineWakeUp(s, file.string(), NamedFileReaders());
        EXPECT_TRUE(CmdHasLine(s, line)) << c.name << "\n" << s.log.Text();
        // For these cases the test covers only the choice of reader, which the line above has
        // shown. The outcome of the load is left open, so the atom counts and the drop on a model
        // are skipped.
        if (c.atoms < 0) continue;
        EXPECT_EQ(s.Mol.MaxAtmNum, c.atoms) << c.name;
        // Holds for loaded and refused files alike: with no model beforehand there is nothing to
        // keep.
        EXPECT_FALSE(CmdHasLine(s, kKept)) << c.name;
        EXPECT_TRUE(s.scripted().dialogs.empty()) << c.name;  // no dialog was asked

        // Dropped on a model: the same line; a file that loads nothing keeps it.
        Session d(home.path());
        // The model to drop on comes through the ordinary structure loader, which also reads its
        // path from the session.
        d.Load.CurrentFileName = vxtest::TestData("styles_two_waters.pdb").string();
        SelectLoadEngine(d);
        const int before = d.Mol.MaxAtmNum;
        // The files in the table load 2 or 3 atoms. A starting model of more than 3 makes a
        // replaced model differ from a kept one by its count alone.
        ASSERT_GT(before, 3);
        // A copy, taken before the drop, so that a reader which disturbs the coordinates but
        // leaves the atom count alone is still noticed.
        const std::vector<double> x = d.Mol.AtomX;
        WMDropFiles(d, {file.string()}, NamedFileReaders());
        EXPECT_TRUE(CmdHasLine(d, line)) << c.name << "\n" << d.log.Text();
        if (c.atoms > 0) {
            EXPECT_EQ(d.Mol.MaxAtmNum, c.atoms) << c.name;
        } else {
            // A refused file must leave both count and coordinates as they were, and the log must
            // say so in a line of its own beside the one naming the file.
            EXPECT_EQ(d.Mol.MaxAtmNum, before) << c.name;
            EXPECT_EQ(d.Mol.AtomX, x) << c.name;
            EXPECT_TRUE(CmdHasLine(d, kKept)) << c.name;
        }
    }
}

// The same two kinds of file load through CommandLineWakeUp in the test above. Here
// SelectLoadEngine is called directly and must refuse them, so support for a new kind on the
// command line must not leak into this shared path.
TEST(CommandLineFiles, OtherRoadsTakeTheNewKindsAsUnknownTypes) {
    // The multi-file display and the two-molecule windows load as before:
    // a checkpoint or an SD file is no structure file there.
    vxtest::TempDir dir, home;
    vxtest::WriteText(dir / "a.fchk", vxtest::FchkGeometry({8, 1, 1}, {0, 0, 0, 1.8, 0, 0, 0, 1.8, 0}));
    vxtest::WriteText(dir / "b.sdf", kTwoRecords);
    for (const fs::path& file : {dir / "a.fchk", dir / "b.sdf"}) {
        Session s(home.path());
        s.Load.CurrentFileName = file.string();
        SelectLoadEngine(s);
        EXPECT_EQ(s.Mol.MaxAtmNum, 0);
        // The general warning is expected, without the name of a menu item that could read the
        // file.
        EXPECT_TRUE(CmdHasLine(s, "Warning: No reader for this type of file. : " + file.string()));
    }
}

TEST(CommandLineFiles, KindsByFirstLines) {
    EXPECT_EQ(CubeKindOf({" t", " Electrostatic potential from Total SCF Density", "  -2  0.0 0.0 0.0"}),
              CubeKind::Orbitals);
    // Line 1 decides for the density and the potential, as their readers test it.
    EXPECT_EQ(CubeKindOf({" Electrostatic Potential from SCF Density", "x", "  2  0.0 0.0 0.0"}), CubeKind::Potential);
    // The title does not need a "from ... Density" ending, and the word "density" may be in lower
    // case.
    EXPECT_EQ(CubeKindOf({" Electron density", "x", "  2  0.0 0.0 0.0"}), CubeKind::Density);
    EXPECT_EQ(CubeKindOf({" title", " Electron density from Total SCF Density", "  2  0.0 0.0 0.0"}), CubeKind::None);
    // "Density" alone does not name the electron density, and a file that ends before its third
    // line must be handled too.
    EXPECT_EQ(CubeKindOf({" Density", "x"}), CubeKind::None);

    // A punch is recognised by $DATA as its first group, with a blank line allowed before it.
    // After that a $CUBE group of density or orbitals decides first, then $VEC; with neither the
    // kind is None. An input file starting with $CONTRL and an empty list of lines are both
    // NotPunch.
    struct Case {
        StringList lines;
        PunchKind kind;
    } cases[] = {
        {{"", " $DATA", " $VEC", " $END"}, PunchKind::Orbitals},
        {{" $DATA", " $VEC", " $END", " $CUBE", " ELECTRON DENSITY", ""}, PunchKind::ElDensElPot},
        {{" $DATA", " $CUBE", " molecular orbitals", " Orbitals #    1"}, PunchKind::CubeOrbitals},
        // A $CUBE group of another kind leaves the $VEC group to decide.
        {{" $DATA", " $VEC", " $CUBE", " ES POTENTIAL", ""}, PunchKind::Orbitals},
        {{" $DATA", " $HESS", " $END"}, PunchKind::None},
        {{" $CONTRL SCFTYP=RHF $END", " $DATA"}, PunchKind::NotPunch},
        {{}, PunchKind::NotPunch},
    };
    for (const Case& c : cases) EXPECT_EQ(PunchKindOf(c.lines), c.kind) << c.lines.size();
}

TEST(CommandLineFiles, NotesOnOrbitalsOfRealOutputs) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    vxtest::TempDir home;
    {
        // A GAMESS output whose punch lies beside it.
        Session s(home.path());
        // The note must give the full path of the punch, which has the same folder and base name
        // as the output: water_mp2.out leads to water_mp2.dat.
        const fs::path out = vxtest::SharedData("gamess/water_mp2.out");
        CommandLineWakeUp(s, out.string(), NamedFileReaders());
        // The geometry still loads from the output; the note about the orbitals comes in addition
        // to the model.
        ASSERT_EQ(s.Mol.MaxAtmNum, 3) << s.log.Text();
        EXPECT_TRUE(CmdHasLine(s, "The orbitals of this run are read from its punch file " +
                                   vxtest::SharedData("gamess/water_mp2.dat").string() +
                                   ", not from the output: File > Load New GAMESS > \"Punch ( *.pun/*.dat ) for "
                                   "$VEC/Molecular Orbitals\" reads them."))
            << s.log.Text();
    }
    {
        // A MOPAC output without eigenvectors.
        Session s(home.path());
        CommandLineWakeUp(s, vxtest::SharedData("mopac/benzene.out").string(), NamedFileReaders());
        // Missing eigenvectors do not make the load fail: the atoms are there and the log only
        // explains why no orbitals are.
        EXPECT_GT(s.Mol.MaxAtmNum, 0);
        EXPECT_TRUE(
            CmdHasLine(s, "This output holds no eigenvectors: MOPAC writes them when the job has the VECTORS keyword."))
            << s.log.Text();
    }
    {
        // A real archive names its run's output.
        Session s(home.path());
        // The output's name is derived from the archive's own, so benzene.arc gives benzene.out in
        // the message. The line still ends with the path of the archive, the file that was
        // actually named.
        const fs::path arc = vxtest::SharedData("mopac/benzene.arc");
        CommandLineWakeUp(s, arc.string(), NamedFileReaders());
        EXPECT_EQ(s.Mol.MaxAtmNum, 0);
        EXPECT_TRUE(CmdHasLine(s, "Warning: No reader for MOPAC archives; the output of the same run (benzene.out) loads "
                               "from the command line, by a drop or by Tools > Load MOPAC > \"Output for Optimized "
                               "Geometry and MO\" : " +
                                   arc.string()));
    }
}

// A Hessian run's output loaded on its own names the menu item that reads its
// normal modes from the punch; an output without frequencies gets no such line.
TEST(CommandLineFiles, FrequencyOutputNamesThePunchItemForItsModes) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const char* caption = nullptr;
    // The caption is taken from the menu table, so a reworded menu item changes the expected line
    // with it and the message cannot drift away from the menu.
    for (const MenuRow& row : MenuTable())
        if (std::string_view(row.Name) == "LoadNewGAMESSPunch") caption = row.Caption;
    // A renamed menu row would leave the pointer null, and building a std::string from null is
    // undefined, so the test stops first.
    ASSERT_NE(caption, nullptr);
    vxtest::TempDir home;
    struct Case {
        const char* file;
        // True when the output has frequencies and the note must appear, false when it must be
        // absent.
        bool modes;
    } cases[] = {{"gamess/dvb_ir.out", true}, {"gamess/nh3_ts_ir.out", true}, {"gamess/water_mp2.out", false}};
    for (const Case& c : cases) {
        // Alone: the output copied into a folder without its punch.
        const fs::path out = home / fs::path(c.file).filename();
        // Only the output is copied. With no punch beside it the note can name no path and speaks
        // of "its punch file (.dat)" instead.
        fs::copy_file(vxtest::SharedData(c.file), out, fs::copy_options::overwrite_existing);
        Session s(home.path());
        CommandLineWakeUp(s, out.string(), NamedFileReaders());
        // An output that failed to load would also lack the note and let the water case pass for
        // the wrong reason.
        ASSERT_GT(s.Mol.MaxAtmNum, 0) << c.file << "\n" << s.log.Text();
        const std::string line = "The normal modes of this run are read from its punch file (.dat), not from the "
                                 "output: File > Load New GAMESS > \"" + std::string(caption) + "\" reads them.";
        // Comparing with the flag checks both directions: both Hessian runs must log the line, and
        // water_mp2.out must not.
        EXPECT_EQ(CmdHasLine(s, line), c.modes) << c.file << "\n" << s.log.Text();
    }
}
