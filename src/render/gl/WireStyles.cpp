// The wire styles: unlit bond lines (plain, rainbow, by chain, by secondary
// structure), the trapezoidal-quad outline of a protein backbone and the
// dotted surface with wire. The segments come from the geometry builder and
// go to OpenGL as one vertex array per frame.
#include "render/gl/Scene.h"

namespace vx {

namespace {

void DrawSegments(const WireGeometry& g) {
    if (g.SegmentCount() == 0) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, g.Vertex.data());
    glColorPointer(4, GL_FLOAT, 0, g.Color.data());
    glDrawArrays(GL_LINES, 0, GLsizei(2 * g.SegmentCount()));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void DrawPoints(const WireGeometry& g) {
    if (g.PointCount() == 0) return;
    glColor4fv(g.PointColor.data());
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, g.Points.data());
    glDrawArrays(GL_POINTS, 0, GLsizei(g.PointCount()));
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace

void DrawWireStyles(Session& s, SceneContext& ctx) {
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glLineWidth(2.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (s.Scene.Styles.WireAntialias) glEnable(GL_LINE_SMOOTH);
    else glDisable(GL_LINE_SMOOTH);
    DrawBoxDrawerEdges(s);

    const WireVariant v = ActiveWireVariant(s);
    BuildWireGeometry(s, v, ctx.Wire);
    DrawSegments(ctx.Wire);
    // The dotted surface takes the point size the GL state holds.
    if (v == WireVariant::DottedSurface) DrawPoints(ctx.Wire);

    glPopMatrix();
    glEnable(GL_LIGHTING);
}

}  // namespace vx
