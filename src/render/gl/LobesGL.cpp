// The orbital lobes of one lobe set. Points and mesh segments go to the GPU
// once per change of the set (vertex buffers kept by its Generation) and are
// drawn with one call per lobe; points by index, only those that can change
// a pixel of the frame where the GL state lets that be told exactly
// (render/LobeCulling.h). The mesh is drawn whole: working out its hidden
// segments in drawing order costs the CPU more than the software renderer
// saves. Marbled lobes are spheres drawn by the atoms' shaders from a buffer
// of their centres kept the same way.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <span>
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
        // Culling walks a lobe's points in space order (the order they are
        // drawn in stays the extraction's).
        std::vector<uint32_t>& order = c.Orders[slot];
        SpatialOrder(v, order);
        std::vector<float>& copy = c.Copies[slot];
        copy.resize(v.size());
        for (size_t k = 0; k < n; ++k)
            for (size_t a = 0; a < 3; ++a) copy[3 * k + a] = v[3 * size_t(order[k]) + a];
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

// The marbled style's buffer: four vertices per lobe point (the corner
// number, then the point), the plus lobe's then the minus lobe's.
void FillSpheres(const LobeSet& l, SceneContext::LobeVertices& c) {
    if (c.Spheres == 0) glGenBuffers(1, &c.Spheres);
    const size_t plus = PointCount(l.LobePlusX, l.LobePlusY, l.LobePlusZ);
    const size_t minus = PointCount(l.LobeMinusX, l.LobeMinusY, l.LobeMinusZ);
    std::vector<float> v(16 * (plus + minus));
    float* o = v.data();
    auto put = [&](const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z, size_t n) {
        for (size_t k = 0; k < n; ++k)
            for (int corner = 0; corner < 4; ++corner, o += 4) {
                o[0] = float(corner);
                o[1] = float(x[k]);
                o[2] = float(y[k]);
                o[3] = float(z[k]);
            }
    };
    put(l.LobePlusX, l.LobePlusY, l.LobePlusZ, plus);
    put(l.LobeMinusX, l.LobeMinusY, l.LobeMinusZ, minus);
    Upload(c.Spheres, v);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    c.SphereGeneration = l.Generation;
}

void DrawBuffer(const SceneContext::LobeVertices& c, int slot, GLenum mode) {
    if (c.Vertices[slot] == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, c.Buffers[slot]);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glDrawArrays(mode, 0, c.Vertices[slot]);
}

void DrawKept(const SceneContext::LobeVertices& c, int slot, GLenum mode, const std::vector<uint32_t>& kept) {
    if (c.Vertices[slot] == 0 || kept.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, c.Buffers[slot]);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glDrawElements(mode, GLsizei(kept.size()), GL_UNSIGNED_INT, kept.data());
}

// The frame as the rasteriser will see the lobe points, when the state in
// force lets the hidden ones be told exactly: a depth test that keeps the
// nearer fragment and writes it, one sample per pixel, nothing else that
// drops or moves fragments; opaque, plain points of size 1 or 2.
bool CullingFrame(LobeRaster& r) {
    GLint func = 0, samples = 0, mode = 0, bits = 0, element = 0;
    GLboolean writes = GL_FALSE;
    GLfloat size = 0, attenuation[3] = {1, 0, 0};
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    glGetIntegerv(GL_RENDER_MODE, &mode);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &element);
    if (!glIsEnabled(GL_DEPTH_TEST) || !writes || (func != GL_LESS && func != GL_LEQUAL) || samples != 0 ||
        mode != GL_RENDER || element != 0 || glIsEnabled(GL_STENCIL_TEST) || glIsEnabled(GL_ALPHA_TEST) ||
        glIsEnabled(GL_SCISSOR_TEST))
        return false;
    for (GLenum plane = GL_CLIP_PLANE0; plane <= GL_CLIP_PLANE5; ++plane)
        if (glIsEnabled(plane)) return false;
    glGetFloatv(GL_POINT_SIZE, &size);
    glGetFloatv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
    if (glIsEnabled(GL_BLEND) || glIsEnabled(GL_POINT_SMOOTH) || glIsEnabled(GL_POINT_SPRITE) ||
        glIsEnabled(GL_POLYGON_OFFSET_POINT) || glIsEnabled(GL_VERTEX_PROGRAM_POINT_SIZE) || attenuation[0] != 1 ||
        attenuation[1] != 0 || attenuation[2] != 0 || (size != 1 && size != 2))
        return false;
    GLint viewport[4];
    GLdouble range[2];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_DEPTH_RANGE, range);
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    if (viewport[2] <= 0 || viewport[3] <= 0 || !(range[0] < range[1]) || bits <= 0) return false;
    glGetDoublev(GL_MODELVIEW_MATRIX, r.ModelView.m.data());
    glGetDoublev(GL_PROJECTION_MATRIX, r.Projection.m.data());
    r.Viewport = {viewport[0], viewport[1], viewport[2], viewport[3]};
    r.DepthNear = range[0];
    r.DepthFar = range[1];
    r.DepthBits = bits;
    return true;
}

// The two lobes' points, only those that can change a pixel when that can
// be told, else all.
void DrawPoints(SceneContext& ctx, const RGBA& plus, const RGBA& minus) {
    SceneContext::LobeVertices& c = ctx.LobeCache;
    LobeRaster r;
    const bool cull = ctx.CullHiddenLobes && CullingFrame(r);
    if (cull) {
        const std::span<const float> runs[2] = {c.Copies[0], c.Copies[1]};
        const std::span<const uint32_t> orders[2] = {c.Orders[0], c.Orders[1]};
        GLfloat size = 1;
        glGetFloatv(GL_POINT_SIZE, &size);
        // One thread: the walk takes a few milliseconds, less than waking
        // workers costs on a busy machine.
        KeepVisiblePoints(r, runs, orders, int(size), c.Kept, c.Scratch, 1);
    }
    for (int k = 0; k < 2; ++k) {
        glColor4fv((k == 0 ? plus : minus).data());
        if (cull) DrawKept(c, k, GL_POINTS, c.Kept[size_t(k)]);
        else DrawBuffer(c, k, GL_POINTS);
    }
}

}  // namespace

void SceneContext::ReleaseLobeBuffers() {
    if (LobeCache.Buffers[0] != 0) glDeleteBuffers(4, LobeCache.Buffers);
    if (LobeCache.Spheres != 0) glDeleteBuffers(1, &LobeCache.Spheres);
    LobeCache = {};
}

void DrawLobeSet(const LobeSet& l, const SceneState& sc, const Settings& set, SceneContext& ctx) {
    if (sc.ShowLobePlus) {
        // Lit spheres in the phase colours, drawn as the atoms are: exact
        // spheres by the shaders where the context has them (the centres
        // kept in a buffer by the set's Generation), else tessellated with 4
        // slices and 4 stacks.
        SceneContext::LobeVertices& c = ctx.LobeCache;
        const bool buffered = ctx.Gathering() && ctx.BufferLobeSpheres;
        if (buffered && (c.SphereGeneration != l.Generation || c.Spheres == 0)) FillSpheres(l, c);
        uint32_t first = 0;
        auto spheres = [&](const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
                           const RGBA& colour) {
            ctx.SetDiffuse(colour);
            ctx.SetShininess(100.0f);
            const size_t n = PointCount(x, y, z);
            if (buffered) ctx.BufferedSpheres(c.Spheres, first, x.data(), y.data(), z.data(), n, set.MODotSize);
            else
                for (size_t k = 0; k < n; ++k) ctx.ShaderPlacedSphere(x[k], y[k], z[k], set.MODotSize, 4, 4);
            first += uint32_t(n);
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
        DrawPoints(ctx, set.PPhase_Color, set.NPhase_Color);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_LIGHTING);
}

}  // namespace vx
