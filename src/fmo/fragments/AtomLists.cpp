#include "fmo/fragments/AtomLists.h"

#include <algorithm>
#include <stdexcept>

namespace vx {

void MyCustomSort(StringList& group) {
    std::vector<int> v;
    v.reserve(group.size());
    for (const std::string& item : group) {
        const auto n = ParseInt(item);
        if (!n) throw std::invalid_argument("'" + item + "' is not a valid integer value");
        v.push_back(*n);
    }
    // Adjacent swaps of strictly greater values only: a stable ascending order.
    std::stable_sort(v.begin(), v.end());
    for (size_t i = 0; i < v.size(); ++i) group[i] = IntToStr(v[i]);
}

int CanonicalAtom(std::string_view item, int n) {
    if (item.empty() || item.size() > 10 || item[0] < '1' || item[0] > '9') return 0;
    long long v = 0;
    for (const char c : item) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    return v <= n ? int(v) : 0;
}

std::vector<char> AtomFlags(const StringList& list, int n) {
    std::vector<char> flags(size_t(std::max(n, 0)) + 1, 0);
    for (const std::string& item : list)
        if (const int a = CanonicalAtom(item, n)) flags[size_t(a)] = 1;
    return flags;
}

std::vector<int> NumbersInDecimalTextOrder(int n) {
    // A preorder walk of the decimal digit tree: each number is followed by
    // its ten-fold extensions before the next number of its own length.
    std::vector<int> out;
    out.reserve(size_t(std::max(n, 0)));
    long long v = 1;
    while (int(out.size()) < n) {
        out.push_back(int(v));
        if (v * 10 <= n) {
            v *= 10;
            continue;
        }
        while (v % 10 == 9 || v + 1 > n) v /= 10;
        ++v;
    }
    return out;
}

StringList NumbersAsText(const std::vector<int>& numbers) {
    StringList out;
    out.reserve(numbers.size());
    for (const int a : numbers) out.push_back(IntToStr(a));
    return out;
}

}  // namespace vx
