#include "io/LoadDispatch.h"

#include <filesystem>

#include "io/CartesianReaders.h"
#include "session/Session.h"
#include "io/CifReader.h"
#include "io/LoadRules.h"
#include "io/Mol2Reader.h"
#include "io/MolfileReader.h"
#include "io/PdbLoader.h"
#include "io/TinkerReader.h"
#include "io/XyzReader.h"

namespace vx {

namespace {

// The readers by extension, in the order they are tried. Each reader adds its
// row here when it is built; until then its files count as of unknown type.
const LoadRow kLoadRows[] = {
    {{".pdb", ".PDB", ".ent", ".ENT"}, &LoadPDB, ContentTest::None},
    {{".out", ".OUT"}, nullptr, ContentTest::Output},
    {{".log", ".LOG"}, nullptr, ContentTest::OutputNoMopac},
    {{".mol", ".MOL"}, &LoadMDLMol, ContentTest::None},
    {{".mol2", ".MOL2"}, &LoadTriposMol2, ContentTest::None},
    {{".xyz", ".XYZ"}, nullptr, ContentTest::Xyz},
    {{".cif", ".CIF"}, &LoadCIF, ContentTest::None},
    {{".cc1", ".cc2", ".CC1", ".CC2"}, &LoadCC12, ContentTest::None},
    {{".vcc", ".VCC"}, &LoadVCC, ContentTest::None},
    // Kinds a menu item of their own reads: handed to it from the command
    // line and a drop on the main window (the application names the
    // commands); of unknown type on the other roads.
    {{".fchk", ".fch", ".FCHK", ".FCH"}, nullptr, ContentTest::Checkpoint},
    {{".cube", ".cub", ".CUBE", ".CUB"}, nullptr, ContentTest::Cube},
    {{".dat", ".pun", ".DAT", ".PUN"}, nullptr, ContentTest::Punch},
    {{".arc", ".ARC"}, nullptr, ContentTest::Archive},
    {{".sdf", ".sd", ".SDF", ".SD"}, nullptr, ContentTest::SdFile},
};

// The readers the content tests choose (null: not built yet); the output
// readers of GAMESS, Firefly, Gaussian and MOPAC are the session's.
ContentLoaders ContentLoadersOf(const Session& s) {
    return {.LoadGAMESS = s.Load.Outputs.LoadGAMESS,
            .LoadGaussian = s.Load.Outputs.LoadGaussian,
            .LoadMOPACOutput4OptGeometry = s.Load.Outputs.LoadMOPACOutput4OptGeometry,
            .LoadFFXYZ = &LoadFFXYZ,
            .LoadTinker = &LoadTinker};
}

}  // namespace

void SelectLoadEngine(Session& s) {
    RunLoadTable(s, ExtensionOf(s.Load.CurrentFileName), kLoadRows, ContentLoadersOf(s), LoadRoad::Dispatch);
    s.FormPaint();
}

void CommandLineWakeUp(Session& s, const std::string& firstArgument, const MenuItemReaders& items) {
    s.Load.CurrentFileName = firstArgument;
    RunLoadTable(s, ExtensionOf(s.Load.CurrentFileName), kLoadRows, ContentLoadersOf(s), LoadRoad::CommandLine,
                 items);
}

void WMDropFiles(Session& s, const std::vector<std::string>& paths, const MenuItemReaders& items) {
    if (paths.empty()) return;
    s.Load.CurrentFileName = paths.front();
    s.Load.LastDropFolder = std::filesystem::path(s.Load.CurrentFileName).parent_path().string();
    s.log.Add(std::string(85, '-'));
    s.log.Add(s.Load.CurrentFileName);
    RunLoadTable(s, ExtensionOf(s.Load.CurrentFileName), kLoadRows, ContentLoadersOf(s), LoadRoad::Drop, items);
    s.FormPaint();
}

}  // namespace vx
