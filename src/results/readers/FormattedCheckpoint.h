#pragma once
// Gaussian formatted checkpoints (".fch", ".fchk"): Tools > Load Gaussian >
// "Formatted Checkpoint for Geometry", "... for IRC" and "... for Trajectory".
//
// A checkpoint is text of labelled sections. The geometry reader reads two
// arrays by the array section rule (type letter in column 44, the count in
// columns 52-61, six integers in 12 columns or five reals in 16 columns a
// line). The IRC and trajectory readers find their sections by label text,
// read integers in 10 columns from column 3 and the reals of a section from
// the line after its label to the line before the next label of their group.
//
// Every reader parses the whole file before anything changes: a section that
// is missing, short, cut or holds a field that is no number is named with its
// line in the worksheet, and the model, the tables and the point files stay.
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct Session;

// The lines of a text as views (CR LF, LF or a lone CR end a line).
std::vector<std::string_view> CheckpointLines(std::string_view text);

// The readers (the frame's dialog first).
void LoadGaussianFChk4Geometry(Session& s);
void LoadGaussianFChk4IRC(Session& s);
void LoadGaussianFChk4Trajectory(Session& s);

// A number of a checkpoint field (blanks around it allowed), "." as the
// decimal separator and an optional exponent; false when it is no finite
// number. Gives the correctly rounded value.
bool CheckpointReal(std::string_view field, double& out);

}  // namespace vx
