// "Translate to Center": the bounding-box centre of the output lands on the
// offsets, distances stay, non-atom lines and the columns after Z are kept,
// the output name carries the offsets, and the range box takes only numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "prep/PdbToolsTestSupport.h"
#include "prep/PdbTranslate.h"
#include "common/FileText.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

struct TranslateCoords {
    std::vector<std::array<double, 3>> Atoms;
};

TranslateCoords TranslateRead(const StringList& lines) {
    TranslateCoords c;
    for (const std::string& l : lines)
        if (l.compare(0, 6, "ATOM  ") == 0 || l.compare(0, 6, "HETATM") == 0)
            c.Atoms.push_back({std::stod(l.substr(30, 8)), std::stod(l.substr(38, 8)), std::stod(l.substr(46, 8))});
    return c;
}

std::array<double, 3> TranslateBoxCentre(const TranslateCoords& c) {
    std::array<double, 3> lo = c.Atoms[0], hi = c.Atoms[0], mid{};
    for (const auto& a : c.Atoms)
        for (int k = 0; k < 3; ++k) {
            lo[size_t(k)] = std::min(lo[size_t(k)], a[size_t(k)]);
            hi[size_t(k)] = std::max(hi[size_t(k)], a[size_t(k)]);
        }
    for (size_t k = 0; k < 3; ++k) mid[k] = (lo[k] + hi[k]) / 2;
    return mid;
}

double TranslateDistance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

TEST(PdbTranslate, LinesKeepTheirOtherColumns) {
    const StringList in = {"REMARK  1",
                           "ATOM      1  N   ALA A   1       1.000   2.000   3.000  1.00 20.00           N",
                           "TER       2      ALA A   1",
                           "HETATM    3  O   HOH     2       3.000  -2.000   5.000"};
    const std::optional<Translated> t = TranslateToCenter(in, 0, 0, 10);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Text, (StringList{"REMARK  1",
                                   "ATOM      1  N   ALA A   1      -1.000   2.000   9.000  1.00 20.00           N",
                                   "TER       2      ALA A   1",
                                   "HETATM    3  O   HOH     2       1.000  -2.000  11.000"}));
    EXPECT_FALSE(TranslateToCenter({"REMARK", "END"}, 0, 0, 0));
    EXPECT_THROW(TranslateToCenter({"ATOM      1  N   ALA A   1       1.000           3.000"}, 0, 0, 0),
                 std::runtime_error);
}

// Atoms far apart put the centre where another atom's moved coordinate needs
// more than its eight columns: refused, naming the line, with nothing to write.
TEST(PdbTranslate, ACoordinateThatWouldOutgrowItsColumnsIsRefused) {
    const StringList far = {"ATOM      1  N   ALA A   1    9999.000   2.000   3.000  1.00 20.00           N",
                            "ATOM      2  CA  ALA A   1    -999.000   2.000   3.000  1.00 20.00           C"};
    try {
        TranslateToCenter(far, 0, 0, 0);
        FAIL() << "a translation writing -5499.000 into eight columns was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("columns 31-38 of line 2 would be -5499"), std::string::npos) << e.what();
    }
    // Moved to either edge of the field, the same atoms still fit.
    const std::optional<Translated> top = TranslateToCenter(far, 4500.999, 0, 0);
    const std::optional<Translated> bottom = TranslateToCenter(far, 4499.001, 0, 0);
    ASSERT_TRUE(top && bottom);
    EXPECT_EQ(top->Text[0].substr(30, 8), "9999.999");
    EXPECT_EQ(bottom->Text[1].substr(30, 8), "-999.999");
}

TEST(PdbTranslate, OutputNames) {
    EXPECT_EQ(TranslateSuffix(0, 0, 0), "_T");
    EXPECT_EQ(TranslateSuffix(1, 2, 3), "_T_1_2_3");
    EXPECT_EQ(TranslateSuffix(0.3, -0.5, 0), "_T_0.3_-0.5_0");
}

TEST(PdbTranslate, RealFileCentredOnTheOffsetsWithDistancesKept) {
    const fs::path shared = vxtest::PdbToolsShared("pdb/1LCD.pdb");
    if (shared.empty()) GTEST_SKIP() << "shared data pdb/1LCD.pdb absent";
    StringList lines;
    ASSERT_TRUE(LoadLines(shared, lines));
    const TranslateCoords before = TranslateRead(lines);
    struct Case {
        double x, y, z;
        const char* name;
    };
    for (const Case& c : {Case{0, 0, 0, "1LCD_T.pdb"}, Case{1, 2, 3, "1LCD_T_1_2_3.pdb"}}) {
        vxtest::TempDir dir;
        Session s{dir.path()};
        const fs::path in = dir / "1LCD.pdb";
        fs::copy_file(shared, in);
        const fs::path out = dir / c.name;
        s.scripted().fileNames = {in.string(), out.string()};
        const PdbFileTool run = TranslatePDBtoCenter(s, c.x, c.y, c.z);
        ASSERT_EQ(run.OutputPath, out.string());
        EXPECT_EQ(s.scripted().dialogs.back(), "Save As PDB|" + out.string());
        StringList written;
        ASSERT_TRUE(LoadLines(out, written));
        ASSERT_EQ(written.size(), lines.size());
        const TranslateCoords after = TranslateRead(written);
        ASSERT_EQ(after.Atoms.size(), before.Atoms.size());
        const auto mid = TranslateBoxCentre(after);
        EXPECT_NEAR(mid[0], c.x, 0.001);
        EXPECT_NEAR(mid[1], c.y, 0.001);
        EXPECT_NEAR(mid[2], c.z, 0.001);
        // Distances from a few atoms to every atom.
        for (size_t i = 0; i < before.Atoms.size(); i += 97)
            for (size_t j = 0; j < before.Atoms.size(); ++j)
                ASSERT_NEAR(TranslateDistance(after.Atoms[i], after.Atoms[j]),
                            TranslateDistance(before.Atoms[i], before.Atoms[j]), 0.002);
        EXPECT_EQ(s.log.Lines().back(), "Done.");
    }
}

TEST(PdbTranslate, RangeBoxAndBars) {
    vxtest::TempDir dir;
    Session s{dir.path()};
    TranslateForm f;
    f.ComboBox1Change(s, 0, "1");
    EXPECT_EQ(f.BarMax, 10);
    f.ScrollBarChange(0, 3);
    f.ScrollBarChange(1, -5);
    EXPECT_EQ(f.Edit[0], "0.3");
    EXPECT_EQ(f.Edit[1], "-0.5");
    EXPECT_EQ(TranslateSuffix(f.Offset[0], f.Offset[1], f.Offset[2]), "_T_0.3_-0.5_0");
    // Another range sets the bars, boxes and offsets back to 0.
    f.ComboBox1Change(s, 2, "100");
    EXPECT_EQ(f.BarMin, -100);
    EXPECT_EQ(f.Offset[0], 0.0);
    EXPECT_EQ(f.Edit[1], "0");
    f.ScrollBarChange(0, 7);
    EXPECT_EQ(f.Offset[0], 7.0);
    // Typed text that is not a number: a message, nothing else changes.
    f.ComboBox1Change(s, -1, "ten");
    EXPECT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_EQ(f.BarMax, 100);
    EXPECT_EQ(f.Offset[0], 7.0);
    EXPECT_TRUE(s.log.Lines().empty());
}
