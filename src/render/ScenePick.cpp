#include "render/ScenePick.h"

#include <algorithm>
#include <cmath>

#include "session/Session.h"
#include "render/Labels.h"
#include "render/Overlays.h"
#include "render/SceneTransform.h"

namespace vx {

namespace {

using Vec4 = std::array<double, 4>;

// The pick box as six half-spaces of clip coordinates: the 5 x 5 pixel box
// sideways, the near and far planes in depth.
struct PickBox {
    Mat4 clip;  // model -> clip coordinates
    double left = 0, right = 0, bottom = 0, top = 0;  // normalised device coordinates
    std::array<Vec4, 6> modelPlane{};                // the same half-spaces on model points
    std::array<double, 6> planeNorm{};

    double Value(int k, const Vec4& c) const {
        switch (k) {
            case 0: return c[0] - left * c[3];
            case 1: return right * c[3] - c[0];
            case 2: return c[1] - bottom * c[3];
            case 3: return top * c[3] - c[1];
            case 4: return c[2] + c[3];
            default: return c[3] - c[2];
        }
    }

    PickBox(const Mat4& clipOfModel, int x, int y, int width, int height) : clip(clipOfModel) {
        // The box is centred on the pixel corner (x, height - y), as the pick
        // matrix places it.
        const double cx = double(x), cy = double(height - y);
        left = 2 * (cx - 2.5) / width - 1;
        right = 2 * (cx + 2.5) / width - 1;
        bottom = 2 * (cy - 2.5) / height - 1;
        top = 2 * (cy + 2.5) / height - 1;
        for (int k = 0; k < 6; ++k) {
            // Each half-space is linear in the clip coordinates: its
            // coefficients on the unit vectors give it on model points.
            for (int j = 0; j < 4; ++j) {
                const Vec4 col{clip(0, j), clip(1, j), clip(2, j), clip(3, j)};
                modelPlane[size_t(k)][size_t(j)] = Value(k, col);
            }
            const Vec4& p = modelPlane[size_t(k)];
            planeNorm[size_t(k)] = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        }
    }

    // Whether a ball of radius r around a model point may reach into the box.
    bool MayTouch(double x, double y, double z, double r) const {
        for (size_t k = 0; k < 6; ++k) {
            const Vec4& p = modelPlane[k];
            const double d = p[0] * x + p[1] * y + p[2] * z + p[3];
            if (!(d >= -(r * planeNorm[k]) - 1e-9 * (1 + std::fabs(p[3])))) return false;
        }
        return true;
    }
};

float WindowDepth(const Vec4& c) { return float((c[2] / c[3]) * 0.5 + 0.5); }

int Outcode(const PickBox& box, const Vec4& c) {
    int code = 0;
    for (int k = 0; k < 6; ++k)
        if (box.Value(k, c) < 0) code |= 1 << k;
    return code;
}

// The smallest window depth of the part of a polygon inside the box; false
// when nothing of it is inside. `n` vertices, at most 3.
bool ClipPolygon(const PickBox& box, const Vec4* v, int n, float& depth) {
    std::array<Vec4, 12> a{}, b{};
    int count = n;
    for (int k = 0; k < n; ++k) a[size_t(k)] = v[k];
    for (int plane = 0; plane < 6 && count > 0; ++plane) {
        int out = 0;
        for (int k = 0; k < count; ++k) {
            const Vec4& p = a[size_t(k)];
            const Vec4& q = a[size_t((k + 1) % count)];
            const double dp = box.Value(plane, p), dq = box.Value(plane, q);
            if (dp >= 0) b[size_t(out++)] = p;
            if ((dp >= 0) != (dq >= 0) && count > 1) {
                const double t = dp / (dp - dq);
                Vec4 m{};
                for (size_t j = 0; j < 4; ++j) m[j] = p[j] + t * (q[j] - p[j]);
                b[size_t(out++)] = m;
            }
            if (out >= 11) break;
        }
        count = out;
        std::swap(a, b);
    }
    if (count == 0) return false;
    float d = WindowDepth(a[0]);
    for (int k = 1; k < count; ++k) d = std::min(d, WindowDepth(a[size_t(k)]));
    depth = d;
    return true;
}

// A mesh in object coordinates: vertices and triangles.
struct Mesh {
    std::vector<std::array<double, 3>> vertex;
    std::vector<std::array<int, 3>> triangle;
    void Quad(int a, int b, int c, int d) {
        triangle.push_back({a, b, c});
        triangle.push_back({a, c, d});
    }
};

// The quadric library caps its subdivisions below 240.
constexpr int kMaxDivisions = 239;

// The unit sphere as the quadric tessellates it: rings of constant
// latitude from pole to pole, each with `slices` points.
Mesh SphereMesh(int slices, int stacks) {
    Mesh m;
    if (slices < 2 || stacks < 1) return m;
    slices = std::min(slices, kMaxDivisions);
    stacks = std::min(stacks, kMaxDivisions);
    for (int j = 0; j <= stacks; ++j) {
        const double phi = kPi * j / stacks;
        for (int i = 0; i < slices; ++i) {
            const double theta = 2 * kPi * i / slices;
            m.vertex.push_back({std::sin(theta) * std::sin(phi), std::cos(theta) * std::sin(phi), std::cos(phi)});
        }
    }
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            const int i1 = (i + 1) % slices;
            m.Quad(j * slices + i, j * slices + i1, (j + 1) * slices + i1, (j + 1) * slices + i);
        }
    return m;
}

// An open tube along +Z from radius `base` at z = 0 to `top` at z = height.
Mesh TubeMesh(double base, double top, double height, int slices, int stacks) {
    Mesh m;
    if (slices < 2 || stacks < 1 || base < 0 || top < 0 || height < 0) return m;
    slices = std::min(slices, kMaxDivisions);
    stacks = std::min(stacks, kMaxDivisions);
    for (int j = 0; j <= stacks; ++j) {
        const double r = base + (top - base) * j / stacks, z = height * j / stacks;
        for (int i = 0; i < slices; ++i) {
            const double theta = 2 * kPi * i / slices;
            m.vertex.push_back({r * std::sin(theta), r * std::cos(theta), z});
        }
    }
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            const int i1 = (i + 1) % slices;
            m.Quad(j * slices + i, j * slices + i1, (j + 1) * slices + i1, (j + 1) * slices + i);
        }
    return m;
}

// The nearest record so far: the first record sets it, a later one replaces
// it only when strictly nearer.
struct Nearest {
    bool any = false;
    float depth = 0;
    int name = 0;
    void Offer(float d, int n) {
        if (!any || d < depth) {
            any = true;
            depth = d;
            name = n;
        }
    }
};

class Picker {
public:
    Picker(const PickBox& box) : box_(box) {}

    // The smallest depth of a mesh placed by `place` inside the box.
    bool MeshDepth(const Mesh& mesh, const Mat4& place, float& depth) {
        const Mat4 f = box_.clip * place;
        clip_.resize(mesh.vertex.size());
        code_.resize(mesh.vertex.size());
        for (size_t k = 0; k < mesh.vertex.size(); ++k) {
            const auto& p = mesh.vertex[k];
            clip_[k] = Transform(f, p[0], p[1], p[2]);
            code_[k] = Outcode(box_, clip_[k]);
        }
        bool hit = false;
        for (const auto& t : mesh.triangle) {
            const size_t a = size_t(t[0]), b = size_t(t[1]), c = size_t(t[2]);
            if (code_[a] & code_[b] & code_[c]) continue;
            const Vec4 v[3] = {clip_[a], clip_[b], clip_[c]};
            float d = 0;
            if (!ClipPolygon(box_, v, 3, d)) continue;
            depth = hit ? std::min(depth, d) : d;
            hit = true;
        }
        return hit;
    }

    // Triangles given as x, y, z floats per vertex.
    bool TrianglesDepth(const std::vector<float>& tris, const Mat4& place, float& depth) {
        const Mat4 f = box_.clip * place;
        bool hit = false;
        for (size_t k = 0; k + 8 < tris.size(); k += 9) {
            Vec4 v[3];
            int codes = ~0;
            for (size_t j = 0; j < 3; ++j) {
                v[j] = Transform(f, tris[k + 3 * j], tris[k + 3 * j + 1], tris[k + 3 * j + 2]);
                codes &= Outcode(box_, v[j]);
            }
            if (codes) continue;
            float d = 0;
            if (!ClipPolygon(box_, v, 3, d)) continue;
            depth = hit ? std::min(depth, d) : d;
            hit = true;
        }
        return hit;
    }

    bool SegmentDepth(const LineVertex& p, const LineVertex& q, float& depth) const {
        const Vec4 v[2] = {Transform(box_.clip, p.X, p.Y, p.Z), Transform(box_.clip, q.X, q.Y, q.Z)};
        return ClipPolygon(box_, v, 2, depth);
    }

    const PickBox& box_;

private:
    std::vector<Vec4> clip_;
    std::vector<int> code_;
};

// Everything the frame draws before the model, recorded under name 0: the
// line overlays, the arrows, the atom labels and the vertex numbers.
void OverlayDepth(const Session& s, Picker& pk, const PickFont& font, Nearest& best) {
    auto lines = [&](const LineGroup& g) {
        for (size_t k = 0; k + 1 < g.size(); k += 2) {
            float d = 0;
            if (pk.SegmentDepth(g[k], g[k + 1], d)) best.Offer(d, 0);
        }
    };
    lines(HighlightMarks(s));
    lines(ZMatrixMarks(s));
    lines(OniomLayerMarks(s));
    lines(SimommLayerMarks(s));
    lines(FractioningPointMarks(s));
    for (int n = 0; n < 4; ++n) lines(LocalStructureBox(s, n));

    std::vector<ArrowShape> arrows = VibrationArrows(s);
    for (const ArrowShape& a : DipoleArrow(s)) arrows.push_back(a);
    for (const ArrowShape& a : arrows) {
        const Mat4 turn = RotateMatrix(a.Azimuth, 0, 0, 1) * RotateMatrix(a.Polar, 0, 1, 0);
        float d = 0;
        if (pk.MeshDepth(TubeMesh(s.Set.Arrow.Arrow_Rad, s.Set.Arrow.Arrow_Rad, a.ShaftLength, 8, 8),
                         TranslateMatrix(a.BaseX, a.BaseY, a.BaseZ) * turn, d))
            best.Offer(d, 0);
        if (pk.MeshDepth(TubeMesh(s.Set.Arrow.ArrowHead_Rad, 0.0, s.Set.Arrow.ArrowHead_Len, 16, 8),
                         TranslateMatrix(a.HeadX, a.HeadY, a.HeadZ) * turn, d))
            best.Offer(d, 0);
    }
    lines(HydrogenBondLines(s));

    if (font.Triangles && font.Advance && !font.Triangles->empty()) {
        const auto& tris = *font.Triangles;
        const auto& adv = *font.Advance;
        // Per glyph the extent of its triangles, for a bound of each label.
        std::vector<std::array<double, 4>> extent(tris.size(), {0, 0, 0, 0});
        std::vector<bool> known(tris.size(), false);
        auto glyphExtent = [&](size_t c) -> const std::array<double, 4>& {
            if (!known[c]) {
                std::array<double, 4> e{0, 0, 0, 0};
                for (size_t k = 0; k + 2 < tris[c].size(); k += 3) {
                    e[0] = std::min(e[0], double(tris[c][k]));
                    e[1] = std::max(e[1], double(tris[c][k]));
                    e[2] = std::min(e[2], double(tris[c][k + 1]));
                    e[3] = std::max(e[3], double(tris[c][k + 1]));
                }
                extent[c] = e;
                known[c] = true;
            }
            return extent[c];
        };
        const TRotmat& r = s.View.ViewRotation;
        Mat4 unturn;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) unturn.m[size_t(4 * j + i)] = r[size_t(4 * i + j)];
        auto label = [&](double x, double y, double z, double scale, const std::string& text) {
            const std::vector<unsigned char> codes = LabelGlyphCodes(text);
            // A bound of the text in glyph units; the extrusion is 0.01 deep.
            double x0 = 0, x1 = 0, y0 = 0, y1 = 0, pen = 0;
            for (unsigned char c : codes) {
                if (c >= tris.size()) continue;
                const auto& e = glyphExtent(c);
                x0 = std::min(x0, pen + e[0]);
                x1 = std::max(x1, pen + e[1]);
                y0 = std::min(y0, e[2]);
                y1 = std::max(y1, e[3]);
                pen += c < adv.size() ? adv[c] : 0;
            }
            const Mat4 place = TranslateMatrix(x, y, z) * unturn *
                               TranslateMatrix(s.Set.Label.LB_dX, s.Set.Label.LB_dY, s.Set.Label.LB_dZ) *
                               ScaleMatrix(scale, scale, scale);
            const auto mid = Transform(place, (x0 + x1) / 2, (y0 + y1) / 2, 0);
            const double half = 0.5 * std::hypot(x1 - x0, y1 - y0, 0.02) * std::fabs(scale) + 1e-6;
            if (!pk.box_.MayTouch(mid[0], mid[1], mid[2], half)) return;
            pen = 0;
            for (unsigned char c : codes) {
                if (c >= tris.size()) continue;
                float d = 0;
                if (pk.TrianglesDepth(tris[c], place * TranslateMatrix(pen, 0, 0), d)) best.Offer(d, 0);
                pen += c < adv.size() ? adv[c] : 0;
            }
        };
        if (AtomLabelsShown(s)) {
            const Molecule& m = s.Mol;
            const std::vector<std::string> texts = AtomLabelTexts(s);
            for (int i = 0; i < m.MaxAtmNum && size_t(i) < texts.size(); ++i) {
                const size_t k = size_t(i);
                if (texts[k].empty() || k >= m.AtomX.size() || k >= m.AtomY.size() || k >= m.AtomZ.size()) continue;
                label(m.AtomX[k], m.AtomY[k], m.AtomZ[k], s.Set.Label.LB_Size, texts[k]);
            }
        }
        const SceneState& sc = s.Scene;
        if (sc.ShowPAAVertices) {
            const StyleState& st = sc.Styles;
            for (int k = 0; k < st.PAAVertexCount; ++k) {
                const size_t v = size_t(k);
                if (v >= st.PAAVertexX.size() || v >= st.PAAVertexY.size() || v >= st.PAAVertexZ.size()) break;
                label(st.PAAVertexX[v], st.PAAVertexY[v], st.PAAVertexZ[v], s.Set.Label.LB_Size * sc.PAAThreshold,
                      VertexLabelText(k));
            }
        }
    }

    lines(MolecularBoxLines(s));
    lines(GuideLines(s));
    lines(CoordinateAxisLines(s));
}

// The model as the pass draws it: atoms by index + 1, or bonds by index + 1.
void ModelDepth(const Session& s, const PickBox& box, Picker& pk, Nearest& best) {
    const Molecule& m = s.Mol;
    const int slices = s.Set.SphereSlices, stacks = s.Set.SphereStacks;
    if (PickPassNamesAtoms(s)) {
        const int n = PickPassAtomCount(s);
        const Mesh sphere = SphereMesh(slices, stacks);
        if (sphere.triangle.empty()) return;
        for (int i = 0; i < n; ++i) {
            const size_t k = size_t(i);
            // The sphere is placed at single-precision coordinates, as drawn.
            const double cx = float(m.AtomX[k]), cy = float(m.AtomY[k]), cz = float(m.AtomZ[k]), r = m.AtomRadius[k];
            if (!box.MayTouch(cx, cy, cz, std::fabs(r) * 1.000001)) continue;
            float d = 0;
            if (pk.MeshDepth(sphere, TranslateMatrix(cx, cy, cz) * ScaleMatrix(r, r, r), d)) best.Offer(d, i + 1);
        }
        return;
    }
    const Mesh tube = TubeMesh(1, 1, 1, slices, stacks);
    if (tube.triangle.empty()) return;
    const double radius = s.Set.BondRadius;
    const int bonds = PickPassBondCount(s);
    for (int b = 0; b < bonds; ++b) {
        const size_t bi = size_t(b);
        const int e0 = PickPassBondStart(s, b);
        if (e0 < 0) continue;
        const double length = m.BondLength[bi];
        if (length == 0) continue;  // a cylinder of no height draws nothing
        const Mat4 place = TranslateMatrix(float(m.AtomX[size_t(e0)]), float(m.AtomY[size_t(e0)]),
                                           float(m.AtomZ[size_t(e0)])) *
                           RotateMatrix(float(m.BondAngles[1][bi]), 0, 0, 1) *
                           RotateMatrix(float(m.BondAngles[0][bi]), 0, 1, 0);
        const auto mid = Transform(place, 0, 0, length / 2);
        if (!box.MayTouch(mid[0], mid[1], mid[2], std::hypot(radius, length / 2) * 1.000001)) continue;
        float d = 0;
        if (pk.MeshDepth(tube, place * ScaleMatrix(radius, radius, length), d)) best.Offer(d, b + 1);
    }
}

// What the frame draws after the model, under name 0 as well: the tetrahedra
// (edges while "Draw Edge" is checked, then faces) and, outside the wire
// styles, the Box Drawer's box.
void AfterModelDepth(const Session& s, Picker& pk, Nearest& best) {
    const SceneState& sc = s.Scene;
    if (sc.ShowTetrahedra)
        for (const auto& t : sc.Tetrahedra) {
            Mesh mesh;
            for (int k = 0; k < 4; ++k)
                mesh.vertex.push_back({float(t[size_t(3 * k)]), float(t[size_t(3 * k + 1)]), float(t[size_t(3 * k + 2)])});
            float d = 0;
            if (sc.TetrahedronDrawEdge)
                for (const auto& [a, b] : {std::pair{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}}) {
                    const auto& p = mesh.vertex[size_t(a)];
                    const auto& q = mesh.vertex[size_t(b)];
                    if (pk.SegmentDepth({p[0], p[1], p[2]}, {q[0], q[1], q[2]}, d)) best.Offer(d, 0);
                }
            mesh.triangle = {{0, 1, 2}, {3, 0, 1}, {2, 3, 0}, {1, 2, 3}};
            if (pk.MeshDepth(mesh, Mat4{}, d)) best.Offer(d, 0);
        }
    if (!s.Mol.StyleWire) {
        const LineGroup g = DrawerBoxLines(s);
        for (size_t k = 0; k + 1 < g.size(); k += 2) {
            float d = 0;
            if (pk.SegmentDepth(g[k], g[k + 1], d)) best.Offer(d, 0);
        }
    }
}

}  // namespace

bool PickPassNamesAtoms(const Session& s) { return s.Menu.Enabled("FMOInput1") || s.View.PickAtomsNotBonds; }

int PickPassAtomCount(const Session& s) {
    const Molecule& m = s.Mol;
    return std::min<int>(m.MaxAtmNum,
                         int(std::min({m.AtomX.size(), m.AtomY.size(), m.AtomZ.size(), m.AtomRadius.size()})));
}

int PickPassBondCount(const Session& s) {
    const Molecule& m = s.Mol;
    if (m.BondList.size() < 2 || m.BondAngles.size() < 2) return 0;
    return std::max(0, std::min<int>(m.BondCount, int(std::min({m.BondList[0].size(), m.BondAngles[0].size(),
                                                                 m.BondAngles[1].size(), m.BondLength.size()}))));
}

int PickPassBondStart(const Session& s, int b) {
    const Molecule& m = s.Mol;
    const int e0 = m.BondList[0][size_t(b)] - 1;
    const bool placed = e0 >= 0 && e0 < int(std::min({m.AtomX.size(), m.AtomY.size(), m.AtomZ.size()}));
    return placed ? e0 : -1;
}

int ScenePickName(const Session& s, int x, int y, int width, int height, const PickFont& font) {
    if (width <= 0 || height <= 0) return 0;
    const ViewState& v = s.View;
    // While the view turns by itself or the button is held, the pass draws
    // the model unnamed: whatever lies under the cursor carries name 0.
    if (v.AutoRotation || v.MouseButtonDown) return 0;
    const PickBox box(ProjectionMatrix(SetProjection(v, width, height)) * ViewModelMatrix(v), x, y, width, height);
    Picker pk(box);
    Nearest best;
    OverlayDepth(s, pk, font, best);
    ModelDepth(s, box, pk, best);
    AfterModelDepth(s, pk, best);
    return best.name;
}

}  // namespace vx
