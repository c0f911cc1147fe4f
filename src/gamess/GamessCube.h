#pragma once
// Electron density and electrostatic potential tabulated in the $CUBE groups
// of a GAMESS punch file: File > "Load New GAMESS" > "Punch ( *.pun/*.dat )
// for $CUBE( ElDens and ElPot )". The cube group's atoms become the model and
// the grids the density and potential grids of the isosurface viewer.
//
// Everything is read before anything changes: a group cut short, too few
// value lines or a field that is not a number leaves the model and the grids
// as they were, with a message naming the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;

// The head of a $CUBE group: atom count, origin and steps (bohr, as in the
// file), point counts.
struct CubeHeader {
    int N = 0, NX = 0, NY = 0, NZ = 0;
    double Origin[3] = {0, 0, 0}, Step[3] = {0, 0, 0};
};

struct OrbitalState;

// The grid counts, origin and steps of `h` as the grid variables of `o`, in
// bohr as read.
void StoreCubeShape(const CubeHeader& h, OrbitalState& o);

// The line readers take the lines as a StringList or as views into the
// file's text (std::vector<std::string_view>).

// The head of the group whose "$CUBE" line is `marker`. False with `why`.
template <class Lines>
bool ReadCubeHeader(const Lines& lines, size_t marker, CubeHeader& h, std::string& why);

// The NX * NY * NZ values from line `first` on (rows of NZ values in fields of
// 13 columns, six to a line, each row on new lines), X outermost and Z
// fastest, into `values`; `lo` and `hi` are the smallest and largest value,
// both starting at 0. False with `why` when a line is missing or a field is
// not a number.
template <class Lines>
bool ReadCubeValues(const Lines& lines, size_t first, const CubeHeader& h, std::vector<double>& values,
                    double& lo, double& hi, std::string& why);

// The reader under both grids: `rows` rows of `rowLength` values each, every
// row starting on a new line and filling lines of six 13-column fields (the
// last line of a row holds the rest), into `values` in file order. The lines
// are counted before the array is sized, once; `values` is left empty when a
// line is missing or a field is not a number.
template <class Lines>
bool ReadCubeRows(const Lines& lines, size_t first, int64_t rows, int64_t rowLength, std::vector<double>& values,
                  double& lo, double& hi, std::string& why);

// The first `n` (at most six) values of a cube value line, fields of 13
// columns from column 1, into out[0] .. out[n - 1]; the number of fields read
// before one that is no number (n when all are). The punch grids and the
// Gaussian cube readers read their value lines with it.
size_t ReadCubeValueLine(std::string_view line, size_t n, double* out);

// Empty, or why the value in field `f` (from 0) of `line`, the last value of
// a grid and the last thing in its file, is cut short (a job that died
// mid-write): it ends before its 13 columns and lacks the exponent or the
// decimals of the value before it (field f - 1, or for the first field the
// last of `previous`, the line before). A sound value fills its columns.
std::string CubeLastValueCut(std::string_view line, size_t f, std::string_view previous);

// A number in the columns [col0, col0 + width) of a line (counted from 0),
// blanks around it allowed, an exponent too; false for anything else and for
// a field past the end of the line.
bool CubeNumberField(std::string_view line, size_t col0, size_t width, double& v);

// The menu item.
void LoadNewGAMESSPunchpunforElDensElPot1Click(Session& s);
// The reader on CurrentFileName (after the dialog).
void LoadGamessPunchElDensElPot(Session& s);

}  // namespace vx
