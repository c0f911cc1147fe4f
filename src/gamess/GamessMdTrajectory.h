#pragma once
// GAMESS MD trajectories (".trj"): File > "Load New GAMESS" > "Gamess MD (
// *.trj )" reads every step into the MD tables (s.Md) with the bonds the
// model would have at that step, writes every step as MD_<s>.pdb into the
// folder named after the file plus "_MD", and shows the last step.
//
// The whole file is parsed before anything changes; each step's bonds come
// from the bond rule in memory (no rebuild per step), equal to what a rebuild
// of the step's file gives.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "common/Text.h"
#include "gamess/PathTables.h"

namespace vx {

struct Session;
struct Settings;

// A trajectory as read: the tables without the bonds, and the element of
// every atom (from the atomic numbers of step 0).
struct MdTrajectory {
    MdTables Tables;
    std::vector<std::string> Element;
};

// Parses the lines of a trajectory file (N in line 0; blocks of N + 2 lines:
// count, energy line, atom lines). False with `why` naming the line (from 1)
// when a field is not a number or the file ends inside a step.
bool ParseGamessMdTrajectory(const StringList& lines, MdTrajectory& out, std::string& why);

// The bonds of one step as the rebuild of its step file makes them: the
// pairs of the bond rule on the full-precision coordinates (also its CONECT
// lines) in bond-list order, and length and angles from the coordinates as
// the step file holds them ("%8.3f").
struct MdStepBonds {
    std::vector<std::pair<int, int>> Pairs;  // 0-based, lower end first, ascending
    std::vector<double> Length;
    std::array<std::vector<double>, 2> Angles;
};
MdStepBonds ComputeMdStepBonds(const Settings& set, const std::vector<std::string>& element,
                               const std::vector<double>& x, const std::vector<double>& y,
                               const std::vector<double>& z);

// The loader body: reads CurrentFileName.
void LoadGamessMdFile(Session& s);
// LoadGamessMDTrajectory: its own dialog, then the loader (menu item
// "GamessMDxyztrj1").
void LoadGamessMDTrajectory(Session& s);

}  // namespace vx
