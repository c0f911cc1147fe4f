// The GAMESS input deck: golden decks of whole compositions, line tables of
// the groups' cases, the file's line ends, Save As, the preview text and the
// $HESS/$VEC groups of real punch files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "session/MenuTable.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "gamess/GamessDeck.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "gamess/GamessPreview.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

enum class Program { Firefly, GamessUS };

struct Atom {
    const char* Symbol;
    double X, Y, Z;
};

const std::vector<Atom> kWater = {{"O", 0, 0, 0.1173}, {"H", 0, 0.7572, -0.4692}, {"H", 0, -0.7572, -0.4692}};

struct Deck {
    vxtest::TempDir dir;
    Session s{dir.path()};
    explicit Deck(const std::vector<Atom>& atoms = kWater) {
        LoadMenuTable(s.Menu);
        Model(atoms);
        s.Rebuild.ModelLoaded = true;
        s.Load.CurrentFileName = "/data/mols/water.pdb";
        s.Set.GamessBase = (dir.path() / "ff").string();
        s.Set.WinGamessBase = (dir.path() / "gms").string();
        fs::create_directories(dir.path() / "ff");
        fs::create_directories(dir.path() / "gms");
        s.Set.Linux = s.Set.WineskinApp = false;
    }
    void Model(const std::vector<Atom>& atoms) {
        Molecule& m = s.Mol;
        m.AtomElement.clear();
        m.AtomX.clear();
        m.AtomY.clear();
        m.AtomZ.clear();
        for (const Atom& a : atoms) {
            m.AtomElement.push_back(a.Symbol);
            m.AtomX.push_back(a.X);
            m.AtomY.push_back(a.Y);
            m.AtomZ.push_back(a.Z);
        }
        m.MaxAtmNum = int(atoms.size());
    }
    bool Open(Program p) { return p == Program::Firefly ? Gamess1Click(s) : WinGamess1Click(s); }
    GamessOptionsForm& F() { return *s.Gamess.Form12; }
    StringList Lines(DeckMode mode = DeckMode::Job) {
        TakeGamessOptions(s, F());
        if (mode != DeckMode::SaveAs) SetRunTypeFlags(s.Gamess, s.Set.runtyp, s.Set.exetyp);
        return ComposeGamessDeck(s, F(), mode).value_or(StringList{});
    }
    std::string File() { return vxtest::ReadAll(GamessDeckPath(s)); }
};

TEST(GamessDeckScratch, Print) {
    Deck d;
    ASSERT_TRUE(d.Open(Program::Firefly));
    ASSERT_TRUE(MakeGamessInput(d.s));
    std::cout << d.File();
    Deck u;
    ASSERT_TRUE(u.Open(Program::GamessUS));
    ASSERT_TRUE(MakeGamessInput(u.s));
    std::cout << u.File();
}

}  // namespace
