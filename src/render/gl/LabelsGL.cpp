/*
 * Turns glyph outlines into triangles and display lists once per font, then draws text with them
 * at atoms and analysis vertices. BuildFont leaves the triangles, the advances and the list base
 * in the SceneContext, and GLPrint draws from the lists or, when Direct is set, from the triangles
 * themselves. A list base of zero stands for "no font", and the drawing functions then return
 * early. The label drawers put each text between BeginLabel and EndLabel, because printing moves
 * the modelview matrix along.
 */
#include "render/gl/LabelsGL.h"

#include <deque>

#include "render/Labels.h"

namespace vx {

namespace {

// The tessellator hands out independent triangles (an edge-flag callback is
// set); their vertices, crossings included, are collected here.
struct TessOutput {
    std::vector<float>* tris = nullptr;
    // A deque, because TessCombine gives GLU pointers to its elements: push_back leaves earlier
    // elements where they are, whereas a growing vector would move them.
    std::deque<std::array<GLdouble, 3>> made;
};

void GLAPIENTRY TessBegin(GLenum, void*) {}
void GLAPIENTRY TessEnd(void*) {}
// Does nothing, but its being registered keeps GLU from sending fans and strips, so TessVertex can
// append vertices without knowing the primitive type.
void GLAPIENTRY TessEdgeFlag(GLboolean, void*) {}
void GLAPIENTRY TessVertex(void* data, void* user) {
    const auto* v = static_cast<const GLdouble*>(data);
    auto* out = static_cast<TessOutput*>(user);
    out->tris->insert(out->tris->end(), {float(v[0]), float(v[1]), float(v[2])});
}
// GLU calls this where contours cross or points coincide. The new vertex has to live until
// gluTessEndPolygon; the blend weights are ignored since a vertex carries only its position.
void GLAPIENTRY TessCombine(const GLdouble coords[3], void*[4], const GLfloat[4], void** out, void* user) {
    auto* store = static_cast<TessOutput*>(user);
    store->made.push_back({coords[0], coords[1], coords[2]});
    *out = store->made.back().data();
}
void GLAPIENTRY TessError(GLenum, void*) {}

template <typename F>
_GLUfuncptr Callback(F f) {
    return reinterpret_cast<_GLUfuncptr>(reinterpret_cast<void*>(f));
}

// The filled face of a glyph at depth z.
void Face(GLUtesselator* tess, TessOutput& out, const GlyphOutline& g, double z) {
    // GLU holds on to the vertex pointers until gluTessEndPolygon, so the points must neither move
    // nor die before then.
    std::deque<std::array<GLdouble, 3>> points;
    gluTessBeginPolygon(tess, &out);
    for (const auto& contour : g.Contours) {
        if (contour.size() < 3) continue;
        gluTessBeginContour(tess);
        for (const auto& p : contour) {
            points.push_back({p[0], p[1], z});
            // The pointer is passed twice: first as the position to tessellate, then as the data
            // TessVertex gets back.
            gluTessVertex(tess, points.back().data(), points.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
}

// The glyph's triangles: front face, back face 0.01 behind, and the sides.
std::vector<float> GlyphTriangles(GLUtesselator* tess, const GlyphOutline& g) {
    constexpr float extrusion = 0.01f;
    std::vector<float> tris;
    TessOutput out;
    out.tris = &tris;
    Face(tess, out, g, 0.0);
    Face(tess, out, g, -extrusion);
    for (const auto& contour : g.Contours) {
        if (contour.size() < 3) continue;
        for (size_t k = 0; k < contour.size(); ++k) {
            const auto& a = contour[k];
            // The modulo closes the contour: with 4 points, k = 3 joins point 3 to point 0. Each
            // edge adds two triangles, 18 floats, so a square's sides take 72.
            const auto& b = contour[(k + 1) % contour.size()];
            const float ax = float(a[0]), ay = float(a[1]), bx = float(b[0]), by = float(b[1]);
            tris.insert(tris.end(), {ax, ay, 0, bx, by, 0, bx, by, -extrusion});
            tris.insert(tris.end(), {ax, ay, 0, bx, by, -extrusion, ax, ay, -extrusion});
        }
    }
    return tris;
}

void DrawGlyph(const std::vector<float>& tris, double advance) {
    if (!tris.empty()) {
        glBegin(GL_TRIANGLES);
        for (size_t k = 0; k + 2 < tris.size(); k += 3) glVertex3f(tris[k], tris[k + 1], tris[k + 2]);
        glEnd();
    }
    // Runs for an empty glyph too, so a space still moves the position on. It has to follow glEnd,
    // as matrix calls are not allowed between glBegin and glEnd.
    glTranslated(advance, 0, 0);
}

}  // namespace

bool BuildFont(SceneContext& ctx, const GlyphOutlineSet& font) {
    // The old font goes first, and FontListBase is set again only at the very end, so a failed
    // build leaves the context without a font.
    KillFont(ctx);
    const GLuint base = glGenLists(256);
    if (base == 0) return false;
    GLUtesselator* tess = gluNewTess();
    if (!tess) {
        glDeleteLists(base, 256);
        return false;
    }
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, Callback(&TessBegin));
    gluTessCallback(tess, GLU_TESS_END_DATA, Callback(&TessEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, Callback(&TessEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, Callback(&TessVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, Callback(&TessCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, Callback(&TessError));
    // Contours running in opposite directions cancel: inside both, +1 and -1 give 0, a hole.
    // Overlapping strokes of the same direction give 2 and stay filled.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0, 0, 1);
    // 256 entries although only 255 are filled, so the list loop below can index code 255: no
    // triangles, advance 0.
    ctx.GlyphTriangles.assign(256, {});
    ctx.GlyphAdvance.assign(256, 0.0);
    for (GLuint code = 0; code < 255; ++code) {
        ctx.GlyphTriangles[code] = GlyphTriangles(tess, font.Glyphs[code]);
        ctx.GlyphAdvance[code] = font.Glyphs[code].Advance;
    }
    gluDeleteTess(tess);
    for (GLuint code = 0; code < 256; ++code) {
        glNewList(base + code, GL_COMPILE);
        DrawGlyph(ctx.GlyphTriangles[code], ctx.GlyphAdvance[code]);
        glEndList();
    }
    ctx.FontListBase = base;
    return true;
}

void KillFont(SceneContext& ctx) {
    if (ctx.FontListBase) glDeleteLists(ctx.FontListBase, 256);
    ctx.FontListBase = 0;
    ctx.GlyphTriangles.clear();
    ctx.GlyphAdvance.clear();
}

void GLPrint(const SceneContext& ctx, const std::vector<unsigned char>& codes) {
    if (codes.empty() || ctx.FontListBase == 0) return;
    if (ctx.Direct) {
        // The selection pass draws the same glyphs without the lists.
        for (unsigned char c : codes)
            if (c < ctx.GlyphTriangles.size()) DrawGlyph(ctx.GlyphTriangles[c], ctx.GlyphAdvance[c]);
        return;
    }
    // The list base belongs to GL_LIST_BIT, so the caller's base comes back at glPopAttrib. The
    // matrix moves made by the glyphs are not covered and remain.
    glPushAttrib(GL_LIST_BIT);
    glListBase(ctx.FontListBase);
    // Each byte is added to the base, so code 65 calls list FontListBase + 65.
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
    // Placed after the inverse rotation, so the offset runs along the screen axes, and before the
    // scaling, so the label size does not multiply it.
    glTranslated(s.Set.Label.LB_dX, s.Set.Label.LB_dY, s.Set.Label.LB_dZ);
    glDisable(GL_LIGHTING);
    glScaled(scale, scale, scale);
    glColor4f(float(s.Set.Label.LB_Red), float(s.Set.Label.LB_Green), float(s.Set.Label.LB_Blue), 1.0f);
}

void EndLabel() {
    // Lighting is switched on whatever it was before BeginLabel; the label colour also stays
    // current.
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
        BeginLabel(s, m.AtomX[k], m.AtomY[k], m.AtomZ[k], s.Set.Label.LB_Size);
        GLPrint(ctx, texts[k]);
        EndLabel();
    }
}

void DrawVertexNumbers(Session& s, SceneContext& ctx) {
    const SceneState& sc = s.Scene;
    if (!sc.ShowPAAVertices || ctx.FontListBase == 0) return;
    const StyleState& st = sc.Styles;
    for (int k = 0; k < st.PAAVertexCount; ++k) {
        const size_t v = size_t(k);
        // Ends the loop instead of skipping, since every later index would be out of range too.
        if (v >= st.PAAVertexX.size() || v >= st.PAAVertexY.size() || v >= st.PAAVertexZ.size()) break;
        BeginLabel(s, st.PAAVertexX[v], st.PAAVertexY[v], st.PAAVertexZ[v], s.Set.Label.LB_Size * sc.PAAThreshold);
        GLPrint(ctx, VertexLabelText(k));
        EndLabel();
    }
}

}  // namespace vx
