#pragma once
// The rules that choose a reader for a file: a table of extensions, and the
// content tests that tell apart the outputs of the quantum chemistry programs,
// the two kinds of XYZ file, and the checkpoints, cubes and punch files that
// menu items of their own read.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;
using LoaderFn = void (*)(Session&);

// What decides the reader within a row.
enum class ContentTest {
    None,           // the row's loader
    Output,         // the first of GAMESS, Gaussian, MOPAC named in the first 31 lines
    OutputNoMopac,  // the same without MOPAC
    Xyz,            // free-formatted/WebLab or Tinker by the file's last line
    // Kinds a menu item of their own reads; a file named on the command line
    // or dropped on the main window is handed to that item's command when its
    // first lines tell the kind, and otherwise gets a line naming the item.
    // The other roads take them as files of unknown type.
    Checkpoint,     // a Gaussian formatted checkpoint ("Number of atoms" near the top)
    Cube,           // a Gaussian cube: orbitals, density or potential by its first three lines
    Punch,          // a GAMESS punch (its $DATA group first): by its first $CUBE group, else its $VEC group
    Archive,        // a MOPAC archive: no reader; the line points to the run's output
    SdFile,         // an MDL SD file: the Molfile item reads its first record
};

// The commands of the menu items that read formatted checkpoints, cubes,
// GAMESS punch files and SD files, each asking for its file with its own
// dialog. The
// application hands them to the command line and the drop on the main
// window; a null one makes its kind a file of unknown type.
struct MenuItemReaders {
    LoaderFn LoadGaussianFChk4Geometry = nullptr;      // Tools > Load Gaussian > "Formatted Checkpoint for Geometry"
    LoaderFn LoadGaussianCube4MO = nullptr;            // ... > "Cube for MO(s) ( in Single File Mode )"
    LoaderFn LoadGaussianCube4ElDens = nullptr;        // ... > "Cube for Electron Density"
    LoaderFn LoadGaussianCube4ElPot = nullptr;         // ... > "Cube for Electrostatic Potential"
    LoaderFn LoadPunchForMolecularOrbitals = nullptr;  // File > Load New GAMESS > "Punch ... for $VEC/Molecular Orbitals"
    LoaderFn LoadPunchForElDensElPot = nullptr;        // ... > "Punch ... for $CUBE( ElDens and ElPot )"
    LoaderFn LoadPunchForCubeMO = nullptr;             // ... > "Punch ( *.pun ) for $CUBE( Molecular Orbitals )"
    LoaderFn LoadNewMDLMolfile = nullptr;              // File > Load New Structure > "MDL Molfile ( *.mol )"
};

// The readers the content tests choose among; a reader not built yet is null,
// and a file that needs it is treated as a file of unknown type.
struct ContentLoaders {
    LoaderFn LoadGAMESS = nullptr;
    LoaderFn LoadGaussian = nullptr;
    LoaderFn LoadMOPACOutput4OptGeometry = nullptr;
    LoaderFn LoadFFXYZ = nullptr;
    LoaderFn LoadTinker = nullptr;
};

// One row of the table: the extensions it takes, compared exactly with the
// dot and in the path's letter case, and its reader.
struct LoadRow {
    std::vector<std::string_view> Extensions;
    LoaderFn Load = nullptr;
    ContentTest Test = ContentTest::None;
};

// The road a file came by. Every road says in the worksheet why a file
// loads nothing. A file dropped on the main window and the command line hand
// the kinds with a menu item of their own to that item; the command line
// logs an empty line after the XYZ kind and does not repaint, and as it runs
// before any model exists it does not say that the model was kept.
enum class LoadRoad { Dispatch, Drop, CommandLine };

// The extension of a path with its leading dot, in the path's letter case;
// empty when the file name has none.
std::string ExtensionOf(const std::string& path);

// The program an output names first in its first 31 lines: "GAMESS" (also
// for Firefly's banner, "Firefly version"), "Gaussian" or (when allowed)
// "MOPAC", ignoring case, GAMESS before Gaussian before MOPAC within one line;
// empty when none.
std::string OutputProgramOf(const StringList& lines, bool allowMopac);

// True when an XYZ file's last line (trimmed; trailing empty lines do not
// count) has a second blank-separated field containing "." (free-formatted
// or WebLab); false for a Tinker XYZ.
bool IsFreeFormattedXyz(const StringList& lines);

// The kind of a Gaussian cube by its first lines (at least three): a negative
// atom count on line 3 is an orbital cube, else line 1 naming "Potential" or
// "Density" (as the readers of those items test it); None when none of these.
enum class CubeKind { None, Orbitals, Density, Potential };
CubeKind CubeKindOf(const StringList& firstLines);

// The reader a GAMESS punch goes to, by its first $CUBE group (the line after
// it naming "ELECTRON DENSITY", or the second after it "Orbitals #"), else by
// a $VEC group; None when it holds neither. Not a punch: its first line with
// more than white space is not its $DATA group.
enum class PunchKind { NotPunch, None, Orbitals, ElDensElPot, CubeOrbitals };
class PunchScan {
public:
    // The file's lines in order; false once the kind is decided.
    bool Feed(std::string_view line);
    PunchKind Kind() const;

private:
    size_t seen_ = 0;          // lines fed since the first $CUBE line (0: none yet)
    bool started_ = false;     // a line with more than white space was fed
    bool punch_ = false;
    bool vec_ = false;
    PunchKind cube_ = PunchKind::None;
    bool decided_ = false;
};
PunchKind PunchKindOf(const StringList& lines);

// Runs at most one reader for `ext` by the rows and content tests: the first
// row listing the extension decides. A file that loads nothing (no row, a
// content test that chose no reader or a reader not built) keeps the model on
// the screen, and the worksheet says why, naming the file and, where one
// reads it, the menu item. Output and XYZ content tests read the file into
// WorkLines; a file that cannot be read is reported and loads nothing.
void RunLoadTable(Session& s, std::string_view ext, std::span<const LoadRow> rows, const ContentLoaders& loaders,
                  LoadRoad road, const MenuItemReaders& items = {});

}  // namespace vx
