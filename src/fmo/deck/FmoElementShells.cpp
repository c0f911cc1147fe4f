#include "fmo/deck/FmoElementShells.h"

#include "fmo/deck/FmoDataShells.h"

namespace vx {

bool GamessKeywordCovers(std::string_view, int) { return false; }
bool GamessPolarisationCovers(std::string_view, int) { return false; }
bool GamessDiffuseCovers(std::string_view, int) { return false; }

std::span<const std::string_view> WrittenOutShells(std::string_view, std::string_view) { return {}; }
size_t WrittenOutPolarisationLines(std::string_view, std::string_view) { return 0; }

int ShellFunctions(std::span<const std::string_view>) { return 0; }

std::string_view DiffuseExponent(std::string_view symbol, std::string_view) { return DiffuseExponent(symbol); }
bool DiffuseKnown(std::string_view, std::string_view) { return false; }
std::string DiffuseLine(std::string_view symbol, bool allAtoms, std::string_view) { return DiffuseLine(symbol, allAtoms); }

}  // namespace vx
