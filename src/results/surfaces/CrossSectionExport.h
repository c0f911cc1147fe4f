#pragma once
// The contour map of the slab: the cube grid points inside the slab with
// their in-plane coordinates, the gnuplot data and command files, the wire
// model of the bonds in the same plane, and the job script that runs gnuplot
// on them and waits for it. gnuplot draws both as PNG pictures, which the
// program shows, and saves them as PostScript files. The files go to the gnuplot job folder
// ("Jobs/gnuplot" under the program folder); GnuplotBase and GnuplotExeName
// name the program.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/Text.h"
#include "results/surfaces/CrossSection.h"

namespace vx {

struct Session;

inline constexpr const char* kTooFewCubePoints =
    "The number of cube data in the cross section\r\nis too small ( < 20 ) to generate a contour plot.\r\n"
    "Please set the cross section properly.";
inline constexpr int kMinContourPoints = 20;
inline constexpr const char* kCubePointsInOneRow =
    "The cube data in the cross section\r\nlie in one row ( fewer than two rows ) and cannot make a contour plot.\r\n"
    "Please set the cross section properly.";

// The grid as the selection reads it: counts, origin and steps in bohr, and
// the value at an index triple.
struct SlabGrid {
    int NX = 0, NY = 0, NZ = 0;
    double OriginX = 0, OriginY = 0, OriginZ = 0, StepX = 0, StepY = 0, StepZ = 0;
    std::function<double(int, int, int)> Value;
};

// A grid point inside the slab: its indices, its in-plane coordinates
// (Angstrom, from the slab's centre) and its value.
struct SlabGridPoint {
    int I = 0, J = 0, K = 0;
    double U = 0, V = 0, Value = 0;
};

// The grid point (i, j, k) in Angstrom.
SlabPoint GridPointAngstrom(const SlabGrid& g, int i, int j, int k);

// The points inside the slab, X index outermost and Z innermost: a point is
// inside when it lies on the inner side of all six faces (on a face counts
// as inside; a value that is not a number leaves it out).
std::vector<SlabGridPoint> FindCubeDataInCrossSec(const CrossSectionSlab& slab, const SlabGrid& g);

// Whether the points lie in one row: all on one line of the slab's plane
// (within a ten-thousandth of an Angstrom), so that no map can be drawn.
bool InOneRow(const std::vector<SlabGridPoint>& points);

// The grid the extraction cuts: the orbital shown by the cube orbital viewer
// while its lobes are shown, the main cube grid otherwise. No value function
// when that grid is not loaded in the shape of the counts.
SlabGrid CrossSectionGridOf(const Session& s);

// "<base>.dat": u, v and the value, "%15.6f%2s%15.6f%2s%15.6f".
StringList ContourDataLines(const std::vector<SlabGridPoint>& points);

// "<base>_Wire.dat": every bond as its two atoms' (u, v) ("%15.6f%2s%15.6f"),
// from the slab's centre like the contour points, each after "#<n>" and
// followed by an empty line. Bonds naming an atom the copy does not hold are
// left out and counted in `skipped`.
StringList WireDataLines(const CrossSectionSlab& slab, const std::vector<double>& x, const std::vector<double>& y,
                         const std::vector<double>& z, const std::vector<std::vector<int>>& bondList, int bondCount,
                         int& skipped);

struct GnuplotOptions {
    std::string Levels = "40", Order = "10", Dgrid3d = "20", ScaleZ = "1.5";
    bool Pm3d = false;  // "set  pm3d  at  b"
};

// "Vexil.plt" and "Vexil_Wire.plt" for the data files of `base`.
StringList ContourCommandLines(const std::string& base, const GnuplotOptions& o);
StringList WireCommandLines(const std::string& base);

// "Vexil_Png.plt": the contour map drawn into "<base>.png" by "Vexil.plt"
// (whose pause returns on the empty input and whose end writes the
// PostScript file), then, from a fresh state, the wire model into
// "<base>_Wire.png" by "Vexil_Wire.plt" (which writes "<base>_Wire.ps"). The
// pictures are the ones the program shows; the PNG terminal is the cairo one
// where gnuplot has it.
inline constexpr int kContourPictureSize = 560;  // pixels, square
StringList PictureCommandLines(const std::string& base);

// The job script: into the job folder, then gnuplot on "Vexil_Png.plt" with
// an empty input. A folder or program that a quoted word cannot hold gives a
// refusal instead.
struct GnuplotScript {
    StringList Lines;
    std::string Refusal;
};
GnuplotScript MakeGnuplotScript(const std::string& folder, const std::string& program);

// What the too-few-points message adds: where the grid lies, as its box in
// Angstrom, or that no grid is loaded.
std::string GridBoxText(const SlabGrid& g);

// Why a base name cannot name the data files (a character that gnuplot's
// quoted file names or a file name cannot hold); empty when it can.
std::string BaseNameRefusal(const std::string& base);

// Jobs/gnuplot under the program folder (session/JobFolders.h).
std::filesystem::path GnuplotJobFolder(const Session& s);
// GnuplotBase joined with GnuplotExeName.
std::string GnuplotProgram(const Session& s);

// The window that shows the contour map and the wire model gnuplot drew
// (its form name, not one of the numbered forms).
inline constexpr const char* kContourMapForm = "FormContourMap";
inline constexpr const char* kContourMapCaption = "Cross Section Contour Map";

// The extraction lets the pictures of the last one go first, so a refused or
// failed extraction leaves the controller with none. Then: the points inside
// the slab (fewer than 20, or all in one row as where the slab only grazes
// the grid: the message, with where the grid lies, and nothing written), the
// in-plane work arrays,
// the six files, then gnuplot, waited for while the window events run. A file
// that cannot be written is named in a message; later files and gnuplot are
// then skipped. After gnuplot, a worksheet line names the PostScript file and
// the picture of the map (and one the wire model's); the pictures go to the
// controller and the contour map window is shown. A picture gnuplot did not
// write is named in the worksheet instead.
void ExtractCrossSection(Session& s, CrossSectionController& c);

}  // namespace vx
