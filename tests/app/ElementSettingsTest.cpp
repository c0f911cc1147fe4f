/*
 * Checks how atoms and residues get their colours and radii, from the built-in tables through the
 * settings files to the arrays of the model. ElementTable finds an entry by symbol and falls back
 * to "X"; SetBallRadiiByElement uses the session's table to fill one ball radius per atom.
 * ReadAtomProp and ReadTQC overwrite single values from AtomProp.ini and TQC.ini in the session's
 * folder, so a file has to be written before its reader is called. BackupAtomProperties then
 * copies the current values into the backup fields, provided a model is loaded.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TestSupport.h"
#include "app/ElementSettings.h"
#include "session/Session.h"
#include "common/Text.h"

using namespace vx;
using vxtest::WriteText;

// A symbol matches in its usual spelling, and some also match in capitals: "CL" finds Cl, but "DU"
// does not find Du. Lower case and a leading space do not match.
TEST(ElementTable, SymbolLookup) {
    const ElementTable t;
    struct Case {
        const char* symbol;
        const char* entry;  // nullptr: no entry (the "X" properties)
    } cases[] = {
        {"Cl", "Cl"}, {"CL", "Cl"}, {"cl", nullptr}, {"C", "C"}, {"Du", "Du"}, {"DU", nullptr},
        {"X", "X"},   {"Xx", nullptr}, {"PR", "Pr"}, {"Rn", "Rn"}, {"", nullptr}, {" C", nullptr},
    };
    for (const auto& c : cases) {
        const int i = t.IndexOf(c.symbol);
        if (c.entry) {
            // A negative index cast to size_t would reach far outside the table, so the test must
            // stop before the next line.
            ASSERT_GE(i, 0) << c.symbol;
            EXPECT_EQ(t.E[size_t(i)].Symbol, c.entry) << c.symbol;
            // Comparing addresses shows that Of returns the table's own entry, so changing what it
            // returns changes the table.
            EXPECT_EQ(&t.Of(c.symbol), &t.E[size_t(i)]);
        } else {
            EXPECT_EQ(t.Of(c.symbol).Symbol, "X") << c.symbol;
        }
    }
    // The unknown element: green, ball 0.43, space-filling 1.9.
    const ElementProps& x = t.Of("Xx");
    EXPECT_EQ(x.Color, (RGBA{0, 1, 0, 1}));
    EXPECT_EQ(x.Ball, 0.43);
    EXPECT_EQ(x.CPK, 1.9);
    EXPECT_EQ(t.Of("Du").CPK, 3.0);
    EXPECT_EQ(t.Of("H").CPK, 1.2);
    EXPECT_EQ(t.Of("O").CPK, 1.52);
    EXPECT_EQ(t.Of("Rb").CPK, 2.44);
}

// Ball radii accept more spellings than the table lookup: "1H", "2H" and "3H" count as hydrogen.
// "D" does not and gets the radius of "X".
TEST(ElementRadii, BallRadiusPerSymbol) {
    struct Case {
        const char* symbol;
        const char* entry;
    } cases[] = {
        {"H", "H"},   {"1H", "H"}, {"2H", "H"},   {"3H", "H"},  {"D", "X"},  {"Cl", "Cl"}, {"CL", "Cl"},
        {"cl", "X"},  {"PR", "Pr"}, {"Du", "Du"}, {"DU", "X"},  {"X", "X"},  {"W", "W"},   {"w", "X"},
        {"Fe", "Fe"}, {"FE", "Fe"}, {"fe", "X"},  {" C", "X"},  {"", "X"},   {"CC", "X"},
    };
    Session s;
    // The first entry gets 100, the second 101 and so on. With the real radii two elements could
    // share a value, and a wrong match would go unseen.
    for (auto& e : s.Elements.E) e.Ball = 100 + (&e - &s.Elements.E[0]);  // a distinct radius per entry
    s.Mol.MaxAtmNum = int(std::size(cases));
    for (const auto& c : cases) s.Mol.AtomElement.push_back(c.symbol);
    // No entry has the radius -1 or -7, so an atom that was skipped, or an array that should not
    // have been written, shows up at once.
    s.Mol.AtomBallRadius.assign(std::size(cases), -1);
    s.Mol.AtomRadius.assign(std::size(cases), -7);
    SetBallRadiiByElement(s);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(s.Mol.AtomBallRadius[i], s.Elements.Of(cases[i].entry).Ball) << cases[i].symbol;
        EXPECT_EQ(s.Mol.AtomRadius[i], -7);  // the display radius waits for a radius setter
    }
}

// The hash lookup of SetBallRadiiByElement against the entry-by-entry
// comparison, over every spelling of every symbol.
TEST(ElementRadii, FastLookupMatchesEntryByEntryComparison) {
    Session s;
    for (auto& e : s.Elements.E) e.Ball = 100 + (&e - &s.Elements.E[0]);
    // Spellings that come from no table entry: hydrogen with a leading digit, one digit beyond the
    // accepted three, the empty symbol and unknown letters.
    std::vector<std::string> symbols = {"1H", "2H", "3H", "4H", "", "D", "XX"};
    for (const auto& d : kElementDefaults) {
        const std::string sym = d.Symbol;
        symbols.push_back(sym);
        symbols.push_back(UpperCase(sym));
        symbols.push_back(LowerCase(sym));
        // A trailing space tells an exact comparison from one that trims or looks only at the
        // first letters.
        symbols.push_back(sym + " ");
    }
    s.Mol.MaxAtmNum = int(symbols.size());
    s.Mol.AtomElement = symbols;
    s.Mol.AtomBallRadius.assign(symbols.size(), -1);
    SetBallRadiiByElement(s);
    for (size_t i = 0; i < symbols.size(); ++i)
        EXPECT_EQ(s.Mol.AtomBallRadius[i], s.Elements.E[size_t(BallEntryIndex(symbols[i]))].Ball) << symbols[i];
}

TEST(ElementRadii, NoAtomsNothingChanges) {
    Session s;
    // MaxAtmNum stays 0 although the arrays hold one atom. The count decides how many atoms are
    // visited, so the radius keeps its 5.
    s.Mol.AtomElement = {"C"};
    s.Mol.AtomBallRadius = {5};
    SetBallRadiiByElement(s);
    EXPECT_EQ(s.Mol.AtomBallRadius[0], 5);
}

TEST(AtomProp, PartialFileKeepsEveryOtherDefault) {
    vxtest::TempDir dir;
    Session s(dir.path());
    WriteText(dir / "AtomProp.ini",
              "[ball]\r\nc_ball=0.5\r\nO_Ball=0,7\r\n[color]\r\nh_color[0]=0.25\r\nN_Color[3]=0.5\r\n"
              "Fe_Color[1]=0.930000007152557\r\nS_Color[2]=1e300\r\n[CPK]\r\nDu_CPK=2.5\r\nXe_CPK=\r\n");
    // Names match without regard to case, and each colour index sets one of the four RGBA parts.
    // Values that cannot be used leave the default: "0,7" with a comma, 1e300, which is beyond the
    // range of a float, and an empty text.
    ReadAtomProp(s);
    const ElementTable defaults;
    EXPECT_EQ(s.Elements.Of("C").Ball, 0.5);
    EXPECT_EQ(s.Elements.Of("O").Ball, 0.29);
    EXPECT_EQ(s.Elements.Of("H").Color, (RGBA{0.25f, 1.0f, 0.93f, 1.0f}));
    EXPECT_EQ(s.Elements.Of("N").Color, (RGBA{0.0f, 0.15f, 0.88f, 0.5f}));
    // The file holds more digits than a float keeps; after narrowing, the value is exactly 0.93f.
    EXPECT_EQ(s.Elements.Of("Fe").Color[1], 0.93f);
    EXPECT_EQ(s.Elements.Of("S").Color, defaults.Of("S").Color);
    EXPECT_EQ(s.Elements.Of("Du").CPK, 2.5);
    EXPECT_EQ(s.Elements.Of("Xe").CPK, 2.16);
    int changed = 0;
    for (size_t i = 0; i < s.Elements.E.size(); ++i) {
        const auto& a = s.Elements.E[i];
        const auto& b = defaults.E[i];
        // A colour counts once however many of its parts differ.
        changed += (a.Ball != b.Ball) + (a.Color != b.Color) + (a.CPK != b.CPK);
    }
    // The five are the ball of C, the colours of H, N and Fe, and the CPK radius of Du. The
    // unusable values for O, S and Xe add nothing.
    EXPECT_EQ(changed, 5);
}

TEST(AtomProp, MissingFileGivesTheTableDefaults) {
    vxtest::TempDir dir;
    Session s(dir.path());
    ReadAtomProp(s);
    ReadTQC(s);
    EXPECT_EQ(s.Elements.Of("Cl").Color, (RGBA{0.57f, 0.9f, 0.57f, 1.0f}));
    EXPECT_EQ(s.Elements.Of("Cl").CPK, 1.75);
    // Of returns a null pointer for an unknown residue, so this must hold before the result is
    // dereferenced. "GLY" below is such a case, since capitals do not match "Gly".
    ASSERT_NE(s.TQC.Of("Xaa"), nullptr);
    EXPECT_EQ(*s.TQC.Of("Xaa"), (RGBA{0, 0, 0, 1}));
    EXPECT_EQ(*s.TQC.Of("Pro"), (RGBA{0.9f, 0.0f, 0.8f, 1.0f}));
    EXPECT_EQ(s.TQC.Of("GLY"), nullptr);
    EXPECT_TRUE(s.scripted().messages.empty());
}

TEST(AtomProp, ResidueColoursFromTQCIni) {
    vxtest::TempDir dir;
    Session s(dir.path());
    // Only the parts named here change: Gly takes 0.25 for red and keeps the rest, and "abc" is no
    // number, so His keeps its default green.
    WriteText(dir / "TQC.ini", "[Color]\nGly_TQC[0]=0.25\nxaa_tqc[2]=0.5\nHis_TQC[1]=abc\n");
    ReadTQC(s);
    EXPECT_EQ(*s.TQC.Of("Gly"), (RGBA{0.25f, 1, 0, 1}));
    EXPECT_EQ(*s.TQC.Of("Xaa"), (RGBA{0, 0, 0.5f, 1}));
    EXPECT_EQ(*s.TQC.Of("His"), (RGBA{0, 0, 1, 1}));
}

TEST(AtomProp, BackupBeforeTheWindowOpens) {
    Session s;
    // Without atoms nothing is backed up: the call returns false and leaves one message.
    EXPECT_FALSE(BackupAtomProperties(s));
    EXPECT_EQ(s.scripted().messages, (std::vector<std::string>{"Load molecular model before changing atom properties."}));
    s.Mol.MaxAtmNum = 1;
    s.Elements.Of("Fe").Ball = 0.9;
    s.Elements.Of("Fe").Color[0] = 0.1f;
    EXPECT_TRUE(BackupAtomProperties(s));
    // The backup holds the values as just edited, not the table defaults, so a later restore would
    // return to the state before the window opened.
    EXPECT_EQ(s.Elements.Of("Fe").BallBackup, 0.9);
    EXPECT_EQ(s.Elements.Of("Fe").ColorBackup[0], 0.1f);
}
