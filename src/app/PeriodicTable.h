#pragma once
// The layout of the periodic tables the program draws: the place of each
// element of atomic number 1 to 86 in the grid of 18 groups and 6 periods
// (the lanthanides in a row of their own below), the element names in
// English, and in traditional Chinese characters for the Kanji table.
#include <string_view>

namespace vx {

inline constexpr int kPeriodicTableElements = 86;
// Row 0..5 the periods; row 7 the lanthanides (La to Lu), whose group-3
// place in period 6 is left empty.
struct PeriodicPlace {
    int Row = 0, Column = 0;
};
PeriodicPlace PeriodicTablePlace(int z);
// The name of element z (1..86) in traditional Chinese characters (UTF-8).
std::string_view KanjiElementName(int z);
// The English name of element z (1..86); empty for any other z.
std::string_view ElementName(int z);

}  // namespace vx
