// The rebuild's per-line phases and the array reset run in slabs of lines on
// threads for a large model: any number of threads gives the same model, the
// same worksheet and the same refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "TestSupport.h"
#include "session/Session.h"
#include "common/Text.h"
#include "io/PdbLoader.h"
#include "model/Rebuild.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// (An atom name shorter than four characters starts in column 14.)
std::string PdbLine(const char* rec, int serial, const std::string& name, char altLoc, const char* res, char chain,
                    int seq, double x, double y, double z) {
    return Format("%-6s%5d %-4s%1s%3s %1s%4d    %8.3f%8.3f%8.3f  1.00  0.00\n",
                  {rec, serial, name.size() < 4 ? " " + name : name, std::string(1, altLoc), res,
                   std::string(1, chain), seq, x, y, z});
}

// Two chains of alanines, glycines and serines (the serine side chains at two
// alternate locations) ended by TER records, a ligand, waters and, when
// `ions`, ions far from everything (they start the rewrite by distance).
std::string Protein(bool ions) {
    struct A {
        const char* name;
        double dx, dy, dz;
    };
    const std::vector<A> backbone = {{"N", 0, 0, 0}, {"CA", 1.46, 0, 0}, {"C", 2.0, 1.42, 0}, {"O", 1.3, 2.4, 0}};
    std::string t;
    int serial = 0;
    for (char chain : {'A', 'B'}) {
        const double y0 = chain == 'A' ? 0 : 12;
        for (int r = 1; r <= 9; ++r) {
            const char* res = r % 3 == 1 ? "ALA" : r % 3 == 2 ? "GLY" : "SER";
            const double x0 = 3.8 * r;
            for (const A& a : backbone)
                t += PdbLine("ATOM", ++serial, a.name, ' ', res, chain, r, x0 + a.dx, y0 + a.dy, a.dz);
            if (r % 3 != 2) t += PdbLine("ATOM", ++serial, "CB", ' ', res, chain, r, x0 + 1.9, y0 - 0.8, 1.2);
            if (r % 3 == 0)
                for (char alt : {'A', 'B'}) {
                    const double z = alt == 'A' ? 1.6 : 0.4;
                    t += PdbLine("ATOM", ++serial, "OG", alt, res, chain, r, x0 + 3.2, y0 - 0.8, z);
                }
        }
        t += Format("TER   %5d      SER %1s   9\n", {++serial, std::string(1, chain)});
    }
    const A ligand[] = {{"C1", 0, 0, 0}, {"C2", 1.5, 0, 0}, {"O1", 2.2, 1.1, 0}, {"N1", 2.2, -1.2, 0}};
    for (const A& a : ligand) t += PdbLine("HETATM", ++serial, a.name, ' ', "LIG", 'C', 1, 10 + a.dx, 30 + a.dy, a.dz);
    for (int w = 0; w < 12; ++w) {
        const double x = 4.0 * w;
        t += PdbLine("HETATM", ++serial, "O", ' ', "HOH", 'W', w + 1, x, -20, 0);
        t += PdbLine("HETATM", ++serial, "H1", ' ', "HOH", 'W', w + 1, x + 0.96, -20, 0);
        t += PdbLine("HETATM", ++serial, "H2", ' ', "HOH", 'W', w + 1, x - 0.24, -19.07, 0);
    }
    if (ions)
        for (int k = 0; k < 6; ++k)
            t += PdbLine("HETATM", ++serial, k % 2 ? "CL  " : "NA  ", ' ', k % 2 ? " CL" : " NA", 'I', k + 1, 9.0 * k,
                         -40, 9);
    return t;
}

// Every element of the table once, named by its symbol in columns 13-14.
std::string EveryElement() {
    std::string t;
    for (int z = 1; z <= 86; ++z) {
        const std::string symbol = AtomicNumberToAtomName(z);
        // (No residue name: the line names its element as the program's
        // own element lines do; in a residue, "HE" of "UNK" is a hydrogen.)
        std::string line = PdbLine("HETATM", z, "", ' ', "", ' ', 1, 3.0 * (z % 10), 3.0 * (z / 10), 0);
        line.replace(12, 2, symbol.size() == 1 ? " " + symbol : symbol);
        t += line;
    }
    return t;
}

// The text with the X field of the atom line numbered `serial` replaced.
std::string WithX(const std::string& text, int serial, const std::string& field) {
    std::string out;
    for (size_t b = 0; b < text.size();) {
        const size_t e = text.find('\n', b) + 1;
        std::string line = text.substr(b, e - b);
        if (Col(line, 1, 6) != "TER   " && ParseInt(Col(line, 7, 11)) == serial) line.replace(30, 8, field);
        out += line;
        b = e;
    }
    return out;
}

// A model as a thread count built it: the molecule (colours apart: they point
// into the session's element table) and everything the worksheet says.
struct Built {
    Molecule mol;
    std::vector<RGBA> colors;
    StringList log;
    double zoom = 0;
};

Built ThreadsLoad(const std::string& text, int threads, int loads, bool rewrite) {
    vxtest::TempDir home;
    Session s{home.path()};
    s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
    // Unbonded atoms beyond the allowed count start the rewrite by distance
    // and its nested rebuild.
    s.Set.AllowedIsolatedAtoms = rewrite ? 3 : 1000000;
    s.Rebuild.Threads = threads;
    const fs::path file = home / "model.pdb";
    vxtest::WriteText(file, text);
    for (int k = 0; k < loads; ++k) {
        // A load over a model of as many atoms finds every array sized, and
        // holding what the user set on those atoms.
        for (auto* marks : {&s.Mol.OniomLayer, &s.Mol.SimommLayer, &s.Mol.FragMarkA, &s.Mol.FragMarkB})
            std::fill(marks->begin(), marks->end(), SharedText("H"));
        s.Mol.AtomVisible.assign(s.Mol.AtomVisible.size(), false);
        s.Load.CurrentFileName = file.string();
        LoadPDB(s);
    }
    Built b{s.Mol, {}, s.log.Lines(), s.View.Zoom};
    // A line that names the file names it by the session's own folder.
    for (std::string& line : b.log)
        if (const size_t at = line.find(file.string()); at != std::string::npos) line.replace(at, file.string().size(), "model.pdb");
    for (RGBA*& c : b.mol.AtomColor) {
        b.colors.push_back(c ? *c : RGBA{-1, -1, -1, -1});
        c = nullptr;
    }
    return b;
}

}  // namespace

TEST(RebuildThreads, AnyThreadCountGivesOneModel) {
    const std::string protein = Protein(false), withIons = Protein(true);
    const int last = 9 * 4 * 2 + 6 * 2 + 6 * 2 + 2 + 4 + 36;  // the last water hydrogen
    const std::string unreadable = "   x.yz ", unwritable = "  1.0e30";
    struct Case {
        const char* name;
        std::string text;
        int loads;
        bool rewrite;
        int atoms;         // of the model built; 0: refused
        std::string wide;  // the atom a refusal names for a value too wide, "" for none
    } cases[] = {
        {"protein, ligand and waters", protein, 1, false, last, ""},
        {"loaded twice", protein, 2, false, last, ""},
        {"rewritten by distance", protein, 1, true, last, ""},
        {"ions, rewritten by distance, loaded twice", withIons, 2, true, last + 6, ""},
        {"every element", EveryElement(), 1, false, 86, ""},
        {"an unreadable line early, a value too wide late", WithX(WithX(protein, 3, unreadable), last - 2, unwritable),
         1, false, 0, ""},
        {"a value too wide early, an unreadable line late", WithX(WithX(protein, 3, unwritable), last - 2, unreadable),
         1, false, 0, "3"},
        {"a value too wide late only", WithX(protein, last - 2, unwritable), 1, true, 0, IntToStr(last - 2)},
    };
    const auto has = [](const StringList& log, const std::string& text) {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Built one = ThreadsLoad(c.text, 1, c.loads, c.rewrite);
        if (c.loads > 1) {
            const Built once = ThreadsLoad(c.text, 1, 1, c.rewrite);
            EXPECT_TRUE(one.mol == once.mol);
        }
        EXPECT_EQ(one.mol.MaxAtmNum, c.atoms);
        if (c.atoms == 0) {
            EXPECT_TRUE(has(one.log, "The model on the screen was kept."));
            EXPECT_EQ(has(one.log, "has a coordinate"), !c.wide.empty());
            // The line that does not read is named only where it stopped the load.
            EXPECT_EQ(has(one.log, "does not read as a number"), c.wide.empty());
            if (!c.wide.empty()) {
                EXPECT_TRUE(has(one.log, "Atom #" + c.wide + " has a coordinate (1E30)"));
            }
        } else {
            // (The elements stand apart, unbonded, without residues.)
            const bool residues = c.text != EveryElement();
            EXPECT_EQ(one.mol.BondCount > 0, residues);
            EXPECT_EQ(one.mol.ResSeqPDB.size(), residues ? 18u : 0u);
        }
        EXPECT_EQ(has(one.log, "Making bond to isolated atom..."), c.rewrite && c.atoms > 0);
        for (int threads : {2, 5}) {
            SCOPED_TRACE(threads);
            const Built many = ThreadsLoad(c.text, threads, c.loads, c.rewrite);
            EXPECT_TRUE(one.mol == many.mol);
            EXPECT_EQ(one.mol.AtomElement, many.mol.AtomElement);
            EXPECT_EQ(one.mol.ResidueAtomLists, many.mol.ResidueAtomLists);
            EXPECT_EQ(one.mol.ConectRecordList, many.mol.ConectRecordList);
            EXPECT_EQ(one.colors, many.colors);
            EXPECT_EQ(one.log, many.log);
            EXPECT_EQ(one.zoom, many.zoom);
        }
    }
    // The element of each line is the one its symbol names, whatever the
    // picks met before it.
    const Built elements = ThreadsLoad(EveryElement(), 3, 1, false);
    ASSERT_EQ(elements.mol.AtomElement.size(), 86u);
    for (int z = 1; z <= 86; ++z) EXPECT_EQ(elements.mol.AtomElement[size_t(z - 1)], AtomicNumberToAtomName(z)) << z;
}

TEST(RebuildThreads, AtomListsWithOtherLinesReadAlike) {
    // Phases 1 and 2 on atom lists as the extraction and the rewrite leave
    // them, and on lists whose atom lines are not all first.
    std::vector<std::string> atoms;
    for (int i = 1; i <= 12; ++i) {
        const char* rec = i % 4 ? "ATOM  " : "HETATM";
        atoms.push_back(vxtest::AtomLine(rec, i, i % 2 ? " CA " : " N  ", "GLY", "A", (i + 1) / 2, 1.5 * i, 0.5 * i, 0));
    }
    const std::string conect = "CONECT    1    2";
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int extra;  // atom lines beyond (or, negative, short of) the atom count
        bool read;
    } cases[] = {
        {"atom lines first", atoms, 0, true},
        {"CONECT lines after them", {}, 0, true},
        {"a CONECT line among them", {}, 0, true},
        {"an atom line more than the atoms", {}, 1, false},
        {"an atom line short", atoms, -1, false},
    };
    cases[1].lines = atoms;
    cases[1].lines.insert(cases[1].lines.end(), 6, conect);
    cases[2].lines = atoms;
    cases[2].lines.insert(cases[2].lines.begin() + 5, conect);
    cases[3].lines = cases[1].lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = [&](int threads) {
            Session s;
            s.Rebuild.Threads = threads;
            vxtest::LoadAtomList(s, c.lines);
            if (c.extra > 0) s.Mol.AtomRecordList.push_back(atoms[0]);
            if (c.extra < 0) s.Mol.AtomRecordList.pop_back();
            const bool ok = ParseAtomCoordinates(s) && ParseATOMRecord(s);
            for (RGBA*& color : s.Mol.AtomColor) color = nullptr;
            return std::make_pair(ok, s.Mol);
        };
        const auto [ok, one] = read(1);
        EXPECT_EQ(ok, c.read);
        if (ok) {
            EXPECT_EQ(one.AtomSerial[11], 12);
        }
        for (int threads : {3, 4}) {
            const auto [okMany, many] = read(threads);
            EXPECT_EQ(okMany, ok) << threads;
            if (ok) {
                EXPECT_TRUE(one == many) << threads;
            }
        }
    }
}

TEST(SharedText, StoredTextsAreFoundWithoutStoringNewOnes) {
    // (A text no other test stores.)
    const std::string text = "RbThr-" + std::to_string(reinterpret_cast<uintptr_t>(&text) % 100000);
    EXPECT_FALSE(SharedText::Stored(text).has_value());
    EXPECT_FALSE(SharedText::Stored(text).has_value());
    const SharedText stored(text);
    const auto found = SharedText::Stored(text);
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(*found == stored);  // the very copy
    EXPECT_EQ(&found->str(), &stored.str());
    EXPECT_TRUE(SharedText::Stored("")->empty());
}
