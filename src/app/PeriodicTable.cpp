/*
 * Maps an atomic number to a table cell and to two element names. The cell is worked out by
 * arithmetic on period boundaries, while the names come from arrays indexed directly by atomic
 * number.
 */
#include "app/PeriodicTable.h"

#include <array>

namespace vx {

namespace {

// Entry 0 is an unused blank, so the atomic number is the index without subtracting one. kNames
// has the same layout, and both must keep their order and length.
constexpr std::array<std::string_view, kPeriodicTableElements + 1> kKanji = {
    "",   "氫", "氦", "鋰", "鈹", "硼", "碳", "氮", "氧", "氟", "氖", "鈉", "鎂", "鋁", "矽", "磷", "硫", "氯",
    "氬", "鉀", "鈣", "鈧", "鈦", "釩", "鉻", "錳", "鐵", "鈷", "鎳", "銅", "鋅", "鎵", "鍺", "砷", "硒", "溴",
    "氪", "銣", "鍶", "釔", "鋯", "鈮", "鉬", "鎝", "釕", "銠", "鈀", "銀", "鎘", "銦", "錫", "銻", "碲", "碘",
    "氙", "銫", "鋇", "鑭", "鈰", "鐠", "釹", "鉕", "釤", "銪", "釓", "鋱", "鏑", "鈥", "鉺", "銩", "鐿", "鎦",
    "鉿", "鉭", "鎢", "錸", "鋨", "銥", "鉑", "金", "汞", "鉈", "鉛", "鉍", "釙", "砈", "氡"};

constexpr std::array<std::string_view, kPeriodicTableElements + 1> kNames = {
    "", "Hydrogen", "Helium", "Lithium", "Beryllium", "Boron", "Carbon", "Nitrogen", "Oxygen", "Fluorine", "Neon",
    "Sodium", "Magnesium", "Aluminium", "Silicon", "Phosphorus", "Sulfur", "Chlorine", "Argon", "Potassium",
    "Calcium", "Scandium", "Titanium", "Vanadium", "Chromium", "Manganese", "Iron", "Cobalt", "Nickel", "Copper",
    "Zinc", "Gallium", "Germanium", "Arsenic", "Selenium", "Bromine", "Krypton", "Rubidium", "Strontium", "Yttrium",
    "Zirconium", "Niobium", "Molybdenum", "Technetium", "Ruthenium", "Rhodium", "Palladium", "Silver", "Cadmium",
    "Indium", "Tin", "Antimony", "Tellurium", "Iodine", "Xenon", "Caesium", "Barium", "Lanthanum", "Cerium",
    "Praseodymium", "Neodymium", "Promethium", "Samarium", "Europium", "Gadolinium", "Terbium", "Dysprosium",
    "Holmium", "Erbium", "Thulium", "Ytterbium", "Lutetium", "Hafnium", "Tantalum", "Tungsten", "Rhenium", "Osmium",
    "Iridium", "Platinum", "Gold", "Mercury", "Thallium", "Lead", "Bismuth", "Polonium", "Astatine", "Radon"};

}  // namespace

// z must be 1 to 86; there is no range check, and 87 would give column 18, outside the grid.
// Boron, z = 5, is in the row starting at 3: its offset 2 becomes column 2 + 10 = 12.
PeriodicPlace PeriodicTablePlace(int z) {
    if (z <= 2) return {0, z == 1 ? 0 : 17};
    // Periods 2 and 3: two s columns, then the six p columns.
    for (int row = 1, start = 3; row <= 2; ++row, start += 8)
        if (z < start + 8) return {row, z - start < 2 ? z - start : z - start + 10};
    if (z <= 36) return {3, z - 19};
    if (z <= 54) return {4, z - 37};
    if (z <= 56) return {5, z - 55};
    // The lanthanides start under column 2, so 57 gives column 2 and 71 gives column 16. Period 6
    // then resumes at column 3 with 72 and ends at column 17 with 86.
    if (z <= 71) return {7, 2 + (z - 57)};
    return {5, 3 + (z - 72)};
}

// The view points into the constant table, so it stays valid for the whole run; a number outside
// the table gives an empty view.
std::string_view KanjiElementName(int z) {
    return z >= 1 && z <= kPeriodicTableElements ? kKanji[size_t(z)] : std::string_view();
}

std::string_view ElementName(int z) {
    return z >= 1 && z <= kPeriodicTableElements ? kNames[size_t(z)] : std::string_view();
}

}  // namespace vx
