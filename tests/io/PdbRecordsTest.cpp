#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/FileText.h"
#include "io/PdbRecords.h"

using namespace vx;

namespace {

StringList RecordsFixture(const std::string& name) {
    StringList lines;
    EXPECT_TRUE(LoadLines(vxtest::TestData(name), lines)) << name;
    return lines;
}

size_t CountRecords(const StringList& lines, std::string_view name) {
    size_t n = 0;
    for (const auto& l : lines) n += IsRecord(l, name) ? 1 : 0;
    return n;
}

}  // namespace

TEST(PdbRecords, TerWithoutSerialIsBlankedInPlace) {
    struct Case {
        const char* line;
        const char* after;
    } cases[] = {
        {"TER", "TER"},                            // not "TER" and three blanks: left alone
        {"TER   ", ""},                            // shorter than 11 characters
        {"TER      5", ""},                        // 10 characters, even with a digit
        {"TER       5", "TER       5"},            // serial in columns 7-11
        {"TER     123      GLY A   1", "TER     123      GLY A   1"},
        {"TER              GLY A   1", ""},        // long, but columns 7-11 blank
        {"TERM  ", "TERM  "},
    };
    for (const auto& c : cases) {
        auto prep = PreparePdbRecords({"HETATM    1  O   HOH     1       0.000   0.000   0.000", c.line, "END"});
        ASSERT_EQ(prep.Records.size(), 3u) << c.line;
        EXPECT_EQ(prep.Records[1], c.after) << c.line;
    }
}

TEST(PdbRecords, TwoModelsKeepTheFirstAndWhatFollowsTheLastEndmdl) {
    auto prep = PreparePdbRecords(RecordsFixture("pdb_two_models.pdb"));
    EXPECT_TRUE(prep.MultiModel);
    EXPECT_TRUE(prep.HasAtoms);
    EXPECT_FALSE(prep.AtomWithoutTer);
    const StringList expectedMessages = {"*** MODEL record was found in PDB file ***",
                                         "Model #1 is selected and displayed. ", "Other models are omitted for clarity."};
    EXPECT_EQ(prep.Messages, expectedMessages);
    ASSERT_EQ(prep.Records.size(), 10u);
    EXPECT_EQ(prep.Records[2], "MODEL        1");
    EXPECT_EQ(CountRecords(prep.Records, "ATOM  "), 4u);
    EXPECT_EQ(CountRecords(prep.Records, "ENDMDL"), 0u);
    EXPECT_EQ(CountRecords(prep.Records, "MODEL "), 1u);
    EXPECT_NE(prep.Records[3].find("   0.000   0.000   0.000"), std::string::npos);  // model 1's coordinates
    EXPECT_EQ(prep.Records[8], "CONECT    1    2");
    EXPECT_EQ(prep.Records[9], "END");
}

TEST(PdbRecords, EndmdlPlacementEdgeCases) {
    const std::string atom = "HETATM    1  O   HOH     1       0.000   0.000   0.000";
    // A single ENDMDL only disappears itself.
    auto one = PreparePdbRecords({atom, "ENDMDL", "END"});
    EXPECT_EQ(one.Records, (StringList{atom, "END"}));
    EXPECT_TRUE(one.MultiModel);
    // ENDMDL in the first line: logged, nothing cut.
    auto first = PreparePdbRecords({"ENDMDL", atom, "ENDMDL", "END"});
    EXPECT_TRUE(first.MultiModel);
    EXPECT_EQ(first.Records.size(), 4u);
    EXPECT_EQ(first.Messages.size(), 3u);
}

TEST(PdbRecords, ModelOneStopsAtTheNextModelRecordWithOrWithoutEndmdl) {
    const std::string a1 = "HETATM    1  O   HOH     1       0.000   0.000   0.000";
    const std::string a2 = "HETATM    1  O   HOH     1       9.000   9.000   9.000";
    const std::string m1 = "MODEL        1", m2 = "MODEL        2", m3 = "MODEL        3";
    struct Case {
        const char* name;
        StringList lines, kept;
    } cases[] = {
        {"last model unclosed", {m1, a1, "ENDMDL", m2, a2}, {m1, a1}},
        {"last model unclosed before END", {m1, a1, "ENDMDL", m2, a2, "CONECT    1", "END"}, {m1, a1, "END"}},
        {"no ENDMDL at all", {m1, a1, m2, a2, m3, a2, "END"}, {m1, a1, "END"}},
        {"first model unclosed", {m1, a1, m2, a2, "ENDMDL", "CONECT    1", "END"}, {m1, a1, "CONECT    1", "END"}},
        {"every model closed", {m1, a1, "ENDMDL", m2, a2, "ENDMDL", "END"}, {m1, a1, "END"}},
        {"one MODEL record only", {m1, a1, "END"}, {m1, a1, "END"}},
    };
    vxtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PdbPreparation prep = PreparePdbRecords(c.lines);
        EXPECT_EQ(prep.Records, c.kept);
        EXPECT_EQ(prep.MultiModel, c.lines.size() != c.kept.size());
        // The count read in blocks agrees with the records kept.
        std::string text;
        for (const std::string& l : c.lines) text += l + "\n";
        vxtest::WriteText(dir.path() / "m.pdb", text);
        EXPECT_EQ(CountKeptAtomRecords(dir.path() / "m.pdb"), int64_t(CountRecords(prep.Records, "HETATM")));
    }
}

TEST(PdbRecords, AtomRecordsWithoutTerBecomeHetatm) {
    auto prep = PreparePdbRecords(RecordsFixture("pdb_atom_without_ter.pdb"));
    EXPECT_TRUE(prep.AtomWithoutTer);
    const StringList expectedMessages = {"##### Invalid PDB #####", "ATOM records should be terminated by TER record.",
                                         "But I try to load it by changing record type ATOM with HETATM."};
    EXPECT_EQ(prep.Messages, expectedMessages);
    EXPECT_EQ(CountRecords(prep.Records, "ATOM  "), 0u);
    EXPECT_EQ(CountRecords(prep.Records, "HETATM"), 5u);
    EXPECT_EQ(prep.Records[1], "HETATM    2  CA  GLY A   1       1.458   0.000   0.000  1.00  0.00           C");
}

TEST(PdbRecords, TerWithoutSerialCountsAsNoTer) {
    auto prep = PreparePdbRecords(RecordsFixture("pdb_ter_without_serial.pdb"));
    EXPECT_TRUE(prep.AtomWithoutTer);
    EXPECT_EQ(CountRecords(prep.Records, "HETATM"), 4u);
    // "TER" alone stays as it was; "TER   " became an empty line at its place.
    ASSERT_EQ(prep.Records.size(), 8u);
    EXPECT_EQ(prep.Records[5], "TER");
    EXPECT_EQ(prep.Records[6], "");
}

TEST(PdbRecords, RecordKindsAreThoseOfTheLinesKept) {
    const std::string atom = "ATOM      1  N   GLY A   1       0.000   0.000   0.000";
    const std::string het = "HETATM    2  O   HOH     2       1.000   0.000   0.000";
    struct Case {
        StringList lines;
        bool hasAtoms, atomWithoutTer;
    } cases[] = {
        // The only TER lies in the models cut out: the kept ATOM lines have none.
        {{atom, "ENDMDL", atom, "TER       2", "ENDMDL", "END"}, true, true},
        // A TER kept after the last ENDMDL still counts.
        {{atom, "ENDMDL", atom, "ENDMDL", "TER       2", "END"}, true, false},
        // The only ATOM lines lie in the models cut out: nothing is rewritten.
        {{het, "ENDMDL", atom, "ENDMDL", "END"}, true, false},
        // Only the cut-out models hold atoms.
        {{"MODEL        1", "ENDMDL", het, "ENDMDL", "END"}, false, false},
        // ENDMDL in the first line cuts nothing: its models' records count.
        {{"ENDMDL", atom, "TER       2", "ENDMDL"}, true, false},
    };
    for (const auto& c : cases) {
        const auto prep = PreparePdbRecords(c.lines);
        EXPECT_EQ(prep.HasAtoms, c.hasAtoms) << ::testing::PrintToString(c.lines);
        EXPECT_EQ(prep.AtomWithoutTer, c.atomWithoutTer) << ::testing::PrintToString(c.lines);
    }
}

TEST(PdbRecords, HetatmOnlyFileIsNotRewritten) {
    const StringList lines = {"HETATM    1  O   HOH     1       0.000   0.000   0.000", "END"};
    auto prep = PreparePdbRecords(lines);
    EXPECT_TRUE(prep.HasAtoms);
    EXPECT_FALSE(prep.AtomWithoutTer);
    EXPECT_TRUE(prep.Messages.empty());
    EXPECT_EQ(prep.Records, lines);
}

TEST(PdbRecords, MissingResidueRemark) {
    EXPECT_TRUE(PreparePdbRecords(RecordsFixture("pdb_remark465.pdb")).MissingResidueWarning);
    EXPECT_TRUE(PreparePdbRecords({"REMARK 470 missing atom"}).MissingResidueWarning);
    // The same words outside a REMARK record do not count.
    EXPECT_FALSE(PreparePdbRecords({"HEADER    MISSING RESIDUES", "REMARK"}).MissingResidueWarning);
    EXPECT_FALSE(PreparePdbRecords({"REMARK"}).MissingResidueWarning);
}

TEST(PdbRecords, TextWithoutAtomRecordsHasNoAtoms) {
    auto text = PreparePdbRecords(RecordsFixture("pdb_not_a_pdb.pdb"));
    EXPECT_FALSE(text.HasAtoms);  // "ATOM" alone is not an ATOM record
    EXPECT_EQ(text.Records.size(), 3u);

    // Binary garbage never trips the clean-up.
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes.push_back(char((i * 37 + 11) % 256));
    auto garbage = PreparePdbRecords(SplitLines(bytes));
    EXPECT_FALSE(garbage.HasAtoms);
}

TEST(PdbRecords, AtomRecordsCountedWhileReadingEqualThoseKept) {
    // Each text as written to a file, with LF, CR LF or CR line ends: the
    // count read in blocks equals the atom records of the lines kept.
    const std::string atom = "ATOM      1  O   HOH     1       0.000   0.000   0.000";
    const std::string het = "HETATM    2  O   HOH     2       0.000   0.000   0.000";
    const std::vector<StringList> texts = {
        {atom, het, "TER       3", "END"},
        {"MODEL        1", atom, het, "ENDMDL", "MODEL        2", atom, het, "ENDMDL", het, "END"},
        {"ENDMDL", atom, "ENDMDL", het},                    // ENDMDL first: nothing cut
        {atom, "ENDMDL", het, het, "ENDMDL", het, "ENDMDL"},  // what follows the last ENDMDL only
        {"ATOM", "HETAT", " ATOM      3", ""},
        {},
    };
    vxtest::TempDir dir;
    for (size_t t = 0; t < texts.size(); ++t)
        for (const std::string eol : {"\n", "\r\n", "\r"}) {
            std::string text;
            for (const auto& l : texts[t]) text += l + eol;
            if (t == 0) text.pop_back();  // no line end after the last line
            const auto file = dir.path() / "count.pdb";
            vxtest::WriteText(file, text);
            const auto kept = PreparePdbRecords(SplitLines(text)).Records;
            EXPECT_EQ(CountKeptAtomRecords(file),
                      int64_t(CountRecords(kept, "ATOM  ") + CountRecords(kept, "HETATM")))
                << "text " << t << " line end " << int(eol.back());
        }
    EXPECT_EQ(CountKeptAtomRecords(dir.path() / "absent.pdb"), -1);
}
