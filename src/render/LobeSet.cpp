/*
 * Takes over new point and mesh arrays for the two lobes of a set and brings their lengths into
 * line on the way in. Arrays arrive by value and are moved into place, so a caller that moves its
 * own in pays for no copy. Each replacement stamps the set with a fresh generation, and copying a
 * whole set is built from the same replacements.
 */
#include "render/LobeSet.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace vx {

uint64_t NextLobeGeneration() {
    // Counting starts at 1, so 0 remains the mark of a set never filled; the atomic step gives two
    // threads different numbers.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

namespace {

void Points(std::vector<double>& X, std::vector<double>& Y, std::vector<double>& Z, std::vector<double> x,
            std::vector<double> y, std::vector<double> z) {
    // The shortest array decides: lengths 5, 5 and 4 leave 4 points, and the surplus tails are
    // dropped.
    const size_t n = std::min({x.size(), y.size(), z.size()});
    x.resize(n);
    y.resize(n);
    z.resize(n);
    X = std::move(x);
    Y = std::move(y);
    Z = std::move(z);
}

void Mesh(LobeSet::Rows& X, LobeSet::Rows& Y, LobeSet::Rows& Z, int& count, LobeSet::Rows x, LobeSet::Rows y,
          LobeSet::Rows z, int n) {
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    size_t shortest = size_t(std::max(n, 0));
    for (const auto* r : {&x, &y, &z}) shortest = std::min({shortest, (*r)[0].size(), (*r)[1].size()});
    X = std::move(x);
    Y = std::move(y);
    Z = std::move(z);
    count = int(shortest);
}

LobeSet::Rows Head(const LobeSet::Rows& r, int count) {
    LobeSet::Rows out;
    for (int e = 0; e < 2; ++e) {
        const size_t n = std::min(size_t(std::max(count, 0)), r[size_t(e)].size());
        out[size_t(e)].assign(r[size_t(e)].begin(), r[size_t(e)].begin() + std::ptrdiff_t(n));
    }
    return out;
}

}  // namespace

void LobeSet::ReplacePlusPoints(std::vector<double> x, std::vector<double> y, std::vector<double> z) {
    Points(LobePlusX, LobePlusY, LobePlusZ, std::move(x), std::move(y), std::move(z));
    Generation = NextLobeGeneration();
}

void LobeSet::ReplaceMinusPoints(std::vector<double> x, std::vector<double> y, std::vector<double> z) {
    Points(LobeMinusX, LobeMinusY, LobeMinusZ, std::move(x), std::move(y), std::move(z));
    Generation = NextLobeGeneration();
}

void LobeSet::ReplacePlusMesh(Rows x, Rows y, Rows z, int count) {
    Mesh(MeshPlusX, MeshPlusY, MeshPlusZ, MeshPlusCount, std::move(x), std::move(y), std::move(z), count);
    Generation = NextLobeGeneration();
}

void LobeSet::ReplaceMinusMesh(Rows x, Rows y, Rows z, int count) {
    Mesh(MeshMinusX, MeshMinusY, MeshMinusZ, MeshMinusCount, std::move(x), std::move(y), std::move(z), count);
    Generation = NextLobeGeneration();
}

void LobeSet::CopyFrom(const LobeSet& o) {
    // A self-copy would take new generations and make a drawer upload unchanged vertices again.
    if (&o == this) return;
    ReplacePlusMesh(Head(o.MeshPlusX, o.MeshPlusCount), Head(o.MeshPlusY, o.MeshPlusCount),
                    Head(o.MeshPlusZ, o.MeshPlusCount), o.MeshPlusCount);
    ReplaceMinusMesh(Head(o.MeshMinusX, o.MeshMinusCount), Head(o.MeshMinusY, o.MeshMinusCount),
                     Head(o.MeshMinusZ, o.MeshMinusCount), o.MeshMinusCount);
    ReplacePlusPoints(o.LobePlusX, o.LobePlusY, o.LobePlusZ);
    ReplaceMinusPoints(o.LobeMinusX, o.LobeMinusY, o.LobeMinusZ);
}

}  // namespace vx
