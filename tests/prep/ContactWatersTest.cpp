// The contacting-water search: the waters it keeps equal a brute-force
// search (every water atom against every solute atom, the same strict
// criterion, PDB2 order) on real systems split into solute and water; the
// multi-job window runs pairs as single runs would; bad water files and
// unequal lists run nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "prep/ContactWaters.h"
#include "prep/PdbToolsTestSupport.h"
#include "common/FileText.h"
#include "common/Log.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// The reference: waters in order, each atom against every solute atom.
std::vector<int> ContactBruteForce(const ContactAtoms& solute, const ContactAtoms& water, double c) {
    std::vector<int> found;
    // A count that does not divide by three can't be cut into waters, so none is examined and the
    // result is empty.
    if (water.Records.size() % 3 != 0) return found;
    // Water k owns the atoms 3k to 3k + 2, so water 1 has the records 3, 4 and 5. This holds only
    // if each water is exactly three records in a row.
    for (size_t k = 0; k < water.Records.size() / 3; ++k) {
        bool contact = false;
        // Both loops stop at the first contact, so a water is listed once however many of its
        // atoms are near the solute.
        for (size_t a = 3 * k; a < 3 * k + 3 && !contact; ++a)
            for (size_t i = 0; i < solute.X.size() && !contact; ++i) {
                const double dx = water.X[a] - solute.X[i], dy = water.Y[a] - solute.Y[i],
                             dz = water.Z[a] - solute.Z[i];
                // The root is compared, not the square with c * c, since rounding could make the
                // two forms disagree for a distance right at the limit.
                contact = std::sqrt(dx * dx + dy * dy + dz * dz) < c;
            }
        if (contact) found.push_back(int(k));
    }
    return found;
}

// A shared file split into its non-water atoms and its water triplets (the
// oxygen and two hydrogens of each SOL residue; virtual sites left out).
struct ContactSplit {
    StringList Solute, Water;
};
// Sorts the atom records by residue name into solute and water and keeps their order, which the
// grouping by three depends on. Other records are dropped.
ContactSplit ContactSplitFile(const fs::path& file) {
    StringList lines;
    EXPECT_TRUE(LoadLines(file, lines));
    ContactSplit split;
    // A copy of each line, because the shifted ones are edited below.
    for (std::string l : lines) {
        if (l.compare(0, 6, "ATOM  ") != 0 && l.compare(0, 6, "HETATM") != 0) continue;
        // The ions of pbc.pdb carry five-digit residue numbers that push their
        // coordinates one column right: the split puts them back.
        if (!ParseFloat(TrimView(ColView(l, 39, 46))) && l.size() > 27 && l[27] == ' ') l.erase(27, 1);
        // Offset 17 is column 18, where the residue name starts. Anything not named SOL, ions
        // included, counts as solute.
        if (l.substr(17, 3) != "SOL") split.Solute.push_back(l);
        else if (Trim(l.substr(12, 4)) != "MW") split.Water.push_back(l);
    }
    return split;
}

void ContactWrite(const fs::path& p, const StringList& lines) { vxtest::WriteText(p, JoinLines(lines, "\r\n")); }

}  // namespace

TEST(ContactWaters, EqualsBruteForceOnRealSystems) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    struct Case {
        const char* file;
        size_t solute, waters;
        double criterion;
    };
    for (const Case& c : {Case{"pdb/pbc.pdb", 14033, 12650, 3.5}, Case{"pdb/cobrotoxin.pdb", 937, 4612, 3.5},
                          Case{"pdb/cobrotoxin.pdb", 937, 4612, 2.0}}) {
        const fs::path shared = vxtest::PdbToolsShared(c.file);
        if (shared.empty()) {
            // With the shared data present, a missing file is a failure and not a skip, and the
            // loop goes on so that the other cases still run.
            ADD_FAILURE() << c.file << " absent from the shared data";
            continue;
        }
        const ContactSplit split = ContactSplitFile(shared);
        const ContactAtoms solute = ReadContactAtoms(split.Solute), water = ReadContactAtoms(split.Water);
        // The counts check the split itself. If it lost atoms, both searches would work on the
        // same wrong input and still agree.
        ASSERT_EQ(solute.Records.size(), c.solute) << c.file;
        ASSERT_EQ(water.Records.size(), 3 * c.waters) << c.file;
        const std::vector<int> found = FindContactingWaters(solute, water, c.criterion);
        EXPECT_EQ(found, ContactBruteForce(solute, water, c.criterion)) << c.file;
        // These limits keep the comparison from being hollow: a search that found next to nothing,
        // or every water, would say little about the criterion.
        EXPECT_GT(found.size(), 10u) << c.file;
        EXPECT_LT(found.size(), c.waters) << c.file;
    }
}

TEST(ContactWaters, StrictCriterionAndAnyAtomOfTheWater) {
    // With the single solute atom at the origin, the distance of a water atom can be read straight
    // from its coordinates.
    const ContactAtoms solute = ReadContactAtoms({"HETATM    1  C   MOL     1       0.000   0.000   0.000"});
    const ContactAtoms water = ReadContactAtoms({
        "ATOM      1  OW  SOL     1       3.000   0.000   0.000",  // exactly at 3: no contact
        "ATOM      2  HW1 SOL     1       3.500   0.000   0.000",
        "ATOM      3  HW2 SOL     1       3.500   0.500   0.000",
        "ATOM      4  OW  SOL     2       0.000   4.000   0.000",
        "ATOM      5  HW1 SOL     2       0.000   3.000   0.000",
        "ATOM      6  HW2 SOL     2       0.000   2.999   0.000",  // one hydrogen inside
    });
    // The first water has distances of 3.0, 3.5 and about 3.54, none below 3. The second has 4.0,
    // 3.0 and 2.999, so its last hydrogen brings in the whole water. The result is an index from
    // zero, hence 1 and not the residue number 2.
    EXPECT_EQ(FindContactingWaters(solute, water, 3.0), std::vector<int>{1});
}

TEST(ContactWaters, ProgressLabels) {
    std::vector<std::string> labels;
    bool done = false, anyDone = false;
    for (int k = 0; k < 10; ++k) {
        const std::string l = ContactProgressLabel(k, 10, done);
        // The flag is gathered over all calls, since a later call could otherwise hide that an
        // earlier one had set it.
        anyDone = anyDone || done;
        if (!l.empty()) labels.push_back(l);
    }
    // The first step shows 1% where 0 of 10 would give 0. The last step has k = 9, and 9 of 10 is
    // 90%, so a short run ends without reaching 100% or setting the flag.
    EXPECT_EQ(labels.front(), " 1% done");
    EXPECT_EQ(labels.back(), "90% done");
    EXPECT_FALSE(anyDone);
    EXPECT_EQ(ContactProgressLabel(0, 1, done), " 1% done");
    // Step 999 of 1000 is 99.9%, which is shown as 100% and sets the flag.
    EXPECT_EQ(ContactProgressLabel(999, 1000, done), "100% done");
    EXPECT_TRUE(done);
}

TEST(ContactWaters, MultiJobEqualsSingleRunsAndRefusesUnequalLists) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const fs::path cobra = vxtest::PdbToolsShared("pdb/cobrotoxin.pdb");
    if (cobra.empty()) GTEST_SKIP() << "pdb/cobrotoxin.pdb absent";
    vxtest::TempDir dir;
    const ContactSplit split = ContactSplitFile(cobra);
    // Three pairs: the whole system, half the waters, a third of the solute.
    const StringList halfWater(split.Water.begin(), split.Water.begin() + long(split.Water.size() / 6 * 3));
    // The solute can be cut at any atom, but the water must be cut between triplets. Dividing by 6
    // before multiplying by 3 ensures that: 13836 records give 2306 * 3 = 6918, which is 2306
    // whole waters.
    const StringList thirdSolute(split.Solute.begin(), split.Solute.begin() + long(split.Solute.size() / 3));
    const std::vector<std::pair<StringList, StringList>> pairs = {
        {split.Solute, split.Water}, {split.Solute, halfWater}, {thirdSolute, split.Water}};
    std::vector<std::string> p1, p2, singles;
    for (size_t i = 0; i < pairs.size(); ++i) {
        // The input files have the same names in each job, so each pair needs its own folder.
        const fs::path sub = dir / ("job" + std::to_string(i));
        fs::create_directory(sub);
        p1.push_back((sub / "prot.pdb").string());
        p2.push_back((sub / "wat.pdb").string());
        ContactWrite(p1.back(), pairs[i].first);
        ContactWrite(p2.back(), pairs[i].second);
        Session s{dir.path()};
        ContactWaterForm single;
        single.Edit1 = p1.back();
        single.Edit2 = p2.back();
        single.Criterion = "3.5";
        const std::string out = (sub / "single.pdb").string();
        s.scripted().fileNames = {out};
        single.Button3Click(s);
        // The proposed name is made from the folder and stem of the first file and the criterion
        // as typed.
        EXPECT_EQ(s.scripted().dialogs.back(), "Save As PDB|" + (sub / "prot_ContactWat_3.5A.pdb").string());
        singles.push_back(vxtest::ReadAll(out));
        // Two empty results would compare equal later on, so each single run has to have written
        // something.
        ASSERT_FALSE(singles.back().empty()) << i;
    }
    // The three results must differ, or a multi-job run that mixed up its pairs could still pass.
    EXPECT_NE(singles[0], singles[1]);
    EXPECT_NE(singles[0], singles[2]);

    Session s{dir.path()};
    MultiContactWaterForm multi;
    multi.Criterion = "3.5";
    multi.DropFiles(p1);
    // Chosen selects the list that dropped files go to; 0, the first list, is where the solute
    // files went.
    multi.Chosen = 1;
    // Two water files against three solute files. The whole run has to be refused before its first
    // job, which is why the log stays empty.
    multi.DropFiles({p2[0], p2[1]});
    multi.Button1Click(s);
    EXPECT_EQ(s.scripted().messages,
              std::vector<std::string>{"WARNING: The number of files in PDB1 and PDB2 are different."});
    EXPECT_TRUE(s.log.Lines().empty());
    // Files dropped later are added to those in the list, so the second list now also has three.
    multi.DropFiles({p2[2]});
    // One save name per job, in the order of the jobs, since each job asks for its own output
    // file.
    for (size_t i = 0; i < 3; ++i) s.scripted().fileNames.push_back((fs::path(p1[i]).parent_path() / "multi.pdb").string());
    multi.Button1Click(s);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(vxtest::ReadAll(fs::path(p1[i]).parent_path() / "multi.pdb"), singles[i]) << i;
    EXPECT_TRUE(s.log.Contains("Finding contacting water...  [Job 3]"));
}

TEST(ContactWaters, WaterFileNotInTripletsExaminesNoWater) {
    vxtest::TempDir dir;
    StringList water;
    // 80 records leave a remainder of 2 when divided by 3. All of them lie on the solute atom, so
    // if even one water were examined it would be reported as a contact.
    for (int i = 0; i < 80; ++i) water.push_back("ATOM  " + FormatInt(i + 1, 5) + "  OW  SOL     1       0.000   0.000   0.000");
    ContactWrite(dir / "wat.pdb", water);
    ContactWrite(dir / "prot.pdb", {"ATOM      1  N   ALA A   1       0.000   0.000   0.000"});
    Session s{dir.path()};
    ContactWaterForm f;
    f.Edit1 = (dir / "prot.pdb").string();
    f.Edit2 = (dir / "wat.pdb").string();
    int progress = 0;
    // Counts the calls made during the search; zero at the end shows that the loop over the waters
    // was never entered.
    f.Pump = [&] { ++progress; };
    f.Button3Click(s);
    EXPECT_EQ(s.log.Lines(), (std::vector<std::string>{"Finding contacting water...",
                                                       "*** There is no contacting water. ***"}));
    EXPECT_TRUE(f.Label8.empty());
    EXPECT_EQ(progress, 0);
    EXPECT_TRUE(s.scripted().dialogs.empty());
    // A criterion that is not a number: one line, nothing written.
    f.Criterion = "x";
    f.Button3Click(s);
    EXPECT_EQ(s.log.Lines().back(), "*** Find Contacting Waters failed: 'x' is not a valid floating point value");
    EXPECT_TRUE(f.ButtonsEnabled);
    // Out of range: the same, naming the range.
    for (const char* typed : {"0", "-3", "100.5", "1e300"}) {
        // Zero is itself outside the range and 100.5 lies just past the upper end. "1e300" is a
        // valid number, so it must be caught by the range check and not by the parsing.
        f.Criterion = typed;
        f.Button3Click(s);
        EXPECT_EQ(s.log.Lines().back(), std::string("*** Find Contacting Waters failed: the criterion takes a number "
                                                    "above 0 and up to 100 Angstrom (it reads \"") +
                                            typed + "\")");
        // The same form is used for the next value, so a failed run has to give its buttons back.
        EXPECT_TRUE(f.ButtonsEnabled);
    }
}

TEST(ContactWaters, DropListsHoldTenAndDeleteSelected) {
    MultiContactWaterForm f;
    std::vector<std::string> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back("f" + std::to_string(i));
    // Twelve files are dropped at once: the first ten are kept in order and the rest are left out.
    f.DropFiles(twelve);
    EXPECT_EQ(f.Lists[0], std::vector<std::string>(twelve.begin(), twelve.begin() + 10));
    // The indices refer to the list as it was before the call and come unsorted. Removing them one
    // after another as given would go wrong: once f0 is gone, index 9 is past the end and index 4
    // is f5 instead of f4.
    f.DeleteSelected({0, 9, 4});
    EXPECT_EQ(f.Lists[0], (std::vector<std::string>{"f1", "f2", "f3", "f5", "f6", "f7", "f8"}));
    f.Chosen = 1;
    EXPECT_EQ(f.DeleteCaption(), "Delete Selected Item(s) in PDB2");
    f.DropFiles({"w"});
    EXPECT_EQ(f.Lists[1], std::vector<std::string>{"w"});
}
