/*
 * Draws a test picture in fixed-function GL: a metaball surface spun by a clock, two spheres, two
 * triangles and a thick line. Context setup returns the quadric that a frame needs for its
 * spheres, and the projection must be loaded before a frame, since drawing changes the modelview
 * matrix alone. Zoom and surface options come from the session, the clock and the metaball field
 * from the form. Polygon mode and line width outlive the step that sets them, so a step sets what
 * it relies on first.
 */
#include "render/gl/OpenGLTestScene.h"

#include <cmath>

#include "render/SceneState.h"

namespace vx {

namespace {

void FrontAndBack(const RGBA& c) {
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c.data());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 128.0f);
}

void Front(const RGBA& c) {
    glMaterialfv(GL_FRONT, GL_DIFFUSE, c.data());
    glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);
}

// TForm163.SetColor: a grey-blue by the distance from the grid centre.
void SetColor(const TGLCoord& v) {
    const float m = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    glColor3f(m, m, m + 0.1f);
}

void Vertex(const TGLCoord& p) { glVertex3f(p.X, p.Y, p.Z); }

}  // namespace

GLUquadric* InitOpenGLTestContext(const Settings& set) {
    glEnable(GL_DEPTH_TEST);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_NORMALIZE);
    const GLfloat white[4] = {1, 1, 1, 1};
    const GLfloat specular[4] = {0.6f, 0.6f, 0.6f, 1};
    // GL transforms a light position by the modelview matrix in force at this call. On a fresh
    // context that is the identity, so the lights stay fixed to the eye while the objects turn.
    glLightfv(GL_LIGHT0, GL_POSITION, set.Light0Position.data());
    glLightfv(GL_LIGHT1, GL_POSITION, set.Light1Position.data());
    for (GLenum light : {GLenum(GL_LIGHT0), GLenum(GL_LIGHT1)}) {
        glLightfv(light, GL_DIFFUSE, white);
        glLightfv(light, GL_SPECULAR, specular);
    }
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 120.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
    return gluNewQuadric();
}

void SetOpenGLTestProjection(const Session& s, int w, int h) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (s.View.OrthoProjection) {
        // A zoom of 3 gives |3 + 2| = 5, an extent of -5 to 5 both ways whatever the window's
        // shape. The absolute value keeps left below right for zooms under -2.
        const double half = std::fabs(s.Scene.GLTest.GLTestZoom + 2);
        glOrtho(-half, half, -half, half, -500, 500);
    } else {
        gluPerspective(45, h > 0 ? double(w) / h : 1.0, 0.1, 500);
    }
    glMatrixMode(GL_MODELVIEW);
}

void DrawOpenGLTestScene(const Session& s, const OpenGLTestForm& form, GLUquadric* qo) {
    const GLTestSettings& g = s.Scene.GLTest;
    const double t = form.ElapsedTime;
    glMatrixMode(GL_MODELVIEW);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    // Eye and target move together: with EyeDistance 5 and zoom 3 the eye is at z = 8 looking at z
    // = 3.
    gluLookAt(0, 0, s.View.EyeDistance + g.GLTestZoom, 0, 0, g.GLTestZoom, 0, 1, 0);
    glMultMatrixd(s.View.ViewRotation.data());

    // The metaballs, unlit, turning on the clock.
    glPushMatrix();
    glTranslatef(0.5f, 0, 0);
    // Vertices turn about X first, then Y, then shift: at t = 600 by 30 degrees about X and 20
    // about Y.
    glRotatef(float(t / 30), 0, 1, 0);
    glRotatef(float(t / 20), 1, 0, 0);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);  // the blend function stays (GL_ONE, GL_ZERO): nothing blends
    if (g.GLTestOption1) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        FrontAndBack(ColorGreen);
        glLineWidth(1.0f);
    } else {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glShadeModel(GL_FLAT);
        FrontAndBack(ColorRed);
    }
    const bool smooth = g.GLTestOption2;
    glBegin(GL_TRIANGLES);
    form.Field.Polygonise([smooth](const TGLCoord& a, const TGLCoord& b, const TGLCoord& c) {
        Vertex(a);
        Vertex(b);
        // Once shading is flat, a triangle takes the colour of its third vertex, so the colour is
        // set just before c.
        if (smooth) SetColor(c);
        Vertex(c);
    });
    glEnd();
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glPopMatrix();

    // The fixed test objects, lit.
    glPushMatrix();
    glTranslatef(0.5f, 0, 0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(1.0f);
    Front(ColorYellow);
    gluSphere(qo, 0.5, 30, 30);
    glPopMatrix();

    glPushMatrix();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1.0f);
    Front(ColorGreen);
    gluSphere(qo, 0.6, 30, 30);
    glPopMatrix();

    // Both corner orders used below run clockwise seen from +Z (for the first, 0 * 0 - 3 * 3 =
    // -9), so an unturned view shows the blue back material.
    auto triangle = [](float x1, float y1, float x2, float y2, float x3, float y3) {
        glPushMatrix();
        Front(ColorRed);
        glMaterialfv(GL_BACK, GL_DIFFUSE, ColorBlue.data());
        glMaterialf(GL_BACK, GL_SHININESS, 128.0f);
        glBegin(GL_TRIANGLES);
        glNormal3f(0, 0, 1);
        glVertex3f(x1, y1, 0);
        glVertex3f(x2, y2, 0);
        glVertex3f(x3, y3, 0);
        glEnd();
        glPopMatrix();
    };
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    triangle(-1.5f, -1.5f, -1.5f, 1.5f, 1.5f, -1.5f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    triangle(1, 1, 1, -1.5f, -1, 1.5f);

    glPushMatrix();
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(5.0f);
    glColor3f(1, 0, 0);
    glBegin(GL_LINES);
    glVertex3f(-3.5f, -3.5f, 0);
    glVertex3f(3.5f, 1.5f, 0);
    glEnd();
    glPopMatrix();

    glPopMatrix();
    glFlush();
}

}  // namespace vx
