// Atom spheres and bond cylinders drawn by GLSL 1.20 shaders: one screen
// quad per object (sent as one triangle that holds it or as two), a
// cylinder's and an atom sphere's from vertex arrays (corner, eye-space ends
// or centre, radius, colour), a lobe set's sphere's made by the vertex
// shader from its buffered model-space centre and corner number; the fragment
// shader intersects its eye ray with the exact sphere or capped
// cylinder, writes the depth of the hit and lights it with the context's five
// lights, the front material and the fog as the fixed-function path does.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/ParallelSlabs.h"
#include "render/Impostors.h"
#include "render/gl/Scene.h"

namespace vx {

namespace {

// An atom sphere's vertex: the corner of its quad in device coordinates
// (SphereQuad, found anyway for the hidden-sphere test), the eye-space
// centre, the radius and the colour. A shader-placed sphere's: the corner
// number, an unused float and the model-space centre in place of the first
// three, its quad found by the vertex shader. A buffered sphere's: the
// corner number and the model-space centre.
constexpr int kSphereFloats = 2 + 3 + 1 + 4;
// A cylinder's vertex: the corner of its quad in device coordinates, the
// eye-space ends, the radius and the colour (made from its record as it is
// drawn).
constexpr int kCylinderFloats = 2 + 3 + 3 + 1 + 4;

// Objects (quads) handed to the renderer between flushes. A software renderer
// rasterises what was flushed on its own threads while this thread goes on
// transforming and binning the next run, instead of starting only when the
// whole frame is in; the picture is the same. Mesa's llvmpipe also keeps the
// binned triangles of each flushed run until it bins a later run into the
// same storage, so the runs last in flight stay resident while the view
// rests: shorter runs keep less (99 999 atoms in ball and stick: some 10 MiB
// less than runs of 8 192). Each flush costs the renderer a fresh scene,
// though: runs of 512 halve the frames of 90 000 atoms in stick, and runs of
// 4 096 draw them about 40 % faster than runs of 2 048 (ball and stick and
// CPK about the same).
constexpr size_t kQuadsPerFlush = 4096;
// Opaque spheres gathered before the first cylinder from which they are sent
// ahead (SendSpheresAhead).
constexpr size_t kSpheresSentAhead = 8192;

// The triangles of the quad with vertices q[0] to q[3] (`floats` each, the
// corner's x and y first) appended to `out`: its first corner with the
// second and fourth moved out to twice their distance from it (the
// triangle's long side passes through the third), or the two halves of the
// quad when it is more than `oneTriangle` pixels across on the screen
// (`pixelsX`, `pixelsY`: pixels per device unit). Pixels of the one
// triangle outside the quad find no surface and are discarded, as those of
// the quad outside the object's image are. Returns the vertices appended.
template <class Out>
int AppendQuadTriangles(Out& out, const float* const q[4], int floats, float pixelsX, float pixelsY,
                        float oneTriangle) {
    // The quad's area in square pixels: a parallelogram's.
    const float ux = q[1][0] - q[0][0], uy = q[1][1] - q[0][1], vx = q[3][0] - q[0][0], vy = q[3][1] - q[0][1];
    const float area = std::fabs(ux * vy - uy * vx) * pixelsX * pixelsY;
    const size_t at = out.size();
    if (area <= oneTriangle) {
        out.resize(at + size_t(3 * floats));
        float* v = out.data() + at;
        for (int c = 0; c < 3; ++c) std::memcpy(v + c * floats, q[0], sizeof(float) * size_t(floats));
        for (int c = 1; c < 3; ++c) {
            const float* far = q[c == 1 ? 1 : 3];
            v[c * floats] = q[0][0] + 2 * (far[0] - q[0][0]);
            v[c * floats + 1] = q[0][1] + 2 * (far[1] - q[0][1]);
        }
        return 3;
    }
    out.resize(at + size_t(6 * floats));
    float* v = out.data() + at;
    for (const int k : {0, 1, 2, 0, 2, 3}) {
        std::memcpy(v, q[k], sizeof(float) * size_t(floats));
        v += floats;
    }
    return 6;
}

// Removes the cylinders marked hidden from their records, keeping the order
// of the rest, and shrinks the cylinder batches to match.
template <class Batches, class Kind>
void DropHiddenCylinders(HugePageVector<float>& records, const std::vector<uint8_t>& hidden, Batches& batches,
                         Kind cylinders) {
    constexpr size_t size = size_t(kCylinderRecordFloats);
    size_t kept = 0;
    for (auto& b : batches) {
        if (b.kind != cylinders) continue;
        const size_t first = kept;
        for (size_t k = b.first; k < b.first + b.count; ++k) {
            if (hidden[k]) continue;
            if (kept != k) std::memmove(records.data() + kept * size, records.data() + k * size, size * sizeof(float));
            ++kept;
        }
        b.first = first;
        b.count = kept - first;
    }
    records.resize(kept * size);
}

// What every vertex shader does: place the corner, and give the fragments
// where their eye ray meets the near plane (affine over the screen, so
// interpolated exactly, and with every corner at w = 1 without the per-pixel
// division of perspective interpolation); the ray runs on from the eye point
// through it.
const char* const kVertexCommon = R"(
attribute float radius;
attribute vec4 colour;
FLAT_VARYING float vRadius;
FLAT_VARYING vec4 vColour;
LINEAR_VARYING vec3 vNear;
void Place(vec2 corner) {
    vRadius = radius;
    vColour = colour;
    vec4 n = gl_ProjectionMatrixInverse * vec4(corner, -1.0, 1.0);
    vNear = n.xyz / n.w;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// A sphere comes as its model-space centre and radius with the number of
// the corner (0 to 3: x0 y0, x1 y0, x1 y1, x0 y1); the shader finds the
// sphere's quad as SphereQuad (render/Impostors.h) does, so that spheres can
// stay in buffers while the view turns. The quad is a little wider than the
// image, which keeps the float arithmetic here from cutting an edge.
const char* const kVertexSphere = R"(
attribute float corner;
attribute vec3 centre;
FLAT_VARYING vec3 vCentre;
const float kEdge = 1.0005;
// The device-space middle and half size along one axis of the image of a
// sphere at depth d (> r) with coordinate u on that axis.
vec2 Range(float u, float d, float r, float scale, float shift) {
    float d2 = d * d - r * r;
    float root = r * sqrt(u * u + d2);
    float lo = (u * d - root) / d2, hi = (u * d + root) / d2;
    return vec2(scale * (lo + hi) * 0.5 - shift, abs(scale) * (hi - lo) * 0.5);
}
void main() {
    vec3 c = (gl_ModelViewMatrix * vec4(centre, 1.0)).xyz;
    vCentre = c;
    float r = abs(radius);
    mat4 p = gl_ProjectionMatrix;
    vec2 x, y;
    bool whole = false;
    if (p[3][3] != 0.0) {
        x = vec2(p[0][0] * c.x + p[3][0], abs(p[0][0]) * r);
        y = vec2(p[1][1] * c.y + p[3][1], abs(p[1][1]) * r);
    } else if (-c.z <= r * 1.001) {
        whole = true;
    } else {
        x = Range(c.x, -c.z, r, p[0][0], p[2][0]);
        y = Range(c.y, -c.z, r, p[1][1], p[2][1]);
    }
    vec2 q;
    if (whole) {
        q = vec2(corner == 1.0 || corner == 2.0 ? kEdge : -kEdge, corner >= 2.0 ? kEdge : -kEdge);
    } else {
        float hx = x.y * 1.002 + 2e-6, hy = y.y * 1.002 + 2e-6;
        q.x = corner == 1.0 || corner == 2.0 ? min(x.x + hx, kEdge) : max(x.x - hx, -kEdge);
        q.y = corner >= 2.0 ? min(y.x + hy, kEdge) : max(y.x - hy, -kEdge);
    }
    Place(q);
}
)";

// A gathered sphere comes with its quad's corner and its eye-space centre
// worked out on the CPU, once per frame and sphere rather than per corner.
const char* const kVertexPlacedSphere = R"(
attribute vec2 corner;
attribute vec3 centre;
FLAT_VARYING vec3 vCentre;
void main() {
    vCentre = centre;
    Place(corner);
}
)";

// The unit axis and the length go to the fragments once per cylinder.
const char* const kVertexCylinder = R"(
attribute vec2 corner;
attribute vec3 endA;
attribute vec3 endB;
FLAT_VARYING vec3 vA;
FLAT_VARYING vec4 vAxis;
void main() {
    vA = endA;
    vec3 axis = endB - endA;
    float len = length(axis);
    vAxis = vec4(len > 0.0 ? axis / len : vec3(0.0), len);
    Place(corner);
}
)";

// The eye ray of the fragment (from the near plane) and the depth of an eye
// point; the lighting follows (ShadeFunction).
const char* const kCommon = R"(
// The lights in use, with everything that is the same for every fragment
// worked out once per draw: direction (unit; w = 0) or eye position (w = 1),
// the half vector of a directional light, the diffuse colour, the specular
// and ambient colours times the material's, and the attenuation factors.
uniform vec4 lightVec[5];
uniform vec3 halfVec[5];
uniform vec4 lightDiffuse[5];
uniform vec4 lightSpecular[5];
uniform vec4 lightAmbient[5];
uniform vec3 lightAttenuation[5];
uniform vec4 baseColour;  // emission + scene ambient times the material's
uniform float shininess;
// Where every eye ray starts: the eye point (w = 1), or for a parallel
// projection the opposite of the rays' direction (w = 0).
uniform vec4 eyePoint;
// The window depth of an eye-space point: (x z + y) / (z z + w) of its z
// for a projection whose depth and w rows take nothing from x and y.
uniform vec4 depthOf;
LINEAR_VARYING vec3 vNear;

void EyeRay(out vec3 origin, out vec3 dir) {
    origin = vNear;
    dir = normalize(eyePoint.w * vNear - eyePoint.xyz);
}

float WindowDepth(vec3 p) {
#ifndef GENERAL_DEPTH
    return (depthOf.x * p.z + depthOf.y) / (depthOf.z * p.z + depthOf.w);
#else
    vec4 q = vec4(p, 1.0);
    float z = dot(vec4(gl_ProjectionMatrix[0].z, gl_ProjectionMatrix[1].z, gl_ProjectionMatrix[2].z,
                       gl_ProjectionMatrix[3].z), q);
    float w = dot(vec4(gl_ProjectionMatrix[0].w, gl_ProjectionMatrix[1].w, gl_ProjectionMatrix[2].w,
                       gl_ProjectionMatrix[3].w), q);
    return 0.5 * (gl_DepthRange.diff * (z / w) + gl_DepthRange.near + gl_DepthRange.far);
#endif
}

)";

const char* const kFragmentSphere = R"(
FLAT_VARYING vec3 vCentre;
FLAT_VARYING float vRadius;
FLAT_VARYING vec4 vColour;
void main() {
    vec3 o, d;
    EyeRay(o, d);
    // From the point of the ray nearest the centre, so that the far near
    // plane of an orthographic view costs no precision.
    float tm = dot(vCentre - o, d);
    vec3 q = o + tm * d - vCentre;
    float h = vRadius * vRadius - dot(q, q);
    if (h < 0.0) discard;
    h = sqrt(h);
    float t = tm - h;
    if (t < 0.0) {
        // Cut by the near plane: the inside shows.
        t = tm + h;
        if (t < 0.0) discard;
    }
    vec3 p = o + t * d;
    vec3 n = (p - vCentre) * (1.0 / vRadius);
    gl_FragDepth = WindowDepth(p);
    gl_FragColor = Shade(p, n, vColour);
}
)";

const char* const kFragmentCylinder = R"(
FLAT_VARYING vec3 vA;
FLAT_VARYING vec4 vAxis;
FLAT_VARYING float vRadius;
FLAT_VARYING vec4 vColour;
void main() {
    vec3 o0, d;
    EyeRay(o0, d);
    float len = vAxis.w;
    if (len <= 0.0) discard;
    vec3 u = vAxis.xyz;
    // From the point of the ray nearest the middle of the axis; the near
    // plane lies tn along the ray from there.
    vec3 mid = vA + (0.5 * len) * u;
    vec3 o = o0 + dot(mid - o0, d) * d;
    float tn = dot(o0 - o, d);
    vec3 w = o - vA;
    float wu = dot(w, u), du = dot(d, u);
    // Along the ray: inside the infinite cylinder for t in [t0, t1] ...
    vec3 wp = w - wu * u, dp = d - du * u;
    float a = dot(dp, dp), b = dot(wp, dp), c = dot(wp, wp) - vRadius * vRadius;
    float t0, t1;
    if (a < 1e-12) {
        if (c > 0.0) discard;
        t0 = -1e30;
        t1 = 1e30;
    } else {
        float h = b * b - a * c;
        if (h < 0.0) discard;
        h = sqrt(h);
        float ia = 1.0 / a;
        t0 = (-b - h) * ia;
        t1 = (-b + h) * ia;
    }
    // ... and between the caps for t in [s0, s1].
    float s0, s1;
    if (abs(du) < 1e-12) {
        if (wu < 0.0 || wu > len) discard;
        s0 = -1e30;
        s1 = 1e30;
    } else {
        float idu = 1.0 / du;
        s0 = -wu * idu;
        s1 = (len - wu) * idu;
        if (s0 > s1) { float k = s0; s0 = s1; s1 = k; }
    }
    float enter = max(t0, s0), leave = min(t1, s1);
    if (enter > leave) discard;
    float t = enter;
    bool cap = s0 > t0;
    if (t < tn) {
        t = leave;
        cap = s1 < t1;
        if (t < tn) discard;
    }
    vec3 p = o + t * d;
    vec3 n;
    if (cap) n = (dot(p - vA, u) < 0.5 * len) ? -u : u;
    else {
        vec3 r = p - vA;
        n = normalize(r - dot(r, u) * u);
    }
    gl_FragDepth = WindowDepth(p);
    gl_FragColor = Shade(p, n, vColour);
}
)";

// The fixed-function lighting of a surface point written out for one set of
// lights: `lights` in use, each directional or at an eye position and with or
// without a specular colour, and the fog mode (0 none, 1 linear, 2 exp,
// 3 exp2). A light without a specular colour adds nothing to the lit colour
// through its highlight, so it computes none.
std::string ShadeFunction(const ImpostorLighting& k) {
    std::string f = "vec4 Shade(vec3 p, vec3 n, vec4 diffuse) {\n    vec3 c = baseColour.rgb;\n";
    for (int i = 0; i < k.Lights; ++i) {
        const std::string n = std::to_string(i);
        const bool positional = k.Positional & (1 << i), specular = k.Specular & (1 << i);
        f += "    {\n";
        if (positional) {
            f += "        vec3 l = lightVec[" + n + "].xyz - p;\n"
                 "        float d = length(l);\n"
                 "        float att = 1.0 / dot(lightAttenuation[" + n + "], vec3(1.0, d, d * d));\n"
                 "        l /= d;\n";
            if (specular) f += "        vec3 h = normalize(l + vec3(0.0, 0.0, 1.0));\n";
        } else {
            f += "        vec3 l = lightVec[" + n + "].xyz;\n";
            if (specular) f += "        vec3 h = halfVec[" + n + "];\n";
        }
        // A surface turned away from the light takes its ambient term alone.
        f += "        float nl = dot(n, l);\n"
             "        vec3 term = lightAmbient[" + n + "].rgb + max(nl, 0.0) * lightDiffuse[" + n + "].rgb * diffuse.rgb;\n";
        if (specular)
            f += "        float nh = max(dot(n, h), 0.0);\n"
                 "        term += (nl > 0.0 ? (shininess > 0.0 ? pow(nh, shininess) : 1.0) : 0.0) * lightSpecular[" + n + "].rgb;\n";
        f += positional ? "        c += att * term;\n" : "        c += term;\n";
        f += "    }\n";
    }
    f += "    c = clamp(c, 0.0, 1.0);\n";
    if (k.Fog != 0) {
        f += "    float z = abs(p.z);\n";
        f += k.Fog == 1 ? "    float f = (gl_Fog.end - z) * gl_Fog.scale;\n"
             : k.Fog == 2 ? "    float f = exp(-gl_Fog.density * z);\n"
                          : "    float f = exp(-(gl_Fog.density * z) * (gl_Fog.density * z));\n";
        f += "    c = mix(gl_Fog.color.rgb, c, clamp(f, 0.0, 1.0));\n";
    }
    return f + "    return vec4(c, diffuse.a);\n}\n";
}

GLuint Compile(GLenum type, const std::string& text) {
    const GLuint sh = glCreateShader(type);
    const char* src = text.c_str();
    glShaderSource(sh, 1, &src, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

// What is the same at every corner of an object's quad (its centre or ends,
// radius and colour) goes to the fragments unblended where the context has
// GLSL 1.30, which spares the renderer a blend per pixel; GLSL 1.20 blends
// equal values, the same numbers. The near point is blended straight across
// the screen there.
const char* const kShaderHead[2][2] = {
    {"#version 130\n#define FLAT_VARYING flat out\n#define LINEAR_VARYING noperspective out\n",
     "#version 130\n#define FLAT_VARYING flat in\n#define LINEAR_VARYING noperspective in\n"},
    {"#version 120\n#define FLAT_VARYING varying\n#define LINEAR_VARYING varying\n",
     "#version 120\n#define FLAT_VARYING varying\n#define LINEAR_VARYING varying\n"}};

GLuint Link(const char* vertex, const char* fragment, const ImpostorLighting& lighting, const char* const* attributes,
           int count) {
    GLuint vs = 0, fs = 0;
    for (const auto& head : kShaderHead) {
        vs = Compile(GL_VERTEX_SHADER, std::string(head[0]) + kVertexCommon + vertex);
        fs = Compile(GL_FRAGMENT_SHADER, std::string(head[1]) + (lighting.GeneralDepth ? "#define GENERAL_DEPTH\n" : "") +
                                             kCommon + ShadeFunction(lighting) + fragment);
        if (vs && fs) break;
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        vs = fs = 0;
    }
    if (!vs) return 0;  // neither version compiled
    const GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    for (int k = 0; k < count; ++k) glBindAttribLocation(prog, GLuint(k), attributes[k]);
    glLinkProgram(prog);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(prog);
        return 0;
    }
    return prog;
}

// GLSL 1.20 or later on an OpenGL 2 context.
bool ContextHasShaders() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* glsl = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    if (!version || !glsl || std::atoi(version) < 2) return false;
    int major = 0, minor = 0;
    if (std::sscanf(glsl, "%d.%d", &major, &minor) != 2) return false;
    return major > 1 || (major == 1 && minor >= 20);
}

bool FixedFunctionForced() {
    const char* v = std::getenv("VEXIL_FIXED_FUNCTION");
    return v && *v && std::strcmp(v, "0") != 0;
}

}  // namespace

GLuint SceneContext::Program(int kind, const ImpostorLighting& lighting) {
    const int key = 3 * lighting.Key() + kind;
    const auto it = compiled_.find(key);
    if (it != compiled_.end()) return it->second;
    ++programsLinked_;
    static const char* const sphereAttributes[] = {"corner", "centre", "radius", "colour"};
    static const char* const cylinderAttributes[] = {"corner", "endA", "endB", "radius", "colour"};
    const GLuint prog = kind == 1   ? Link(kVertexCylinder, kFragmentCylinder, lighting, cylinderAttributes, 5)
                        : kind == 2 ? Link(kVertexPlacedSphere, kFragmentSphere, lighting, sphereAttributes, 4)
                                    : Link(kVertexSphere, kFragmentSphere, lighting, sphereAttributes, 4);
    while (glGetError() != GL_NO_ERROR) {
    }
    compiled_[key] = prog;
    return prog;
}

void SceneContext::CompilePrograms() {
    shadersTried_ = true;
    if (programs_[0] || FixedFunctionForced() || !ContextHasShaders()) return;
    // Whether the context takes the shaders at all, tried on the lighting
    // that reaches every branch; the lighting of a frame gets its own.
    const ImpostorLighting every{5, 0x1f, 0x1f, 3};
    programs_[0] = Program(0, every);
    programs_[1] = Program(1, every);
    if (!programs_[0] || !programs_[1] || !Program(2, every)) ReleasePrograms();
}

SceneContext::Programs SceneContext::TakePrograms() {
    Programs p{std::move(compiled_), {programs_[0], programs_[1]}, shadersTried_};
    compiled_.clear();
    programs_[0] = programs_[1] = 0;
    shadersTried_ = false;
    return p;
}

void SceneContext::AdoptPrograms(Programs p) {
    if (shadersTried_) {
        // Tried here already: the other context's programs are not wanted.
        for (const auto& [key, id] : p.Compiled)
            if (id) glDeleteProgram(id);
        return;
    }
    compiled_ = std::move(p.Compiled);
    programs_[0] = p.Trial[0];
    programs_[1] = p.Trial[1];
    shadersTried_ = p.Tried;
}

SceneContext::Programs CompileProgramsAhead(const Settings& set, const ViewState& v) {
    SceneContext ctx;
    ctx.InitGL(set);
    // A frame buffer like the view's frames (FramePresenter): colour bytes
    // as the window holds them, depth with stencil.
    constexpr int side = 16;
    GLuint frame = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &frame);
    glGenTextures(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, side, side);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    // Without it, the surface's own buffers take the drawing.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The view's projection (whether its depth takes from x or y picks the
    // programs), at its size or, before it has one, at a common one.
    const bool sized = v.FViewport.Width > 0 && v.FViewport.Height > 0;
    SetProjectionGL(v, sized ? v.FViewport.Width : 800, sized ? v.FViewport.Height : 600);
    glViewport(0, 0, side, side);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // A sphere and a bond into it, ten units ahead of the eye, as a frame
    // of a model in ball and stick draws them.
    ctx.BeginModelPass(false);
    const RGBA grey{0.5f, 0.5f, 0.5f, 1};
    ctx.SetDiffuse(grey);
    ctx.AtomSphere(0, 0, -10, 1, 16, 16);
    const SceneContext::BondEnds ends{1, 1, 2, 0, -10};
    ctx.BondCylinder(0, 0, -10, 0, 90, 0.2, 2, 8, 1, &ends);
    ctx.EndModelPass();
    glFinish();
    SceneContext::Programs p = ctx.TakePrograms();
    ctx.Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &frame);
    glDeleteTextures(1, &colour);
    glDeleteRenderbuffers(1, &depth);
    glFinish();
    return p;
}

void SceneContext::ReleasePrograms() {
    for (auto& [key, p] : compiled_)
        if (p) glDeleteProgram(p);
    compiled_.clear();
    programs_[0] = programs_[1] = 0;
}

void SceneContext::BeginModelPass(bool picking, bool objects) {
    if (objects && !picking && !Direct && !shadersTried_) CompilePrograms();
    gathering_ = ImpostorsAvailable() && !picking && !Direct;
    sphereBounds_.clear();
    sphereSource_.clear();
    sphereColours_.clear();
    sphereVertices_.clear();
    cylinderRecords_.clear();
    sphereCount_ = cylinderCount_ = 0;
    drawnBatches_ = 0;
    spheresInGrid_ = 0;
    bondCalls_ = 0;
    batches_.clear();
    if (!gathering_) return;
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView_);
    glGetDoublev(GL_PROJECTION_MATRIX, projection_);
    std::memcpy(eyeFromModel_.m.data(), modelView_, sizeof modelView_);
    Mat4 p;
    std::memcpy(p.m.data(), projection_, sizeof projection_);
    quads_ = QuadProjection(p);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    blend_ = glIsEnabled(GL_BLEND);
    GLboolean depthWrites = GL_FALSE;
    GLint depthFunc = GL_LEQUAL;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    depthLess_ = glIsEnabled(GL_DEPTH_TEST) && depthWrites && depthFunc == GL_LESS;
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse_.data());
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess_);
}

void SceneContext::SetDiffuse(const RGBA& c) {
    diffuse_ = c;
    if (!gathering_) glMaterialfv(GL_FRONT, GL_DIFFUSE, c.data());
}

void SceneContext::SetShininess(float s) {
    shininess_ = s;
    if (!gathering_) glMaterialf(GL_FRONT, GL_SHININESS, s);
}

void SceneContext::SetBlend(bool on) {
    // At once in every path: blending is cheap to switch and what is drawn
    // without the shaders in between must see it.
    blend_ = on;
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void SceneContext::Append(Kind kind, GLuint buffer, float radius, size_t n) {
    if (n == 0) return;
    size_t& count = kind == Cylinders ? cylinderCount_ : sphereCount_;
    const Batch* last = batches_.empty() ? nullptr : &batches_.back();
    if (!last || last->kind != kind || last->blend != blend_ || last->shininess != shininess_ ||
        (kind == Buffered && (last->buffer != buffer || last->radius != radius || last->colour != diffuse_)))
        batches_.push_back({kind, blend_, shininess_, count, 0, buffer, radius, diffuse_});
    batches_.back().count += n;
    count += n;
}

bool SceneContext::GatherSphere(double x, double y, double z, double r, uint32_t source, std::array<double, 3>& c,
                                ScreenQuad& q) {
    const auto e = Transform(eyeFromModel_, x, y, z);
    c = {e[0], e[1], e[2]};
    if (!SphereQuad(quads_, c, r, q)) return false;
    sphereBounds_.push_back(BoundsOf(q, c, std::fabs(r)));
    sphereSource_.push_back(source);
    return true;
}

void SceneContext::AtomSphere(double x, double y, double z, double r, int slices, int stacks) {
    if (!gathering_) {
        SphereAt(x, y, z, r, slices, stacks);
        return;
    }
    std::array<double, 3> c;
    ScreenQuad q;
    if (!GatherSphere(x, y, z, r, uint32_t(sphereColours_.size()), c, q)) return;
    // Its vertices come from its bounds when it is drawn (most are hidden).
    sphereColours_.push_back(diffuse_);
    Append(Spheres);
}

void SceneContext::SetLastColour(const std::vector<const RGBA*>& slabColours) {
    for (auto it = slabColours.rbegin(); it != slabColours.rend(); ++it)
        if (*it) {
            SetDiffuse(**it);
            return;
        }
}

void SceneContext::AtomSpheres(size_t count, int slices, int stacks,
                               ObjectSource<SphereCall> sphere) {
    if (!gathering_ || count < ParallelGatherFrom) {
        for (size_t k = 0; k < count; ++k) {
            SphereCall c;
            if (!sphere(k, c)) continue;
            SetDiffuse(*c.Colour);
            AtomSphere(c.X, c.Y, c.Z, c.R, slices, stacks);
        }
        return;
    }
    // In slabs on the usable processors, each slab's spheres joined in slab
    // order: those of the calls one by one.
    const int slabs = std::max(1, DefaultWorkerCount());
    if (slabSpheres_.size() < size_t(slabs)) slabSpheres_.resize(size_t(slabs));
    slabColours_.assign(size_t(slabs), nullptr);
    ForEachNumberedSlab(int64_t(count), slabs, [&](int slab, int64_t b0, int64_t b1) {
        SlabSpheres& out = slabSpheres_[size_t(slab)];
        out.Bounds.clear();
        out.Colours.clear();
        out.Bounds.reserve(size_t(b1 - b0));
        out.Colours.reserve(size_t(b1 - b0));
        for (size_t k = size_t(b0); k < size_t(b1); ++k) {
            SphereCall c;
            if (!sphere(k, c)) continue;
            slabColours_[size_t(slab)] = c.Colour;
            const auto e = Transform(eyeFromModel_, c.X, c.Y, c.Z);
            const std::array<double, 3> centre{e[0], e[1], e[2]};
            ScreenQuad q;
            if (!SphereQuad(quads_, centre, c.R, q)) continue;
            out.Bounds.push_back(BoundsOf(q, centre, std::fabs(c.R)));
            out.Colours.push_back(*c.Colour);
        }
    });
    // Sized once for what the slabs gathered (no copies as they grow).
    size_t gathered = 0;
    for (int slab = 0; slab < slabs; ++slab) gathered += slabSpheres_[size_t(slab)].Bounds.size();
    auto room = [gathered](auto& v) {
        if (v.capacity() < v.size() + gathered) v.reserve(std::max(v.size() + gathered, 2 * v.capacity()));
    };
    room(sphereBounds_);
    room(sphereSource_);
    room(sphereColours_);
    for (int slab = 0; slab < slabs; ++slab) {
        const SlabSpheres& in = slabSpheres_[size_t(slab)];
        sphereBounds_.insert(sphereBounds_.end(), in.Bounds.begin(), in.Bounds.end());
        for (size_t k = 0; k < in.Bounds.size(); ++k) sphereSource_.push_back(uint32_t(sphereColours_.size() + k));
        Append(Spheres, 0, 0, in.Bounds.size());
        sphereColours_.insert(sphereColours_.end(), in.Colours.begin(), in.Colours.end());
    }
    SetLastColour(slabColours_);
}

void SceneContext::ShaderPlacedSphere(double x, double y, double z, double r, int slices, int stacks) {
    if (!gathering_) {
        SphereAt(x, y, z, r, slices, stacks);
        return;
    }
    std::array<double, 3> c;
    ScreenQuad q;
    if (!GatherSphere(x, y, z, r, uint32_t(sphereVertices_.size() / (4 * kSphereFloats)), c, q)) return;
    const size_t at = sphereVertices_.size();
    sphereVertices_.resize(at + 4 * kSphereFloats);
    float* v = sphereVertices_.data() + at;
    for (int k = 0; k < 4; ++k, v += kSphereFloats) {
        const float vertex[kSphereFloats] = {float(k),    0.0f,        float(x),    float(y),   float(z),
                                             float(std::fabs(r)), diffuse_[0], diffuse_[1], diffuse_[2], diffuse_[3]};
        std::memcpy(v, vertex, sizeof vertex);
    }
    Append(ShaderPlaced);
}

void SceneContext::BufferedSpheres(GLuint buffer, uint32_t first, const double* x, const double* y, const double* z,
                                   size_t n, double r) {
    if (!gathering_) return;
    const float radius = float(std::fabs(r));
    const Mat4& m = eyeFromModel_;
    for (size_t k = 0; k < n; ++k) {
        const auto e = Transform(m, x[k], y[k], z[k]);
        const std::array<double, 3> c{e[0], e[1], e[2]};
        ScreenQuad q;
        if (!SphereQuad(quads_, c, r, q)) continue;
        sphereBounds_.push_back(BoundsOf(q, c, std::fabs(r)));
        sphereSource_.push_back(first + uint32_t(k));
        Append(Buffered, buffer, radius);
    }
}

void SceneContext::BondCylinder(double x, double y, double z, double angle0, double angle1, double radius,
                                double length, int slices, int stacks, const BondEnds* ends) {
    if (!gathering_) {
        glPushMatrix();
        glTranslatef(float(x), float(y), float(z));
        glRotatef(float(angle1), 0, 0, 1);
        glRotatef(float(angle0), 0, 1, 0);
        Cylinder(radius, length, slices, stacks);
        glPopMatrix();
        return;
    }
    if (length == 0) return;  // as the quadric: nothing of no height
    const bool fresh = bondCalls_ == bondAxes_.size();
    if (fresh) bondAxes_.push_back({});
    float record[kCylinderRecordFloats];
    if (!CylinderRecord({x, y, z, angle0, angle1, length, &diffuse_, ends != nullptr, ends ? *ends : BondEnds{}},
                        radius, bondAxes_[bondCalls_++], fresh, record))
        return;
    // A large set of spheres goes to the renderer before the first cylinder
    // (tried once: the cylinder is appended below).
    if (cylinderCount_ == 0 && drawnBatches_ == 0 && sphereCount_ >= kSpheresSentAhead) SendSpheresAhead();
    cylinderRecords_.insert(cylinderRecords_.end(), record, record + kCylinderRecordFloats);
    Append(Cylinders);
}

bool SceneContext::CylinderRecord(const BondCall& c, double radius, BondAxis& axis, bool fresh, float* record) const {
    const double x = c.X, y = c.Y, z = c.Z, length = c.Length;
    const BondEnds* ends = c.HasEnds ? &c.Ends : nullptr;
    if (length == 0) return false;
    // The bond's axis: +Z turned by angle0 about Y, then angle1 about Z.
    const uint64_t bits0 = std::bit_cast<uint64_t>(c.Angle0), bits1 = std::bit_cast<uint64_t>(c.Angle1);
    if (fresh || axis.angle0 != bits0 || axis.angle1 != bits1) {
        const double a0 = c.Angle0 * kPi / 180, a1 = c.Angle1 * kPi / 180;
        axis = {bits0, bits1, std::sin(a0) * std::cos(a1), std::sin(a0) * std::sin(a1), std::cos(a0)};
    }
    const double dx = axis.dx, dy = axis.dy, dz = axis.dz;
    const double r = std::fabs(radius);
    const double bx = x + length * dx, by = y + length * dy, bz = z + length * dz;
    auto a = Transform(eyeFromModel_, x, y, z);
    auto b = Transform(eyeFromModel_, bx, by, bz);
    // Less the lengths at either end that the atoms' spheres hide (the
    // model-view turns and moves, so the ends move along the eye-space axis).
    if (ends && TrimHiddenBondEnds && depthLess_ && !blend_ && length > 0) {
        // A ball that hides nothing about its centre hides nothing off it:
        // the far end's offset is only needed for a wider one.
        double from = LengthInsideBall(ends->Radius0, 0, r), to = length, offset = 0;
        if (LengthInsideBall(ends->Radius1, 0, r) > 0) {
            offset = std::sqrt((bx - ends->X1) * (bx - ends->X1) + (by - ends->Y1) * (by - ends->Y1) +
                               (bz - ends->Z1) * (bz - ends->Z1));
            to = length - LengthInsideBall(ends->Radius1, offset, r);
        }
        if (from > 0 && !WithinDepthRange(quads_, {a[0], a[1], a[2]}, ends->Radius0)) from = 0;
        if (to < length && !WithinDepthRange(quads_, {b[0], b[1], b[2]}, std::fabs(ends->Radius1) + offset))
            to = length;
        if (!(from < to)) return false;
        if (from > 0 || to < length) {
            const auto e0 = a;
            for (int k = 0; k < 3; ++k) {
                const double step = (b[size_t(k)] - e0[size_t(k)]) / length;
                a[size_t(k)] = e0[size_t(k)] + from * step;
                b[size_t(k)] = e0[size_t(k)] + to * step;
            }
        }
    }
    ScreenQuad q;
    if (!CylinderQuad(quads_, {a[0], a[1], a[2]}, {b[0], b[1], b[2]}, r, q)) return false;
    const RGBA& colour = *c.Colour;
    const float out[kCylinderRecordFloats] = {q[0],        q[1],        q[2],        q[3],        q[4],
                                              q[5],        q[6],        q[7],        float(a[0]), float(a[1]),
                                              float(a[2]), float(b[0]), float(b[1]), float(b[2]), float(r),
                                              colour[0],   colour[1],   colour[2],   colour[3]};
    std::memcpy(record, out, sizeof out);
    return true;
}

void SceneContext::BondCylinders(size_t count, double radius, int slices, int stacks,
                                 ObjectSource<BondCall> bond) {
    if (!gathering_ || count < ParallelGatherFrom) {
        for (size_t k = 0; k < count; ++k) {
            BondCall c;
            if (!bond(k, c)) continue;
            SetDiffuse(*c.Colour);
            BondCylinder(c.X, c.Y, c.Z, c.Angle0, c.Angle1, radius, c.Length, slices, stacks,
                         c.HasEnds ? &c.Ends : nullptr);
        }
        return;
    }
    // The bonds in slabs on the usable processors, each bond's axis kept in
    // its own slot; the first slab's records go straight after those gathered
    // so far, the others' after it in slab order: the records of the calls
    // one by one. The spheres go ahead first, as the first cylinder would
    // send them.
    if (cylinderCount_ == 0 && drawnBatches_ == 0 && sphereCount_ >= kSpheresSentAhead) SendSpheresAhead();
    const size_t base = bondCalls_, known = bondAxes_.size();
    if (known < base + count) bondAxes_.resize(base + count);
    const int slabs = std::max(1, DefaultWorkerCount());
    if (slabRecords_.size() < size_t(slabs)) slabRecords_.resize(size_t(slabs));
    slabColours_.assign(size_t(slabs), nullptr);
    const size_t before = cylinderRecords_.size();
    // Room for a record of every call, taken once (pages untouched until
    // written): the records are not copied as they grow.
    if (cylinderRecords_.capacity() < before + count * kCylinderRecordFloats)
        cylinderRecords_.reserve(std::max(before + count * kCylinderRecordFloats, 2 * cylinderRecords_.capacity()));
    ForEachNumberedSlab(int64_t(count), slabs, [&](int slab, int64_t b0, int64_t b1) {
        HugePageVector<float>& out = slab == 0 ? cylinderRecords_ : slabRecords_[size_t(slab)];
        if (slab != 0) {
            out.clear();
            out.reserve(size_t(b1 - b0) * kCylinderRecordFloats);
        }
        for (size_t k = size_t(b0); k < size_t(b1); ++k) {
            BondCall c;
            if (!bond(k, c)) continue;
            slabColours_[size_t(slab)] = c.Colour;
            const size_t slot = base + k;
            float record[kCylinderRecordFloats];
            if (!CylinderRecord(c, radius, bondAxes_[slot], slot >= known, record)) continue;
            out.insert(out.end(), record, record + kCylinderRecordFloats);
        }
    });
    for (int slab = 1; slab < slabs; ++slab) {
        const HugePageVector<float>& in = slabRecords_[size_t(slab)];
        cylinderRecords_.insert(cylinderRecords_.end(), in.begin(), in.end());
    }
    bondCalls_ = base + count;
    Append(Cylinders, 0, 0, (cylinderRecords_.size() - before) / kCylinderRecordFloats);
    SetLastColour(slabColours_);
}

void SceneContext::DropHiddenImpostors() {
    sphereHidden_.resize(sphereBounds_.size());
    // Only an opaque set drawn with a depth test that keeps the nearest
    // surface, and writes it, hides what lies behind it.
    auto showAll = [&] {
        std::fill(sphereHidden_.begin(), sphereHidden_.end(), uint8_t(0));
        spheresInGrid_ = 0;
    };
    for (const Batch& b : batches_)
        if (b.blend) return showAll();
    // The test looks at pixel centres only: no multisampling.
    GLboolean depthWrites = GL_FALSE;
    GLint depthFunc = GL_LESS, samples = 0;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (!glIsEnabled(GL_DEPTH_TEST) || !depthWrites || (depthFunc != GL_LESS && depthFunc != GL_LEQUAL) || samples != 0)
        return showAll();
    Mat4 p;
    std::memcpy(p.m.data(), projection_, sizeof projection_);
    // The spheres sent ahead are in the grid already (the view has not
    // changed since): only those gathered after them are added and tested.
    const size_t cylinders = cylinderRecords_.size() / kCylinderRecordFloats;
    const bool testCylinders = cylinders == 0 || CylinderPace.Due();
    spheresInGrid_ = MarkHiddenImpostors(p, {viewport_[0], viewport_[1], viewport_[2], viewport_[3]}, sphereBounds_,
                                         cylinderRecords_, sphereHidden_, cylinderHidden_, occlusion_, spheresInGrid_,
                                         0, testCylinders);
    if (cylinders > 0 && testCylinders)
        CylinderPace.Tested(size_t(std::count(cylinderHidden_.begin(), cylinderHidden_.end(), uint8_t(1))), cylinders);
    else if (cylinders > 0)
        CylinderPace.Skipped();
    if (testCylinders) DropHiddenCylinders(cylinderRecords_, cylinderHidden_, batches_, Cylinders);
    batches_.erase(std::remove_if(batches_.begin(), batches_.end(), [](const Batch& b) { return b.count == 0; }),
                   batches_.end());
}

void SceneContext::FlushImpostors() {
    if (!gathering_) return;
    DropHiddenImpostors();
    DrawBatches(drawnBatches_);
    drawnBatches_ = 0;
    batches_.clear();
    sphereBounds_.clear();
    sphereSource_.clear();
    sphereColours_.clear();
    sphereVertices_.clear();
    cylinderRecords_.clear();
    sphereCount_ = cylinderCount_ = 0;
    spheresInGrid_ = 0;
    // The state the fixed path leaves behind.
    if (blend_) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse_.data());
    glMaterialf(GL_FRONT, GL_SHININESS, shininess_);
}

void SceneContext::SendSpheresAhead() {
    // Only opaque spheres: they hide the same spheres whatever follows
    // (a translucent batch later turns the hidden test off for the rest),
    // and the cylinders are tested against them again at the end.
    for (const Batch& b : batches_)
        if (b.blend || b.kind == Cylinders) return;
    DropHiddenImpostors();
    DrawBatches(0);
    drawnBatches_ = batches_.size();
}

void SceneContext::DrawBatches(size_t from) {
    if (batches_.size() > from) {
        // The lights in use, with what every fragment would compute alike.
        GLfloat emission[4], ambient[4], specular[4], sceneAmbient[4];
        glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
        glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
        glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
        glGetFloatv(GL_LIGHT_MODEL_AMBIENT, sceneAmbient);
        GLfloat base[4];
        for (int k = 0; k < 4; ++k) base[k] = emission[k] + sceneAmbient[k] * ambient[k];
        ImpostorLighting lighting;
        int& count = lighting.Lights;
        GLfloat vec[5][4] = {}, half[5][3] = {}, diffuse[5][4] = {}, highlight[5][4] = {}, amb[5][4] = {}, att[5][3] = {};
        for (int i = 0; i < 5; ++i) {
            const GLenum light = GLenum(GL_LIGHT0 + i);
            if (!glIsEnabled(light)) continue;
            GLfloat pos[4] = {0, 0, 1, 0}, ls[4], la[4];
            glGetLightfv(light, GL_POSITION, pos);  // eye coordinates
            glGetLightfv(light, GL_DIFFUSE, diffuse[count]);
            glGetLightfv(light, GL_SPECULAR, ls);
            glGetLightfv(light, GL_AMBIENT, la);
            glGetLightfv(light, GL_CONSTANT_ATTENUATION, &att[count][0]);
            glGetLightfv(light, GL_LINEAR_ATTENUATION, &att[count][1]);
            glGetLightfv(light, GL_QUADRATIC_ATTENUATION, &att[count][2]);
            for (int k = 0; k < 4; ++k) {
                highlight[count][k] = ls[k] * specular[k];
                amb[count][k] = la[k] * ambient[k];
            }
            const bool lit = diffuse[count][0] != 0 || diffuse[count][1] != 0 || diffuse[count][2] != 0;
            const bool shiny = highlight[count][0] != 0 || highlight[count][1] != 0 || highlight[count][2] != 0;
            const bool aimed = pos[0] != 0 || pos[1] != 0 || pos[2] != 0;
            if (pos[3] == 0 && (!aimed || (!lit && !shiny))) {
                // A directional light that can light no surface (no direction,
                // or neither diffuse nor specular colour) adds its ambient
                // term alone, the same at every point; its slot stays as an
                // unused one.
                for (int k = 0; k < 3; ++k) base[k] += amb[count][k];
                for (int k = 0; k < 4; ++k) diffuse[count][k] = highlight[count][k] = amb[count][k] = 0;
                for (int k = 0; k < 3; ++k) att[count][k] = 0;
                continue;
            }
            if (shiny) lighting.Specular |= 1 << count;
            if (pos[3] != 0) {
                lighting.Positional |= 1 << count;
                for (int k = 0; k < 3; ++k) vec[count][k] = pos[k] / pos[3];
                vec[count][3] = 1;
            } else {
                const double len = std::sqrt(double(pos[0]) * pos[0] + double(pos[1]) * pos[1] + double(pos[2]) * pos[2]);
                const double l[3] = {len > 0 ? pos[0] / len : 0, len > 0 ? pos[1] / len : 0, len > 0 ? pos[2] / len : 0};
                const double h[3] = {l[0], l[1], l[2] + 1};
                const double hl = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
                for (int k = 0; k < 3; ++k) {
                    vec[count][k] = float(l[k]);
                    half[count][k] = hl > 0 ? float(h[k] / hl) : 0;
                }
            }
            ++count;
        }
        if (glIsEnabled(GL_FOG)) {
            GLint mode = GL_EXP;
            glGetIntegerv(GL_FOG_MODE, &mode);
            lighting.Fog = mode == GL_LINEAR ? 1 : mode == GL_EXP ? 2 : 3;
        }
        GLdouble projection[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        Mat4 shown;
        std::memcpy(shown.m.data(), projection, sizeof projection);
        const std::array<double, 4> e = EyePoint(shown);
        const GLfloat eye[4] = {float(e[0]), float(e[1]), float(e[2]), float(e[3])};
        // The window depth of eye-space z: 0.5 (diff z / w + near + far) of
        // the depth range, over one division.
        lighting.GeneralDepth = shown(2, 0) != 0 || shown(2, 1) != 0 || shown(3, 0) != 0 || shown(3, 1) != 0;
        GLfloat range[2] = {0, 1};
        glGetFloatv(GL_DEPTH_RANGE, range);
        const double diff = 0.5 * (double(range[1]) - range[0]), sum = 0.5 * (double(range[0]) + range[1]);
        const GLfloat depthOf[4] = {float(diff * shown(2, 2) + sum * shown(3, 2)), float(diff * shown(2, 3) + sum * shown(3, 3)),
                                    float(shown(3, 2)), float(shown(3, 3))};
        const ImpostorLighting every{5, 0x1f, 0x1f, 3, lighting.GeneralDepth};
        GLuint programs[3] = {Program(0, lighting), Program(1, lighting), Program(2, lighting)};
        for (int k = 0; k < 3; ++k) {
            // A context that takes the fullest lighting takes its parts; the
            // fullest stands in should one ever be refused.
            if (!programs[k]) programs[k] = Program(k, every);
            const GLuint pr = programs[k];
            glUseProgram(pr);
            glUniform4fv(glGetUniformLocation(pr, "lightVec"), 5, &vec[0][0]);
            glUniform3fv(glGetUniformLocation(pr, "halfVec"), 5, &half[0][0]);
            glUniform4fv(glGetUniformLocation(pr, "lightDiffuse"), 5, &diffuse[0][0]);
            glUniform4fv(glGetUniformLocation(pr, "lightSpecular"), 5, &highlight[0][0]);
            glUniform4fv(glGetUniformLocation(pr, "lightAmbient"), 5, &amb[0][0]);
            glUniform3fv(glGetUniformLocation(pr, "lightAttenuation"), 5, &att[0][0]);
            glUniform4fv(glGetUniformLocation(pr, "baseColour"), 1, base);
            glUniform4fv(glGetUniformLocation(pr, "eyePoint"), 1, eye);
            glUniform4fv(glGetUniformLocation(pr, "depthOf"), 1, depthOf);
        }
        // The shaders' own matrices: the model-view matrix of the pass (the
        // callers may have moved it since) and the projection in force.
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixd(modelView_);
        const float pixelsX = 0.5f * float(viewport_[2]), pixelsY = 0.5f * float(viewport_[3]);
        for (size_t i = from; i < batches_.size(); ++i) {
            const Batch& b = batches_[i];
            if (b.blend) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            glMaterialf(GL_FRONT, GL_SHININESS, b.shininess);
            const int kind = b.kind == Cylinders ? 1 : b.kind == Spheres ? 2 : 0;
            for (GLuint a = 0; a < 5; ++a) glDisableVertexAttribArray(a);
            glUseProgram(programs[kind]);
            glUniform1f(glGetUniformLocation(programs[kind], "shininess"), b.shininess);
            if (b.kind == Cylinders) {
                shownVertices_.clear();
                runEnds_.clear();
                size_t vertices = 0;
                for (size_t k = b.first; k < b.first + b.count; ++k) {
                    const float* c = cylinderRecords_.data() + k * kCylinderRecordFloats;
                    float quad[4][kCylinderFloats];
                    for (int v = 0; v < 4; ++v) {
                        quad[v][0] = c[2 * v];
                        quad[v][1] = c[2 * v + 1];
                        std::memcpy(quad[v] + 2, c + 8, sizeof(float) * (kCylinderFloats - 2));
                    }
                    const float* const q[4] = {quad[0], quad[1], quad[2], quad[3]};
                    vertices += size_t(AppendQuadTriangles(shownVertices_, q, kCylinderFloats, pixelsX, pixelsY, OneTrianglePixels));
                    if ((k - b.first + 1) % kQuadsPerFlush == 0) runEnds_.push_back(vertices);
                }
                runEnds_.push_back(vertices);
                DrawRuns({2, 3, 3, 1, 4});
                continue;
            }
            if (b.kind == Spheres) {
                // The vertices of the shown ones: the corners of the quad,
                // the eye-space centre, the radius and the colour.
                shownVertices_.clear();
                runEnds_.clear();
                size_t vertices = 0, shown = 0;
                for (size_t k = b.first; k < b.first + b.count; ++k) {
                    if (sphereHidden_[k]) continue;
                    const SphereBounds& s = sphereBounds_[k];
                    const RGBA& c = sphereColours_[sphereSource_[k]];
                    // Every vertex alike but for its corner (the first two).
                    const float vertex[kSphereFloats] = {0, 0, s.cx, s.cy, s.cz, s.r, c[0], c[1], c[2], c[3]};
                    // A small one as the equilateral triangle around its
                    // image where that is smaller than the quad's right one.
                    std::array<float, 6> tri;
                    if ((s.x1 - s.x0) * (s.y1 - s.y0) * pixelsX * pixelsY <= OneTrianglePixels &&
                        SphereTriangle(quads_, s, pixelsX, pixelsY, tri)) {
                        const size_t at = shownVertices_.size();
                        shownVertices_.resize(at + 3 * kSphereFloats);
                        float* v = shownVertices_.data() + at;
                        for (int corner = 0; corner < 3; ++corner, v += kSphereFloats) {
                            std::memcpy(v, vertex, sizeof vertex);
                            v[0] = tri[size_t(2 * corner)];
                            v[1] = tri[size_t(2 * corner + 1)];
                        }
                        vertices += 3;
                    } else {
                        float quad[4][kSphereFloats];
                        const float corners[8] = {s.x0, s.y0, s.x1, s.y0, s.x1, s.y1, s.x0, s.y1};
                        for (int corner = 0; corner < 4; ++corner) {
                            std::memcpy(quad[corner], vertex, sizeof vertex);
                            quad[corner][0] = corners[2 * corner];
                            quad[corner][1] = corners[2 * corner + 1];
                        }
                        const float* const q[4] = {quad[0], quad[1], quad[2], quad[3]};
                        vertices += size_t(AppendQuadTriangles(shownVertices_, q, kSphereFloats, pixelsX, pixelsY,
                                                               OneTrianglePixels));
                    }
                    if (++shown % kQuadsPerFlush == 0) runEnds_.push_back(vertices);
                }
                if (shown == 0) continue;
                runEnds_.push_back(vertices);
                DrawRuns({2, 3, 1, 4});
                continue;
            }
            // Buffered and shader-placed spheres: the four vertices of each
            // shown one, by index.
            indices_.clear();
            for (size_t k = b.first; k < b.first + b.count; ++k) {
                if (sphereHidden_[k]) continue;
                const uint32_t v = 4 * sphereSource_[k];
                indices_.insert(indices_.end(), {v, v + 1, v + 2, v + 3});
            }
            if (indices_.empty()) continue;
            const GLsizei stride = GLsizei(sizeof(float)) * (b.kind == Buffered ? 4 : kSphereFloats);
            const float* base = nullptr;
            if (b.kind == Buffered) glBindBuffer(GL_ARRAY_BUFFER, b.buffer);
            else base = sphereVertices_.data();
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, b.kind == Spheres ? 2 : 1, GL_FLOAT, GL_FALSE, stride, base);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, base ? base + 2 : reinterpret_cast<const float*>(sizeof(float)));
            if (b.kind == Buffered) {
                // One radius and colour for the run.
                glVertexAttrib1f(2, b.radius);
                glVertexAttrib4fv(3, b.colour.data());
            } else {
                glEnableVertexAttribArray(2);
                glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, base + 5);
                glEnableVertexAttribArray(3);
                glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, base + 6);
            }
            for (size_t k = 0; k < indices_.size(); k += 4 * kQuadsPerFlush) {
                glDrawElements(GL_QUADS, GLsizei(std::min(4 * kQuadsPerFlush, indices_.size() - k)), GL_UNSIGNED_INT,
                               indices_.data() + k);
                glFlush();
            }
            if (b.kind == Buffered) glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
        for (GLuint a = 0; a < 5; ++a) glDisableVertexAttribArray(a);
        glUseProgram(0);
        glPopMatrix();
    }
}

void SceneContext::DrawRuns(std::initializer_list<int> sizes) {
    // Attribute a takes the next sizes[a] floats of each vertex.
    GLsizei floats = 0;
    for (const int n : sizes) floats += n;
    GLuint a = 0;
    int offset = 0;
    for (const int n : sizes) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a++, n, GL_FLOAT, GL_FALSE, GLsizei(sizeof(float)) * floats, shownVertices_.data() + offset);
        offset += n;
    }
    size_t begin = 0;
    for (const size_t end : runEnds_) {
        if (end == begin) continue;
        glDrawArrays(GL_TRIANGLES, GLint(begin), GLsizei(end - begin));
        glFlush();
        begin = end;
    }
}

void SceneContext::EndModelPass() {
    FlushImpostors();
    gathering_ = false;
}

namespace {

// Empties a vector and frees its storage (clear() and assigning {} keep it).
template <class V>
void FreeImpostorStorage(V& v) {
    V().swap(v);
}

template <class V>
size_t ImpostorStorageBytes(const V& v) {
    return v.capacity() * sizeof(typename V::value_type);
}

}  // namespace

void SceneContext::ReleaseFrameStorage() {
    if (gathering_) return;
    FreeImpostorStorage(sphereBounds_);
    FreeImpostorStorage(sphereSource_);
    FreeImpostorStorage(sphereVertices_);
    FreeImpostorStorage(sphereColours_);
    FreeImpostorStorage(shownVertices_);
    FreeImpostorStorage(runEnds_);
    FreeImpostorStorage(cylinderRecords_);
    FreeImpostorStorage(indices_);
    FreeImpostorStorage(batches_);
    FreeImpostorStorage(sphereHidden_);
    FreeImpostorStorage(cylinderHidden_);
    FreeImpostorStorage(bondAxes_);
    FreeImpostorStorage(slabRecords_);
    FreeImpostorStorage(slabSpheres_);
    FreeImpostorStorage(slabColours_);
    FreeImpostorStorage(Colours);
    bondCalls_ = 0;
    FreeImpostorStorage(occlusion_.Grid);
    FreeImpostorStorage(occlusion_.Spheres);
    FreeImpostorStorage(occlusion_.Order);
    FreeImpostorStorage(occlusion_.Buckets);
    spheresInGrid_ = 0;
    sphereCount_ = cylinderCount_ = 0;
    drawnBatches_ = 0;
}

size_t SceneContext::FrameStorageBytes() const {
    return ImpostorStorageBytes(sphereBounds_) + ImpostorStorageBytes(sphereSource_) +
           ImpostorStorageBytes(sphereVertices_) + ImpostorStorageBytes(cylinderRecords_) +
           ImpostorStorageBytes(sphereColours_) + ImpostorStorageBytes(shownVertices_) + ImpostorStorageBytes(runEnds_) +
           ImpostorStorageBytes(indices_) + ImpostorStorageBytes(batches_) + ImpostorStorageBytes(sphereHidden_) +
           ImpostorStorageBytes(cylinderHidden_) + ImpostorStorageBytes(occlusion_.Grid) + ImpostorStorageBytes(bondAxes_) +
           [this] {
               size_t bytes = ImpostorStorageBytes(slabRecords_);
               for (const auto& v : slabRecords_) bytes += ImpostorStorageBytes(v);
               bytes += ImpostorStorageBytes(slabSpheres_) + ImpostorStorageBytes(slabColours_) + ImpostorStorageBytes(Colours);
               for (const auto& v : slabSpheres_) bytes += ImpostorStorageBytes(v.Bounds) + ImpostorStorageBytes(v.Colours);
               return bytes;
           }() +
           ImpostorStorageBytes(occlusion_.Spheres) + ImpostorStorageBytes(occlusion_.Order) +
           ImpostorStorageBytes(occlusion_.Buckets);
}

}  // namespace vx
