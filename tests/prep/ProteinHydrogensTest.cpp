// Hydrogens added to protein PDB files by residue templates: which hydrogens
// each residue gets under each protonation choice, the walk over TER and
// HETATM records, the file's own hydrogens, the renumbered output with its
// CONECT records, the refusals, and the file dialogs of the command.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "ProteinHydrogensTestSupport.h"
#include "TestSupport.h"
#include "prep/PdbFileTool.h"
#include "prep/ProteinHydrogens.h"
#include "common/FileText.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;
using namespace vxtest;
namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// One row of the table: a peptide, a change to the default options, scripted answers, and the
// hydrogens and questions that must come out.
struct HydrogenCase {
    const char* What;
    std::vector<PepResidue> Chain;
    // Receives the default options and changes just what the case is about, so a changed default
    // shows up in the rows that leave it alone.
    std::function<void(AddHOptions&)> Set;
    // Handed out to the protonation questions in the order they are asked.
    std::vector<bool> Answers;
    std::string Number;  // the residue looked at
    // The order counts as well as the names, as the whole list is compared with the output.
    Names Expected;
    // Left empty, it demands that no question is asked, since the recorded list is compared in
    // full.
    std::vector<std::string> Questions = {};
    std::vector<std::string> Extra = {};  // lines put before the atoms (SSBOND)
};

TEST(AddHydrogenToResidue, TemplatesAndProtonationChoices) {
    const auto none = [](AddHOptions&) {};
    // Residues are numbered from 1 unless a row gives a number, as HIS 57 does, and a braced name
    // such as "OXT" adds an atom to the residue. A row that looks at residue 2 sees it with a
    // residue before it, so its N gets one H; a row that looks at residue 1 sees the start of the
    // chain.
    const std::vector<HydrogenCase> cases = {
        {"alanine inside a chain", {{"GLY"}, {"ALA"}, {"GLY"}}, none, {}, "2", {"H", "HA", "1HB", "2HB", "3HB"}},
        {"glycine inside a chain", {{"ALA"}, {"GLY"}, {"ALA"}}, none, {}, "2", {"H", "1HA", "2HA"}},
        {"protonated N-terminus", {{"ALA"}, {"GLY"}}, none, {}, "1", {"1H", "2H", "3H", "HA", "1HB", "2HB", "3HB"}},
        {"neutral N-terminus", {{"ALA"}, {"GLY"}}, [](AddHOptions& o) { o.AddHOption1 = false; }, {}, "1",
         {"1H", "2H", "HA", "1HB", "2HB", "3HB"}},
        {"proline first, protonated", {{"PRO"}, {"GLY"}}, none, {}, "1",
         {"1H", "2H", "HA", "1HB", "2HB", "1HG", "2HG", "1HD", "2HD"}},
        {"proline first, neutral", {{"PRO"}, {"GLY"}}, [](AddHOptions& o) { o.AddHOption1 = false; }, {}, "1",
         {"1H", "HA", "1HB", "2HB", "1HG", "2HG", "1HD", "2HD"}},
        {"proline inside a chain", {{"GLY"}, {"PRO"}}, none, {}, "2",
         {"HA", "1HB", "2HB", "1HG", "2HG", "1HD", "2HD"}},
        {"OXT without its option", {{"GLY"}, {"ALA", {"OXT"}}}, none, {}, "2", {"H", "HA", "1HB", "2HB", "3HB"}},
        {"OXT with its option", {{"GLY"}, {"ALA", {"OXT"}}}, [](AddHOptions& o) { o.AddHOption2 = true; }, {}, "2",
         {"H", "HA", "1HB", "2HB", "3HB", "HXT"}},
        {"aspartate by default", {{"GLY"}, {"ASP"}}, none, {}, "2", {"H", "HA", "1HB", "2HB"}},
        {"aspartate asked, Yes", {{"GLY"}, {"ASP"}},
         [](AddHOptions& o) { o.AddHOption3 = o.AddHOption5 = true; }, {true}, "2", {"H", "HA", "1HB", "2HB", "HD2"},
         {"Would you like to protonate ASP #2?"}},
        {"aspartate asked, No", {{"GLY"}, {"ASP"}}, [](AddHOptions& o) { o.AddHOption3 = o.AddHOption5 = true; },
         {false}, "2", {"H", "HA", "1HB", "2HB"}, {"Would you like to protonate ASP #2?"}},
        {"glutamate protonated unasked", {{"GLY"}, {"GLU"}}, [](AddHOptions& o) { o.AddHOption3 = true; }, {}, "2",
         {"H", "HA", "1HB", "2HB", "1HG", "2HG", "HE2"}},
        {"histidine by default", {{"GLY"}, {"HIS"}}, none, {}, "2", {"H", "HA", "1HB", "2HB", "HD1", "HD2", "HE1", "HE2"}},
        {"neutral histidine", {{"GLY"}, {"HIS"}}, [](AddHOptions& o) { o.AddHOption4 = false; }, {}, "2",
         {"H", "HA", "1HB", "2HB", "HD1", "HD2", "HE1"}},
        {"histidine asked, No", {{"GLY"}, {"HIS", {}, "A", 57}}, [](AddHOptions& o) { o.AddHOption6 = true; }, {false},
         "57", {"H", "HA", "1HB", "2HB", "HD1", "HD2", "HE1"}, {"Would you like to protonate HIS #57?"}},
        {"neutral lysine", {{"GLY"}, {"LYS"}}, [](AddHOptions& o) { o.AddHOption7 = false; }, {}, "2",
         {"H", "HA", "1HB", "2HB", "1HG", "2HG", "1HD", "2HD", "1HE", "2HE", "1HZ", "2HZ"}},
        {"lysine asked, Yes", {{"GLY"}, {"LYS"}}, [](AddHOptions& o) { o.AddHOption9 = true; }, {true}, "2",
         {"H", "HA", "1HB", "2HB", "1HG", "2HG", "1HD", "2HD", "1HE", "2HE", "1HZ", "2HZ", "3HZ"},
         {"Would you like to protonate LYS #2?"}},
        {"arginine by default", {{"GLY"}, {"ARG"}}, none, {}, "2",
         {"H", "HA", "1HB", "2HB", "1HG", "2HG", "1HD", "2HD", "HE", "1HH1", "2HH1", "1HH2", "2HH2"}},
        {"neutral arginine", {{"GLY"}, {"ARG"}}, [](AddHOptions& o) { o.AddHOption8 = false; }, {}, "2",
         {"H", "HA", "1HB", "2HB", "1HG", "2HG", "1HD", "2HD", "HE", "1HH1", "1HH2", "2HH2"}},
        {"free cysteine", {{"GLY"}, {"CYS"}}, none, {}, "2", {"H", "HA", "1HB", "2HB", "HG"}},
        {"bridged cysteine (by number, any chain)", {{"GLY"}, {"CYS"}}, none, {}, "2", {"H", "HA", "1HB", "2HB"}, {},
         {"SSBOND   1 CYS B    2    CYS B   40"}},
        {"residue name without a template", {{"GLY"}, {"ala"}}, none, {}, "2", {"H"}},
    };
    for (const HydrogenCase& c : cases) {
        SCOPED_TRACE(c.What);
        // The SSBOND lines have to stand before the atoms, as in a PDB file.
        StringList lines = c.Extra;
        for (std::string& l : Peptide(c.Chain)) lines.push_back(std::move(l));
        AddHOptions o;
        c.Set(o);
        // A fresh run for each case keeps the questions and answers of one row out of the next.
        ScriptedRun run;
        run.answers = c.Answers;
        const AddHRun r = run(lines, o);
        ASSERT_EQ(r.Stop, AddHStop::Done);
        // An unwanted hydrogen fails this as surely as a missing one.
        EXPECT_EQ(HydrogenNames(r.Text, c.Number), c.Expected);
        EXPECT_EQ(run.questions, c.Questions);
    }
}

TEST(AddHydrogenToResidue, HydrogenLineLayout) {
    // Name field, residue name, chain and residue number of the bearing line,
    // three blanks and "%8.3f" coordinates; occupancy 1.00, the bearing
    // atom's temperature factor and segment, element " H".
    const std::string bearing = std::string("  CA  ALA B  12A   ") + "   1.000   2.000   3.000";
    // Each coordinate fills exactly 8 columns: -2.25 becomes "  -2.250" and 1000 becomes
    // "1000.000", so the two run together without a blank.
    const std::string head = std::string("  HA  ALA B  12A   ") + "   1.500  -2.2501000.000";
    // Without those columns in the bearing text the temperature factor becomes 0.00 and the
    // segment stays blank: ten blanks cover columns 67 to 76.
    EXPECT_EQ(HydrogenLine("  HA  ", "ALA", bearing, 1.5, -2.25, 1000.0),
              head + "  1.00  0.00" + std::string(10, ' ') + " H");
    // The occupancy of 0.50 is not taken over, the temperature factor 31.25 and the segment SEGA
    // are.
    EXPECT_EQ(HydrogenLine("  HA  ", "ALA", bearing + "  0.50 31.25      SEGA C  ", 1.5, -2.25, 1000.0),
              head + "  1.00 31.25      SEGA H");
    // -1000.5 needs nine characters, "-1000.500", and would push the columns behind it to the
    // right, so the line is refused.
    EXPECT_THROW(HydrogenLine("  HA  ", "ALA", bearing, -1000.5, 0, 0), std::runtime_error);
}

TEST(AddHydrogenByATOMRecord, ColumnsPastTheCoordinatesStayWithTheirAtoms) {
    // GLY 1 and ALA 2, each record's columns 55-80 as a file may hold them.
    const StringList tails = {
        "  1.00 25.83      PROT N  ",  // GLY N
        "  0.50 26.47      PROT C  ",  // GLY CA
        "  1.00  9.99           C1+",  // GLY C: no segment, a charge
        "",                            // GLY O: the record ends with Z
        "  1.00 12.00",                // ALA N: no element
        "  1.00 13.50      PROT C  ",  // ALA CA
        "  1.00 14.00      PROT C  ",  // ALA C
        "  1.00 15.00      PROT O1-",  // ALA O
        "  1.00 16.25      PROT C  ",  // ALA CB
    };
    // The peptide gives 4 records for GLY and 5 for ALA, in the order of the tails; the size check
    // guards that pairing before the columns are replaced.
    StringList lines = Peptide({{"GLY"}, {"ALA"}});
    ASSERT_EQ(lines.size(), tails.size());
    for (size_t k = 0; k < lines.size(); ++k) lines[k] = lines[k].substr(0, 54) + tails[k];
    // The water shows that a HETATM record keeps its occupancy of 0.70, temperature factor and
    // segment in the same way.
    lines.push_back("HETATM   10  O   HOH A   3      10.000  10.000  10.000  0.70 40.00      WAT  O  ");
    ScriptedRun run;
    const AddHRun r = run(lines);
    ASSERT_EQ(r.Stop, AddHStop::Done);
    // Input records: everything after the serial as it was.
    std::map<std::string, std::string> out;  // by columns 12-27
    for (const std::string& l : r.Text)
        if (l.rfind("ATOM", 0) == 0 || l.rfind("HETATM", 0) == 0) out[Col(l, 12, 27)] = l;
    for (const std::string& in : lines) {
        ASSERT_TRUE(out.contains(Col(in, 12, 27))) << in;
        // Position 11 is the first one after the serial. The record of GLY O must still end at
        // column 54, without padding.
        EXPECT_EQ(out[Col(in, 12, 27)].substr(11), in.substr(11));
    }
    // Added hydrogens: columns 55-80 from the atom each is bonded to.
    const struct {
        // The first two rows take 25.83 from N of GLY and the third 26.47 from its CA. H of ALA
        // follows an N without a segment, so those columns stay blank.
        const char* Key;  // columns 12-27
        const char* Tail;
    } hydrogens[] = {
        {" 1H   GLY A   1 ", "  1.00 25.83      PROT H"},
        {" 3H   GLY A   1 ", "  1.00 25.83      PROT H"},
        {" 1HA  GLY A   1 ", "  1.00 26.47      PROT H"},
        {"  H   ALA A   2 ", "  1.00 12.00           H"},
        {"  HA  ALA A   2 ", "  1.00 13.50      PROT H"},
        {" 2HB  ALA A   2 ", "  1.00 16.25      PROT H"},
    };
    for (const auto& h : hydrogens) {
        ASSERT_TRUE(out.contains(h.Key)) << h.Key;
        // Comparing the whole rest of the line also shows that it ends at column 78 and that no
        // charge columns follow.
        EXPECT_EQ(out[h.Key].substr(54), h.Tail) << h.Key;
        EXPECT_EQ(Col(out[h.Key], 77, 78), " H");
    }
}

// ---- the walk ------------------------------------------------------------------------

TEST(AddHydrogenByATOMRecord, TerJoiningOrEndingAGroup) {
    // A TER that repeats the last residue joins its group: it is written,
    // numbered, and the next chain starts N-terminal.
    StringList joined = Peptide({{"ALA"}, {"GLY"}});
    joined.push_back(PepTerLine(10, "GLY", "A", 2));
    for (std::string& l : Peptide({{"ALA", {}, "B"}}, 11)) joined.push_back(std::move(l));
    ScriptedRun run;
    AddHRun r = run(joined);
    ASSERT_EQ(r.Stop, AddHStop::Done);
    std::vector<OutAtom> atoms = AtomsOf(r.Text);
    int ters = 0;
    for (size_t k = 0; k < atoms.size(); ++k) {
        // The TER record has a serial of its own in the output, so the numbering runs through it
        // without a gap.
        EXPECT_EQ(atoms[k].Serial, int(k + 1));
        if (atoms[k].Record == "TER") {
            ++ters;
            EXPECT_EQ(atoms[k].Residue, "GLY");
            // The TER has to close the residue, so the last hydrogen of GLY comes before it and
            // not after.
            EXPECT_EQ(atoms[k - 1].Name, "2HA ");  // after the residue's hydrogens
        }
    }
    EXPECT_EQ(ters, 1);
    // Residue 1 of chain B gets three hydrogens on N, as at the start of a chain.
    EXPECT_EQ(HydrogenNames(r.Text, "1", "B"), (Names{"1H", "2H", "3H", "HA", "1HB", "2HB", "3HB"}));

    // A bare TER ends the group and the chain but is not written.
    StringList bare = Peptide({{"ALA"}, {"GLY"}});
    // With no residue given, this TER has nothing to join a group by. The next residue keeps chain
    // letter A and gets number 3, so its three N hydrogens can come from the TER alone.
    bare.push_back(PepTerLine(10));
    for (std::string& l : Peptide({{"ALA", {}, "A", 3}}, 11)) bare.push_back(std::move(l));
    r = run(bare);
    ASSERT_EQ(r.Stop, AddHStop::Done);
    atoms = AtomsOf(r.Text);
    EXPECT_TRUE(std::none_of(atoms.begin(), atoms.end(), [](const OutAtom& a) { return a.Record == "TER"; }));
    EXPECT_EQ(HydrogenNames(r.Text, "3"), (Names{"1H", "2H", "3H", "HA", "1HB", "2HB", "3HB"}));

    // A TER record shorter than six columns is no TER: the next residue is
    // inside the chain and gets an amide H.
    StringList shortTer = Peptide({{"ALA"}, {"GLY"}});
    shortTer.push_back("TER");
    // Three residues are built although one is wanted, because the third one then has number 3 and
    // the position that follows a second residue.
    for (std::string& l : Peptide({{"ALA"}, {"ALA"}, {"ALA"}}, 11)) shortTer.push_back(l);
    // The first 10 lines are the peptide's 9 atoms and the short TER; the next 10 are the first
    // two ALA of 5 atoms each, which leaves the third.
    shortTer.erase(shortTer.begin() + 10, shortTer.begin() + 20);  // the third residue follows GLY 2 directly
    r = run(shortTer);
    EXPECT_EQ(HydrogenNames(r.Text, "3"), (Names{"H", "HA", "1HB", "2HB", "3HB"}));
}

TEST(AddHydrogenByATOMRecord, HetatmRecordsFollowTheChainWithTheirBondsTranslated) {
    StringList lines = {"CRYST1   52.730   52.730   52.730  90.00  90.00  90.00 P 1           1"};
    StringList chain = Peptide({{"GLY"}, {"ALA"}}, 1);
    // The 4 atoms of GLY go in before the ligand and those of ALA after it, so the output has to
    // bring the chain together again.
    lines.insert(lines.end(), chain.begin(), chain.begin() + 4);
    // A ligand between the two residues, its serials out of order; the first
    // one's serial text is that of the cell edge above.
    lines.push_back(AtomLine("HETATM", 52, "C1", "LIG", "A", 900, 5.0, 5.0, 5.0));
    lines.push_back(AtomLine("HETATM", 51, "O1", "LIG", "A", 900, 6.2, 5.0, 5.0));
    lines.push_back(AtomLine("HETATM", 53, "HC1", "LIG", "A", 900, 4.5, 5.9, 5.0));
    lines.insert(lines.end(), chain.begin() + 4, chain.end());
    // Mixes serials of the ligand with one of the protein, so the translation must cover both
    // kinds of record.
    lines.push_back("CONECT   52   51   53    9");  // 9 is ALA CB
    lines.push_back("CONECT   51   52");
    // Serial 52 is known but 77 is not. With one number left the record would name no bond, and it
    // must not appear in the output.
    lines.push_back("CONECT   77   52");          // names no atom: one number, dropped
    ScriptedRun run;
    const AddHRun r = run(lines);
    ASSERT_EQ(r.Stop, AddHStop::Done);
    const std::vector<OutAtom> atoms = AtomsOf(r.Text);
    std::map<std::string, int> serialOf;
    // Name and residue number make the key, so "CB2" is CB of residue 2.
    for (const OutAtom& a : atoms) serialOf[Trim(a.Name) + a.Number] = a.Serial;
    // GLY (4 + 5 H) and ALA (5 + 5 H), then the ligand in input order.
    ASSERT_EQ(atoms.size(), size_t(22));
    // GLY takes serials 1 to 9 and ALA 10 to 19, which puts the first ligand atom at index 19 with
    // serial 20.
    EXPECT_EQ(atoms[19].Record, "HETATM");
    EXPECT_EQ(atoms[19].Serial, 20);
    EXPECT_EQ(Trim(atoms[19].Name), "C1");
    EXPECT_EQ(Trim(atoms[21].Name), "HC1");  // a ligand's own hydrogen stays
    StringList conect;
    for (const std::string& l : r.Text)
        if (l.rfind("CONECT", 0) == 0) conect.push_back(l);
    // Serials 52, 51 and 53 become 20, 21 and 22 by their place in the input and not by their
    // size, and 9 becomes the new serial of CB. The list is compared in full, so a third CONECT
    // would fail here.
    EXPECT_EQ(conect, (StringList{Format("CONECT%5d%5d%5d%5d", {20, 21, 22, serialOf["CB2"]}), "CONECT   21   20"}));
    EXPECT_EQ(r.Text.back(), "END");
    EXPECT_EQ(r.Text[0], "REMARK  99");
    EXPECT_EQ(r.Text[1], "REMARK  99 Hydrogen atoms were added by Vexil 25.1.2.64");
    EXPECT_EQ(r.Text[2], "REMARK  99 Original PDB file : prot.pdb");
    for (const std::string& l : r.Text)
        if (l.rfind("ATOM", 0) == 0 || l.rfind("HETATM", 0) == 0 || l.rfind("TER", 0) == 0) {
            // A PDB record has 80 columns, and a line that ran longer would have shifted fields.
            EXPECT_LE(l.size(), size_t(80)) << l;
        }
}

TEST(AddHydrogenByATOMRecord, ExistingHydrogensUsedOrDiscarded) {
    StringList lines = Peptide({{"GLY"}, {"ALA"}, {"ARG"}});
    // The file's own alpha hydrogen of ALA 2, and a 2HH1 of ARG 3 that is not
    // generated with Arg left unprotonated.
    lines.push_back(AtomLine("ATOM", 90, "HA", "ALA", "A", 2, 9.999, 8.888, 7.777));
    lines.push_back(AtomLine("ATOM", 91, "2HH1", "ARG", "A", 3, 1.0, 1.0, 1.0));
    lines.push_back("CONECT   90    6");  // HA - CA of ALA 2
    AddHOptions o;
    o.AddHOption8 = false;
    // The same input runs through both answers to the question about the file's own hydrogens.
    for (const bool use : {true, false}) {
        SCOPED_TRACE(use ? "Use" : "Discard");
        ScriptedRun run;
        run.useExisting = use;
        const AddHRun r = run(lines, o);
        ASSERT_EQ(r.Stop, AddHStop::Done);
        EXPECT_TRUE(run.askedExisting);
        int ha = 0, hh = 0, haSerial = 0, caSerial = 0;
        for (const OutAtom& a : AtomsOf(r.Text)) {
            if (a.Number == "2" && a.Name == " HA ") {
                ++ha;
                haSerial = a.Serial;
                // With Use the position must be the file's, with Discard it must differ from it.
                // The plain comparison of doubles relies on the three decimals passing through the
                // text unchanged.
                EXPECT_EQ(use, a.X == 9.999 && a.Y == 8.888 && a.Z == 7.777);
            }
            if (a.Number == "2" && a.Name == " CA ") caSerial = a.Serial;
            if (a.Name == "2HH1") ++hh;
        }
        // The file's HA replaces the generated one or gives way to it; two of them would be a
        // duplicate atom.
        EXPECT_EQ(ha, 1);
        // The file's 2HH1 has no counterpart among the hydrogens generated for a neutral Arg, so
        // it is left out with either answer.
        EXPECT_EQ(hh, 0);
        // The CONECT record belongs to the file's own HA. After Discard a generated HA is present,
        // yet the record must not be carried over to it.
        const bool bonded = std::find(r.Text.begin(), r.Text.end(), Format("CONECT%5d%5d", {haSerial, caSerial})) !=
                            r.Text.end();
        EXPECT_EQ(bonded, use);
    }
}

// ---- refusals and mended faults -------------------------------------------------------

TEST(AddHydrogenByATOMRecord, NewerHydrogenNamesAreRefusedByLine) {
    // Line is put into a peptide of GLY and ALA as its fourth record, and Refused tells whether
    // the run must stop because of it.
    struct Case {
        const char* What;
        std::string Line;
        bool Refused;
    };
    // HB3 passes, so the number in a hydrogen name is not enough for a refusal. The last two rows
    // differ in the residue name: H1 is refused in HOH and accepted where that field is blank.
    const std::vector<Case> cases = {
        {"HB2 of a residue", AtomLine("ATOM", 30, "HB2", "ALA", "A", 2, 1, 1, 1), true},
        {"HB3 alone", AtomLine("ATOM", 30, "HB3", "ALA", "A", 2, 1, 1, 1), false},
        {"water H1", AtomLine("HETATM", 30, "H1", "HOH", "A", 200, 1, 1, 1), true},
        {"H1 without a residue name", AtomLine("HETATM", 30, "H1", "", "A", 200, 1, 1, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        StringList lines = Peptide({{"GLY"}, {"ALA"}});
        lines.insert(lines.begin() + 3, c.Line);
        ScriptedRun run;
        const AddHRun r = run(lines);
        EXPECT_EQ(r.Stop == AddHStop::NewerNames, c.Refused);
        // The message must appear in the refused cases and be absent from the others, so it is
        // compared with the flag.
        EXPECT_EQ(run.log.Contains("Line 4 : " + Trim(Col(c.Line, 13, 16))), c.Refused);
        if (c.Refused) {
            // A refusal leaves no partial output behind.
            EXPECT_TRUE(r.Text.empty());
        }
    }
}

TEST(AddHydrogenByATOMRecord, ChainBreakWithoutTerGetsNoAmideHydrogen) {
    // Residue 3 starts 5 Angstrom beyond the C of residue 2.
    ScriptedRun run;
    // The 1 is the first serial and the 2 the residue after which the chain is broken; no TER is
    // written there.
    const AddHRun r = run(Peptide({{"GLY"}, {"ALA"}, {"ALA"}, {"ALA"}}, 1, 2));
    ASSERT_EQ(r.Stop, AddHStop::Done);
    EXPECT_EQ(HydrogenNames(r.Text, "2"), (Names{"H", "HA", "1HB", "2HB", "3HB"}));
    // Just the amide H is missing, as its direction needs the C of the residue before. The residue
    // is not taken for a chain start either, or it would have three hydrogens on N.
    EXPECT_EQ(HydrogenNames(r.Text, "3"), (Names{"HA", "1HB", "2HB", "3HB"}));
    EXPECT_EQ(HydrogenNames(r.Text, "4"), (Names{"H", "HA", "1HB", "2HB", "3HB"}));
    const std::vector<std::string> said = run.log.Since(0);
    // Counting the lines shows that the break is reported once and that residue 4, whose neighbour
    // is in place, causes no such message.
    EXPECT_EQ(std::count_if(said.begin(), said.end(),
                            [](const std::string& l) { return l.rfind("No hydrogen H on N of ALA A 3: ", 0) == 0; }),
              1);
}

TEST(AddHydrogenByATOMRecord, MissingReferenceAtomLeavesItsHydrogensOut) {
    // An arginine without CZ: no HE, no guanidinium hydrogens; and a valine
    // after a group without CB; none placed from an earlier residue's atoms.
    ScriptedRun run;
    // A name with a minus sign leaves that atom out of the residue.
    const AddHRun r = run(Peptide({{"ALA"}, {"ARG", {"-CZ"}}, {"GLY", {"-C"}}, {"VAL", {"-CB"}}}));
    ASSERT_EQ(r.Stop, AddHStop::Done);
    // HE and the hydrogens on NH1 and NH2 need CZ for their direction; those from HA to 2HD do not
    // depend on it and stay.
    EXPECT_EQ(HydrogenNames(r.Text, "2"), (Names{"H", "HA", "1HB", "2HB", "1HG", "2HG", "1HD", "2HD"}));
    EXPECT_TRUE(run.log.Contains("No hydrogen HE on NE of ARG A 2: the residue has no CZ."));
    EXPECT_TRUE(run.log.Contains("No hydrogen 1HH1 on NH1 of ARG A 2: the residue has no CZ."));
    // GLY 3 has no C, so VAL 4's amide H has no C before it; VAL has no CB.
    EXPECT_EQ(HydrogenNames(r.Text, "4"), Names{});
    // Hydrogens on the same heavy atom share one message.
    EXPECT_TRUE(run.log.Contains("No hydrogen 1HG1, 2HG1, 3HG1 on CG1 of VAL A 4: the residue has no CB."));
    EXPECT_TRUE(run.log.Contains("No hydrogen HA on CA of VAL A 4: the residue has no CB."));
}

// For each kind of stop, the text must be empty and the log must give the reason.
TEST(AddHydrogenByATOMRecord, FailuresAndRefusalsWriteNothing) {
    struct Case {
        const char* What;
        StringList Lines;
        AddHStop Stop;
        std::string Logged;  // a line the log starts with
    };
    StringList badX = Peptide({{"GLY"}, {"ALA"}});
    // Index 5 is CA of ALA, after 4 atoms of GLY and its own N; position 30 with 8 characters is
    // the X field.
    badX[5].replace(30, 8, "  1x.000");
    // Gives 12000 ALA with 60000 atoms, which five digits can still number. HA and three HB on
    // each residue add 48000 and the chain start adds 3, so the output would have 108003 records,
    // above 99999. Residue numbers wrap at 9000 to stay within four columns, and neighbouring
    // residues still differ.
    StringList many;
    for (int k = 0; k < 12000; ++k)
        for (std::string& l : Peptide({{"ALA", {}, "A", k % 9000 + 1}}, 1)) many.push_back(std::move(l));
    // A water's coordinate: no placement reads it, the new file would copy it.
    StringList badWater = Peptide({{"GLY"}, {"ALA"}});
    badWater.push_back(AtomLine("HETATM", 99, "O", "HOH", "A", 3, 1, 2, 3));
    // Position 46 starts the Z field. Number parsers commonly accept "nan", so the text has to be
    // refused by its value as well as its form.
    badWater.back().replace(46, 8, "    -nan");
    const std::vector<Case> cases = {
        {"a coordinate no placement reads", badWater, AddHStop::Failed,
         "*** Add Hydrogen Atoms failed: the Z coordinate \"-nan\" of O in HOH A   3 is not a number"},
        {"no ATOM record", {AtomLine("HETATM", 1, "O", "HOH", "A", 1, 0, 0, 0)}, AddHStop::NoAtomRecord,
         "*** No ATOM Record ***"},
        {"a coordinate that is not a number", badX, AddHStop::Failed,
         "*** Add Hydrogen Atoms failed: the X coordinate \"1x.000\" of CA in ALA A 2 is not a number"},
        {"more records than five columns number", many, AddHStop::Failed,
         "*** Add Hydrogen Atoms failed: 108003 atom and TER records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ScriptedRun run;
        const AddHRun r = run(c.Lines);
        EXPECT_EQ(r.Stop, c.Stop);
        EXPECT_TRUE(r.Text.empty());
        const std::vector<std::string> said = run.log.Since(0);
        // The log may hold other lines too, and the reason need not be the last, so a matching
        // start on one of them is enough.
        EXPECT_TRUE(std::any_of(said.begin(), said.end(),
                                [&](const std::string& l) { return l.rfind(c.Logged, 0) == 0; }))
            << run.log.Text();
    }
}

TEST(AddHydrogenByATOMRecord, AlternateLocationsWarnOnceAndGoOn) {
    StringList lines = Peptide({{"GLY"}, {"SER"}});
    // The copy is taken before the letters are set, so the two versions of the same CB differ just
    // in letter and X.
    StringList alt = lines;
    lines[8][16] = 'A';
    alt[8][16] = 'B';
    alt[8].replace(30, 8, "   9.000");
    // Index 8 is CB of SER, and copy B goes in right behind copy A, as such pairs stand in PDB
    // files.
    lines.insert(lines.begin() + 9, alt[8]);
    ScriptedRun run;
    const AddHRun r = run(lines);
    ASSERT_EQ(r.Stop, AddHStop::Done);
    // The variants call for a message, but the run still ends with Done.
    ASSERT_EQ(run.messages.size(), size_t(1));
    // The first 49 characters reach through the carriage return that ends the first line of the
    // message.
    EXPECT_EQ(run.messages[0].substr(0, 49), "There exist Atom Variants (Alternate Locations),\r");
    // Each copy of CB gets its own pair of hydrogens.
    EXPECT_EQ(HydrogenNames(r.Text, "2"), (Names{"H", "HA", "1HB", "2HB", "1HB", "2HB", "HG"}));
}

// ---- the command on the session ---------------------------------------------------------

struct ToolSession {
    // Has to be declared before the session: members are built in this order, so the folder exists
    // when s receives its path, and it is removed after s is gone.
    TempDir dir;
    Session s{dir.path()};
    // Sets up a shown model with a file name and one record, so a test can see whether the command
    // has touched it.
    ToolSession() {
        LoadMenuTable(s.Menu);
        s.Load.CurrentFileName = "/models/shown.pdb";
        s.Mol.PdbRecordList = {"HETATM    1  C                0.000   0.000   0.000"};
    }
    // Lines end with a bare line feed here, while the command writes carriage return and line
    // feed; the reader must take the former.
    fs::path Input(const std::string& name, const StringList& lines) {
        const fs::path p = dir / name;
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        WriteText(p, text);
        return p;
    }
};

TEST(AddHydrogenCommand, WritesBesideTheInputAndLeavesTheModelAlone) {
    ToolSession t;
    const fs::path in = t.Input("prot.ent", Peptide({{"GLY"}, {"ALA"}}));
    const fs::path out = t.dir / "prot_H.pdb";
    // The chosen output equals the name the command proposes, which the comparison of the dialogs
    // below checks for an input ending in .ent.
    t.s.scripted().fileNames = {in.string(), out.string()};
    const PdbFileTool tool = AddHydrogenByATOMRecord(t.s, AddHOptions{});
    // An entry holds the title and the proposed name, which is empty for the open dialog.
    EXPECT_EQ(t.s.scripted().dialogs,
              (std::vector<std::string>{"Load new PDB File|", "Save As PDB|" + out.string()}));
    EXPECT_EQ(t.s.scripted().filters,
              (std::vector<std::string>{kPdbToolOpenFilter, kPdbToolSaveFilter}));
    EXPECT_EQ(tool.InputPath, in.string());
    EXPECT_EQ(tool.OutputPath, out.string());
    const std::string text = ReadAll(out);
    // Ten characters of text and the two of the line end make 12, so both the first line and its
    // ending are tested.
    EXPECT_EQ(text.substr(0, 12), "REMARK  99\r\n");
    EXPECT_EQ(text.substr(text.size() - 5), "END\r\n");
    EXPECT_EQ(t.s.log.Lines().back(), "Done.");
    // The file name, the record list and the repaint count together show that the result was
    // written but not loaded into the session.
    EXPECT_EQ(t.s.Load.CurrentFileName, "/models/shown.pdb");
    EXPECT_EQ(t.s.Mol.PdbRecordList.size(), size_t(1));
    EXPECT_EQ(t.s.RepaintCount, 0);
}

TEST(AddHydrogenCommand, DialogOutcomes) {
    struct Case {
        // One case is recognised by this text in the loop below, so renaming it changes what is
        // run.
        const char* What;
        bool Exists;                    // the input file exists
        bool SaveChosen;                // the save dialog is confirmed
        bool OutputExists;              // the proposed output exists already
        std::vector<Answer> Answers;    // to the overwrite question
        // Compared in full: cancelling the open dialog must leave the log empty, and declining to
        // overwrite adds no "Canceled." line.
        StringList Logged;              // the log afterwards
        bool Written;
    };
    const std::vector<Case> cases = {
        {"open dialog cancelled", true, false, false, {}, {}, false},
        {"missing input", false, false, false, {}, {"Warning: File does not exist. : New PDB"}, false},
        {"save dialog cancelled", true, false, false, {}, {"Add Hydrogen Atoms...", "Canceled."}, false},
        {"overwrite declined", true, true, true, {Answer::No}, {"Add Hydrogen Atoms..."}, false},
        {"overwrite accepted", true, true, true, {Answer::Yes}, {"Add Hydrogen Atoms...", "Done."}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ToolSession t;
        // In the missing-input case the dialog still returns a name, but no file is behind it.
        const fs::path in = c.Exists ? t.Input("p.pdb", Peptide({{"GLY"}})) : t.dir / "absent.pdb";
        const fs::path out = t.dir / "p_H.pdb";
        if (c.OutputExists) WriteText(out, "old");
        // A dialog that finds no scripted name left counts as cancelled, so leaving out a name is
        // how the cancelled cases are made.
        if (std::string(c.What) != "open dialog cancelled") t.s.scripted().fileNames.push_back(in.string());
        if (c.SaveChosen) t.s.scripted().fileNames.push_back(out.string());
        t.s.scripted().answers = {c.Answers.begin(), c.Answers.end()};
        AddHydrogenByATOMRecord(t.s, AddHOptions{});
        EXPECT_EQ(t.s.log.Lines(), c.Logged);
        if (c.OutputExists) {
            // The content tells whether the file was replaced, as it exists in either case.
            EXPECT_EQ(ReadAll(out) != "old", c.Written);
            EXPECT_EQ(t.s.scripted().questions, (std::vector<std::string>{"p_H.pdb already exists. Overwrite?"}));
        } else {
            EXPECT_EQ(fs::exists(out), c.Written);
        }
    }
}

TEST(AddHydrogenCommand, UnwritableOutputIsReported) {
    ToolSession t;
    // The folder in the path does not exist, so opening the output for writing must fail.
    const fs::path out = t.dir / "no-such-folder" / "p_H.pdb";
    t.s.scripted().fileNames = {t.Input("p.pdb", Peptide({{"GLY"}})).string(), out.string()};
    const PdbFileTool tool = AddHydrogenByATOMRecord(t.s, AddHOptions{});
    EXPECT_EQ(t.s.log.Lines().back(), "*** Add Hydrogen Atoms failed: cannot write " + out.string());
    // An empty output path tells the caller that no file was made, and the missing folder must not
    // have been created on the way.
    EXPECT_TRUE(tool.OutputPath.empty());
    EXPECT_FALSE(fs::exists(out.parent_path()));
}

TEST(AddHydrogenCommand, ExistingHydrogensAreAskedWithUseAndDiscard) {
    ToolSession t;
    StringList lines = Peptide({{"GLY"}, {"ALA"}});
    lines.push_back(AtomLine("ATOM", 90, "HA", "ALA", "A", 2, 9.999, 8.888, 7.777));
    // There is no second name, so the save dialog counts as cancelled; the question about the
    // hydrogens has to be recorded all the same.
    t.s.scripted().fileNames = {t.Input("p.pdb", lines).string()};
    AddHydrogenByATOMRecord(t.s, AddHOptions{});
    ASSERT_FALSE(t.s.scripted().questions.empty());
    // The entry holds the dialog's name, its two button captions and the text.
    EXPECT_EQ(t.s.scripted().questions[0], "TOKBottomDlg3|Use|Discard: How do you treat existing hydrogens?");
}

TEST(PdbFileTool, ProposedNamesAndMissingResidueWarning) {
    // The suffix goes before the last extension, and .ent turns into .pdb. In "a.b.pdb" the inner
    // dot belongs to the name and stays.
    EXPECT_EQ(ProposedPdbToolOutput("/d/prot.ent", "_H"), "/d/prot_H.pdb");
    EXPECT_EQ(ProposedPdbToolOutput("/d/prot.pdb", "_H"), "/d/prot_H.pdb");
    EXPECT_EQ(ProposedPdbToolOutput("/d/a.b.pdb", "_D"), "/d/a.b_D.pdb");
    Log log;
    // The first line is a REMARK without the phrase and the second has the phrase without being a
    // REMARK, so neither may warn.
    EXPECT_FALSE(WarnMissingResidueRemarks(log, {"REMARK 465 nothing here", "ATOM MISSING ATOM"}));
    // The words are found in mixed case as well as in capitals.
    EXPECT_TRUE(WarnMissingResidueRemarks(log, {"REMARK 465 Missing Residues", "REMARK 470 MISSING ATOM"}));
    // Both calls share this log, so the exact list also shows that the first one wrote nothing.
    EXPECT_EQ(log.Lines(), (StringList{"##### WARNING #####", "There exist missing residues and atoms.",
                                       "Please check REMARK record of the PDB.", "   "}));
}

TEST(AddHydrogenForm, BoxesAndOptions) {
    Session s;
    LoadMenuTable(s.Menu);
    AddHydrogenForm f;
    f.Open(s);
    // The menu item is off while the window is open, which is undone at the end of the run.
    EXPECT_FALSE(s.Menu.Enabled("AddHydrogenAtomstoPDBData1"));
    // The designed states give the default options.
    const AddHOptions d = f.Options(), def;
    EXPECT_EQ(std::tie(d.AddHOption1, d.AddHOption2, d.AddHOption3, d.AddHOption4, d.AddHOption5, d.AddHOption6,
                       d.AddHOption7, d.AddHOption8, d.AddHOption9, d.AddHOption10),
              std::tie(def.AddHOption1, def.AddHOption2, def.AddHOption3, def.AddHOption4, def.AddHOption5,
                       def.AddHOption6, def.AddHOption7, def.AddHOption8, def.AddHOption9, def.AddHOption10));
    // "Protonate Asp and Glu" enables its "Ask One by One"; each ask box sets
    // the option of its row.
    EXPECT_FALSE(f.Enabled[3]);
    f.CheckBoxClick(3, true);
    EXPECT_TRUE(f.Enabled[3]);
    // Box numbers and option numbers differ: box 4 sets AddHOption5, box 8 sets AddHOption9, box 9
    // sets AddHOption8 and box 5 sets AddHOption4.
    f.CheckBoxClick(4, true);
    f.CheckBoxClick(8, true);
    f.CheckBoxClick(9, false);
    AddHOptions o = f.Options();
    EXPECT_TRUE(o.AddHOption5);
    EXPECT_TRUE(o.AddHOption9);
    EXPECT_FALSE(o.AddHOption8);
    f.CheckBoxClick(5, false);
    o = f.Options();
    EXPECT_FALSE(o.AddHOption4);
    // Index 5 is box 6, the ask box that belongs to box 5 and has no use once His is not
    // protonated.
    EXPECT_FALSE(f.Enabled[5]);
    f.CheckBoxClick(7, false);  // unchecking "Protonate Lys" clears its ask box
    // Index 7 is box 8, which was checked above; were it to stay checked, the run would still ask
    // about Lys.
    EXPECT_FALSE(f.Checked[7]);
    EXPECT_FALSE(f.Options().AddHOption9);
    // One run (cancelled here), then the window is closed and the item back.
    f.Button1Click(s);
    // No file name is scripted, so the open dialog is cancelled; the window has to close and free
    // the menu item even then.
    EXPECT_TRUE(f.Closed);
    EXPECT_EQ(f.Button1Caption, "Working...");
    EXPECT_TRUE(s.Menu.Enabled("AddHydrogenAtomstoPDBData1"));
}

}  // namespace

// Which Cys SG and His ring N bind a metal of the file: the metal read from
// its element columns, from ion names, or from atom and residue names alike;
// within the metal-donor reach (Zn-S 2.33 + 0.30 Angstrom), not beyond; never
// across two alternate locations of different letters; a CA of an amino acid
// is no calcium.
TEST(AddHydrogenByATOMRecord, MetalBoundDonorsByTheBondModelsRule) {
    // Writes a record of 78 columns with the atom on the x axis, so the distance between two atoms
    // is the difference of their x values. Names start in column 13, and an empty element leaves
    // columns 77 and 78 blank.
    const auto line = [](const char* record, const char* name, char alt, const char* residue, int number, double x,
                         const char* element) {
        char text[96];
        std::snprintf(text, sizeof text, "%-6s%5d %-4s%c%3s A%4d    %8.3f%8.3f%8.3f  1.00 20.00          %2s",
                      record, number, name, alt, residue, number, x, 0.0, 0.0, element);
        return std::string(text);
    };
    // The metal sits at x = 0 and sg is both the place of the SG and its distance. With a reach of
    // 2.33 + 0.30 = 2.63 Angstrom, an SG at 2.33 is bound to Zn and one at 2.70 is not.
    const struct {
        const char* what;
        StringList metal;  // the lines of the metal at the origin
        double sg;         // the SG's distance
        char sgAlt;
        bool bound;
    } cases[] = {
        {"Zn by its element columns", {line("HETATM", "ZN", ' ', " ZN", 90, 0, "ZN")}, 2.33, ' ', true},
        {"Zn beyond its reach", {line("HETATM", "ZN", ' ', " ZN", 90, 0, "ZN")}, 2.70, ' ', false},
        {"Zn by ion names, no element columns", {line("HETATM", "ZN", ' ', " ZN", 90, 0, "")}, 2.33, ' ', true},
        {"Cu named as its residue", {line("HETATM", "CU", ' ', " CU", 90, 0, "")}, 2.20, ' ', true},
        {"a CA of an amino acid", {line("ATOM", "CA", ' ', "ALA", 90, 0, "")}, 2.33, ' ', false},
        {"Zn in location A, SG in B", {line("HETATM", "ZN", 'A', " ZN", 90, 0, "ZN")}, 2.33, 'B', false},
        {"Zn and SG in location A", {line("HETATM", "ZN", 'A', " ZN", 90, 0, "ZN")}, 2.33, 'A', true},
    };
    for (const auto& c : cases) {
        // CB lies 1.82 Angstrom beyond SG, on the side away from the metal, so it is 4.15 away
        // when SG is at 2.33 and cannot be mistaken for the donor.
        StringList input{line("ATOM", "CB", c.sgAlt, "CYS", 5, c.sg + 1.82, "C"),
                         line("ATOM", "SG", c.sgAlt, "CYS", 5, c.sg, "S")};
        input.insert(input.end(), c.metal.begin(), c.metal.end());
        const auto bound = MetalBoundDonors(input, Settings{});
        // The size is compared before the key, so a wrongly added CB would be noticed too.
        EXPECT_EQ(bound.size(), c.bound ? 1u : 0u) << c.what;
        if (c.bound) {
            // The key is columns 13 to 27 of the SG record: name, alternate location, residue,
            // chain, number and insertion code.
            EXPECT_TRUE(bound.contains(input[1].substr(12, 15))) << c.what;
        }
    }
}
