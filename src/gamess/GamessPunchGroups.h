#pragma once
// The $HESS and $VEC groups of a GAMESS/Firefly punch file, held for the next
// input deck: File > "Load New GAMESS" > "Get $HESS group ( Hessian Matrix )
// from Gamess Punch ( *.pun/*.dat )" and "Get $VEC group ( MO coefficients )
// from Gamess Punch ( *.pun/*.dat )". The last group of the file is held as it
// stands (s.Gamess.HessGroupLines / VecGroupLines, with VecGroupNorb for the
// orbitals of a $VEC group); the model and the caption stay. A group without
// its "$END" counts as no group, and the lines held before stay.
#include <optional>
#include <string_view>

#include "common/Text.h"

namespace vx {

struct Session;

// The last group that starts with a line containing `marker` ("$HESS",
// "$VEC"; letter case ignored), from that line to the first line at or after
// it that contains "$END"; none when there is no such line or no "$END".
std::optional<StringList> LastPunchGroup(const StringList& lines, std::string_view marker);

// The orbitals of a $VEC group: 100 per run of consecutive lines labelled "0"
// in columns 1-2 (orbitals 100, 200, ...) plus the label of the last line
// before "$END". None when that label is not a number.
std::optional<int> VecGroupOrbitalCount(const StringList& group);

void GetHESSgroupfromGAMESSPunchpun1Click(Session& s);
void GetVECgroupMolecularOrbitalfromGAMESSPunchpun1Click(Session& s);

}  // namespace vx
