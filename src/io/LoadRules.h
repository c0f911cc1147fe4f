#pragma once
// The rules that choose a reader for a file: a table of extensions, and the
// content tests that tell apart the outputs of the quantum chemistry programs
// and the two kinds of XYZ file.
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

// The road a file came by: the command line does nothing for a file of
// unknown type, logs an empty line after the XYZ kind, and does not repaint.
enum class LoadRoad { Dispatch, CommandLine };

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

// Runs at most one reader for `ext` by the rows and content tests: the first
// row listing the extension decides. A file of unknown type (no row, or a
// content test that chose a reader not built) keeps the model on the screen:
// the dispatch road says so in the worksheet, the command line says nothing. Content tests read the file
// into WorkLines; a file that cannot be read is reported and loads nothing.
void RunLoadTable(Session& s, std::string_view ext, std::span<const LoadRow> rows, const ContentLoaders& loaders,
                  LoadRoad road);

}  // namespace vx
