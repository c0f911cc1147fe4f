#pragma once
// Distances, bond angles and signed dihedral angles between picked atoms, and
// the worksheet lines the measurement modes write.
#include <optional>
#include <string>

namespace vx {

struct Session;

struct Point3 {
    double x = 0, y = 0, z = 0;
};

inline Point3 Sub(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Point3 Add(const Point3& a, const Point3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline double Dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Point3 Cross(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Distance between two points.
double Distance(const Point3& a, const Point3& b);
// Angle at b between a and c, in degrees. A zero arm counts as 0.01 long; the
// cosine is clamped to [-1, 1], so collinear atoms give 0 or 180, never NaN.
double BondAngleDegrees(const Point3& a, const Point3& b, const Point3& c);
// Signed dihedral angle p1-p2-p3-p4 in degrees: the angle between the normals
// (p1 - p2) x (p3 - p2) and (p2 - p3) x (p4 - p3), negative when
// (p3 - p2) . ((p1 - p2) x (p4 - p3)) < 0. Zero normals count as 0.01 long;
// the cosine is clamped to [-1, 1].
double DihedralDegrees(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4);

// The position of atom number `atom` (from 1) in the coordinates the view
// shows: the animation frame, else the PES scan point, else the model's
// coordinates. Empty when that set has no such atom.
std::optional<Point3> MeasuredPosition(const Session& s, int atom);

// The worksheet lines of the three measurements; the bond angle is preceded
// by "SelectedAtom3 = SelectedAtom2" when the third atom sits on the second.
std::string DistanceLine(int a, int b, const Point3& pa, const Point3& pb);
void LogBondAngle(Session& s, int a, int b, int c, const Point3& pa, const Point3& pb, const Point3& pc);
std::string DihedralLine(const int (&a)[4], const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4);

// Completions of the three measurements: take the last pick, write the line to
// the worksheet (when the pick is an atom and the atoms are distinct as the
// measurement needs) and clear the chain.
void CompleteInteratomicDistance(Session& s);
void CompleteBondAngle(Session& s);
void CompleteDihedralAngle(Session& s);

}  // namespace vx
