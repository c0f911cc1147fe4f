// The see-through style: the stick model with the molecular surface as dots
// or as small lit beads (with the probe-atom colours and marks, or the
// potential-coloured surface mesh), or with the density and potential
// isosurfaces as points and translucent line meshes.
#include <algorithm>

#include "render/SeeThroughStyle.h"
#include "render/gl/Scene.h"

namespace vx {

namespace {

// Sets the front diffuse material straight through GL. It affects lit geometry only, so the unlit
// points and lines below take their colour from glColor instead.
void Material(const RGBA& c) { glMaterialfv(GL_FRONT, GL_DIFFUSE, c.data()); }

// Atom spheres, then bond cylinders, as the solid styles draw them.
void StickModel(Session& s, SceneContext& ctx) {
    const Molecule& m = s.Mol;
    const int slices = s.Set.SphereSlices, stacks = s.Set.SphereStacks;
    // The count is cut to the shortest atom array, so a MaxAtmNum ahead of the data cannot index
    // past an end: with MaxAtmNum 12 and eleven radii, atoms is 11.
    const int atoms = std::min<int>(m.MaxAtmNum, int(std::min({m.AtomX.size(), m.AtomY.size(), m.AtomZ.size(),
                                                               m.AtomRadius.size(), m.AtomColor.size()})));
    for (int i = 0; i < atoms; ++i) {
        const size_t k = size_t(i);
        // AtomColor holds pointers, and an atom with a null one is drawn white.
        ctx.SetDiffuse(m.AtomColor[k] ? *m.AtomColor[k] : ColorWhite);
        ctx.SetShininess(128.0f);
        ctx.AtomSphere(m.AtomX[k], m.AtomY[k], m.AtomZ[k], m.AtomRadius[k], slices, stacks);
    }
    // Without both bond ends or both angles no cylinder can be placed. The spheres still have to
    // be flushed here, because this return skips the flush at the end.
    if (m.BondList.size() < 2 || m.BondAngles.size() < 2) {
        ctx.FlushImpostors();
        return;
    }
    // BondList[1] is not consulted beyond its presence, since a cylinder is placed by its first
    // atom, two angles and a length. A negative BondCount becomes 0 before the cast, which would
    // otherwise make it huge.
    const size_t bonds = std::min({size_t(std::max(m.BondCount, 0)), m.BondList[0].size(), m.BondAngles[0].size(),
                                   m.BondAngles[1].size(), m.BondLength.size()});
    for (size_t b = 0; b < bonds; ++b) {
        // Bond ends are atom numbers counted from 1, so atom 1 is index 0. A stored 0 gives -1 and
        // is skipped, as is a bond that starts beyond the atoms drawn above.
        const int e0 = m.BondList[0][b] - 1;
        if (e0 < 0 || e0 >= atoms) continue;
        ctx.SetDiffuse(s.Set.Bond_Color);
        ctx.BondCylinder(m.AtomX[size_t(e0)], m.AtomY[size_t(e0)], m.AtomZ[size_t(e0)], m.BondAngles[0][b],
                         m.BondAngles[1][b], s.Set.BondRadius, m.BondLength[b], slices, stacks);
    }
    // What the surface styles draw next is tessellated: the model goes first.
    ctx.FlushImpostors();
}

// The number of points that the stored count and all three arrays agree on. A count of 10 with
// arrays of 10, 8 and 10 gives 8; a negative count gives 0.
size_t Count(int count, const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z) {
    return std::min({size_t(std::max(count, 0)), x.size(), y.size(), z.size()});
}

// Points from three coordinate arrays in the current colour (or one colour
// per point).
void Points(SceneContext& ctx, size_t n, const std::vector<double>& x, const std::vector<double>& y,
            const std::vector<double>& z, const std::vector<RGBA>* colors = nullptr) {
    if (n == 0) return;
    // The buffer belongs to the context and is reused between calls, which saves an allocation per
    // draw. GL reads it at glDrawArrays, so it must not be resized between glVertexPointer and
    // that call.
    auto& buf = ctx.Scratch;
    buf.resize(3 * n);
    for (size_t k = 0; k < n; ++k) {
        // Doubles are narrowed to floats and packed as x, y, z; point 2 fills elements 6 to 8.
        buf[3 * k] = float(x[k]);
        buf[3 * k + 1] = float(y[k]);
        buf[3 * k + 2] = float(z[k]);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, buf.data());
    // Per-point colours are used only when there is one for each point, as GL would otherwise read
    // past the end of the array. A shorter list leaves the current colour in force.
    const bool perPoint = colors && colors->size() >= n;
    if (perPoint) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, sizeof(RGBA), colors->data()->data());
    }
    glDrawArrays(GL_POINTS, 0, GLsizei(n));
    // Client array state outlives the draw, so both arrays are switched off again; a later draw
    // would otherwise read these pointers.
    if (perPoint) glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Line segments from [end][segment] arrays, in the current colour.
void Segments(int count, const std::array<std::vector<double>, 2>& x, const std::array<std::vector<double>, 2>& y,
              const std::array<std::vector<double>, 2>& z) {
    // A segment is drawn only if both of its ends lie within their arrays, so the smaller of the
    // two end counts wins.
    const size_t n = std::min({Count(count, x[0], y[0], z[0]), Count(count, x[1], y[1], z[1])});
    if (n == 0) return;
    glBegin(GL_LINES);
    for (size_t k = 0; k < n; ++k) {
        glVertex3f(float(x[0][k]), float(y[0][k]), float(z[0][k]));
        glVertex3f(float(x[1][k]), float(y[1][k]), float(z[1][k]));
    }
    glEnd();
}

// The same bound as the drawn points, so a marked vertex is one the point loops also reach. The
// sign test comes first because the cast would turn a negative index into a large one.
bool VertexIndexValid(const StyleState& st, int k) {
    return k >= 0 && size_t(k) < Count(st.PAAVertexCount, st.PAAVertexX, st.PAAVertexY, st.PAAVertexZ);
}

// The twelve edges of the 0.3 A half-edge cube around surface vertex k, green.
void VertexBox(const StyleState& st, int k) {
    if (!VertexIndexValid(st, k)) return;
    const float x = float(st.PAAVertexX[size_t(k)]), y = float(st.PAAVertexY[size_t(k)]),
                z = float(st.PAAVertexZ[size_t(k)]);
    constexpr float h = 0.3f;
    glColor4f(0, 1, 0, 1);
    glBegin(GL_LINES);
    for (int axis = 0; axis < 3; ++axis)
        for (int a = -1; a <= 1; a += 2)
            for (int b = -1; b <= 1; b += 2) {
                float p[3], q[3];
                // u and w are the two axes across the edge. The edge runs from -h to h along axis
                // while a and b pick its corner, giving 3 x 4 = 12 edges. Axis 0 with a = -1, b =
                // 1 joins (-0.3, -0.3, 0.3) to (0.3, -0.3, 0.3), relative to the vertex.
                const int u = (axis + 1) % 3, w = (axis + 2) % 3;
                p[axis] = -h;
                q[axis] = h;
                p[u] = q[u] = float(a) * h;
                p[w] = q[w] = float(b) * h;
                glVertex3f(x + p[0], y + p[1], z + p[2]);
                glVertex3f(x + q[0], y + q[1], z + q[2]);
            }
    glEnd();
}

// The normal vector at the chosen vertex or, failing that, the probe line.
void ProbeLine(const StyleState& st) {
    if (st.ShowPAAProbeLine1) {
        // A bad index draws nothing at all. The second line is considered only when the first flag
        // is off, not when its index fails.
        if (!VertexIndexValid(st, st.PAALineIndex)) return;
        const size_t k = size_t(st.PAALineIndex);
        glColor4f(0, 1, 0, 1);
        glBegin(GL_LINES);
        glVertex3f(float(st.PAAVertexX[k]), float(st.PAAVertexY[k]), float(st.PAAVertexZ[k]));
        glVertex3f(float(st.PAALineX), float(st.PAALineY), float(st.PAALineZ));
        glEnd();
    } else if (st.ShowPAAProbeLine2) {
        glColor4f(0, 1, 0, 1);
        glBegin(GL_LINES);
        glVertex3f(float(st.PAALineX2), float(st.PAALineY2), float(st.PAALineZ2));
        glVertex3f(float(st.PAALineX1), float(st.PAALineY1), float(st.PAALineZ1));
        glEnd();
    }
}

void DottedSurface(Session& s, SceneContext& ctx) {
    const StyleState& st = s.Scene.Styles;
    StickModel(s, ctx);
    // Points and lines here carry no normals and are coloured by glColor, so lighting is off until
    // the end of the function. The stick model needs it on and therefore comes first.
    glDisable(GL_LIGHTING);
    glPointSize(float(st.DotPointSize));
    const size_t n = Count(st.PAAVertexCount, st.PAAVertexX, st.PAAVertexY, st.PAAVertexZ);
    if (st.ShowSESMesh) {
        const size_t segs = std::min({size_t(std::max(st.SESTriangleCount, 0)),
                                      Count(st.SESTriangleCount, st.SESTriangleX[0], st.SESTriangleY[0],
                                            st.SESTriangleZ[0]),
                                      Count(st.SESTriangleCount, st.SESTriangleX[1], st.SESTriangleY[1],
                                            st.SESTriangleZ[1]),
                                      st.SESTriangleVertex[0].size(), st.SESTriangleVertex[1].size()});
        auto color = [&](int v) {
            // Static, because the lambda returns a pointer that must stay valid after it returns.
            // White stands in for a vertex index outside the colour list.
            static constexpr RGBA none{1, 1, 1, 1};
            return v >= 0 && size_t(v) < st.SESVertexColor.size() ? st.SESVertexColor[size_t(v)].data()
                                                                    : none.data();
        };
        glBegin(GL_LINES);
        for (size_t k = 0; k < segs; ++k) {
            // Each end takes the colour of its own surface vertex, so under smooth shading the
            // line blends from one to the other.
            glColor4fv(color(st.SESTriangleVertex[0][k]));
            glVertex3f(float(st.SESTriangleX[0][k]), float(st.SESTriangleY[0][k]), float(st.SESTriangleZ[0][k]));
            glColor4fv(color(st.SESTriangleVertex[1][k]));
            glVertex3f(float(st.SESTriangleX[1][k]), float(st.SESTriangleY[1][k]), float(st.SESTriangleZ[1][k]));
        }
        glEnd();
    } else if (st.ShowPAADots) {
        // PAADotSize serves as the index of the boxed vertex in this mode; the plain mode below
        // uses PAALineIndex.
        if (st.ShowPAALabels) VertexBox(st, st.PAADotSize);
        Points(ctx, n, st.PAAVertexX, st.PAAVertexY, st.PAAVertexZ, &st.PAAProbeColor);
    } else {
        ProbeLine(st);
        if (st.ShowPAALabels) VertexBox(st, st.PAALineIndex);
        // Set after the probe line and the box, which both leave the current colour green.
        glColor4fv(s.Set.Dot_Color.data());
        Points(ctx, n, st.PAAVertexX, st.PAAVertexY, st.PAAVertexZ);
    }
    glEnable(GL_LIGHTING);
}

void MarbledSurface(Session& s, SceneContext& ctx) {
    const StyleState& st = s.Scene.Styles;
    StickModel(s, ctx);
    const size_t n = Count(st.PAAVertexCount, st.PAAVertexX, st.PAAVertexY, st.PAAVertexZ);
    if (st.ShowPAADots) {
        if (st.ShowPAALabels) {
            glDisable(GL_LIGHTING);
            VertexBox(st, st.PAADotSize);
            glEnable(GL_LIGHTING);
        }
        for (size_t k = 0; k < n; ++k) {
            // Beads past the end of the probe colours fall back to the common dot colour, so a
            // short list still draws all n beads.
            Material(k < st.PAAProbeColor.size() ? st.PAAProbeColor[k] : s.Set.Dot_Color);
            glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);
            // In this mode PAADotRadius is added to the radius from the settings; the plain beads
            // below use the setting alone.
            ctx.SphereAt(st.PAAVertexX[k], st.PAAVertexY[k], st.PAAVertexZ[k], s.Set.DotRadius + st.PAADotRadius, 8,
                         8);
        }
        return;
    }
    glDisable(GL_LIGHTING);
    ProbeLine(st);
    if (st.ShowPAALabels) VertexBox(st, st.PAALineIndex);
    glEnable(GL_LIGHTING);
    // The material stays in force, so one setting before the loop covers all the beads.
    Material(s.Set.Dot_Color);
    glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);
    for (size_t k = 0; k < n; ++k)
        ctx.SphereAt(st.PAAVertexX[k], st.PAAVertexY[k], st.PAAVertexZ[k], s.Set.DotRadius, 8, 8);
}

void DensityIsosurface(Session& s, SceneContext& ctx) {
    const StyleState& st = s.Scene.Styles;
    StickModel(s, ctx);
    if (s.Scene.ShowCrossSection) DrawCrossSection(ctx, s.Scene);
    // This flag gates the points and the line mesh alike, so ShowIsoDensMesh has no effect without
    // it. The cross-section is drawn before the test and does not depend on it.
    if (!st.IsoDensAsMesh) return;
    glDisable(GL_LIGHTING);
    glColor4fv(s.Set.ElDensColor.data());
    Points(ctx, Count(st.IsoDensCount, st.IsoDensX, st.IsoDensY, st.IsoDensZ), st.IsoDensX, st.IsoDensY,
           st.IsoDensZ);
    if (st.ShowIsoDensMesh) {
        // Blending is enabled after the points, for the lines, where the alpha of ElDensColor sets
        // how much shows through.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4fv(s.Set.ElDensColor.data());
        Segments(st.IsoDensMeshCount, st.IsoDensMeshX, st.IsoDensMeshY, st.IsoDensMeshZ);
        glDisable(GL_BLEND);
    }
    glEnable(GL_LIGHTING);
}

void PotentialIsosurface(Session& s, SceneContext& ctx) {
    const StyleState& st = s.Scene.Styles;
    StickModel(s, ctx);
    // Either flag is enough, and both signs are then drawn. Returning before lighting is disabled
    // leaves the GL state as the stick model left it.
    if (!st.IsoPotAsMesh && !st.IsoPotBothSigns) return;
    glDisable(GL_LIGHTING);
    glPointSize(5.0f);
    glColor4fv(s.Set.P_ElPotColor.data());
    Points(ctx, Count(st.IsoPotPlusCount, st.IsoPotPlusX, st.IsoPotPlusY, st.IsoPotPlusZ), st.IsoPotPlusX,
           st.IsoPotPlusY, st.IsoPotPlusZ);
    glColor4fv(s.Set.N_ElPotColor.data());
    Points(ctx, Count(st.IsoPotMinusCount, st.IsoPotMinusX, st.IsoPotMinusY, st.IsoPotMinusZ), st.IsoPotMinusX,
           st.IsoPotMinusY, st.IsoPotMinusZ);
    if (st.ShowIsoPotMesh) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // With alpha 0.7 a line keeps 0.3 of what lies behind it: red over white comes out as (1,
        // 0.3, 0.3).
        glColor4f(1, 0, 0, 0.7f);
        Segments(st.IsoPotMeshPlusCount, st.IsoPotMeshPlusX, st.IsoPotMeshPlusY, st.IsoPotMeshPlusZ);
        glColor4f(0, 0, 1, 0.7f);
        Segments(st.IsoPotMeshMinusCount, st.IsoPotMeshMinusX, st.IsoPotMeshMinusY, st.IsoPotMeshMinusZ);
        glDisable(GL_BLEND);
    }
    glEnable(GL_LIGHTING);
}

}  // namespace

void DrawCrossSection(SceneContext& ctx, const SceneState& sc) {
    glDisable(GL_LIGHTING);
    ctx.SetBlend(true);
    glColor4f(1, 1, 1, float(sc.CrossSectionAlpha));
    glBegin(GL_QUADS);
    // Eight corners make two quads, 0 to 3 and 4 to 7. The three arrays hold the x, y and z of
    // each corner, which must follow one another around the quad.
    for (size_t k = 0; k < 8; ++k)
        glVertex3d(sc.CrossSectionPlane1[k], sc.CrossSectionPlane2[k], sc.CrossSectionPlane3[k]);
    glEnd();
    ctx.SetBlend(false);
    // Lighting is switched on whatever it was before, so callers must expect lit state afterwards.
    // The solid styles call this too.
    glEnable(GL_LIGHTING);
}

void DrawSeeThroughStyle(Session& s, SceneContext& ctx) {
    switch (ActiveSeeThroughVariant(s)) {
        case SeeThroughVariant::Dotted: DottedSurface(s, ctx); break;
        case SeeThroughVariant::Marbled: MarbledSurface(s, ctx); break;
        case SeeThroughVariant::Density: DensityIsosurface(s, ctx); break;
        case SeeThroughVariant::Potential: PotentialIsosurface(s, ctx); break;
        // Nothing is drawn for None, not even the stick model, since each variant draws that
        // itself.
        case SeeThroughVariant::None: break;
    }
}

}  // namespace vx
