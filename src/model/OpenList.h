#pragma once
// Positions 0 .. n-1 that close one by one for good, for scans that skip the
// closed ones (the atoms that have all their partners): Find(p) is the first
// position at or after p still open, n when there is none; the paths are
// halved as they are walked, so a scan stays near linear.
#include <cstddef>
#include <vector>

namespace vx {

struct OpenList {
    std::vector<int> next;
    explicit OpenList(std::size_t n) : next(n + 1) {
        for (std::size_t i = 0; i <= n; ++i) next[i] = int(i);
    }
    int Find(int p) {
        int r = p;
        while (next[std::size_t(r)] != r) r = next[std::size_t(r)];
        while (next[std::size_t(p)] != r) {
            const int n = next[std::size_t(p)];
            next[std::size_t(p)] = r;
            p = n;
        }
        return r;
    }
    void Close(int p) { next[std::size_t(p)] = p + 1; }
};

}  // namespace vx
