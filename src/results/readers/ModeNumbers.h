#pragma once
// The normal modes of a frequency output come in blocks, each headed by a
// line of its mode numbers. The readers hold every block to its header: the
// numbers run on from the blocks before it (1, 2, ... in the file), they are
// as many as the block's frequency line holds values, and none lies past the
// 3N modes of the molecule's N atoms. A block repeated, dropped or out of
// sequence, or a header damaged, is then refused instead of shifting every
// mode after it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The mode numbers of a header's text: its blank-separated words, each a
// whole number; nullopt when one is not, or when there is none.
std::optional<std::vector<int>> ModeNumbersOf(std::string_view text);

// Why a block headed by `numbers`, whose frequency line (called `valuesLine`
// in the message, "frequency row") holds `values` values, does not follow the
// `before` modes of the blocks above it within the 3N modes of `atoms` atoms
// (`atomsFrom` names where those stand, "the orientation table at Line 4");
// empty when it does. The caller puts the header's line in front.
std::string ModeNumbersProblem(const std::vector<int>& numbers, size_t values, size_t before, size_t atoms,
                               std::string_view valuesLine, std::string_view atomsFrom);

}  // namespace vx
