#pragma once
// Drawing the main view with fixed-function OpenGL on the current context:
// the context's fixed state, the projection, the frame with its passes, and
// the selection pass that finds the atom under the cursor.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/HugePages.h"
#include "session/Session.h"
#include "render/Impostors.h"
#include "render/LobeCulling.h"
#include "render/ViewMath.h"
#include "render/WireStyles.h"
#include "render/gl/GlHeaders.h"

namespace vx {

// The GL objects of one rendering context: the quadric, and one display list
// per distinct tessellation of the unit sphere and of the unit cylinder
// (radius 1, height 1 along +Z), scaled per object when drawn.
// The lighting the impostor shaders are written for: the lights in use (at
// most five), which of them sit at an eye position (bit i for the i-th in
// use) and which have a specular colour, and the fog mode (0 none, 1 linear,
// 2 exp, 3 exp2).
struct ImpostorLighting {
    int Lights = 0, Positional = 0, Specular = 0, Fog = 0;
    // A projection whose depth or w row takes from x or y: the window depth
    // from the whole matrix rather than from z alone.
    bool GeneralDepth = false;
    int Key() const { return Lights | Positional << 3 | Specular << 8 | Fog << 13 | int(GeneralDepth) << 15; }
};

// A callable given for the length of one call, taken by reference (no copy
// and no allocation, unlike std::function): bool(size_t, Call&).
template <class Call>
class ObjectSource {
public:
    template <class F>
    ObjectSource(F&& f)
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* o, size_t k, Call& c) { return bool((*static_cast<std::remove_reference_t<F>*>(o))(k, c)); }) {}
    bool operator()(size_t k, Call& c) const { return call_(object_, k, c); }

private:
    void* object_;
    bool (*call_)(void*, size_t, Call&);
};

class SceneContext {
public:
    SceneContext() = default;
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;

    // The fixed state of a fresh context: depth test, lighting, five lights,
    // normalisation, the front material's shininess and specular colour, and
    // the quadric. The context must be current.
    void InitGL(const Settings& set);
    // The quadric alone (a context whose lights and material its window sets
    // itself); the context must be current.
    void InitObjects();
    // Deletes the lists and the quadric; the context must be current.
    void Release();

    GLUquadric* QO = nullptr;

    // ---- atoms and bonds -----------------------------------------------------
    // Where the context offers GLSL 1.20, atom spheres and bond cylinders are
    // drawn by shaders that find the exact surface per fragment: gathered in
    // drawing order into vertex arrays and drawn once per run of equal state
    // (blending, shininess). Elsewhere, in the selection pass, or while
    // VEXIL_FIXED_FUNCTION is set (or ForceFixedFunction), they are the
    // tessellated quadrics of the fixed-function path. Whether the context
    // takes the shaders is tried at the first model pass that has objects to
    // draw: a view that shows no model compiles nothing (a software
    // renderer's compiler maps tens of MiB of code and heap for it), and
    // until then no shaders are available.
    bool ImpostorsAvailable() const { return programs_[0] != 0 && programs_[1] != 0 && !ForceFixedFunction; }
    // Whether that trial has been made on this context.
    bool ShadersTried() const { return shadersTried_; }
    // The programs linked on this context itself (not taken from another).
    int ProgramsLinked() const { return programsLinked_; }
    // The programs of a context, to be used by another of its share group:
    // compiled while a file is read (CompileProgramsAhead), taken by the
    // view's context at its first frame, which then compiles none of them.
    struct Programs {
        std::map<int, GLuint> Compiled;
        GLuint Trial[2] = {0, 0};  // spheres, cylinders; 0: the context refused them
        bool Tried = false;
    };
    // Hands over this context's programs; it keeps none and tries again.
    Programs TakePrograms();
    // Takes programs compiled by a context that shares objects with this
    // one, in place of its own (none of which it has tried yet).
    void AdoptPrograms(Programs p);
    bool ForceFixedFunction = false;
    // Cleared, bond cylinders are drawn whole even inside their atoms'
    // spheres (the same picture, more fragments).
    bool TrimHiddenBondEnds = true;
    // An object whose quad covers at most this many square pixels goes to
    // the renderer as the one triangle that holds the quad, a larger one as
    // two triangles (0: every quad as two; the same picture). A software
    // renderer shades whole blocks of pixels for each triangle that touches
    // them: for a quad of a few pixels one triangle shades about half the
    // blocks that two do, while for a large quad the empty half of the
    // triangle costs more.
    float OneTrianglePixels = 36;
    // Whether the next frame's bonds go through the hidden test (see
    // CylinderTestPace; the picture is the same either way).
    CylinderTestPace CylinderPace;
    // Starts the model pass of a frame: takes the current matrices, viewport,
    // blending and material; atoms and bonds are gathered from here on when
    // the shaders are available and the pass is not a selection pass. A render
    // pass that has `objects` (atoms, bonds or lobes) to draw tries the
    // shaders first when they were never tried on the context.
    void BeginModelPass(bool picking, bool objects = true);
    // Draws what was gathered, in order, and leaves the GL state as the
    // fixed path would have left it.
    void FlushImpostors();
    // Flushes and ends the gathering.
    void EndModelPass();
    // Gives back the storage the last frame gathered into (it is kept between
    // frames so that turning the model allocates nothing): for a view at
    // rest, when nothing is being gathered. The next frame grows it again.
    void ReleaseFrameStorage();
    // The bytes the frame storage holds (its capacity), 0 once released.
    size_t FrameStorageBytes() const;
    // Material and blending of what follows (set on the GL state at once, or
    // kept with the gathered objects).
    void SetDiffuse(const RGBA& c);
    void SetShininess(float s);
    void SetBlend(bool on);
    // An atom sphere at a model point; a bond cylinder from a model point
    // along the bond's stored angles (degrees, about Z then Y).
    void AtomSphere(double x, double y, double z, double r, int slices, int stacks);
    // A sphere that draws the same pixels as BufferedSpheres would draw it
    // (its quad found by the vertex shader, as a buffered sphere's is); an
    // atom sphere's quad comes from the CPU, which costs less per frame.
    void ShaderPlacedSphere(double x, double y, double z, double r, int slices, int stacks);
    // The spheres drawn at a bond's two atoms, opaque in the same pass: their
    // radii and the second atom's model point. The shaders leave out what of
    // the cylinder lies inside them, which they hide (nothing when the depth
    // test could let a later surface win a tie, or a sphere reaches past the
    // near or far plane).
    struct BondEnds {
        double Radius0, Radius1;
        double X1, Y1, Z1;
    };
    void BondCylinder(double x, double y, double z, double angle0, double angle1, double radius, double length,
                      int slices, int stacks, const BondEnds* ends = nullptr);
    // `count` atom spheres in the current blending and shininess, as
    // SetDiffuse and AtomSphere for each would draw them, sphere k as
    // sphere(k, call) gives it (false: none), shared out among the
    // processors like BondCylinders' bonds; the same picture.
    struct SphereCall {
        double X = 0, Y = 0, Z = 0, R = 0;
        const RGBA* Colour = nullptr;
    };
    void AtomSpheres(size_t count, int slices, int stacks, ObjectSource<SphereCall> sphere);
    // What one BondCylinder call takes of a bond (in `Colour`, and with its
    // ends when `HasEnds`).
    struct BondCall {
        double X = 0, Y = 0, Z = 0, Angle0 = 0, Angle1 = 0, Length = 0;
        const RGBA* Colour = nullptr;
        bool HasEnds = false;
        BondEnds Ends{};
    };
    // `count` bonds of one radius in the current blending and shininess, as
    // SetDiffuse and BondCylinder for each would draw them, bond k as
    // bond(k, call) gives it (false: none). While gathering at least
    // ParallelGatherFrom bonds (or AtomSpheres' spheres) they are shared out
    // among the processors (a wake-up of the workers costs more than a few
    // thousand), so `bond` must be safe to call from several threads at
    // once; the same picture.
    void BondCylinders(size_t count, double radius, int slices, int stacks,
                       ObjectSource<BondCall> bond);
    size_t ParallelGatherFrom = 4096;
    // While gathering: n spheres of radius r at model points (x[k], y[k],
    // z[k]) in the current material, whose centres `buffer` already holds
    // (vertices 4 (first + k) to 4 (first + k) + 3: the corner number 0 to 3,
    // then x, y, z; see SphereBufferVertices). They take part in the hidden
    // test and in the drawing order as n AtomSphere calls would, and draw
    // the same picture; only the indices of those drawn go to the GPU.
    void BufferedSpheres(GLuint buffer, uint32_t first, const double* x, const double* y, const double* z, size_t n,
                         double r);
    bool Gathering() const { return gathering_; }
    // Takes the view's depth axis for the frame (which spheres the near
    // plane may cut).
    void SetViewDepth(const ViewState& v);
    // The same for a camera at z = eyeZ on the view axis turned by `rotation`.
    void SetViewDepth(const TRotmat& rotation, double eyeZ, bool ortho);
    // Draws a sphere of radius r centred on a model point. An opaque sphere
    // that lies wholly beyond the near plane is drawn without its back
    // faces, which never show through its front ones.
    void SphereAt(double x, double y, double z, double r, int slices, int stacks);
    // Draws a cylinder of the given radius from z = 0 to z = length.
    void Cylinder(double radius, double length, int slices, int stacks);
    int ListCount() const { return int(spheres_.size() + cylinders_.size()); }
    // While set, spheres and cylinders are drawn by direct GLU calls, never
    // from the lists (the selection pass: some drivers fail on display
    // lists in GL_SELECT mode).
    bool Direct = false;
    // The first of the 256 glyph lists of the label font; 0 while the
    // context has no font.
    GLuint FontListBase = 0;
    // The same glyphs as triangles (x, y, z per vertex) with their advances,
    // drawn without the lists while Direct is set.
    std::vector<std::vector<float>> GlyphTriangles;
    std::vector<double> GlyphAdvance;

    // Geometry of the wire styles, point scratch of the surfaces and the
    // colours of the objects handed over together, kept between frames so
    // that a frame allocates nothing once they have grown.
    WireGeometry Wire;
    std::vector<float> Scratch;
    std::vector<const RGBA*> Colours;

private:
    // A run of gathered objects of one kind and state: atom spheres,
    // cylinders, or spheres from one buffer in one colour and radius.
    enum Kind { Spheres, Cylinders, Buffered, ShaderPlaced };
    struct Batch {
        Kind kind = Spheres;
        bool blend = false;
        float shininess = 0;
        size_t first = 0, count = 0;
        GLuint buffer = 0;
        float radius = 0;
        RGBA colour{};
    };
    void CompilePrograms();
    void ReleasePrograms();
    // `n` objects of one kind joined to the batches (the last batch, where it
    // draws alike).
    void Append(Kind kind, GLuint buffer = 0, float radius = 0, size_t n = 1);
    // A sphere at a model point: its eye-space centre and screen quad, its
    // bounds and `source` (sphereSource_) gathered; false (nothing gathered)
    // when it lies outside the view.
    bool GatherSphere(double x, double y, double z, double r, uint32_t source, std::array<double, 3>& c, ScreenQuad& q);
    // Leaves out of the gathered set what nearer spheres of it wholly hide.
    void DropHiddenImpostors();
    // Draws the gathered batches from `from` on with the shaders.
    void DrawBatches(size_t from);
    // Draws the triangles of shownVertices_, whose vertices hold attributes
    // of `sizes` floats each, in the runs that runEnds_ ends (vertex counts),
    // flushing after each.
    void DrawRuns(std::initializer_list<int> sizes);
    // Draws the opaque spheres gathered so far when the first cylinder comes,
    // so that the renderer rasterises them while the cylinders are gathered.
    void SendSpheresAhead();
    // The sphere (kind 0) or cylinder (1) program for a lighting, compiled
    // on first use; 0 when the context refuses it.
    GLuint Program(int kind, const ImpostorLighting& lighting);
    std::map<int, GLuint> compiled_;
    GLuint programs_[2] = {0, 0};  // spheres, cylinders
    bool shadersTried_ = false;
    int programsLinked_ = 0;
    bool gathering_ = false;
    bool depthLess_ = false;  // the pass's depth test keeps only nearer surfaces, and writes them
    double modelView_[16] = {}, projection_[16] = {};
    Mat4 eyeFromModel_;
    QuadProjection quads_{Mat4{}};
    GLint viewport_[4] = {0, 0, 0, 0};
    RGBA diffuse_{0.8f, 0.8f, 0.8f, 1};
    float shininess_ = 0;
    bool blend_ = false;
    // Per gathered sphere (atoms and buffered ones in drawing order) its
    // bounds and where the rest of it is: an atom sphere's colour in
    // sphereColours_, a shader-placed sphere's place in sphereVertices_ (four
    // vertices of kSphereFloats each), or a buffered one's in its buffer.
    std::vector<SphereBounds> sphereBounds_;
    std::vector<uint32_t> sphereSource_;
    std::vector<RGBA> sphereColours_;
    // Grown to tens of MiB by a large model's first frame: on huge pages, a
    // fault per 2 MiB rather than per 4 KiB. The vertices of atom spheres and
    // cylinders (kCylinderRecordFloats per cylinder, in drawing order) are
    // written into shownVertices_ for the shown ones only, as a batch is
    // drawn.
    HugePageVector<float> sphereVertices_, cylinderRecords_, shownVertices_;
    std::vector<size_t> runEnds_;
    std::vector<uint32_t> indices_;
    size_t sphereCount_ = 0, cylinderCount_ = 0;
    size_t drawnBatches_ = 0;  // the first batches, drawn ahead (SendSpheresAhead)
    std::vector<Batch> batches_;
    std::vector<uint8_t> sphereHidden_, cylinderHidden_;
    // The unit axis of each bond cylinder by its place in the pass, with the
    // angles it came from: a frame that turns the same model finds the same
    // angles in the same order and takes the axis instead of its sines and
    // cosines again.
    struct BondAxis {
        uint64_t angle0, angle1;  // the bits of the angles
        double dx, dy, dz;
    };
    std::vector<BondAxis> bondAxes_;
    size_t bondCalls_ = 0;
    // The record of a bond's cylinder (kCylinderRecordFloats floats) in its
    // colour, its axis taken from `axis` or worked out into it (always when
    // `fresh`); false when nothing of it can show.
    bool CylinderRecord(const BondCall& c, double radius, BondAxis& axis, bool fresh, float* record) const;
    // The colour the last of the slabs' objects left (per slab, its last
    // colour or none), as the calls one by one leave it.
    void SetLastColour(const std::vector<const RGBA*>& slabColours);
    std::vector<const RGBA*> slabColours_;
    // The records of the slabs after the first in BondCylinders, and the
    // spheres of each slab in AtomSpheres.
    std::vector<HugePageVector<float>> slabRecords_;
    struct SlabSpheres {
        std::vector<SphereBounds> Bounds;
        std::vector<RGBA> Colours;
    };
    std::vector<SlabSpheres> slabSpheres_;
    HiddenTestScratch occlusion_;
    size_t spheresInGrid_ = 0;  // the spheres of this pass already in occlusion_'s grid

    GLuint List(bool sphere, int slices, int stacks);
    bool WhollyBeyondNearPlane(double x, double y, double z, double r) const;
    double depthRow_[3] = {0, 0, 1};
    double eyeZ_ = 5;
    bool ortho_ = false;
    std::map<std::pair<int, int>, GLuint> spheres_, cylinders_;

public:
    // The vertices of the last lobe set drawn (render/gl/LobesGL.cpp), kept in
    // buffers by the set's Generation: plus points, minus points, plus mesh,
    // minus mesh. Uploaded once per change of the set.
    // The points stay on the CPU too, where each frame works out which of
    // them can change a pixel (render/LobeCulling.h); only those are drawn,
    // by index, unless CullHiddenLobes is cleared.
    struct LobeVertices {
        uint64_t Generation = 0;
        GLuint Buffers[4] = {0, 0, 0, 0};
        GLsizei Vertices[4] = {0, 0, 0, 0};
        std::vector<float> Copies[2];  // the points in SpatialOrder
        std::vector<uint32_t> Orders[2];
        std::vector<std::vector<uint32_t>> Kept;
        LobeCullScratch Scratch;
        // The marbled style's sphere centres, plus then minus points, in the
        // layout of SceneContext::BufferedSpheres; filled when first drawn.
        GLuint Spheres = 0;
        uint64_t SphereGeneration = 0;
    };
    LobeVertices LobeCache;
    bool CullHiddenLobes = true;
    // Marbled lobes come from LobeVertices::Spheres while gathering; cleared,
    // each is sent as an AtomSphere.
    bool BufferLobeSpheres = true;
    void ReleaseLobeBuffers();
};

// On a context current on this thread that shares its objects with a view's
// (and has frame buffer objects): compiles the shader programs the view's
// first frame of a model takes, with the lights of `set` and the projection
// of `v`, and draws a sphere and a bond with them into a small frame buffer
// like the view's frames, so that the renderer makes its code for them now
// rather than at that frame. Everything else it made is deleted; the
// programs are for the view's SceneContext::AdoptPrograms.
SceneContext::Programs CompileProgramsAhead(const Settings& set, const ViewState& v);

// Sets every light value and the shininess from the settings (positions in
// eye coordinates).
void ApplyLights(const Settings& set);
// Sends values to the lights of the current context: each light named is
// enabled with lighting, depth test and normalising, as the lights window
// does; positions are taken in eye coordinates.
void SendLightCalls(const std::vector<LightCall>& calls);

// Multiplies the projection of the view onto the current matrix
// (GL_PROJECTION must be selected); does nothing for an empty client area.
void ApplyProjection(const Projection& p);
// TMainForm.SetProjection: loads the view's projection and leaves the
// matrix mode at GL_MODELVIEW.
void SetProjectionGL(const ViewState& v, int width, int height);

// One frame of the main view. In a render pass it clears to the background
// colour first; in a picking call (View.PickingPass) it leaves the visible
// frame alone. Buffers are swapped by the caller's window system.
void DrawScene(Session& s, SceneContext& ctx);
// Whether the main view's model pass has anything to draw: atoms, or the
// orbital lobes.
bool SceneHasModel(const Session& s);

// The solid styles' pass (ball and stick, CPK, stick) and the named pick
// geometry (atoms, or bonds while an FMO panel picks bonds).
void DrawSolidStyles(Session& s, SceneContext& ctx);
void DrawPickGeometry(Session& s, SceneContext& ctx);
// The wire styles (bond lines, trapezoidal quads, dotted surface) and the
// see-through style (stick model with a dotted or marbled surface, or the
// isosurfaces).
void DrawWireStyles(Session& s, SceneContext& ctx);
// The twelve red edges of the "Box Drawer" box (while it is shown) as lines,
// vertices in single precision, in the current line state.
void DrawBoxDrawerEdges(const Session& s);
void DrawSeeThroughStyle(Session& s, SceneContext& ctx);
// The cube cross-section: a white quad pair (eight corners) blended with
// CrossSectionAlpha, unlit; drawn by the see-through and the solid styles.
void DrawCrossSection(SceneContext& ctx, const SceneState& sc);
// One lobe set as the display flags of `sc` ask (ShowLobePlus: lit spheres of
// MODotSize; else ShowMesh: blended segments at opacity 0.7; else points of
// size 2 with ShowLobeMinus, 1 without), in the phase colours of `set`. The
// main view draws the main set with it, the MO thumbnails their slot sets.
void DrawLobeSet(const LobeSet& l, const SceneState& sc, const Settings& set, SceneContext& ctx);

// The selection pass of a click at device pixel (x, y) (origin at the top
// left) in a view of width x height device pixels: the name of the nearest
// hit in a 5 x 5 pixel box (the first on ties), 0 for none. Sets and clears
// View.PickingPass around the pass. The context must be current.
// When `records` is given it receives the hit records of the last pass
// (name, minimum depth).
int GetSelectBufferHit(Session& s, SceneContext& ctx, int x, int y, int width, int height,
                       std::vector<std::pair<int, uint32_t>>* records = nullptr);


}  // namespace vx
