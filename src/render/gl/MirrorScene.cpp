/*
 * Prepares a GL context with two lights and draws complete frames into it from a snapshot of atoms
 * and bonds. The draw list picks which atoms, bonds, hydrogen bonds and number labels appear, and
 * its indices are checked against the snapshot's counts before use. InitMirrorGL sets the lasting
 * light and material state, SetMirrorProjection sets the projection alone, and DrawMirrorScene
 * rebuilds the modelview matrix for each frame.
 */
#include "render/gl/MirrorScene.h"

#include <charconv>
#include <cmath>

namespace vx {

void InitMirrorGL(SceneContext& ctx, const Settings& set) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_NORMALIZE);
    const GLfloat white[4] = {1, 1, 1, 1};
    const GLfloat grey60[4] = {0.6f, 0.6f, 0.6f, 1};
    // Positions in eye coordinates, as the main view takes them.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // GL transforms a light position by the modelview matrix in force at the glLightfv call, so
    // the identity must be loaded before the positions are given.
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, set.Light0Position.data());
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, grey60);
    glLightfv(GL_LIGHT1, GL_POSITION, set.Light1Position.data());
    glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT1, GL_SPECULAR, grey60);
    glPopMatrix();
    glMaterialf(GL_FRONT, GL_SHININESS, 120.0f);
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
    ctx.InitObjects();
}

void SetMirrorProjection(bool ortho, double zoom, int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Without a usable size the projection stays the identity, which also avoids dividing by a
    // zero height.
    if (width > 0 && height > 0) {
        if (ortho) {
            // Half the side of the viewing box: zoom 10 gives 12, so x and y run from -12 to 12.
            // At zoom -2 it is 0, an empty box that glOrtho rejects, hence the test.
            const double a = std::fabs(zoom + 2);
            if (a > 0) glOrtho(-a, a, -a, a, -500, 500);
        } else {
            gluPerspective(45.0, double(width) / double(height), 0.1, 500.0);
        }
    }
    glMatrixMode(GL_MODELVIEW);
}

namespace {

// The decimal number drawn through the glyph lists (digits and a sign only).
void PrintNumber(const SceneContext& ctx, int n) {
    // Room enough for a 32-bit int, at most 11 characters with its sign. to_chars writes no
    // terminating zero, so the length comes from r.ptr.
    char text[16];
    const auto r = std::to_chars(text, text + sizeof text, n);
    glPushAttrib(GL_LIST_BIT);
    glListBase(ctx.FontListBase);
    glCallLists(GLsizei(r.ptr - text), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}

}  // namespace

void DrawMirrorScene(SceneContext& ctx, const Settings& set, const ViewState& view, double zoom,
                     const DisplaySnapshot& snap, const MirrorDrawList& list, const LobeSet* lobes,
                     const SceneState* flags) {
    glMatrixMode(GL_MODELVIEW);
    glClearColor(float(set.BG_Red), float(set.BG_Green), float(set.BG_Blue), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glPushMatrix();
    // The eye looks straight down -Z, so this amounts to a shift by -(zoom + 5): zoom 10 puts the
    // eye at z = 15. The rotation multiplied in next acts on the model first, turning it about its
    // own origin.
    gluLookAt(0, 0, zoom + 5.0, 0, 0, zoom, 0, 1, 0);
    glMultMatrixd(view.ViewRotation.data());
    ctx.SetViewDepth(view.ViewRotation, zoom + 5.0, view.OrthoProjection);

    const auto at = [&](int i, int axis) {
        const std::vector<double>& v = axis == 0 ? snap.SnapX : axis == 1 ? snap.SnapY : snap.SnapZ;
        return float(v[size_t(i)]);
    };
    // Must pass before at() is called, which does not check its index. It tests against
    // SnapAtomCount, so the snapshot's arrays have to be at least that long.
    const auto has = [&](int i) { return i >= 0 && i < snap.SnapAtomCount; };

    if (!list.HBonds.empty()) {
        glDisable(GL_LIGHTING);
        glBegin(GL_LINES);
        glColor4f(set.H_Bond_Color[0], set.H_Bond_Color[1], set.H_Bond_Color[2], set.H_Bond_Color[3]);
        for (const auto& [a, b] : list.HBonds) {
            // Skips both ends together; leaving out just one would pair up the vertices of all
            // following lines wrongly.
            if (!has(a) || !has(b)) continue;
            glVertex3f(at(a, 0), at(a, 1), at(a, 2));
            glVertex3f(at(b, 0), at(b, 1), at(b, 2));
        }
        glEnd();
        glEnable(GL_LIGHTING);
    }

    const int slices = set.SphereSlices, stacks = set.SphereStacks;
    ctx.BeginModelPass(false);
    if (lobes && flags) DrawLobeSet(*lobes, *flags, set, ctx);
    // Stops at the shorter list, so an atom without a colour is not drawn.
    for (size_t k = 0; k < list.Atoms.size() && k < list.AtomColors.size(); ++k) {
        const int i = list.Atoms[k];
        if (!has(i)) continue;
        ctx.SetDiffuse(list.AtomColors[k]);
        ctx.SetShininess(128.0f);
        ctx.AtomSphere(snap.SnapX[size_t(i)], snap.SnapY[size_t(i)], snap.SnapZ[size_t(i)],
                       snap.SnapRadius[size_t(i)], slices, stacks);
    }
    for (size_t k = 0; k < list.Bonds.size() && k < list.BondColors.size(); ++k) {
        const int b = list.Bonds[k];
        if (b < 0 || b >= snap.SnapBondCount) continue;
        // The bond list counts atoms from 1: entry 1 is index 0, and an entry of 0 becomes -1,
        // which has() turns away. The cylinder needs only this first atom, as its direction and
        // length are stored with the bond.
        const int a = snap.SnapBondList[0][size_t(b)] - 1;
        if (!has(a)) continue;
        ctx.SetDiffuse(list.BondColors[k]);
        ctx.SetShininess(128.0f);
        ctx.BondCylinder(snap.SnapX[size_t(a)], snap.SnapY[size_t(a)], snap.SnapZ[size_t(a)],
                         snap.SnapBondAngles[0][size_t(b)], snap.SnapBondAngles[1][size_t(b)], set.BondRadius,
                         snap.SnapBondLength[size_t(b)], slices, stacks);
    }
    ctx.EndModelPass();

    // PrintNumber does not test the list base itself, so this check keeps it from calling lists
    // when there is no font.
    if (!list.Labels.empty() && ctx.FontListBase != 0) {
        const TRotmat& r = view.ViewRotation;
        // The inverse of the view rotation is its transpose.
        const GLdouble inv[16] = {r[0], r[4], r[8],  r[12], r[1], r[5], r[9],  r[13],
                                  r[2], r[6], r[10], r[14], r[3], r[7], r[11], r[15]};
        const LabelSettings& lb = set.Label;
        for (const auto& [i, number] : list.Labels) {
            if (!has(i)) continue;
            // Pushed per label, because the glyph lists leave the matrix moved on by their
            // advances.
            glPushMatrix();
            glTranslatef(at(i, 0), at(i, 1), at(i, 2));
            glMultMatrixd(inv);
            glTranslated(lb.LB_dX, lb.LB_dY, lb.LB_dZ);
            glDisable(GL_LIGHTING);
            glScaled(lb.LB_Size, lb.LB_Size, lb.LB_Size);
            glColor4f(float(lb.LB_Red), float(lb.LB_Green), float(lb.LB_Blue), 1.0f);
            PrintNumber(ctx, number);
            glEnable(GL_LIGHTING);
            glPopMatrix();
        }
    }

    glPopMatrix();
    glFlush();
}

}  // namespace vx
