#include "render/gl/LabelsGL.h"

#include <deque>

#include "render/Labels.h"

namespace vx {

namespace {

// The tessellator's output goes straight into the list being compiled; the
// vertices it makes at crossings live until the glyph is done.
struct TessVertices {
    std::deque<std::array<GLdouble, 3>> made;
};

void GLAPIENTRY TessBegin(GLenum type) { glBegin(type); }
void GLAPIENTRY TessEnd() { glEnd(); }
void GLAPIENTRY TessVertex(void* data) { glVertex3dv(static_cast<const GLdouble*>(data)); }
void GLAPIENTRY TessCombine(const GLdouble coords[3], void*[4], const GLfloat[4], void** out, void* user) {
    auto* store = static_cast<TessVertices*>(user);
    store->made.push_back({coords[0], coords[1], coords[2]});
    *out = store->made.back().data();
}
void GLAPIENTRY TessError(GLenum) {}

template <typename F>
_GLUfuncptr Callback(F f) {
    return reinterpret_cast<_GLUfuncptr>(reinterpret_cast<void*>(f));
}

// The filled face of a glyph at depth z.
void Face(GLUtesselator* tess, TessVertices& store, const GlyphOutline& g, double z, bool flip) {
    std::deque<std::array<GLdouble, 3>> points;
    gluTessNormal(tess, 0, 0, flip ? -1 : 1);
    gluTessBeginPolygon(tess, &store);
    for (const auto& contour : g.Contours) {
        if (contour.size() < 3) continue;
        gluTessBeginContour(tess);
        for (const auto& p : contour) {
            points.push_back({p[0], p[1], z});
            gluTessVertex(tess, points.back().data(), points.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
}

void Glyph(GLUtesselator* tess, const GlyphOutline& g) {
    constexpr double extrusion = 0.01;
    TessVertices store;
    Face(tess, store, g, 0.0, false);
    Face(tess, store, g, -extrusion, true);
    // The sides of the extrusion.
    for (const auto& contour : g.Contours) {
        if (contour.size() < 3) continue;
        glBegin(GL_QUAD_STRIP);
        for (size_t k = 0; k <= contour.size(); ++k) {
            const auto& p = contour[k % contour.size()];
            glVertex3d(p[0], p[1], 0.0);
            glVertex3d(p[0], p[1], -extrusion);
        }
        glEnd();
    }
    glTranslated(g.Advance, 0, 0);
}

}  // namespace

bool BuildFont(SceneContext& ctx, const GlyphOutlineSet& font) {
    KillFont(ctx);
    const GLuint base = glGenLists(256);
    if (base == 0) return false;
    GLUtesselator* tess = gluNewTess();
    if (!tess) {
        glDeleteLists(base, 256);
        return false;
    }
    gluTessCallback(tess, GLU_TESS_BEGIN, Callback(&TessBegin));
    gluTessCallback(tess, GLU_TESS_END, Callback(&TessEnd));
    gluTessCallback(tess, GLU_TESS_VERTEX, Callback(&TessVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, Callback(&TessCombine));
    gluTessCallback(tess, GLU_TESS_ERROR, Callback(&TessError));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    for (GLuint code = 0; code < 255; ++code) {
        glNewList(base + code, GL_COMPILE);
        Glyph(tess, font.Glyphs[code]);
        glEndList();
    }
    glNewList(base + 255, GL_COMPILE);
    glEndList();
    gluDeleteTess(tess);
    ctx.FontListBase = base;
    return true;
}

void KillFont(SceneContext& ctx) {
    if (ctx.FontListBase) glDeleteLists(ctx.FontListBase, 256);
    ctx.FontListBase = 0;
}

void GLPrint(const SceneContext& ctx, const std::vector<unsigned char>& codes) {
    if (codes.empty() || ctx.FontListBase == 0) return;
    glPushAttrib(GL_LIST_BIT);
    glListBase(ctx.FontListBase);
    glCallLists(GLsizei(codes.size()), GL_UNSIGNED_BYTE, codes.data());
    glPopAttrib();
}

void GLPrint(const SceneContext& ctx, std::string_view utf8) { GLPrint(ctx, LabelGlyphCodes(utf8)); }

namespace {

// At a point, turned back to the screen axes, shifted by the label offset and
// scaled: the place where a label starts.
void BeginLabel(const Session& s, double x, double y, double z, double scale) {
    const TRotmat& r = s.View.ViewRotation;
    // The inverse of the view rotation is its transpose.
    const GLdouble inv[16] = {r[0], r[4], r[8],  r[12], r[1], r[5], r[9],  r[13],
                              r[2], r[6], r[10], r[14], r[3], r[7], r[11], r[15]};
    glPushMatrix();
    glTranslated(x, y, z);
    glMultMatrixd(inv);
    glTranslated(s.Set.LB_dX, s.Set.LB_dY, s.Set.LB_dZ);
    glDisable(GL_LIGHTING);
    glScaled(scale, scale, scale);
    glColor4f(float(s.Set.LB_Red), float(s.Set.LB_Green), float(s.Set.LB_Blue), 1.0f);
}

void EndLabel() {
    glEnable(GL_LIGHTING);
    glPopMatrix();
}

}  // namespace

void DrawAtomLabels(Session& s, SceneContext& ctx) {
    if (!AtomLabelsShown(s) || ctx.FontListBase == 0) return;
    const Molecule& m = s.Mol;
    const std::vector<std::string> texts = AtomLabelTexts(s);
    for (int i = 0; i < m.MaxAtmNum; ++i) {
        const size_t k = size_t(i);
        if (texts[k].empty() || k >= m.AtomX.size() || k >= m.AtomY.size() || k >= m.AtomZ.size()) continue;
        BeginLabel(s, m.AtomX[k], m.AtomY[k], m.AtomZ[k], s.Set.LB_Size);
        GLPrint(ctx, texts[k]);
        EndLabel();
    }
}

void DrawVertexNumbers(Session& s, SceneContext& ctx) {
    const SceneState& sc = s.Scene;
    if (!sc.ShowPAAVertices || ctx.FontListBase == 0) return;
    for (int k = 0; k < sc.PAAVertexCount; ++k) {
        const size_t v = size_t(k);
        if (v >= sc.PAAVertexX.size() || v >= sc.PAAVertexY.size() || v >= sc.PAAVertexZ.size()) break;
        BeginLabel(s, sc.PAAVertexX[v], sc.PAAVertexY[v], sc.PAAVertexZ[v], s.Set.LB_Size * sc.PAAThreshold);
        GLPrint(ctx, VertexLabelText(k));
        EndLabel();
    }
}

}  // namespace vx
