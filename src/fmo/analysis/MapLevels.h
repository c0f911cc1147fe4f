#pragma once
// The predefined levels of the FMO 2D maps: ten boundaries for each of
// thirteen quantities, the comment and the two levels editors' remembered
// places, as one record that both map windows read from FMO2DMap.ini and
// both levels editors change in place and save.
#include <array>
#include <string>

namespace vx {

class IniFile;

// Ten levels: _5, _4, _3, _2, _1, _M1 .. _M5 (distance: R_10 .. R_1).
using LevelSet = std::array<double, 10>;

enum LevelSetId { kTotSet, kEesSet, kEexSet, kEctmixSet, kEdispSet, kGsolSet, kEbsSet, kErcSet, kQSet, kRSet,
                  kEEESet, kdDVSet, kDeltaQSet, kLevelSetCount };
// "Tot", "Ees", ... "DeltaQ": the key prefix and section stem of a set.
const char* LevelSetName(int set);
// The set of a prefix ("Tot" .. "DeltaQ"), -1 for anything else.
int LevelSetOf(const std::string& name);
// Its ten key names in store order (Tot_5 .. Tot_M5, R_10 .. R_1).
std::array<std::string, 10> LevelKeys(int set);

// The two levels editors: the PIEDA map's (Form126) and the partition-analysis map's (Form161).
enum class LevelsEditorId { Pieda, PartitionAnalysis };

struct MapLevels {
    std::array<LevelSet, kLevelSetCount> Set{};
    std::string Comment_Levels = "My predefined levels #1";
    int Form126_Top = 450, Form126_Left = 680;
    int Form161_Top = 450, Form161_Left = 680;
};
MapLevels DefaultMapLevels();

// FMO2DMap.ini as a map window reads it at its creation: the place of its
// own editor, the comment and the thirteen sets, each key with its default
// (also for a value that is not a finite number). The other editor's place
// is left as it was.
void ReadMapLevels(const IniFile& ini, LevelsEditorId editor, MapLevels& m);
MapLevels ReadMapLevels(const IniFile& ini);

// The save of a levels editor: its place (top, left), the comment and the ten
// edited sets, in that order; the sets "Gsol", "Ebs" and "Erc" are never
// written and every other key and section stays as it was. The file is
// written whole or not at all: the result is empty, or the message naming
// the file that could not be written.
std::string SaveMapLevels(IniFile& ini, LevelsEditorId editor, int top, int left, const MapLevels& m);

}  // namespace vx
