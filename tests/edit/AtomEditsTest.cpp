// Atom and bond edits on small models: what the rewritten text holds, the
// lone-atom rule, the undo copy and its caption, and the element properties.
#include <gtest/gtest.h>

#include <functional>

#include "edit/AtomEdits.h"
#include "model/ModelGeometry.h"
#include "edit/WholeMolecule.h"
#include "EditTestSupport.h"
#include "model/ModelFixture.h"

using namespace vx;
using namespace vxtest;

namespace {

// Methane: carbon 1, hydrogens 2-5.
void EditMethane(Session& s) {
    // Conect lists an atom and then its partners. Each bond appears from both ends, so these eight
    // partner entries make the four bonds the tests count.
    Build(s, {{"C", 0, 0, 0}, {"H", 0.63, 0.63, 0.63}, {"H", -0.63, -0.63, 0.63}, {"H", -0.63, 0.63, -0.63},
              {"H", 0.63, -0.63, -0.63}},
          {Conect({1, 2, 3, 4, 5}), Conect({2, 1}), Conect({3, 1}), Conect({4, 1}), Conect({5, 1})});
}

// Ethane: carbons 1 and 2, hydrogens 3-5 on 1 and 6-8 on 2.
void EditEthane(Session& s) {
    Build(s,
          {{"C", 0, 0, 0}, {"C", 1.54, 0, 0}, {"H", -0.36, 1.03, 0}, {"H", -0.36, -0.51, 0.89},
           {"H", -0.36, -0.51, -0.89}, {"H", 1.9, -1.03, 0}, {"H", 1.9, 0.51, 0.89}, {"H", 1.9, 0.51, -0.89}},
          {Conect({1, 2, 3, 4, 5}), Conect({2, 1, 6, 7, 8}), Conect({3, 1}), Conect({4, 1}), Conect({5, 1}),
           Conect({6, 2}), Conect({7, 2}), Conect({8, 2})});
}

// Ten atoms: a chain 1-2-3-5-...-10 and an isolated atom 4.
void TenAtoms(Session& s) {
    // Atom numbers start at 1 and the vector at 0, so atoms[3] is atom 4. It is moved off the
    // chain to (0, 8, 0) and gets no CONECT line.
    std::vector<TestAtom> atoms;
    for (int i = 0; i < 10; ++i) atoms.push_back({"C", 1.5 * i, i % 2 ? 0.5 : 0.0, 0});
    atoms[3] = {"O", 0, 8, 0};
    StringList conect = {Conect({1, 2}), Conect({2, 1, 3}), Conect({3, 2, 5})};
    // Atom 5 has 3 as its lower partner, since 4 is not in the chain, and atom 10 has only 9. That
    // gives eight bonds in all.
    for (int i = 5; i <= 10; ++i)
        conect.push_back(i < 10 ? Conect({i, i == 5 ? 3 : i - 1, i + 1}) : Conect({10, 9}));
    Build(s, atoms, conect);
}

TEST(DeleteAtom, MethaneWithoutCarbonLeavesNothing) {
    Session s;
    EditMethane(s);
    // The log is read from this point on, so messages from building the model are not counted.
    const size_t mark = s.log.Count();
    ExecDeleteAtom(s, 1);
    int lone = 0;
    for (const auto& l : s.log.Since(mark)) lone += l == "Lone atom was found.";
    // Without the carbon all four hydrogens lose their only partner. Each is reported and removed,
    // which leaves an empty model.
    EXPECT_EQ(lone, 4);
    EXPECT_EQ(s.Mol.MaxAtmNum, 0);
    EXPECT_EQ(s.Mol.BondCount, 0);
    EXPECT_EQ(s.Menu["Undo1"].Caption, "Undo -- Delete Atom");
    // The undo copy brings methane back.
    Undo1Click(s);
    EXPECT_EQ(s.Mol.MaxAtmNum, 5);
    EXPECT_EQ(s.Mol.BondCount, 4);
}

TEST(DeleteAtom, EthaneWithoutAHydrogenIsRenumbered) {
    Session s;
    EditEthane(s);
    ExecDeleteAtom(s, 4);
    EXPECT_EQ(s.Mol.MaxAtmNum, 7);
    // Atoms 5 to 8 move down by one, and so must each mention of them: the partners 6, 7 and 8 of
    // carbon 2 become 5, 6 and 7.
    EXPECT_EQ(s.Mol.BondCount, 6);
    EXPECT_EQ(ConectLines(s.Mol.AtomRecordList),
              (StringList{Conect({1, 2, 3, 4}), Conect({2, 1, 5, 6, 7}), Conect({3, 1}), Conect({4, 1}),
                          Conect({5, 2}), Conect({6, 2}), Conect({7, 2})}));
    // Atom 5 of old is atom 4 now, at its old place.
    EXPECT_DOUBLE_EQ(s.Mol.AtomZ[3], -0.89);
}

TEST(DeleteAtom, SmallModelsKeepTheirPartnerlessAtoms) {
    {
        Session s;  // water without its oxygen: no lone-atom rule with three atoms
        Build(s, {{"O", 0, 0, 0}, {"H", 0.96, 0, 0}, {"H", -0.24, 0.93, 0}}, {Conect({1, 2, 3}), Conect({2, 1}),
                                                                          Conect({3, 1})});
        ExecDeleteAtom(s, 1);
        EXPECT_EQ(s.Mol.MaxAtmNum, 2);
        EXPECT_EQ(s.Mol.AtomElement, (std::vector<std::string>{"H", "H"}));
        EXPECT_TRUE(ConectLines(s.Mol.AtomRecordList).empty());
    }
    {
        Session s;  // one of two bonded atoms
        // The smallest bonded model: the atom left has no partner but must not be swept away as a
        // lone atom.
        Build(s, {{"C", 0, 0, 0}, {"O", 1.2, 0, 0}}, {Conect({1, 2}), Conect({2, 1})});
        ExecDeleteAtom(s, 2);
        EXPECT_EQ(s.Mol.MaxAtmNum, 1);
        EXPECT_TRUE(ConectLines(s.Mol.AtomRecordList).empty());
    }
}

TEST(DeleteAtom, NothingPickedChangesNothing) {
    Session s;
    EditEthane(s);
    const StringList before = s.Mol.AtomRecordList;
    // Zero, a negative number and the first number past the eight atoms must be turned down before
    // an undo copy is made, so the Undo entry stays disabled.
    for (int a : {0, -1, 9}) ExecDeleteAtom(s, a);
    EXPECT_EQ(s.Mol.AtomRecordList, before);
    EXPECT_FALSE(s.Menu.Enabled("Undo1"));
}

TEST(DeleteAtom, WithoutBondsDropsTheAtomLine) {
    Session s;
    // No CONECT lines are passed, so the model has no bonds. Were the lone-atom rule applied here,
    // the two sodium atoms would go as well.
    Build(s, {{"Na", 0, 0, 0}, {"Cl", 3, 0, 0}, {"Na", 6, 0, 0}});
    ExecDeleteAtom(s, 2);
    EXPECT_EQ(s.Mol.AtomElement, (std::vector<std::string>{"Na", "Na"}));
    EXPECT_DOUBLE_EQ(s.Mol.AtomX[1], 6);
}

TEST(DeleteAtomRecord, DropsOnlyThatAtomsLinesAndKeepsTheUndoCopy) {
    Session s;
    Build(s, {{"C", 0, 0, 0}, {"O", 1.2, 0, 0}, {"Na", 5, 5, 5}}, {Conect({1, 2}), Conect({2, 1})});
    // Set by hand, so that the check below shows that DeleteAtomRecord itself does not switch Undo
    // on. Unlike ExecDeleteAtom, it leaves the undo copy alone.
    s.Menu.SetEnabled("Undo1", false);
    DeleteAtomRecord(s, 3);
    EXPECT_EQ(s.Mol.MaxAtmNum, 2);
    EXPECT_EQ(s.Mol.BondCount, 1);
    EXPECT_FALSE(s.Menu.Enabled("Undo1"));
    EXPECT_TRUE(s.Mol.UndoRecordList.empty());
}

TEST(AddHydrogen, ToAtomThreeOfTen) {
    Session s;
    TenAtoms(s);
    ExecAddHydrogen(s, 3);
    ASSERT_EQ(s.Mol.MaxAtmNum, 11);
    EXPECT_EQ(s.Mol.AtomElement[10], "H");
    EXPECT_EQ(s.Menu["Undo1"].Caption, "Undo -- Add Hydrogen");
    EXPECT_TRUE(s.Menu.Enabled("Undo1"));
    // The edit leaves its rewritten text in RebuildBuffer. The atom lines come first, so index 10
    // is the line of the new atom 11.
    const StringList& text = s.Mol.RebuildBuffer;
    EXPECT_EQ(text[10].substr(0, 14), "HETATM   11  H");
    const StringList conect = ConectLines(text);
    // CONECT lines stand in atom order, so index 2 belongs to atom 3. The hydrogen joins its
    // partners, and the last line gives the same bond from the hydrogen's side.
    EXPECT_EQ(conect[2], Conect({3, 2, 5, 11}));
    EXPECT_EQ(conect.back(), Conect({11, 3}));
    EXPECT_EQ(s.Mol.BondCount, 9);
    Undo1Click(s);
    EXPECT_EQ(s.Mol.MaxAtmNum, 10);
    EXPECT_EQ(s.Mol.BondCount, 8);
    // The copy serves for one undo; after that the entry is disabled.
    EXPECT_FALSE(s.Menu.Enabled("Undo1"));
}

TEST(AddHydrogen, ToAnIsolatedAtom) {
    Session s;
    TenAtoms(s);
    ExecAddHydrogen(s, 4);
    const StringList conect = ConectLines(s.Mol.RebuildBuffer);
    // Atom 4 had no CONECT line before. Its new one must go in at its place in the order, between
    // those of atoms 3 and 5, and not at the end.
    EXPECT_EQ(conect[3], Conect({4, 11}));
    EXPECT_EQ(conect.back(), Conect({11, 4}));
    // 1.1 Angstrom away from the origin, along the atom's own direction.
    EXPECT_NEAR(s.Mol.AtomY[10], 9.1, 1e-3);
}

TEST(MakeBond, PartnersAscend) {
    Session s;
    std::vector<TestAtom> atoms;
    for (int i = 0; i < 9; ++i) atoms.push_back({"C", 1.4 * i, 0, 0});
    // The CONECT lines are passed out of atom order, and atom 2 already has 1 and 9 as partners.
    // The new partner 7 therefore has to be put between them; adding it at the end would give 1,
    // 9, 7.
    Build(s, atoms, {Conect({2, 1, 9}), Conect({1, 2}), Conect({9, 2})});
    // The higher atom is named first, so the result must not depend on the order of the pair.
    ExecMakeBond(s, 7, 2);
    EXPECT_EQ(s.Menu["Undo1"].Caption, "Undo -- Make Bond");
    const StringList conect = ConectLines(s.Mol.RebuildBuffer);
    EXPECT_NE(std::find(conect.begin(), conect.end(), Conect({2, 1, 7, 9})), conect.end());
    EXPECT_NE(std::find(conect.begin(), conect.end(), Conect({7, 2})), conect.end());
    EXPECT_EQ(s.Mol.BondCount, 3);
    Undo1Click(s);
    EXPECT_EQ(s.Mol.BondCount, 2);
}

TEST(DeleteBond, AnOnlyBondLeavesBothAtoms) {
    Session s;
    Build(s, {{"C", 0, 0, 0}, {"O", 1.2, 0, 0}}, {Conect({1, 2}), Conect({2, 1})});
    // Both atoms lose their only bond, yet both stay: removing a bond from this two-atom model
    // removes no atoms.
    ExecDeleteBond(s, 2, 1);
    EXPECT_EQ(s.Menu["Undo1"].Caption, "Undo -- Delete Bond");
    EXPECT_EQ(s.Mol.MaxAtmNum, 2);
    EXPECT_EQ(s.Mol.BondCount, 0);
    EXPECT_TRUE(ConectLines(s.Mol.RebuildBuffer).empty());
}

TEST(BondEdits, SameOrMissingAtomsSaveNoUndo) {
    Session s;
    EditEthane(s);
    // The same atom twice, zero on either side, and a number beyond the eight atoms. Both edits
    // must return before they save an undo copy or touch a bond.
    for (auto [a, b] : {std::pair{1, 1}, std::pair{0, 2}, std::pair{2, 0}, std::pair{2, 99}}) {
        ExecMakeBond(s, a, b);
        ExecDeleteBond(s, a, b);
    }
    EXPECT_FALSE(s.Menu.Enabled("Undo1"));
    EXPECT_EQ(s.Mol.BondCount, 7);
}

TEST(PrepareChangeAtom, ButtonBySymbol) {
    // Symbols are matched with their case: "Cl" has button 9, but "CL" falls to button 12 like
    // "Fe", which has no button of its own. Button 12 goes with the free text, so Edit1 is filled
    // only there.
    const std::pair<const char*, int> cases[] = {{"H", 1}, {"C", 2}, {"Si", 5}, {"Cl", 9}, {"I", 11},
                                                 {"CL", 12}, {"Fe", 12}};
    for (const auto& [symbol, button] : cases) {
        Session s;
        Build(s, {{"C", 0, 0, 0}, {symbol, 2, 0, 0}});
        PrepareChangeAtom(s, 2);
        EXPECT_EQ(s.ChangeAtom.CheckedButton, button) << symbol;
        EXPECT_EQ(s.ChangeAtom.ChangeAtomElement, symbol);
        EXPECT_EQ(s.ChangeAtom.Edit1, button == 12 ? symbol : "") << symbol;
    }
}

TEST(ElementProperties, SymbolCaseAndColourReference) {
    Session s;
    Build(s, {{"C", 0, 0, 0}, {"Cl", 2, 0, 0}, {"CL", 4, 0, 0}, {"C", 6, 0, 0}, {"C", 8, 0, 0}});
    // Written straight into the element list, past the reading of the records, so that the lookup
    // below meets these exact spellings.
    s.Mol.AtomElement[3] = "cl";
    s.Mol.AtomElement[4] = "Du";
    SetAtomPropertiesByElement(s);
    const ElementProps& cl = s.Elements.Of("Cl");
    const ElementProps& x = s.Elements.E[size_t(ElementTable::kX)];
    const ElementProps& du = s.Elements.E[size_t(ElementTable::kDu)];
    // AtomColor holds pointers into the element table, so addresses are compared, not colour
    // values. "Cl" and "CL" share one entry, while the all-lower-case "cl" gets the kX entry and
    // "Du" has its own.
    EXPECT_EQ(s.Mol.AtomColor[1], &cl.Color);
    EXPECT_EQ(s.Mol.AtomColor[2], &cl.Color);
    EXPECT_EQ(s.Mol.AtomColor[3], &x.Color);
    EXPECT_EQ(s.Mol.AtomColor[4], &du.Color);
    EXPECT_DOUBLE_EQ(s.Mol.AtomCPKRadius[3], x.CPK);
    EXPECT_DOUBLE_EQ(s.Mol.AtomRadius[4], du.Ball);
    EXPECT_DOUBLE_EQ(s.Mol.AtomStickRadius[0], s.Set.StickAtomRadius);
    // Since the atoms point at the table, a changed element colour shows at once, without another
    // SetAtomPropertiesByElement call. It also means the table entries must stay where they are
    // while atoms refer to them.
    s.Elements.Of("C").Color[0] = 0.25f;
    EXPECT_FLOAT_EQ((*s.Mol.AtomColor[0])[0], 0.25f);
}

// Moves made in place reach the undo copy: an Undo after a forced move and a
// deletion gives back the moved molecule, not the one before the move.
TEST(UndoCopy, KeepsMovesMadeInPlace) {
    Session s;
    EditEthane(s);
    // Index 3 is atom 4, a hydrogen read in at z = 0.89. The move changes only the coordinate
    // array, so the atom's text line has to be brought up to date before it is saved for undo.
    s.Mol.AtomZ[3] = 0.5;  // within the tolerance of the XY plane
    AdjustToXYPlane(s);
    EXPECT_EQ(s.Mol.AtomZ[3], 0);
    ExecDeleteAtom(s, 6);
    Undo1Click(s);
    ASSERT_EQ(s.Mol.MaxAtmNum, 8);
    // A copy taken from the old text would give 0.89 here. Atom 5 was outside the tolerance and
    // keeps its -0.89.
    EXPECT_EQ(s.Mol.AtomZ[3], 0);
    EXPECT_DOUBLE_EQ(s.Mol.AtomZ[4], -0.89);
}

TEST(UndoCopy, AtomLinesTakeTheShownCoordinatesAndKeepTheirNames) {
    // Filled by hand without a Session. The TER line takes atom number 2 and so has its own entry
    // in the coordinate arrays, but its text has no coordinates to replace and must come through
    // unchanged.
    Molecule m;
    m.MaxAtmNum = 2;
    m.AtomRecordList = {AtomLine("ATOM", 1, " CA ", "ALA", "A", 1, 1, 2, 3), "TER       2      ALA A   1",
                        Conect({1, 1})};
    m.AtomX = {-10.25, 0};
    m.AtomY = {2, 0};
    m.AtomZ = {3.5, 0};
    UpdateAtomRecordCoordinates(m);
    EXPECT_EQ(m.AtomRecordList[0], AtomLine("ATOM", 1, " CA ", "ALA", "A", 1, -10.25, 2, 3.5));
    EXPECT_EQ(m.AtomRecordList[1], "TER       2      ALA A   1");
}

}  // namespace

namespace {

// A residue read from a PDB file, its TER record and an isolated water
// oxygen: deleting a bonded atom also takes out the dummy atom and the water.
TEST(DeleteAtom, DummyAtomsAndIsolatedWatersOfAProteinGo) {
    Session s;
    // No CONECT lines are given, so the three bonds checked below come from Refresh. The TER
    // record counts as atom 5, which makes six atoms in all.
    s.Mol.RebuildBuffer = {AtomLine("ATOM", 1, " N  ", "GLY", "A", 1, 0, 0, 0),
                           AtomLine("ATOM", 2, " CA ", "GLY", "A", 1, 1.45, 0, 0),
                           AtomLine("ATOM", 3, " C  ", "GLY", "A", 1, 2.0, 1.4, 0),
                           AtomLine("ATOM", 4, " O  ", "GLY", "A", 1, 1.3, 2.4, 0),
                           TerLine(5, "GLY", "A", 1),
                           AtomLine("HETATM", 6, " O  ", "HOH", " ", 2, 9, 9, 9)};
    Refresh(s);
    ASSERT_EQ(s.Mol.MaxAtmNum, 6);
    ASSERT_EQ(s.Mol.BondCount, 3);
    const size_t mark = s.log.Count();
    ExecDeleteAtom(s, 4);
    int lone = 0;
    for (const auto& l : s.log.Since(mark)) lone += l == "Lone atom was found.";
    // One message is for the dummy atom of the TER record, the other for the water oxygen. Neither
    // had a bond before, so the rule also takes atoms that were alone all along.
    EXPECT_EQ(lone, 2);
    EXPECT_EQ(s.Mol.AtomElement, (std::vector<std::string>{"N", "C", "C"}));
    EXPECT_EQ(s.Mol.BondCount, 2);
}

// The removals that copy atom lines as they are take the shown coordinates
// first, so a move made in place survives them.
TEST(UndoCopy, LineCopiesKeepMovesMadeInPlace) {
    // The model has no bonds, and both ways of removing atom 3 drop its line and keep the others
    // as text, without rebuilding them.
    const std::pair<const char*, std::function<void(Session&)>> cases[] = {
        {"record of an atom without CONECT", [](Session& s) { DeleteAtomRecord(s, 3); }},
        {"atom of a model without bonds", [](Session& s) { ExecDeleteAtom(s, 3); }},
    };
    for (const auto& [what, remove] : cases) {
        Session s;
        Build(s, {{"C", 1, 1, 0.4}, {"C", 4, 1, 0.3}, {"Na", 8, 8, 8}});
        // Sets z of atoms 1 and 2 from 0.4 and 0.3 to 0 in the arrays. If the removal copied their
        // lines without first writing the new values in, the old heights would return.
        AdjustToXYPlane(s);
        remove(s);
        ASSERT_EQ(s.Mol.MaxAtmNum, 2) << what;
        EXPECT_EQ(s.Mol.AtomZ[0], 0) << what;
        EXPECT_EQ(s.Mol.AtomZ[1], 0) << what;
    }
}

}  // namespace
