/*
 * Turns the session's overlay data into GL calls on the current context, in model coordinates, so
 * the view's matrix must already be loaded. Marks, boxes, guides and axes arrive as coloured line
 * groups and share one unlit line routine, while arrows are lit quadrics built with the context's
 * shared quadric. Line width and stipple are set around a group by the caller of that routine.
 */
#include "render/gl/Overlays.h"

#include "render/gl/LabelsGL.h"

namespace vx {

void DrawLineGroup(const LineGroup& g) {
    // Vertices pair up as 0-1, 2-3 and so on. An empty group returns before the lighting state is
    // touched; a drawn one leaves lighting on, whatever it was before.
    if (g.empty()) return;
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    for (const LineVertex& v : g) {
        glColor4f(v.Color[0], v.Color[1], v.Color[2], v.Color[3]);
        glVertex3d(v.X, v.Y, v.Z);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}

namespace {

void SetArrowMaterial(const RGBA& c) {
    glMaterialfv(GL_FRONT, GL_DIFFUSE, c.data());
    glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);
}

// A lit arrow: the shaft from its base, the cone from its head point, both
// along the arrow's direction.
void DrawArrow(const Session& s, SceneContext& ctx, const ArrowShape& a) {
    if (!ctx.QO) ctx.QO = gluNewQuadric();
    glPushMatrix();
    glTranslated(a.BaseX, a.BaseY, a.BaseZ);
    // The quadric runs along +Z, so Polar tilts it towards +X first and Azimuth then turns it
    // about Z: 90 and 90 degrees take +Z to +X and then to +Y.
    glRotated(a.Azimuth, 0, 0, 1);
    glRotated(a.Polar, 0, 1, 0);
    SetArrowMaterial(s.Set.Arrow.Arrow_Color);
    gluCylinder(ctx.QO, s.Set.Arrow.Arrow_Rad, s.Set.Arrow.Arrow_Rad, a.ShaftLength, 8, 8);
    glPopMatrix();

    glPushMatrix();
    glTranslated(a.HeadX, a.HeadY, a.HeadZ);
    glRotated(a.Azimuth, 0, 0, 1);
    glRotated(a.Polar, 0, 1, 0);
    SetArrowMaterial(s.Set.Arrow.ArrowHead_Color);
    gluCylinder(ctx.QO, s.Set.Arrow.ArrowHead_Rad, 0.0, s.Set.Arrow.ArrowHead_Len, 16, 8);
    glPopMatrix();
}

void DrawHydrogenBonds(const Session& s) {
    const LineGroup g = HydrogenBondLines(s);
    if (g.empty()) return;
    glDisable(GL_LIGHTING);
    if (s.Scene.HBondBrokenLine) {
        glEnable(GL_LINE_STIPPLE);
        // The pattern is read from its lowest bit: four pixels off, four on, repeated. Stipple and
        // width are put back below, or later lines would be broken and thick too.
        glLineStipple(1, 0xF0F0);
    }
    glLineWidth(float(s.Scene.HBondLineWidth));
    DrawLineGroup(g);
    glLineWidth(1.0f);
    if (s.Scene.HBondBrokenLine) glDisable(GL_LINE_STIPPLE);
    glEnable(GL_LIGHTING);
}

}  // namespace

void DrawOverlays(Session& s, SceneContext& ctx) {
    // The selection pass comes through here as well, starting with name 0 on the stack, the name
    // that stands for no hit.
    DrawLineGroup(HighlightMarks(s));
    DrawLineGroup(ZMatrixMarks(s));
    DrawLineGroup(OniomLayerMarks(s));
    DrawLineGroup(SimommLayerMarks(s));
    DrawLineGroup(FractioningPointMarks(s));
    for (int n = 0; n < 4; ++n) DrawLineGroup(LocalStructureBox(s, n));
    for (const ArrowShape& a : VibrationArrows(s)) DrawArrow(s, ctx, a);
    for (const ArrowShape& a : DipoleArrow(s)) DrawArrow(s, ctx, a);
    DrawHydrogenBonds(s);
    DrawAtomLabels(s, ctx);
    DrawVertexNumbers(s, ctx);
    DrawLineGroup(MolecularBoxLines(s));
    const LineGroup guides = GuideLines(s);
    if (!guides.empty()) {
        glLineWidth(1.0f);
        DrawLineGroup(guides);
    }
    const LineGroup axes = CoordinateAxisLines(s);
    if (!axes.empty()) {
        glLineWidth(2.0f);  // left in force for the next passes
        DrawLineGroup(axes);
    }
}

}  // namespace vx
