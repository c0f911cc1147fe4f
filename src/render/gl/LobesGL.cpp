// The orbital lobes of one lobe set. Points and mesh segments go to the GPU
// once per change of the set (vertex buffers kept by its Generation) and are
// drawn with one call per lobe; marbled lobes are spheres drawn as atoms are.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <vector>

#include "render/LobeSet.h"
#include "render/gl/Scene.h"

namespace vx {

namespace {

size_t PointCount(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z) {
    return std::min({x.size(), y.size(), z.size()});
}

size_t SegmentCount(const LobeSet::Rows& x, const LobeSet::Rows& y, const LobeSet::Rows& z, int count) {
    return std::min({size_t(std::max(count, 0)), x[0].size(), x[1].size(), y[0].size(), y[1].size(), z[0].size(),
                     z[1].size()});
}

void Upload(GLuint buffer, const std::vector<float>& v) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.empty() ? nullptr : v.data(),
                 GL_STATIC_DRAW);
}

void Fill(const LobeSet& l, SceneContext::LobeVertices& c) {
    if (c.Buffers[0] == 0) glGenBuffers(4, c.Buffers);
    std::vector<float> v;
    auto points = [&](const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
                      int slot) {
        const size_t n = PointCount(x, y, z);
        v.resize(3 * n);
        for (size_t k = 0; k < n; ++k) {
            v[3 * k] = float(x[k]);
            v[3 * k + 1] = float(y[k]);
            v[3 * k + 2] = float(z[k]);
        }
        Upload(c.Buffers[slot], v);
        c.Vertices[slot] = GLsizei(n);
    };
    auto mesh = [&](const LobeSet::Rows& x, const LobeSet::Rows& y, const LobeSet::Rows& z, int count, int slot) {
        const size_t n = SegmentCount(x, y, z, count);
        v.resize(6 * n);
        for (size_t k = 0; k < n; ++k) {
            float* o = &v[6 * k];
            o[0] = float(x[0][k]);
            o[1] = float(y[0][k]);
            o[2] = float(z[0][k]);
            o[3] = float(x[1][k]);
            o[4] = float(y[1][k]);
            o[5] = float(z[1][k]);
        }
        Upload(c.Buffers[slot], v);
        c.Vertices[slot] = GLsizei(2 * n);
    };
    points(l.LobePlusX, l.LobePlusY, l.LobePlusZ, 0);
    points(l.LobeMinusX, l.LobeMinusY, l.LobeMinusZ, 1);
    mesh(l.MeshPlusX, l.MeshPlusY, l.MeshPlusZ, l.MeshPlusCount, 2);
    mesh(l.MeshMinusX, l.MeshMinusY, l.MeshMinusZ, l.MeshMinusCount, 3);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    c.Generation = l.Generation;
}

void DrawBuffer(const SceneContext::LobeVertices& c, int slot, GLenum mode) {
    if (c.Vertices[slot] == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, c.Buffers[slot]);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glDrawArrays(mode, 0, c.Vertices[slot]);
}

}  // namespace

void SceneContext::ReleaseLobeBuffers() {
    if (LobeCache.Buffers[0] != 0) glDeleteBuffers(4, LobeCache.Buffers);
    LobeCache = {};
}

void DrawLobeSet(const LobeSet& l, const SceneState& sc, const Settings& set, SceneContext& ctx) {
    if (sc.ShowLobePlus) {
        // Lit spheres in the phase colours, drawn as the atoms are: exact
        // spheres by the shaders where the context has them, else
        // tessellated with 4 slices and 4 stacks.
        auto spheres = [&](const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
                           const RGBA& colour) {
            ctx.SetDiffuse(colour);
            ctx.SetShininess(100.0f);
            const size_t n = PointCount(x, y, z);
            for (size_t k = 0; k < n; ++k) ctx.AtomSphere(x[k], y[k], z[k], set.MODotSize, 4, 4);
        };
        spheres(l.LobePlusX, l.LobePlusY, l.LobePlusZ, set.PPhase_Color);
        spheres(l.LobeMinusX, l.LobeMinusY, l.LobeMinusZ, set.NPhase_Color);
        return;
    }
    SceneContext::LobeVertices& c = ctx.LobeCache;
    if (c.Generation != l.Generation || c.Buffers[0] == 0) Fill(l, c);
    glDisable(GL_LIGHTING);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (sc.ShowMesh) {
        // Thin, plain lines whatever the passes before left in force (the
        // coordinate axes' width 2, the smoothing of the box and wire
        // drawers): wide smoothed lines cost the software renderer four
        // times as much.
        glPushAttrib(GL_LINE_BIT);
        glLineWidth(1.0f);
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_LINE_STIPPLE);
        ctx.SetBlend(true);
        glColor4f(set.PPhase_Color[0], set.PPhase_Color[1], set.PPhase_Color[2], 0.7f);
        DrawBuffer(c, 2, GL_LINES);
        glColor4f(set.NPhase_Color[0], set.NPhase_Color[1], set.NPhase_Color[2], 0.7f);
        DrawBuffer(c, 3, GL_LINES);
        ctx.SetBlend(false);
        glPopAttrib();
    } else {
        glPointSize(sc.ShowLobeMinus ? 2.0f : 1.0f);
        glColor4fv(set.PPhase_Color.data());
        DrawBuffer(c, 0, GL_POINTS);
        glColor4fv(set.NPhase_Color.data());
        DrawBuffer(c, 1, GL_POINTS);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_LIGHTING);
}

}  // namespace vx
