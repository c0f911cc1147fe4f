#include <gtest/gtest.h>

#include <cmath>

#include "session/Session.h"
#include "model/Rebuild.h"
#include "model/ModelFixture.h"

using namespace vx;
using vxtest::AtomLine;
using vxtest::LoadAtomList;
using vxtest::TerLine;

namespace {

// Element symbol and properties of one atom line without a residue name
// whose columns 13-16 are `name4`: the text of an element, as the program's
// own atom lines and the readers' lines give it.
struct ElementCase {
    const char* name4;
    bool protein;
    const char* element;  // expected AtomElement
    const char* entry;    // expected entry of the element table
};

const ElementCase kElementCases[] = {
    {" CA ", false, "C", "C"},      {"CA  ", false, "CA", "Ca"},   {" N  ", false, "N", "N"},
    {" O  ", false, "O", "O"},      {" OE1", false, "O", "O"},     {"OE1 ", false, "O", "O"},
    {" H  ", false, "H", "H"},      {"1HB2", false, "H", "H"},     {"3H  ", false, "H", "H"},
    {"H5''", false, "H", "H"},      {"HD21", false, "H", "H"},     {"HH11", false, "H", "H"},
    {"HE21", true, "H", "H"},       {"HE21", false, "HE", "He"},   {"HG11", true, "H", "H"},
    {"HG11", false, "HG", "Hg"},    {"HO2'", false, "H", "H"},     {"HO5'", true, "H", "H"},
    {"HO  ", false, "HO", "Ho"},    {"CD1 ", false, "CD", "Cd"},   {"OD1 ", false, "OD", "X"},
    {"    ", false, "", "X"},       {"Cl  ", false, "Cl", "Cl"},   {"CL  ", false, "CL", "Cl"},
    {"cl  ", false, "cl", "X"},     {"cL  ", false, "cL", "X"},    {"SI  ", false, "SI", "Si"},
    {"Si  ", false, "Si", "Si"},    {"BR  ", false, "BR", "Br"},   {"FE  ", false, "FE", "Fe"},
    {"Fe  ", false, "Fe", "Fe"},    {" P  ", false, "P", "P"},     {"P1  ", false, "P", "P"},
    {" S  ", false, "S", "S"},      {" SG ", false, "S", "S"},     {" F  ", false, "F", "F"},
    {" I  ", false, "I", "I"},      {" K  ", false, "K", "K"},     {" W  ", false, "W", "W"},
    {" B  ", false, "B", "B"},      {"XE  ", false, "XE", "Xe"},   {"RN  ", false, "RN", "Rn"},
    {"U   ", false, "U", "X"},      {"D   ", false, "D", "X"},     {"X   ", false, "X", "X"},
    {"Du  ", false, "Du", "Du"},    {"DU  ", false, "DU", "X"},    {"C9  ", false, "C", "C"},
    {"C0  ", false, "C0", "X"},     {"NA  ", false, "NA", "Na"},   {"HN  ", false, "HN", "X"},
};

}  // namespace

TEST(AtomParsing, ElementFromAtomNameField) {
    for (const ElementCase& c : kElementCases) {
        SCOPED_TRACE(std::string("name '") + c.name4 + "' protein " + (c.protein ? "yes" : "no"));
        Session s;
        s.Set.AutoZoom = false;
        LoadAtomList(s, {AtomLine("ATOM  ", 1, c.name4, "", "A", 1, 1.5, -2.25, 3.0)});
        s.Mol.ProteinPDB = c.protein;
        ASSERT_TRUE(ParseAtomCoordinates(s));
        EXPECT_EQ(s.Mol.AtomElement[0], c.element);
        const ElementProps& e = s.Elements.E[size_t(s.Elements.IndexOf(c.entry))];
        EXPECT_EQ(s.Mol.AtomColor[0], &e.Color);
        EXPECT_EQ(s.Mol.AtomBallRadius[0], e.Ball);
        EXPECT_EQ(s.Mol.AtomCPKRadius[0], e.CPK);
    }
}

namespace {

// One HETATM line of name `name4` with `columns` in columns 77-78, read by phase 1.
void ParseWithColumns(Session& s, const char* name4, const std::string& columns, bool protein = false,
                      const char* residue = "LIG") {
    s.Set.AutoZoom = false;
    LoadAtomList(s, {AtomLine("HETATM", 1, name4, residue, "A", 1, 0, 0, 0) + "          " + columns});
    s.Mol.ProteinPDB = protein;
    EXPECT_TRUE(ParseAtomCoordinates(s));
}

}  // namespace

TEST(AtomParsing, ElementColumnsThatStateNoElementLeaveTheNameRule) {
    // Every name of the table, its columns blank or holding no element
    // symbol (an old identifier's digits, a charge, a dummy, deuterium):
    // the name's element and text as without the columns.
    for (const ElementCase& c : kElementCases)
        for (const char* columns : {"  ", "XX", " 1", "1+", "Du", " D", " Q"}) {
            SCOPED_TRACE(std::string("name '") + c.name4 + "' columns '" + columns + "'");
            Session s;
            ParseWithColumns(s, c.name4, columns, c.protein, "");
            EXPECT_EQ(s.Mol.AtomElement[0], c.element);
            EXPECT_EQ(s.Mol.AtomColor[0], &s.Elements.E[size_t(s.Elements.IndexOf(c.entry))].Color);
        }
}

TEST(AtomParsing, ElementColumnsDecideTheElement) {
    // Every name of the table stated zinc is zinc, in the standard form.
    for (const ElementCase& c : kElementCases) {
        SCOPED_TRACE(std::string("name '") + c.name4 + "'");
        Session s;
        ParseWithColumns(s, c.name4, "ZN", c.protein);
        EXPECT_EQ(s.Mol.AtomElement[0], "Zn");
        EXPECT_EQ(s.Mol.AtomColor[0], &s.Elements.Of("Zn").Color);
        EXPECT_EQ(s.Mol.AtomBallRadius[0], s.Elements.Of("Zn").Ball);
    }
    // Names and columns as files write them.
    struct Case {
        const char* name4;
        const char* columns;  // columns 77-78
        const char* element;  // AtomElement
        const char* entry;    // entry of the element table
    };
    const Case cases[] = {
        // Ions and halogens named as molecular dynamics and docking tools name them.
        {" SOD", "NA", "Na", "Na"}, {" CLA", "CL", "Cl", "Cl"}, {" NA ", "NA", "Na", "Na"},
        {" CL ", "CL", "Cl", "Cl"}, {" BR1", "BR", "Br", "Br"}, {" CA ", "CA", "Ca", "Ca"},
        {" FE ", "FE", "Fe", "Fe"}, {" MG ", "MG", "Mg", "Mg"}, {" ZN ", "ZN", "Zn", "Zn"},
        // Either case, either alignment.
        {" SOD", "Na", "Na", "Na"}, {" SOD", "na", "Na", "Na"}, {" SOD", "nA", "Na", "Na"},
        {"HC11", "cl", "Cl", "Cl"}, {" X1 ", "C ", "C", "C"},   {" X1 ", " c", "C", "C"},
        {" X1 ", "k ", "K", "K"},   {" X1 ", " W", "W", "W"},
        // The one-letter elements keep their single capital.
        {"HE21", " H", "H", "H"},   {"HG11", "h ", "H", "H"},   {"CA  ", " C", "C", "C"},
        {" SG ", " S", "S", "S"},   {"OD1 ", " O", "O", "O"},   {"HN19", " H", "H", "H"},
        {"HC26", "H ", "H", "H"},   {"    ", " C", "C", "C"},   {"C0  ", " N", "N", "N"},
        {"Du  ", " H", "H", "H"},   {"DU  ", " C", "C", "C"},   {"XX1 ", " P", "P", "P"},
        // Columns that state the name's own element keep the name's text.
        {"CL  ", "CL", "CL", "Cl"}, {"CL  ", "Cl", "CL", "Cl"}, {"Cl  ", "CL", "Cl", "Cl"},
        {"FE  ", "Fe", "FE", "Fe"}, {" CA ", " C", "C", "C"},   {"1HB2", " H", "H", "H"},
        {"HE21", "HE", "HE", "He"}, {"HO  ", "HO", "HO", "Ho"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("name '") + c.name4 + "' columns '" + c.columns + "'");
        Session s;
        ParseWithColumns(s, c.name4, c.columns);
        EXPECT_EQ(s.Mol.AtomElement[0], c.element);
        EXPECT_EQ(s.Mol.AtomColor[0], &s.Elements.Of(c.entry).Color);
        EXPECT_EQ(s.Mol.AtomCPKRadius[0], s.Elements.Of(c.entry).CPK);
    }
    // Without columns 77-78 (lines that end before them) the name rule alone:
    // a hydrogen of a ligand named from column 13.
    Session s;
    s.Set.AutoZoom = false;
    LoadAtomList(s, {AtomLine("HETATM", 1, "HC11", "LIG", "A", 1, 0, 0, 0),
                     AtomLine("HETATM", 2, "HC12", "LIG", "A", 1, 1, 0, 0) + "         H"});
    ASSERT_TRUE(ParseAtomCoordinates(s));
    EXPECT_EQ(s.Mol.AtomElement, (std::vector<std::string>{"H", "H"}));
}

// Without element columns, an atom whose atom and residue names name one ion
// is that ion, as molecular-dynamics programs write them; stated columns
// and any other pair of names keep their rule.
TEST(AtomParsing, IonsNamedByAtomAndResidue) {
    const struct {
        const char* name4;
        const char* res;
        const char* columns;
        const char* element;  // AtomElement
        const char* entry;    // entry of the element table
    } cases[] = {
        {" NA ", "NA", "  ", "Na", "Na"},   {" CL ", "CL", "", "Cl", "Cl"},     {" Cl ", "Cl", "  ", "Cl", "Cl"},
        {" Na+", "Na+", "  ", "Na", "Na"},  {"Na+ ", "NA+", "  ", "Na", "Na"},  {" CL-", "CL-", "  ", "Cl", "Cl"},
        {" K+ ", "K+", "  ", "K", "K"},     {" SOD", "SOD", "  ", "Na", "Na"},  {" POT", "POT", "  ", "K", "K"},
        {" CLA", "CLA", "  ", "Cl", "Cl"},  {" CAL", "CAL", "  ", "Ca", "Ca"},  {" CES", "CES", "  ", "Cs", "Cs"},
        {" LIT", "LIT", "  ", "Li", "Li"},  {" RUB", "RUB", "  ", "Rb", "Rb"},  {" ZN ", "ZN2", "  ", "Zn", "Zn"},
        {" MG ", "MG2", "  ", "Mg", "Mg"},  {"MG2+", "MG", "  ", "MG", "Mg"},   {" CA ", "CA", "  ", "Ca", "Ca"},
        {" I  ", "IOD", "  ", "I", "I"},    {" BR-", "Br-", "  ", "Br", "Br"},  {" NA ", "SOD", "  ", "Na", "Na"},
        {" f- ", "f-", "  ", "F", "F"},
        // Names of two elements, a charge of the wrong sign, no ion name.
        {" NA ", "CLA", "  ", "N", "N"},    {" NA-", "NA-", "  ", "N", "N"},  {" CA ", "ALA", "  ", "C", "C"},
        {" SOD", "CLA", "  ", "S", "S"},     {" CLX", "CLX", "  ", "C", "C"},
        // A metal in its own residue that the ion table does not hold.
        {" FE ", "FE", "  ", "FE", "Fe"},
        // Columns that state an element decide.
        {" NA ", "NA", " N", "N", "N"},     {" SOD", "SOD", "NA", "Na", "Na"},  {" CL ", "CL", "CL", "Cl", "Cl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("name '") + c.name4 + "' residue '" + c.res + "' columns '" + c.columns + "'");
        Session s;
        s.Set.AutoZoom = false;
        LoadAtomList(s, {AtomLine("HETATM", 1, c.name4, c.res, "A", 1, 0, 0, 0) + "          " + c.columns});
        ASSERT_TRUE(ParseAtomCoordinates(s));
        EXPECT_EQ(s.Mol.AtomElement[0], c.element);
        EXPECT_EQ(s.Mol.AtomColor[0], &s.Elements.Of(c.entry).Color);
        EXPECT_EQ(s.Mol.AtomBallRadius[0], s.Elements.Of(c.entry).Ball);
    }
    // One line counts them, by element (not those the name rule reads so).
    Session s;
    s.Set.AutoZoom = false;
    LoadAtomList(s, {AtomLine("ATOM  ", 1, " NA ", "NA", "", 1, 0, 0, 0), AtomLine("ATOM  ", 2, " CL ", "CL", "", 2, 5, 0, 0),
                     AtomLine("ATOM  ", 3, " CL ", "CL", "", 3, 9, 0, 0), AtomLine("ATOM  ", 4, " OW ", "SOL", "", 4, 0, 5, 0),
                     AtomLine("ATOM  ", 5, "CL  ", "CL", "", 5, 0, 9, 0)});
    ASSERT_TRUE(ParseAtomCoordinates(s));
    EXPECT_EQ(s.Mol.AtomElement, (std::vector<std::string>{"Na", "Cl", "Cl", "O", "CL"}));
    EXPECT_TRUE(s.log.Contains("3 atoms read as ions by their atom and residue names, without element columns: 1 Na, 2 Cl"));
}

// Without element columns, the names of files molecular-dynamics programs
// write (CHARMM and NAMD from column 13, GROMACS and Amber as the PDB aligns
// them): the element of the name's first letter unless its two letters name
// an element that stands in that residue; the extra points of waters, lone
// pairs and Drude particles are virtual sites, no element.
TEST(AtomParsing, ElementsOfMolecularDynamicsNames) {
    const struct {
        const char* name4;
        const char* res;  // columns 18-21
        const char* element;
        const char* entry;
    } cases[] = {
        // CHARMM and NAMD names of amino acids: no nihonium, seaborgium or helium.
        {"HT1 ", "MET", "H", "H"},   {"HN  ", "ALA", "H", "H"},   {"CA  ", "ALA", "C", "C"},
        {"CB  ", "CYS", "C", "C"},   {"HB1 ", "CYS", "H", "H"},   {"SG  ", "CYS", "S", "S"},
        {"CG  ", "ARG", "C", "C"},   {"NH1 ", "ARG", "N", "N"},   {"HH11", "ARG", "H", "H"},
        {"CD1 ", "LEU", "C", "C"},   {"HG11", "VAL", "H", "H"},   {"HE21", "GLN", "H", "H"},
        {"OT1 ", "GLY", "O", "O"},   {"HD1 ", "HSD", "H", "H"},   {"NE2 ", "HSE", "N", "N"},
        {"HS  ", "POPC", "H", "H"},  {"HO1 ", "BGLC", "H", "H"},  {"NA  ", "HEM", "N", "N"},
        // GROMACS and Amber names.
        {" CA ", "ALA", "C", "C"},   {"1HB ", "ALA", "H", "H"},   {"2HG1", "ILE", "H", "H"},
        {" OW ", "SOL", "O", "O"},   {" HW1", "SOL", "H", "H"},   {"OH2 ", "TIP3", "O", "O"},
        {" CD ", "NPRO", "C", "C"},  {" HG ", "CLEU", "H", "H"},
        // Two letters that stand: metals and ions in their own residues, the
        // haem's iron, a ligand's halogen, metal and selenium.
        {"FE  ", "HEM", "FE", "Fe"}, {"FE  ", "FE2", "FE", "Fe"}, {"ZN  ", "ZN", "ZN", "Zn"},
        {"CU  ", "CU1", "CU", "Cu"}, {"HG  ", "HG", "HG", "Hg"},  {"MG2+", "MG", "MG", "Mg"},
        {"FE1 ", "SF4", "FE", "Fe"}, {"CL1 ", "LIG", "CL", "Cl"}, {"Cl2 ", "LIG", "Cl", "Cl"},
        {"BR  ", "LIG", "BR", "Br"}, {"SE  ", "MSE", "SE", "Se"}, {"ZN1 ", "LIG", "ZN", "Zn"},
        // ... and those that do not: a ligand's carbon, hydrogen or nitrogen.
        {"CA  ", "LIG", "C", "C"},   {"CD1 ", "LIG", "C", "C"},   {"HG  ", "LIG", "H", "H"},
        {"NI  ", "LIG", "N", "N"},   {"CLA1", "LIG", "C", "C"},   {"CL1 ", "ALA", "C", "C"},
        // Ions as force fields name them.
        {"SOD ", "SOD", "Na", "Na"}, {"CLA ", "CLA", "CL", "Cl"}, {"POT ", "POT", "K", "K"},
        // Virtual sites.
        {"MW  ", "SOL", "EP", "X"},  {" MW ", "SOL", "EP", "X"},  {"OM  ", "TIP4", "EP", "X"},
        {"EP1 ", "TIP5", "EP", "X"}, {"LP2 ", "TP5", "EP", "X"},  {"M   ", "HOH", "EP", "X"},
        {"EPW ", "WAT", "EP", "X"},  {"LP  ", "LIG", "EP", "X"},  {"LPX1", "CGE", "EP", "X"},
        // An unknown element is no virtual site; deuterium keeps its letter.
        {"OM  ", "LIG", "O", "O"},   {"MW  ", "LIG", "X", "X"},   {"QQ  ", "LIG", "X", "X"},
        {"EP  ", "LIG", "X", "X"},   {"D1  ", "LIG", "D", "X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("name '") + c.name4 + "' residue '" + c.res + "'");
        Session s;
        s.Set.AutoZoom = false;
        std::string line = AtomLine("ATOM  ", 1, c.name4, "", "A", 1, 0, 0, 0);
        line.replace(17, 4, Format("%-4s", {c.res}));
        LoadAtomList(s, {line});
        ASSERT_TRUE(ParseAtomCoordinates(s));
        EXPECT_EQ(s.Mol.AtomElement[0], c.element);
        EXPECT_EQ(s.Mol.AtomColor[0], &s.Elements.Of(c.entry).Color);
    }
    // A file that puts one-letter names in column 14 and a metal's symbol
    // alone in column 13: the ligand's calcium; a Drude particle "D" + the
    // name of an atom of its residue.
    Session s;
    s.Set.AutoZoom = false;
    LoadAtomList(s, {AtomLine("HETATM", 1, " C1 ", "LIG", "A", 1, 0, 0, 0), AtomLine("HETATM", 2, "CA  ", "LIG", "A", 1, 3, 0, 0),
                     AtomLine("ATOM  ", 3, "C   ", "ALA", "A", 2, 6, 0, 0), AtomLine("ATOM  ", 4, "DC  ", "ALA", "A", 2, 6, 0.1, 0),
                     AtomLine("ATOM  ", 5, "DA  ", "ALA", "A", 2, 6, 1, 0), AtomLine("ATOM  ", 6, "DC  ", "GLY", "A", 3, 9, 0, 0)});
    ASSERT_TRUE(ParseAtomCoordinates(s));
    EXPECT_EQ(s.Mol.AtomElement, (std::vector<std::string>{"C", "CA", "C", "EP", "D", "D"}));
}

TEST(AtomParsing, ElementColumnsNumber) {
    const std::pair<const char*, int> cases[] = {
        {"NA", 11}, {"Na", 11}, {"na", 11}, {"nA", 11}, {"Na ", 11}, {" NA", 11}, {" C", 6},  {"C ", 6},
        {"c", 6},   {" H", 1},  {"BR", 35}, {"RN", 86}, {"  ", 0},   {"", 0},     {"XX", 0},  {" X", 0},
        {"Du", 0},  {" D", 0},  {"1+", 0},  {" 2", 0},  {"C1", 0},   {"U ", 0},   {"N A", 0}, {"1H", 0},
    };
    for (const auto& [text, z] : cases) EXPECT_EQ(ElementColumnsNumber(text), z) << "'" << text << "'";
}

TEST(AtomParsing, ElementsOfManyAtomsInOneModel) {
    // The same texts read once per model: each atom still gets its own element.
    for (bool protein : {false, true}) {
        Session s;
        s.Set.AutoZoom = false;
        std::vector<std::string> lines;
        std::vector<const ElementCase*> cases;
        for (int round = 0; round < 2; ++round)
            for (const ElementCase& c : kElementCases)
                if (c.protein == protein) {
                    lines.push_back(AtomLine("HETATM", int(lines.size()) + 1, c.name4, "", "A", 1, 0, 0, 0));
                    cases.push_back(&c);
                }
        LoadAtomList(s, lines);
        s.Mol.ProteinPDB = protein;
        ASSERT_TRUE(ParseAtomCoordinates(s));
        for (size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(s.Mol.AtomElement[i], cases[i]->element) << cases[i]->name4;
            EXPECT_EQ(s.Mol.AtomColor[i], &s.Elements.E[size_t(s.Elements.IndexOf(cases[i]->entry))].Color)
                << cases[i]->name4;
        }
    }
}

TEST(AtomParsing, InternalHetatmLinesCarryTheBareSymbol) {
    Session s;
    // The converters' own HETATM lines: the symbol right-aligned in columns 12-14.
    auto het = [](int n, const char* sym, double x) {
        return Format("%6s%5d%3s%16s%8.3f%8.3f%8.3f", {"HETATM", n, sym, "", x, 0.0, 0.0});
    };
    LoadAtomList(s, {het(1, "Cl", 0), het(2, "C", 1.8), het(3, "H", 2.9), het(4, "Fe", 5)});
    ASSERT_TRUE(ParseAtomCoordinates(s));
    EXPECT_EQ(s.Mol.AtomElement, (std::vector<std::string>{"Cl", "C", "H", "Fe"}));
    EXPECT_EQ(s.Mol.AtomColor[0], &s.Elements.Of("Cl").Color);
    EXPECT_EQ(s.Mol.AtomColor[3], &s.Elements.Of("Fe").Color);
}

TEST(AtomParsing, TwoChainsWithDummyAtoms) {
    Session s;
    s.Set.AutoZoom = false;
    LoadAtomList(s, {
                        AtomLine("ATOM  ", 1, " N  ", "GLY", "A", 1, 1.0, 2.0, 3.0),
                        AtomLine("ATOM  ", 2, " CA ", "GLY", "A", 1, 2.5, 2.0, 3.0),
                        TerLine(3, "GLY", "A", 1),
                        AtomLine("ATOM  ", 4, " N  ", "ALA", "B", 1, -4.0, 0.5, 1.0),
                        AtomLine("ATOM  ", 5, " CA ", "ALA", "B", 1, -3.0, 1.5, -1.25),
                        TerLine(6, "ALA", "B", 1),
                        AtomLine("HETATM", 7, "CL  ", " CL", " ", 9, 7.0, -8.0, 9.5),
                        "CONECT    1    2",
                        "CONECT    2    1",
                    });
    s.Mol.StyleBallAndStick = false;
    s.Mol.StyleCPK = true;
    s.Menu.SetChecked("Verbose1", true);
    const size_t mark = s.log.Count();
    ASSERT_TRUE(ParseAtomCoordinates(s));
    const Molecule& m = s.Mol;
    EXPECT_EQ(m.AtomSerial, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(m.AtomElement, (std::vector<std::string>{"N", "C", "Du", "N", "C", "Du", "CL"}));
    EXPECT_EQ(m.AtomX, (std::vector<double>{1.0, 2.5, 0, -4.0, -3.0, 0, 7.0}));
    EXPECT_EQ(m.AtomY, (std::vector<double>{2.0, 2.0, 0, 0.5, 1.5, 0, -8.0}));
    EXPECT_EQ(m.AtomZ, (std::vector<double>{3.0, 3.0, 0, 1.0, -1.25, 0, 9.5}));
    const ElementProps& du = s.Elements.E[ElementTable::kDu];
    for (size_t i : {size_t(2), size_t(5)}) {
        EXPECT_EQ(m.AtomColor[i], &du.Color);
        EXPECT_EQ(m.AtomRadius[i], du.Ball);  // whatever the style
        EXPECT_EQ(m.AtomCPKRadius[i], du.CPK);
    }
    EXPECT_EQ(m.AtomRadius[6], s.Elements.Of("Cl").CPK);
    EXPECT_EQ(m.AtomStickRadius[0], s.Set.StickAtomRadius);
    EXPECT_EQ(s.log.Since(mark), (std::vector<std::string>{"parsing new atom coordinates...",
                                                           "ATOM : 4  HETATM : 1  TER : 2", "Phase 1: Done"}));

    // A colour edit shows through the atoms' reference.
    s.Elements.Of("N").Color[0] = 0.25f;
    EXPECT_EQ((*m.AtomColor[3])[0], 0.25f);
}

TEST(AtomParsing, StickStyleAndQuietRebuild) {
    Session s;
    LoadAtomList(s, {AtomLine("ATOM  ", 1, " O  ", "HOH", "A", 1, 0, 0, 0)});
    s.Mol.StyleBallAndStick = false;
    s.Mol.StyleStick = true;
    s.Rebuild.MultiFrameBonds = true;
    const size_t mark = s.log.Count();
    ASSERT_TRUE(ParseAtomCoordinates(s));
    EXPECT_EQ(s.Mol.AtomRadius[0], s.Set.StickAtomRadius);
    EXPECT_TRUE(s.log.Since(mark).empty());
}

TEST(AtomParsing, CentringAndZoom) {
    const std::vector<std::string> lines = {
        AtomLine("ATOM  ", 1, " C  ", "ALA", "A", 1, 2.0, 10.0, -1.0),
        TerLine(2, "ALA", "A", 1),
        AtomLine("ATOM  ", 3, " C  ", "ALA", "B", 2, 6.0, 14.0, 3.0),
    };
    {
        Session s;
        LoadAtomList(s, lines);
        s.Menu.SetChecked("AutoCentering", true);
        s.Set.AutoZoom = true;
        const size_t mark = s.log.Count();
        ASSERT_TRUE(ParseAtomCoordinates(s));
        // The box spans the two carbons (the dummy atom is not counted) and every atom moves.
        EXPECT_EQ(s.Mol.AtomX, (std::vector<double>{-2.0, -4.0, 2.0}));
        EXPECT_EQ(s.Mol.AtomY, (std::vector<double>{-2.0, -12.0, 2.0}));
        EXPECT_EQ(s.Mol.AtomZ, (std::vector<double>{-2.0, -1.0, 2.0}));
        EXPECT_DOUBLE_EQ(s.View.Zoom, 5.0);  // zoom on the centred box
        EXPECT_EQ(s.log.Since(mark).back(), "### Automatically moved to center ###");
    }
    {
        Session s;
        LoadAtomList(s, lines);
        s.View.Zoom = 33;
        ASSERT_TRUE(ParseAtomCoordinates(s));
        EXPECT_DOUBLE_EQ(s.View.Zoom, 35.0);  // 2.5 x 14
        EXPECT_EQ(s.Mol.AtomX[0], 2.0);
    }
    {
        Session s;
        LoadAtomList(s, lines);
        s.View.Zoom = 33;
        s.Mol.EditModeActive = true;
        ASSERT_TRUE(ParseAtomCoordinates(s));
        EXPECT_EQ(s.View.Zoom, 33);
    }
}

TEST(AtomParsing, InvalidFieldsTakeTheFailurePath) {
    const std::string good = AtomLine("ATOM  ", 1, " CA ", "ALA", "A", 1, 1, 2, 3);
    const std::vector<std::string> bad = {
        good.substr(0, 50),                                          // line ends inside Z
        good.substr(0, 30),                                          // no coordinates at all
        "ATOM  ",                                                    // record name only
        AtomLine("ATOM  ", 1, " CA ", "ALA", "A", 1, 1, 2, 3).replace(32, 4, "x.yz"),  // text in X
        "ATOM        CA  ALA A   1       1.000   2.000   3.000",    // blank serial
        "TER   12   ",                                               // TER serial followed by blanks
        "TER   ",                                                    // TER without serial
    };
    for (const std::string& line : bad) {
        SCOPED_TRACE("line '" + line + "'");
        Session s;
        LoadAtomList(s, {line});
        EXPECT_FALSE(ParseAtomCoordinates(s));
    }
    {
        // More atom lines than the arrays were sized for, and fewer.
        Session s;
        LoadAtomList(s, {good});
        s.Mol.AtomRecordList.push_back(good);
        EXPECT_FALSE(ParseAtomCoordinates(s));
        LoadAtomList(s, {good, good});
        s.Mol.AtomRecordList.pop_back();
        EXPECT_FALSE(ParseAtomCoordinates(s));
    }
    // A TER serial with leading blanks is read.
    Session s;
    LoadAtomList(s, {"TER      12"});
    ASSERT_TRUE(ParseAtomCoordinates(s));
    EXPECT_EQ(s.Mol.AtomSerial[0], 12);
}

TEST(AtomParsing, NoAtomsLeaveTheZoom) {
    Session s;
    LoadAtomList(s, {"CONECT    1    2"});
    s.View.Zoom = 12;
    s.Menu.SetChecked("AutoCentering", true);
    ASSERT_TRUE(ParseAtomCoordinates(s));
    EXPECT_EQ(s.View.Zoom, 12);
}

TEST(ElementNames, NumbersAndSymbols) {
    EXPECT_EQ(AtomicNumberToAtomName(0), "X");
    EXPECT_EQ(AtomicNumberToAtomName(-1), "X");
    EXPECT_EQ(AtomicNumberToAtomName(87), "X");
    EXPECT_EQ(AtomicNumberToAtomName(1), "H");
    EXPECT_EQ(AtomicNumberToAtomName(17), "Cl");
    EXPECT_EQ(AtomicNumberToAtomName(86), "Rn");
    const std::pair<const char*, int> cases[] = {
        {"CL", 17}, {"Cl", 17}, {"cl", 0}, {"cL", 0},  {"CA", 20}, {"HE", 2},  {"HG", 80}, {"CD", 48},
        {"NE", 10}, {"X", 0},   {"Du", 0}, {"", 0},    {" C", 0},  {"C ", 0},  {"c", 0},   {"W", 74},
        {"RN", 86}, {"Rn", 86}, {"Uuo", 0}, {"U", 0},  {"FE", 26}, {"fe", 0},  {"H", 1},   {"Y", 39},
    };
    for (const auto& [text, z] : cases) EXPECT_EQ(AtomNameToAtomicNumber(text), z) << text;
    for (int z = -2; z <= 90; ++z)
        EXPECT_EQ(AtomNameToAtomicNumber(AtomicNumberToAtomName(z)), z >= 1 && z <= 86 ? z : 0) << z;
}
