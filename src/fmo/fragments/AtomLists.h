#pragma once
// Lists of atom numbers as the fragmentation engine keeps them: decimal text,
// compared as text ("7", "07" and " 7" are three different items).
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

// MyCustomSort: the items in ascending numeric order, equal values in their
// old order, each rewritten as plain decimal text ("007" -> "7"). An item that
// is not the text of a 32-bit integer throws std::invalid_argument and leaves
// the list as it was.
void MyCustomSort(StringList& group);

// The atom an item names when it is the canonical text of a number in 1..n
// ("7"); 0 for any other text ("07", " 7", "x", "0").
int CanonicalAtom(std::string_view item, int n);

// Per atom 0..n (index 0 unused): 1 when `list` holds the atom's canonical
// text. The membership test of a list in constant time per atom.
std::vector<char> AtomFlags(const StringList& list, int n);

// The numbers 1..n in the order of their decimal texts compared character by
// character ("1", "10", "100", "11", ..., "2", ...), made without comparing texts.
std::vector<int> NumbersInDecimalTextOrder(int n);

// The numbers as decimal text, in their order.
StringList NumbersAsText(const std::vector<int>& numbers);

}  // namespace vx
