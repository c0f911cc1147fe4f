#include "render/LobeCulling.h"

#include "common/ParallelSlabs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx {

namespace {

constexpr float kUnusable = std::numeric_limits<float>::quiet_NaN();
constexpr float kFar = std::numeric_limits<float>::infinity();
constexpr int kMostWorkers = 8;

int Workers(int threads) {
    return threads > 0 ? std::min(threads, kMostWorkers) : DefaultWorkerCount();
}

// fn(part, begin, end) over `parts` contiguous parts of [0, n), each on its
// own thread.
template <class Fn>
void Split(size_t n, int parts, Fn&& fn) {
    if (parts <= 1 || n < 2) {
        fn(0, size_t(0), n);
        return;
    }
    ForEachNumberedSlab(int64_t(n), parts, [&fn](int p, int64_t b, int64_t e) { fn(p, size_t(b), size_t(e)); });
}

size_t Vertices(std::span<const std::span<const float>> runs) {
    size_t n = 0;
    for (const auto& run : runs) n += run.size() / 3;
    return n;
}

// The box of pixels that the usable vertices fall in.
struct Box {
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    // The largest coordinate magnitudes and the smallest clip w.
    double reach[3] = {0, 0, 0}, w = std::numeric_limits<double>::infinity();
    void AddReach(const float* v, double cw) {
        for (int c = 0; c < 3; ++c) reach[c] = std::max(reach[c], double(std::fabs(v[c])));
        w = std::min(w, cw);
    }
    // A bound on the sum of the magnitudes of the terms of a vertex's clip z
    // and w over its w: what the renderer's float arithmetic scales by.
    double Spread(const Mat4& m) const {
        double terms = std::fabs(m(2, 3)) + std::fabs(m(3, 3));
        for (int c = 0; c < 3; ++c) terms += (std::fabs(m(2, c)) + std::fabs(m(3, c))) * reach[c];
        return w > 0 ? terms / w : 0;
    }
    void Add(double x, double y) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    void Add(const Box& b) {
        for (int c = 0; c < 3; ++c) reach[c] = std::max(reach[c], b.reach[c]);
        w = std::min(w, b.w);
        x0 = std::min(x0, b.x0);
        x1 = std::max(x1, b.x1);
        y0 = std::min(y0, b.y0);
        y1 = std::max(y1, b.y1);
    }
};

// Window x, y (pixels from the viewport's corner) and depth of every vertex;
// NaN for a vertex outside the clip volume, which the renderer clips.
Box Project(const LobeRaster& r, std::span<const std::span<const float>> runs, std::vector<float>& out,
            int parts) {
    const Mat4 m = r.Projection * r.ModelView;
    out.resize(3 * Vertices(runs));
    const double hw = r.Viewport[2] / 2.0, hh = r.Viewport[3] / 2.0;
    const double dn = r.DepthNear, half = (r.DepthFar - r.DepthNear) / 2;
    Box box;
    std::array<Box, kMostWorkers> boxes;
    size_t first = 0;
    for (const auto& run : runs) {
        const size_t n = run.size() / 3;
        float* o = out.data() + 3 * first;
        Split(n, n < 20000 ? 1 : parts, [&](int part, size_t b, size_t e) {
            Box bx;
            for (size_t k = b; k < e; ++k) {
                const float* v = run.data() + 3 * k;
                const double cx = m(0, 0) * v[0] + m(0, 1) * v[1] + m(0, 2) * v[2] + m(0, 3);
                const double cy = m(1, 0) * v[0] + m(1, 1) * v[1] + m(1, 2) * v[2] + m(1, 3);
                const double cz = m(2, 0) * v[0] + m(2, 1) * v[1] + m(2, 2) * v[2] + m(2, 3);
                const double cw = m(3, 0) * v[0] + m(3, 1) * v[1] + m(3, 2) * v[2] + m(3, 3);
                float* w = o + 3 * k;
                const double inv = 1 / cw, x = cx * inv, y = cy * inv, z = cz * inv;
                if (!(cw > 0) || !(std::fabs(x) <= 1 && std::fabs(y) <= 1 && std::fabs(z) <= 1)) {
                    w[0] = w[1] = w[2] = kUnusable;
                    continue;
                }
                w[0] = float((x + 1) * hw);
                w[1] = float((y + 1) * hh);
                w[2] = float(dn + (z + 1) * half);
                bx.Add(w[0], w[1]);
                bx.AddReach(v, cw);
            }
            boxes[size_t(part)] = bx;
        });
        for (Box& b : boxes) {
            box.Add(b);
            b = Box{};
        }
        first += n;
    }
    return box;
}

// Floor and ceiling of values well inside the int range.
inline int Floor(double x) {
    const int i = int(x);
    return i - (x < i);
}
inline int Ceil(double x) {
    const int i = int(x);
    return i + (x > i);
}

// The pixel indices whose centres lie in [a, b].
inline void Centres(double a, double b, int& i0, int& i1) {
    i0 = Ceil(a - 0.5);
    i1 = Floor(b - 0.5);
}

// A depth as the grid keeps it. Rounding to float may bring it nearer by far
// less than the margin, which every test leaves.
inline float Kept(double z) { return float(z); }

// The nearest certain depth per pixel over the part of the viewport that
// the vertices reach, kept in tiles of 4 x 4 pixels (a cache line each, so
// that a point anywhere touches few lines).
struct Grid {
    float* cells = nullptr;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // pixels, inclusive
    int tiles = 0;                          // tiles across
    double nearD = 0, farD = 1, margin = 0;
    // Whether a certain depth is far enough inside the depth range that the
    // renderer keeps the fragment.
    bool Trusted(double z) const { return z > nearD + margin && z < farD - margin; }
    // The cell of pixel (i, j); none outside the box.
    float* At(int i, int j) const {
        if (i < x0 || i > x1 || j < y0 || j > y1) return nullptr;
        const unsigned u = unsigned(i - x0), v = unsigned(j - y0);
        return cells + (size_t(v >> 2) * size_t(tiles) + (u >> 2)) * 16 + (v & 3) * 4 + (u & 3);
    }
};

Grid MakeGrid(const LobeRaster& r, const Box& b, std::vector<float>& cells) {
    Grid g;
    g.nearD = r.DepthNear;
    g.farD = r.DepthFar;
    g.margin = r.DepthMargin(b.Spread(r.Projection * r.ModelView));
    const int W = r.Viewport[2], H = r.Viewport[3];
    if (!(b.x0 <= b.x1) || W <= 0 || H <= 0) {
        cells.clear();
        return g;
    }
    // Every pixel a primitive certainly covers lies within 2 of its vertices.
    g.x0 = std::max(0, int(b.x0) - 3);
    g.y0 = std::max(0, int(b.y0) - 3);
    g.x1 = std::min(W - 1, int(b.x1) + 3);
    g.y1 = std::min(H - 1, int(b.y1) + 3);
    g.tiles = (g.x1 - g.x0 + 4) / 4;
    const int rows = (g.y1 - g.y0 + 4) / 4;
    cells.assign(size_t(g.tiles) * size_t(rows) * 16, kFar);
    g.cells = cells.data();
    return g;
}

}  // namespace

double LobeRaster::DepthMargin(double spread) const {
    // A fragment's depth as the renderer works it out in float (matrices and
    // products rounded, a product of four terms, the division, the viewport)
    // strays from ours by at most (5 spread + 2) units of float rounding in
    // normalised depth; two such fragments, and a step of the depth buffer
    // between them, with a factor of two to spare.
    const double u = std::ldexp(1.0, -24);
    const double stray = (5 * spread + 2) * u * std::fabs(DepthFar - DepthNear) / 2;
    const double step = std::ldexp(1.0, -std::clamp(DepthBits, 8, 32)) * std::fabs(DepthFar - DepthNear);
    return 2 * (2 * stray + step);
}

void SpatialOrder(std::span<const float> xyz, std::vector<uint32_t>& order) {
    const size_t n = xyz.size() / 3;
    order.resize(n);
    if (n == 0) return;
    float lo[3] = {xyz[0], xyz[1], xyz[2]}, hi[3] = {xyz[0], xyz[1], xyz[2]};
    for (size_t k = 0; k < n; ++k)
        for (int c = 0; c < 3; ++c) {
            const float v = xyz[3 * k + size_t(c)];
            if (v < lo[c]) lo[c] = v;  // NaN leaves the box alone
            if (v > hi[c]) hi[c] = v;
        }
    // Ten bits per axis, interleaved.
    auto spread = [](uint64_t v) {
        v &= 0x3ff;
        v = (v | v << 16) & 0x30000ff;
        v = (v | v << 8) & 0x300f00f;
        v = (v | v << 4) & 0x30c30c3;
        v = (v | v << 2) & 0x9249249;
        return v;
    };
    std::vector<uint64_t> keyed(n);
    for (size_t k = 0; k < n; ++k) {
        uint64_t code = 0;
        for (int c = 0; c < 3; ++c) {
            const double span = double(hi[c]) - lo[c];
            const double t = span > 0 ? (double(xyz[3 * k + size_t(c)]) - lo[c]) / span : 0;
            code |= spread(uint64_t(std::clamp(t, 0.0, 1.0) * 1023)) << c;
        }
        keyed[k] = code << 32 | k;
    }
    std::sort(keyed.begin(), keyed.end());
    for (size_t k = 0; k < n; ++k) order[k] = uint32_t(keyed[k]);
}

void KeepVisiblePoints(const LobeRaster& r, std::span<const std::span<const float>> runs,
                       std::span<const std::span<const uint32_t>> orders, int size,
                       std::vector<std::vector<uint32_t>>& keep, LobeCullScratch& s, int threads) {
    const int parts = Workers(threads);
    keep.resize(runs.size());
    for (auto& k : keep) k.clear();
    const Grid g = MakeGrid(r, Project(r, runs, s.Window, parts), s.Nearest);
    const size_t n = s.Window.size() / 3;
    const double e = kEdgeSlack, half = size / 2.0;
    const float* win = s.Window.data();

    // The nearest certain depth per pixel. A point that may cover only one
    // pixel, and so certainly covers it, keeps that cell for the tests.
    s.Cells.resize(n);
    int32_t* cells = s.Cells.data();
    for (size_t p = 0; p < n; ++p) {
        const float* v = win + 3 * p;
        cells[p] = -1;
        if (std::isnan(v[0])) continue;
        int i0, i1, j0, j1;
        Centres(v[0] - half - e, v[0] + half + e, i0, i1);
        Centres(v[1] - half - e, v[1] + half + e, j0, j1);
        const bool trusted = g.Trusted(v[2]);
        const float z = Kept(v[2]);
        if (i0 == i1 && j0 == j1) {
            float* c = g.At(i0, j0);
            if (!c) continue;
            cells[p] = int32_t(c - g.cells);
            if (trusted) *c = std::min(*c, z);
            continue;
        }
        if (!trusted) continue;
        Centres(v[1] - half + e, v[1] + half - e, j0, j1);
        Centres(v[0] - half + e, v[0] + half - e, i0, i1);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                if (float* c = g.At(i, j)) *c = std::min(*c, z);
    }
    // A point is hidden when every pixel it may cover lies in the viewport
    // and holds a depth nearer than its own by the margin.
    std::vector<uint8_t>& shown = s.Shown;
    shown.resize(n);
    Split(n, n < 20000 ? 1 : parts, [&](int, size_t b, size_t en) {
        for (size_t p = b; p < en; ++p) {
            const float* v = win + 3 * p;
            const double limit = double(v[2]) - g.margin;
            bool hidden;
            if (cells[p] >= 0) {
                hidden = double(g.cells[cells[p]]) < limit;
            } else {
                hidden = !std::isnan(v[0]) && !std::isnan(v[2]);
                int i0 = 0, i1 = -1, j0 = 0, j1 = -1;
                if (hidden) {
                    Centres(v[0] - half - e, v[0] + half + e, i0, i1);
                    Centres(v[1] - half - e, v[1] + half + e, j0, j1);
                }
                for (int j = j0; hidden && j <= j1; ++j)
                    for (int i = i0; hidden && i <= i1; ++i) {
                        const float* c = g.At(i, j);
                        hidden = c && double(*c) < limit;
                    }
            }
            shown[p] = !hidden;
        }
    });
    size_t first = 0;
    for (size_t k = 0; k < runs.size(); ++k) {
        const size_t count = runs[k].size() / 3;
        const uint8_t* marks = shown.data() + first;
        if (k < orders.size() && orders[k].size() == count) {
            s.Marks.assign(count, 0);
            for (size_t p = 0; p < count; ++p)
                if (orders[k][p] < count) s.Marks[orders[k][p]] = marks[p];
            marks = s.Marks.data();
        }
        std::vector<uint32_t>& out = keep[k];
        out.resize(count);
        size_t m = 0;
        for (size_t p = 0; p < count; ++p) {
            out[m] = uint32_t(p);
            m += marks[p];
        }
        out.resize(m);
        first += count;
    }
}

}  // namespace vx
