// Golden CONECT lines of the residue bond templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "session/Session.h"
#include "model/ModelFixture.h"
#include "model/Rebuild.h"
#include "model/ResidueTemplates.h"

using namespace vx;
using vxtest::AtomLine;
using vxtest::Conect;
using vxtest::LoadAtomList;
using vxtest::TerLine;
using TemplateLines = std::vector<std::string>;

namespace {

// A model text built line by line; serial = line number. Atoms placed nowhere
// in particular sit far apart on the x axis.
struct TemplateText {
    TemplateLines lines;
    // Returns the zero-based index of the record, the numbering in which RunTemplate takes link,
    // first and last, while the CONECT lines show the serial, one higher. The length of the text
    // gives the serial, so the order of the Add and Ter calls fixes the numbers in the expected
    // lines.
    int Add(const std::string& name4, const std::string& res, int seq, double x = NAN, double y = 0, double z = 0,
            const std::string& rec = "ATOM  ", const std::string& chain = "A") {
        const int serial = int(lines.size()) + 1;
        // NaN marks a position that was left out, because 0.0 is a coordinate the tests really
        // use. Serial 11 then lands at x = 133 and serial 12 at x = 136, too far apart to pass for
        // bonded by distance.
        if (std::isnan(x)) x = 100.0 + 3.0 * serial;
        lines.push_back(AtomLine(rec, serial, name4, res, chain, seq, x, y, z));
        return serial - 1;
    }
    // A TER record takes a serial just as an atom does, so after sixteen atoms it is number 17 and
    // stands where the next residue's first atom would be.
    void Ter(const std::string& res, int seq) { lines.push_back(TerLine(int(lines.size()) + 1, res, "A", seq)); }
};

// Runs phase 1 on the text, then the template of `res` on one residue.
TemplateLines RunTemplate(const TemplateText& t, const char* res, int link, int first, int last, Session* out = nullptr) {
    // The local session gives a run its own counters and record list. A caller passes out when it
    // wants to look at s.Mol afterwards; such a session is not reset here, so it should be a new
    // one.
    Session local;
    Session& s = out ? *out : local;
    s.Set.AutoZoom = false;
    LoadAtomList(s, t.lines);
    EXPECT_TRUE(ParseAtomCoordinates(s));
    const ResidueTemplate* tpl = FindResidueTemplate(res);
    EXPECT_NE(tpl, nullptr);
    // ASSERT macros cannot be used in a function that returns a value, so a missing template needs
    // this way out before it is dereferenced. The empty list then fails the caller's comparison.
    if (!tpl) return {};
    // All three positions are indices and last is included: link 7, first 9 and last 15 mean a
    // link to serial 8 and a residue of serials 10 to 16.
    MakeResidueCONECT(s.Mol, s.Set, *tpl, link, first, last);
    return s.Mol.ConectRecordList;
}

// The glycine of the worked example: N 10, CA 11, C 12, O 13, H 14, 1HA 15,
// 2HA 16, after a residue whose C is 8, before a record with serial 17.
TemplateText Glycine(const std::string& amide = " H  ", double prevCx = 0.0, bool terAfter = false) {
    TemplateText t;
    // Seven waters take indices 0 to 6, so the C of the residue before gets index 7. A link of 0
    // means no link, which is why that C must not come first in the text.
    for (int k = 0; k < 7; ++k) t.Add(" O  ", "HOH", 1, NAN, 0, 0, "HETATM");
    t.Add(" C  ", "ALA", 1, prevCx, 0.0, 0.0);  // serial 8
    t.Add(" O  ", "ALA", 1);                    // serial 9
    // With the default prevCx the N is 1.33 from the C before it, a peptide bond length. With
    // prevCx = -4.7 the distance is 6.03 and the link has to be refused.
    t.Add(" N  ", "GLY", 2, 1.33, 0.0, 0.0);
    t.Add(" CA ", "GLY", 2, 2.0, 1.2, 0.0);
    t.Add(" C  ", "GLY", 2, 3.5, 1.2, 0.0);
    t.Add(" O  ", "GLY", 2, 4.1, 2.2, 0.0);
    t.Add(amide, "GLY", 2, 1.8, -0.9, 0.0);
    t.Add("1HA ", "GLY", 2, 1.7, 1.8, 0.9);
    t.Add("2HA ", "GLY", 2, 1.7, 1.8, -0.9);
    // Either way the record after the residue has serial 17. The serine N at (4.2, 0.05) is about
    // 1.35 from the C at (3.5, 1.2), the root of 0.49 + 1.3225, and so counts as bonded.
    if (terAfter)
        t.Ter("GLY", 2);
    else
        t.Add(" N  ", "SER", 3, 4.2, 0.05, 0.0);  // serial 17
    return t;
}

}  // namespace

TEST(ResidueTemplates, GlycineWorkedExample) {
    Session s;
    const TemplateLines got = RunTemplate(Glycine(), "GLY", 7, 9, 15, &s);
    EXPECT_EQ(got, (TemplateLines{Conect({10, 8, 11, 14}), Conect({11, 10, 12, 15, 16}), Conect({12, 11, 13, 17}),
                          Conect({13, 12}), Conect({14, 10}), Conect({15, 11}), Conect({16, 11})}));
    // The same line spelled out as text, five columns to a number, so that the layout does not
    // rest on the Conect helper alone.
    EXPECT_EQ(got[0], "CONECT   10    8   11   14");
    EXPECT_EQ(s.Mol.ResCountGly, 1);
    // "HN" is the amide hydrogen too.
    EXPECT_EQ(RunTemplate(Glycine(" HN "), "GLY", 7, 9, 15), got);
}

// The C before is still 1.33 away here, but link 0 alone rules the bond out. The free form has
// places for three amine hydrogens; none is found under those names, so the N line ends in three
// zeros and three lines begin with 0 and point back to 10. The " H  " atom, serial 14, gets no
// line.
TEST(ResidueTemplates, GlycineAtChainEnds) {
    // No residue before, a TER record after: the free amino form, and a C line of three fields.
    EXPECT_EQ(RunTemplate(Glycine(" H  ", 0.0, true), "GLY", 0, 9, 15),
              (TemplateLines{Conect({10, 11, 0, 0, 0}), Conect({11, 10, 12, 15, 16}), Conect({12, 11, 13}), Conect({13, 12}),
                     Conect({0, 10}), Conect({0, 10}), Conect({0, 10}), Conect({15, 11}), Conect({16, 11})}));
}

// A link index, or a record that follows, is just a candidate: the distance and the kind of atom
// decide. The three cases are a far C before, a water after and a hydrogen after.
TEST(ResidueTemplates, LinksOnlyWithinBondingDistance) {
    // The C of the residue before is 6 A away (a gap of missing residues): no
    // peptide bond, as after a TER record.
    const TemplateLines gap = RunTemplate(Glycine(" H  ", -4.7), "GLY", 7, 9, 15);
    // Stops the test if nothing was written, since the next line reads the first element.
    ASSERT_FALSE(gap.empty());
    EXPECT_EQ(gap[0], Conect({10, 11, 0, 0, 0}));
    // The record after the residue is a water 3 A from the C: no bond either.
    TemplateText t = Glycine();
    // Replacing the last line keeps serial 17 and the rest of the residue as it was. The water O
    // at (3.5, 4.2) is straight above the C at (3.5, 1.2).
    t.lines.back() = AtomLine("HETATM", 17, " O  ", "HOH", " ", 9, 3.5, 4.2, 0.0);
    const TemplateLines het = RunTemplate(t, "GLY", 7, 9, 15);
    // The C line is the third one, after N and CA, so index 2 is read below.
    ASSERT_GE(het.size(), 3u);
    EXPECT_EQ(het[2], Conect({12, 11, 13}));
    // A hydrogen listed before the next N is 2 A from the C: no C-H link.
    t.lines.back() = AtomLine("ATOM  ", 17, " H  ", "SER", "A", 3, 4.4, -0.6, 0.0);
    // The hydrogen at (4.4, -0.6) differs from the C by 0.9 and 1.8, a distance of about 2.01. The
    // C line must again stop after CA and O.
    EXPECT_EQ(RunTemplate(t, "GLY", 7, 9, 15)[2], Conect({12, 11, 13}));
}

// Proline's ring closes on N, so its N line holds CD in addition to CA and has room for fewer
// hydrogens: one inside a chain, two at the start. The same text serves both forms and just the
// link argument changes.
TEST(ResidueTemplates, ProlineInsideAndFirst) {
    TemplateText t;
    for (int k = 0; k < 7; ++k) t.Add(" O  ", "HOH", 1, NAN, 0, 0, "HETATM");
    t.Add(" C  ", "ALA", 1, 0.0, 0.0, 0.0);  // 8
    t.Add(" O  ", "ALA", 1);                 // 9
    t.Add(" N  ", "PRO", 2, 1.34, 0.0, 0.0);  // 10
    // CA and the atoms after it get default positions, 133 and up, while N is at 1.34. The
    // expected bonds between them show that bonds inside a residue come from the atom names and
    // not from distances.
    t.Add(" CA ", "PRO", 2);                  // 11
    t.Add(" C  ", "PRO", 2);                  // 12
    t.Add(" O  ", "PRO", 2);                  // 13
    t.Add(" CB ", "PRO", 2);                  // 14
    t.Add(" CG ", "PRO", 2);                  // 15
    t.Add(" CD ", "PRO", 2);                  // 16
    t.Ter("PRO", 2);
    // These lines are the same in both forms. CD, serial 16, lists N 10 and CG 15, which is the
    // ring closure; the zeros are the two hydrogens missing from the text on CB, CG and CD.
    const TemplateLines tail = {Conect({12, 11, 13}), Conect({13, 12}),         Conect({14, 11, 15, 0, 0}),
                        Conect({15, 14, 16, 0, 0}), Conect({16, 10, 15, 0, 0})};
    // A hydrogen that is not in the text still gets its line, with 0 as its own serial and the
    // carbon as partner: one for CA, then two for CB, CG and CD.
    const TemplateLines hydrogens = {Conect({0, 11}), Conect({0, 14}), Conect({0, 14}), Conect({0, 15}),
                             Conect({0, 15}), Conect({0, 16}), Conect({0, 16})};
    TemplateLines inside = {Conect({10, 8, 11, 16, 0}), Conect({11, 10, 12, 14, 0})};
    inside.insert(inside.end(), tail.begin(), tail.end());
    inside.push_back(Conect({0, 10}));
    inside.insert(inside.end(), hydrogens.begin(), hydrogens.end());
    EXPECT_EQ(RunTemplate(t, "PRO", 7, 9, 15), inside);

    TemplateLines first = {Conect({10, 11, 16, 0, 0}), Conect({11, 10, 12, 14, 0})};
    first.insert(first.end(), tail.begin(), tail.end());
    first.push_back(Conect({0, 10}));
    first.push_back(Conect({0, 10}));
    first.insert(first.end(), hydrogens.begin(), hydrogens.end());
    EXPECT_EQ(RunTemplate(t, "PRO", 0, 9, 15), first);
}

// The amine hydrogens present in the text can overrule the link. The C before is 1.34 away and
// link 7 is passed in all three runs, yet with two or three numbered hydrogens the N is written as
// a free amine.
TEST(ResidueTemplates, CysteineAmineHydrogensAfterAResidue) {
    auto cys = [](std::vector<std::string> amine) {
        TemplateText t;
        for (int k = 0; k < 7; ++k) t.Add(" O  ", "HOH", 1, NAN, 0, 0, "HETATM");
        t.Add(" C  ", "ALA", 1, 0.0, 0.0, 0.0);  // 8
        t.Add(" O  ", "ALA", 1);                 // 9
        t.Add(" N  ", "CYS", 2, 1.34, 0.0, 0.0);  // 10
        t.Add(" CA ", "CYS", 2);                  // 11
        t.Add(" C  ", "CYS", 2);                  // 12
        t.Add(" O  ", "CYS", 2);                  // 13
        t.Add(" CB ", "CYS", 2);                  // 14
        t.Add(" SG ", "CYS", 2);                  // 15
        // The hydrogens come last so that serials 10 to 15 stay the same in the three runs. The
        // last index passed must grow with them: 15, 16 or 17.
        for (const std::string& h : amine) t.Add(h, "CYS", 2);  // 16, 17, 18
        return t;
    };
    const TemplateLines middle = {Conect({11, 10, 12, 14, 0}), Conect({12, 11, 13}), Conect({13, 12}),
                          Conect({14, 11, 15, 0, 0}), Conect({15, 14, 0})};
    const TemplateLines rest = {Conect({0, 11}), Conect({0, 14}), Conect({0, 14}), Conect({0, 15})};
    // Puts a whole expectation together in template order: the N line, the heavy atoms, the
    // hydrogens on N, then the remaining hydrogens, which are absent from the text.
    auto expect = [&](TemplateLines n, TemplateLines nh) {
        TemplateLines all = n;
        all.insert(all.end(), middle.begin(), middle.end());
        all.insert(all.end(), nh.begin(), nh.end());
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    // Three amine hydrogens give 10, 11, 16, 17, 18 with no 8 in it, although the C before is near
    // enough to bond.
    EXPECT_EQ(RunTemplate(cys({"1H  ", "2H  ", "3H  "}), "CYS", 7, 9, 17),
              expect({Conect({10, 11, 16, 17, 18})}, {Conect({16, 10}), Conect({17, 10}), Conect({18, 10})}));
    EXPECT_EQ(RunTemplate(cys({"1H  ", "2H  "}), "CYS", 7, 9, 16),
              expect({Conect({10, 11, 16, 17})}, {Conect({16, 10}), Conect({17, 10})}));
    // One " H  " is an ordinary amide hydrogen, so the bond to serial 8 is back.
    EXPECT_EQ(RunTemplate(cys({" H  "}), "CYS", 7, 9, 15), expect({Conect({10, 8, 11, 16})}, {Conect({16, 10})}));
}

// Here first is 0 as well as link, so serial 1 is the residue's own N and link 0 still means that
// nothing comes before it.
TEST(ResidueTemplates, FreeAminoEndAndTerminalOxygen) {
    TemplateText t;
    t.Add(" N  ", "ALA", 1);  // 1
    t.Add(" CA ", "ALA", 1);  // 2
    t.Add(" C  ", "ALA", 1);  // 3
    t.Add(" O  ", "ALA", 1);  // 4
    t.Add(" CB ", "ALA", 1);  // 5
    t.Add(" OXT", "ALA", 1);  // 6
    t.Add("1H  ", "ALA", 1);  // 7
    t.Add("2H  ", "ALA", 1);  // 8
    t.Add("3H  ", "ALA", 1);  // 9
    t.Add(" H  ", "ALA", 1);  // 10: no line in the free form
    t.Add(" HA ", "ALA", 1);  // 11
    t.Add("1HB ", "ALA", 1);  // 12
    t.Add(" HB2", "ALA", 1);  // 13: digit last, not recognised
    t.Ter("ALA", 1);
    Session s;
    // The terminal oxygen takes the fourth field of the C line, 3, 2, 4, 6, and its own line comes
    // at the very end. On CB just "1HB " is found, so its line reads 5, 2, 12, 0, 0 and two
    // hydrogen lines start with 0.
    EXPECT_EQ(RunTemplate(t, "UNK", 0, 0, 12, &s),
              (TemplateLines{Conect({1, 2, 7, 8, 9}), Conect({2, 1, 3, 5, 11}), Conect({3, 2, 4, 6}), Conect({4, 3}),
                     Conect({5, 2, 12, 0, 0}), Conect({7, 1}), Conect({8, 1}), Conect({9, 1}), Conect({11, 2}),
                     Conect({12, 5}), Conect({0, 5}), Conect({0, 5}), Conect({6, 3})}));
    // The name "UNK" leads to the alanine template, so the residue is counted as alanine.
    EXPECT_EQ(s.Mol.ResCountAla, 1);
}

TEST(ResidueTemplates, DnaAdenineOlderNaming) {
    TemplateText u;
    u.Add(" O  ", "HOH", 9, NAN, 0, 0, "HETATM");  // 1 (index 0 stands for no link)
    u.Add(" O3*", " DA", 1, 0.0, 0.0, 0.0);       // 2: the O3' of the residue before
    // Thirty-two names in this order get serials 3 to 34, hence first 2 and last 33 in the runs
    // below. Moving a name shifts the numbers in the expected lines.
    const char* names[] = {" P  ", " O1P", " O2P", " O5*", " C5*", " C4*", " O4*", " C3*", " O3*", " C2*", " C1*",
                           " N9 ", " C8 ", " N7 ", " C5 ", " C6 ", " N6 ", " N1 ", " C2 ", " N3 ", " C4 ", "1H5*",
                           "2H5*", " H4*", " H3*", "1H2*", "2H2*", " H1*", " H8 ", "1H6 ", "2H6 ", " H2 "};
    // The copy turns the character pointer into a std::string, so the comparisons below look at
    // the text and not at addresses.
    for (const std::string name : names) {
        if (name == " P  ")
            u.Add(name, " DA", 2, 1.6, 0.0, 0.0);
        else if (name == " O3*")
            u.Add(name, " DA", 2, 50.0, 0.0, 0.0);
        else
            u.Add(name, " DA", 2);
    }
    // This P is 1.6 from the O3* at x = 50, and the residue's own P is 1.6 from the O3' at x = 0,
    // so both phosphate links pass the distance test.
    u.Add(" P  ", " DC", 3, 51.6, 0.0, 0.0);  // 35
    Session s;
    // The O3' before is within reach, but link 0 leaves it out: the P line has five numbers here
    // and gains the sixth, 2, in the linked run.
    const TemplateLines first = RunTemplate(u, " DA", 0, 2, 33, &s);
    ASSERT_EQ(first.size(), 37u);
    EXPECT_EQ(first[0], Conect({3, 4, 5, 0, 6}));  // no link: five numbers
    EXPECT_EQ(s.Mol.ResCountNucA, 1);
    EXPECT_EQ(RunTemplate(u, " DA", 1, 2, 33),
              (TemplateLines{
                  Conect({3, 4, 5, 0, 6, 2}), Conect({4, 3}), Conect({5, 3}), Conect({0, 3}), Conect({6, 3, 7, 0}),
                  Conect({7, 6, 8, 24, 25}), Conect({8, 7, 9, 10, 26}), Conect({9, 8, 13}), Conect({10, 8, 11, 12, 27}),
                  Conect({11, 10, 35, 0}), Conect({12, 10, 0, 13, 28, 29}), Conect({0, 12, 0}),
                  Conect({13, 9, 12, 14, 30}),
                  // base
                  Conect({14, 13, 15, 23}), Conect({15, 14, 16, 31}), Conect({16, 15, 17}), Conect({17, 16, 18, 23}),
                  Conect({18, 17, 19, 20}), Conect({19, 18, 32, 33}), Conect({20, 18, 21}), Conect({21, 20, 22, 34}),
                  Conect({22, 21, 23}), Conect({23, 14, 17, 22}),
                  // hydrogens
                  Conect({24, 7}), Conect({25, 7}), Conect({26, 8}), Conect({27, 10}), Conect({28, 12}),
                  Conect({29, 12}), Conect({0, 0}), Conect({30, 13}), Conect({31, 15}), Conect({32, 19}),
                  Conect({33, 19}), Conect({34, 21}), Conect({0, 11}), Conect({0, 6})}));
}

namespace {

// One residue of the given atom names (serials from 1 or from 3 when a residue
// before is given); P is placed next to the O3' before it, O3' next to the record after.
TemplateText Nucleotide(const char* res, const std::vector<std::string>& names, bool before, bool after) {
    // The positions matter for P and O3' alone, as they carry the links to the neighbours; the
    // other atoms are matched by name. With before set, the link index to pass is 1 and the
    // residue starts at index 2.
    TemplateText t;
    if (before) {
        t.Add(" O  ", "HOH", 9, NAN, 0, 0, "HETATM");  // index 0 stands for no link
        t.Add(" O3'", res, 1, 0.0, 0.0, 0.0);
    }
    for (const std::string& n : names) {
        if (n == " P  ")
            t.Add(n, res, 2, 1.6, 0.0, 0.0);
        else if (n == " O3'" || n == " O3*")
            t.Add(n, res, 2, 50.0, 0.0, 0.0);
        else
            t.Add(n, res, 2);
    }
    if (after) t.Add(" P  ", res, 3, 51.6, 0.0, 0.0);
    return t;
}

}  // namespace

TEST(ResidueTemplates, RnaGuanineNewerNamingWithHydroxylHydrogen) {
    // "HO2'" spells O2' in columns 14-16: it must not take the oxygen's place,
    // and it is the 2'-hydroxyl hydrogen of the older naming.
    TemplateText t = Nucleotide("  G",
                        {" P  ", " OP1", " OP2", " O5'", " C5'", " C4'", " O4'", " C3'", " O3'", " C2'", " O2'",
                         " C1'", " N9 ", " C8 ", " N7 ", " C5 ", " C6 ", " O6 ", " N1 ", " C2 ", " N2 ", " N3 ",
                         " C4 ", " H5'", "H5''", " H4'", " H3'", " H2'", "HO2'", " H1'", " H8 ", " H1 ", " H21",
                         " H22"},
                        false, false);
    // The TER record keeps O3' without a partner after it, so its line reads 9, 8, 0, 0.
    t.Ter("  G", 2);
    Session s;
    // Some newer hydrogen names are not matched: H5' and H5'' (24, 25) and H21 and H22 (33, 34)
    // show up as zeros, while H4', H3' and H2' are found. HO2' is serial 29 and stands in the line
    // of O2', 11, 10, 29.
    EXPECT_EQ(RunTemplate(t, "  G", 0, 0, 33, &s),
              (TemplateLines{Conect({1, 2, 3, 0, 4}), Conect({2, 1}), Conect({3, 1}), Conect({0, 1}), Conect({4, 1, 5, 0}),
                     Conect({5, 4, 6, 0, 0}), Conect({6, 5, 7, 8, 26}), Conect({7, 6, 12}),
                     Conect({8, 6, 9, 10, 27}), Conect({9, 8, 0, 0}), Conect({10, 8, 11, 12, 28, 0}),
                     Conect({11, 10, 29}), Conect({12, 7, 10, 13, 30}),
                     // base
                     Conect({13, 12, 14, 23}), Conect({14, 13, 15, 31}), Conect({15, 14, 16}),
                     Conect({16, 15, 17, 23}), Conect({17, 16, 18, 19}), Conect({18, 17}), Conect({19, 17, 20, 32}),
                     Conect({20, 19, 21, 22}), Conect({21, 20, 0, 0}), Conect({22, 20, 23}), Conect({23, 13, 16, 22}),
                     // hydrogens
                     Conect({0, 5}), Conect({0, 5}), Conect({26, 6}), Conect({27, 8}), Conect({28, 10}),
                     Conect({0, 10}), Conect({29, 11}), Conect({30, 12}), Conect({31, 14}), Conect({32, 19}),
                     Conect({0, 21}), Conect({0, 21}), Conect({0, 9}), Conect({0, 4})}));
    EXPECT_EQ(s.Mol.ResCountNucG, 1);
}

// Unlike adenine above, this template has no place for a 2' oxygen, so the C2' line goes straight
// from C3' to C1': 12, 10, 13, 27, 0. H2'' and the methyl hydrogens H71 to H73 are not matched and
// give zeros.
TEST(ResidueTemplates, DnaThymineNewerNaming) {
    TemplateText t = Nucleotide(" DT",
                        {" P  ", " OP1", " OP2", " O5'", " C5'", " C4'", " O4'", " C3'", " O3'", " C2'", " C1'",
                         " N1 ", " C2 ", " O2 ", " N3 ", " C4 ", " O4 ", " C5 ", " C7 ", " C6 ", " H5'", "H5''",
                         " H4'", " H3'", " H2'", "H2''", " H1'", " H3 ", " H71", " H72", " H73", " H6 "},
                        true, true);
    EXPECT_EQ(RunTemplate(t, " DT", 1, 2, 33),
              (TemplateLines{Conect({3, 4, 5, 0, 6, 2}), Conect({4, 3}), Conect({5, 3}), Conect({0, 3}), Conect({6, 3, 7, 0}),
                     Conect({7, 6, 8, 0, 0}), Conect({8, 7, 9, 10, 25}), Conect({9, 8, 13}),
                     Conect({10, 8, 11, 12, 26}), Conect({11, 10, 35, 0}), Conect({12, 10, 13, 27, 0}),
                     Conect({13, 9, 12, 14, 29}),
                     // base
                     Conect({14, 13, 15, 22}), Conect({15, 14, 16, 17}), Conect({16, 15}), Conect({17, 15, 18, 30}),
                     Conect({18, 17, 19, 20}), Conect({19, 18}), Conect({20, 18, 21, 22}), Conect({21, 20, 0, 0, 0}),
                     Conect({22, 20, 14, 34}),
                     // hydrogens
                     Conect({0, 7}), Conect({0, 7}), Conect({25, 8}), Conect({26, 10}), Conect({27, 12}),
                     Conect({0, 12}), Conect({29, 13}), Conect({30, 17}), Conect({0, 21}), Conect({0, 21}),
                     Conect({0, 21}), Conect({34, 22}), Conect({0, 11}), Conect({0, 6})}));
}

// With the older names the sugar and base hydrogens in the text are all matched; the zeros left
// are the third phosphate oxygen, the two end hydrogens and the missing next P. Sugar and base
// atoms must stay apart, such as " O4*" (7) and " O4 " (18).
TEST(ResidueTemplates, RnaUracilOlderNaming) {
    TemplateText t = Nucleotide("  U",
                        {" P  ", " O1P", " O2P", " O5*", " C5*", " C4*", " O4*", " C3*", " O3*", " C2*", " O2*",
                         " C1*", " N1 ", " C2 ", " O2 ", " N3 ", " C4 ", " O4 ", " C5 ", " C6 ", "1H5*", "2H5*",
                         " H4*", " H3*", "1H2*", "2HO*", " H1*", " H3 ", " H5 ", " H6 "},
                        false, false);
    // The residue ends the list: no record after it.
    EXPECT_EQ(RunTemplate(t, "  U", 0, 0, 29),
              (TemplateLines{Conect({1, 2, 3, 0, 4}), Conect({2, 1}), Conect({3, 1}), Conect({0, 1}), Conect({4, 1, 5, 0}),
                     Conect({5, 4, 6, 21, 22}), Conect({6, 5, 7, 8, 23}), Conect({7, 6, 12}),
                     Conect({8, 6, 9, 10, 24}), Conect({9, 8, 0, 0}), Conect({10, 8, 11, 12, 25}),
                     Conect({11, 10, 26}), Conect({12, 7, 10, 13, 27}),
                     // base
                     Conect({13, 12, 14, 20}), Conect({14, 13, 15, 16}), Conect({15, 14}), Conect({16, 14, 17, 28}),
                     Conect({17, 16, 18, 19}), Conect({18, 17}), Conect({19, 17, 20, 29}), Conect({20, 19, 13, 30}),
                     // hydrogens
                     Conect({21, 5}), Conect({22, 5}), Conect({23, 6}), Conect({24, 8}), Conect({25, 10}),
                     Conect({26, 11}), Conect({27, 12}), Conect({28, 16}), Conect({29, 19}), Conect({30, 20}),
                     Conect({0, 9}), Conect({0, 4})}));
}

TEST(ResidueTemplates, LineCountsAndNames) {
    const std::pair<const char*, size_t> counts[] = {{"  A", 37}, {" DA", 37}, {"  G", 38}, {" DG", 38}, {"  I", 36},
                                                     {" DI", 36}, {"  C", 35}, {" DC", 35}, {"  T", 35}, {" DT", 35},
                                                     {"  U", 33}};
    for (const auto& [name, n] : counts) {
        SCOPED_TRACE(name);
        // One atom is enough, because a template writes its lines for absent atoms too. The counts
        // therefore equal those of the full residues above, such as 37 for " DA" and 33 for "  U".
        TemplateText t;
        t.Add(" C1'", name, 1);
        EXPECT_EQ(RunTemplate(t, name, 0, 0, 0).size(), n);
    }
    // Names are matched exactly, with case and padding: "  A" has a template but "A  " has none,
    // and neither an empty nor a four-letter name is found.
    for (const char* none : {" DU", "A  ", "ala", "Ala", "HOH", "", "UNKN"}) EXPECT_EQ(FindResidueTemplate(none), nullptr);
    // Compares pointers, so both names must lead to one and the same template object.
    EXPECT_EQ(FindResidueTemplate("UNK"), FindResidueTemplate("ALA"));
}

// Two records with the same name in one residue: the one read last, serial 4, supplies the number
// in the oxygen's line.
TEST(ResidueTemplates, LaterAlternateLocationWins) {
    TemplateText t;
    t.Add(" N  ", "SER", 1);
    t.Add(" CA ", "SER", 1);
    t.Add(" OG ", "SER", 1);
    t.Add(" OG ", "SER", 1);
    const TemplateLines got = RunTemplate(t, "SER", 0, 0, 3);
    EXPECT_NE(std::find(got.begin(), got.end(), Conect({4, 0, 0})), got.end());  // OG: CB, HG
}

// The hydrogens come after their oxygens on purpose. A later record of the same name wins, so if
// "HO5'" were read as O5' it would push serial 1 out in favour of 2.
TEST(ResidueTemplates, TerminalHydroxylHydrogensKeepTheOxygensBonds) {
    // 5' and 3' ends of the newer naming: "HO5'" and "HO3'" follow their oxygens.
    TemplateText t = Nucleotide("  A", {" O5'", "HO5'", " C5'", " O3'", "HO3'", " C3'"}, false, false);
    const TemplateLines got = RunTemplate(t, "  A", 0, 0, 5);
    auto has = [&](const std::string& l) { return std::find(got.begin(), got.end(), l) != got.end(); };
    EXPECT_TRUE(has(Conect({1, 0, 3, 2})));  // O5': P, C5', H5T
    EXPECT_TRUE(has(Conect({4, 6, 0, 5})));  // O3': C3', following, H3T
    EXPECT_TRUE(has(Conect({5, 4})));        // H3T: O3'
    EXPECT_TRUE(has(Conect({2, 1})));        // H5T: O5'
}
