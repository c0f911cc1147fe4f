/*
 * Draws the main view's frame and reuses the same drawing to find what lies under the cursor. A
 * frame sets the camera, draws the overlays, runs one model pass in the current style and ends
 * with the tetrahedra and the box. Picking runs that frame in GL selection mode, with a flag on
 * the view that suppresses clearing and a flag on the context that bypasses display lists. The
 * context caches one unit sphere or cylinder per tessellation and scales it for the object drawn.
 * Its view depth must agree with the camera, because sphere culling depends on it.
 */
#include "render/gl/Scene.h"

#include "edit/Picking.h"
#include "render/LightsForm.h"
#include "render/ScenePick.h"
#include "render/ViewPointController.h"
#include "render/gl/Overlays.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>
#include <vector>

namespace vx {

void SceneContext::InitGL(const Settings& set) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHT2);
    glEnable(GL_LIGHT3);
    glEnable(GL_LIGHT4);
    glEnable(GL_NORMALIZE);
    // Every light value and the shininess come from the settings, as the
    // start-up rounding of the lights window left them.
    ApplyLights(set);
    // GL's default specular material is black, which would show no highlights whatever the lights'
    // specular colours are.
    const GLfloat white[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
    InitObjects();
}

void SceneContext::InitObjects() {
    if (!QO) QO = gluNewQuadric();
}

// The maps are emptied and QO set to null along with the GL objects, so stale ids are not called
// later and List or InitObjects can build afresh on a new context.
void SceneContext::Release() {
    ReleasePrograms();
    shadersTried_ = false;  // a new context tries them again
    ReleaseLobeBuffers();
    for (auto& [k, id] : spheres_) glDeleteLists(id, 1);
    for (auto& [k, id] : cylinders_) glDeleteLists(id, 1);
    spheres_.clear();
    cylinders_.clear();
    if (QO) gluDeleteQuadric(QO);
    QO = nullptr;
}

// Slices and stacks form the key, so spheres of different radii share one list. The radius is not
// part of it, as the callers scale the unit shape.
GLuint SceneContext::List(bool sphere, int slices, int stacks) {
    auto& cache = sphere ? spheres_ : cylinders_;
    const auto key = std::make_pair(slices, stacks);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (!QO) QO = gluNewQuadric();
    const GLuint id = glGenLists(1);
    // Nothing is cached on failure, so the next call tries again; the callers take 0 as the sign
    // to draw with GLU directly.
    if (id == 0) return 0;
    glNewList(id, GL_COMPILE);
    if (sphere) gluSphere(QO, 1.0, slices, stacks);
    else gluCylinder(QO, 1.0, 1.0, 1.0, slices, stacks);
    glEndList();
    cache.emplace(key, id);
    return id;
}

void SceneContext::SetViewDepth(const ViewState& v) {
    // The eye height must be the one DrawScene gives gluLookAt. The view shift is left out because
    // it moves the eye across the axis and does not change depth.
    SetViewDepth(v.ViewRotation, v.EyeDistance + v.Zoom, v.OrthoProjection);
}

void SceneContext::SetViewDepth(const TRotmat& rotation, double eyeZ, bool ortho) {
    // The matrix is column-major, so elements 2, 6 and 10 form its third row, which yields a model
    // point's z after the turn.
    depthRow_[0] = rotation[2];
    depthRow_[1] = rotation[6];
    depthRow_[2] = rotation[10];
    eyeZ_ = eyeZ;
    ortho_ = ortho;
}

bool SceneContext::WhollyBeyondNearPlane(double x, double y, double z, double r) const {
    // Distance of the centre in front of the eye along the view axis.
    const double depth = eyeZ_ - (depthRow_[0] * x + depthRow_[1] * y + depthRow_[2] * z);
    // The limits -500 and 0.1 have to match the near distances of the projection in use. A sphere
    // cut by the near plane shows its inside, so culling its back faces would leave a hole. The
    // margin counts near misses as cut.
    constexpr double margin = 1e-3;
    if (ortho_) return depth - r > -500 + margin;
    return depth - r > 0.1 + margin;
}

void SceneContext::SphereAt(double x, double y, double z, double r, int slices, int stacks) {
    const GLuint id = Direct ? 0 : List(true, slices, stacks);
    glPushMatrix();
    glTranslatef(float(x), float(y), float(z));
    // Scaling also changes the length of the normals, so the lighting relies on GL_NORMALIZE being
    // enabled.
    glScaled(r, r, r);
    // Back faces may be dropped when the front hides them: a blended sphere lets them show
    // through, and a negative radius mirrors the shape and swaps front and back. Culling is
    // switched off again below, so callers are expected to come with it off.
    const bool cull = r > 0 && !glIsEnabled(GL_BLEND) && WhollyBeyondNearPlane(x, y, z, r);
    if (cull) glEnable(GL_CULL_FACE);
    if (id) glCallList(id);
    else gluSphere(QO ? QO : (QO = gluNewQuadric()), 1.0, slices, stacks);
    if (cull) glDisable(GL_CULL_FACE);
    glPopMatrix();
}

void SceneContext::Cylinder(double radius, double length, int slices, int stacks) {
    if (length == 0) return;  // zero height: nothing visible
    const GLuint id = Direct ? 0 : List(false, slices, stacks);
    glPushMatrix();
    // The unit cylinder becomes the wanted one: radius 0.2 and length 1.5 scale by (0.2, 0.2,
    // 1.5), and it then runs from z = 0 to 1.5.
    glScaled(radius, radius, length);
    if (id) glCallList(id);
    else gluCylinder(QO ? QO : (QO = gluNewQuadric()), 1.0, 1.0, 1.0, slices, stacks);
    glPopMatrix();
}

void SendLightCalls(const std::vector<LightCall>& calls) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    // Positions are taken in eye coordinates, as the view's camera sees them.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    for (const LightCall& c : calls) {
        // Light numbers outside 0 to 4 are pulled to the nearest end, so 7 addresses light 4.
        const GLenum light = GLenum(GL_LIGHT0 + std::clamp(c.Light, 0, 4));
        switch (c.Param) {
            // Shininess belongs to the material and names no light, so continue skips the glEnable
            // below.
            case LightParam::Shininess: glMaterialf(GL_FRONT, GL_SHININESS, c.Value[0]); continue;
            case LightParam::ConstantAttenuation: glLightf(light, GL_CONSTANT_ATTENUATION, c.Value[0]); break;
            case LightParam::Position: glLightfv(light, GL_POSITION, c.Value.data()); break;
            case LightParam::Specular: glLightfv(light, GL_SPECULAR, c.Value.data()); break;
            case LightParam::Ambient: glLightfv(light, GL_AMBIENT, c.Value.data()); break;
            case LightParam::Diffuse: glLightfv(light, GL_DIFFUSE, c.Value.data()); break;
        }
        glEnable(light);
    }
    glPopMatrix();
}

void ApplyLights(const Settings& set) {
    const GLfloat white[4] = {1, 1, 1, 1};
    const GLfloat none[4] = {0, 0, 0, 1};
    // Lights 1 to 4 get a base of white diffuse and no specular. This comes before the settings
    // are sent, so that values they carry replace the base.
    for (int i = 1; i < 5; ++i) {
        glLightfv(GLenum(GL_LIGHT0 + i), GL_DIFFUSE, white);
        glLightfv(GLenum(GL_LIGHT0 + i), GL_SPECULAR, none);
    }
    SendLightCalls(AllLightCalls(set));
}

void ApplyProjection(const Projection& p) {
    // The matrix is multiplied and not loaded, because the selection pass already has its pick
    // matrix in place. After SetProjectionGL an invalid projection leaves the identity.
    if (!p.Valid) return;
    if (p.Ortho) glOrtho(p.Left, p.Right, p.Bottom, p.Top, p.Near, p.Far);
    else gluPerspective(p.FovY, p.Aspect, p.Near, p.Far);
}

void SetProjectionGL(const ViewState& v, int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    ApplyProjection(SetProjection(v, width, height));
    glMatrixMode(GL_MODELVIEW);
}

void DrawBoxDrawerEdges(const Session& s) {
    const LineGroup g = DrawerBoxLines(s);
    if (g.empty()) return;
    // Lighting, blending and line width are left to the caller, unlike in DrawLineGroup, which
    // switches lighting itself.
    glBegin(GL_LINES);
    for (const LineVertex& v : g) {
        glColor4f(v.Color[0], v.Color[1], v.Color[2], v.Color[3]);
        glVertex3f(float(v.X), float(v.Y), float(v.Z));
    }
    glEnd();
}

namespace {

// The tetrahedra of the "Tetrahedron Drawer": black edges (while "Draw Edge"
// is checked), then the translucent faces. Line smoothing stays on.
void DrawTetrahedra(Session& s, SceneContext&) {
    const Settings& t = s.Set;
    glDisable(GL_LIGHTING);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    for (const auto& th : s.Scene.Tetrahedra) {
        auto vertex = [&th](int k) {
            // Four corners lie in one flat array of x, y, z: corner 2 takes elements 6, 7 and 8.
            glVertex3f(float(th[size_t(3 * k)]), float(th[size_t(3 * k + 1)]), float(th[size_t(3 * k + 2)]));
        };
        if (s.Scene.TetrahedronDrawEdge) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glColor4f(0, 0, 0, 1);
            glLineWidth(float(t.TH_lw));
            glBegin(GL_LINES);
            for (const auto& e : {std::pair{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}}) {
                vertex(e.first);
                vertex(e.second);
            }
            glEnd();
        }
        // Set again here because the edge branch, which also sets it, is skipped when edges are
        // off.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(float(t.TH_red), float(t.TH_green), float(t.TH_blue), float(t.TH_al));
        glBegin(GL_TRIANGLES);
        for (const auto& f : {std::array{0, 1, 2}, {3, 0, 1}, {2, 3, 0}, {1, 2, 3}})
            for (int k : f) vertex(k);
        glEnd();
    }
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
}

// The box of the "Box Drawer" outside the wire styles (the wire pass draws it
// itself).
void DrawBox(Session& s, SceneContext&) {
    glDisable(GL_LIGHTING);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(2.0f);
    DrawBoxDrawerEdges(s);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
}

}  // namespace

void DrawScene(Session& s, SceneContext& ctx) {
    const ViewState& v = s.View;
    const Molecule& m = s.Mol;
    glMatrixMode(GL_MODELVIEW);
    // Selection mode writes no pixels, so clearing here would wipe the visible frame and put
    // nothing back.
    if (!v.PickingPass) {
        glClearColor(float(s.Set.BG_Red), float(s.Set.BG_Green), float(s.Set.BG_Blue), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glLoadIdentity();
    glPushMatrix();
    // The shift is applied to eye and target alike, which pans without tilting. The rotation is
    // multiplied on afterwards, so it acts on the model first, about the model's origin.
    gluLookAt(v.ViewShiftX, v.ViewShiftY, v.EyeDistance + v.Zoom, v.ViewShiftX, v.ViewShiftY, v.Zoom, 0, 1, 0);
    glMultMatrixd(v.ViewRotation.data());
    ctx.SetViewDepth(v);
    if (s.Anim.ViewControllerOpen && s.Anim.Form84 && !v.PickingPass) s.Anim.Form84->FillReadouts();

    DrawOverlays(s, ctx);

    // The pass reads the current matrices, so it must begin after the camera is set, and it must
    // end before the tetrahedra and the box so that gathered objects are drawn ahead of them.
    ctx.BeginModelPass(v.PickingPass, SceneHasModel(s));
    // See-through takes precedence over wire in a render pass. A selection pass during
    // auto-rotation or with the button down falls through to the solid styles, or draws no model
    // when the wire style is on.
    if (v.PickingPass && !v.AutoRotation && !v.MouseButtonDown) DrawPickGeometry(s, ctx);
    else if (m.StyleSeeThrough && !v.PickingPass) DrawSeeThroughStyle(s, ctx);
    else if (m.StyleWire && !v.PickingPass) DrawWireStyles(s, ctx);
    else if (!m.StyleWire) DrawSolidStyles(s, ctx);
    ctx.EndModelPass();

    // What follows the model carries no atom's name: a hit on it picks nothing.
    if (v.PickingPass) glLoadName(0);
    if (s.Scene.ShowTetrahedra) DrawTetrahedra(s, ctx);
    if (s.Scene.ShowBox && !m.StyleWire) DrawBox(s, ctx);

    glPopMatrix();
    glEnable(GL_LIGHTING);
    glFlush();
}

bool SceneHasModel(const Session& s) { return s.Mol.MaxAtmNum > 0 || s.Scene.ShowMOLobes; }

void DrawPickGeometry(Session& s, SceneContext& ctx) {
    const Molecule& m = s.Mol;
    const int slices = s.Set.SphereSlices, stacks = s.Set.SphereStacks;
    if (PickPassNamesAtoms(s)) {
        const int n = PickPassAtomCount(s);
        for (int i = 0; i < n; ++i) {
            // Names are index + 1, so atom 0 is 1 and 0 remains free to mean no hit.
            glLoadName(GLuint(i + 1));
            ctx.SphereAt(m.AtomX[size_t(i)], m.AtomY[size_t(i)], m.AtomZ[size_t(i)], m.AtomRadius[size_t(i)], slices,
                         stacks);
        }
        return;
    }
    const int bonds = PickPassBondCount(s);
    for (int b = 0; b < bonds; ++b) {
        const size_t bi = size_t(b);
        const int e0 = PickPassBondStart(s, b);
        // A bond without a start atom is skipped but keeps its number: if bond 1 is skipped, bond
        // 2 still has name 3.
        if (e0 < 0) continue;
        glLoadName(GLuint(b + 1));
        glPushMatrix();
        glTranslatef(float(m.AtomX[size_t(e0)]), float(m.AtomY[size_t(e0)]), float(m.AtomZ[size_t(e0)]));
        // The cylinder runs along +Z from the start atom; the turn about Y acts on it first, then
        // the one about Z.
        glRotatef(float(m.BondAngles[1][bi]), 0, 0, 1);
        glRotatef(float(m.BondAngles[0][bi]), 0, 1, 0);
        ctx.Cylinder(s.Set.BondRadius, m.BondLength[bi], slices, stacks);
        glPopMatrix();
    }
}

int GetSelectBufferHit(Session& s, SceneContext& ctx, int x, int y, int width, int height,
                       std::vector<std::pair<int, uint32_t>>* records) {
    // An empty window returns before a pass is run, and `records` keeps its old contents.
    if (width <= 0 || height <= 0) return 0;
    // One drawing of the scene in selection mode; the choice of the nearest
    // hit, the re-pick after an overflow and the validation are the editing
    // side's.
    const SelectPass pass = [&](std::vector<uint32_t>& buffer) -> int {
        // GL wants the buffer before selection mode is entered, and the name stack set up after
        // it, since name calls are ignored in render mode. One name is pushed because glLoadName
        // replaces the top entry and fails on an empty stack.
        glSelectBuffer(GLsizei(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(0);

        GLint viewport[4] = {0, 0, width, height};
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // The pick matrix goes on before the view's projection and narrows it to 5 x 5 pixels. GL
        // counts y from the bottom: in a window 600 high, y = 10 becomes 590.
        gluPickMatrix(double(x), double(height - y), 5.0, 5.0, viewport);
        ApplyProjection(SetProjection(s.View, width, height));
        glMatrixMode(GL_MODELVIEW);

        // Both flags hold for this one drawing and are cleared straight after, so the next frame
        // clears the window and uses its lists again.
        s.View.PickingPass = true;
        ctx.Direct = true;
        DrawScene(s, ctx);
        ctx.Direct = false;
        s.View.PickingPass = false;

        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        // Leaving selection mode returns the number of hits, or a negative number when the buffer
        // overflowed; the loop below treats that as no records.
        const int hits = glRenderMode(GL_RENDER);
        if (records) {
            records->clear();
            // With one name on the stack a hit takes four words: name count, minimum depth,
            // maximum depth, name. Hit 2 starts at word 8, with its depth in 9 and its name in 11.
            // The second condition stops at the buffer's end.
            for (size_t k = 0; k < size_t(std::max(hits, 0)) && 4 * k + 3 < buffer.size(); ++k)
                records->emplace_back(int(buffer[4 * k + 3]), buffer[4 * k + 1]);
        }
        return hits;
    };
    return GetSelectBufferHit(s, pass);
}

}  // namespace vx
