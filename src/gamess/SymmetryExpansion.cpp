/*
 * Builds a whole molecule by running fixed-width atom lines through up to three geometric passes
 * chosen by the point group. Each pass reads the coordinates back from the text, tests them,
 * computes images and appends these as new lines to the result and to the stage lists that later
 * passes read. Passes therefore depend on their order: a stage list must be complete before it
 * becomes a source. Because every step goes through three-decimal text, the tests for zero and for
 * equality can be exact.
 */
#include "gamess/SymmetryExpansion.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "gamess/FormControls.h"
#include "model/Molecule.h"

namespace vx {

namespace {

struct Point {
    double x, y, z;
};

using Images = std::vector<Point>;

// Fields are eight columns wide. The symbol and blanks take 3 + 16 = 19 columns, so x fills
// columns 20 to 27, y 28 to 35 and z 36 to 43, matching WholeAtomLine and ImageLine.
double ReadCoordinate(std::string_view line, int first) { return FloatValue(Trim(Col(line, first, first + 7))); }

Point ReadLine(std::string_view line) {
    return {ReadCoordinate(line, 20), ReadCoordinate(line, 28), ReadCoordinate(line, 36)};
}

std::string ImageLine(std::string_view source, const Point& p) {
    // The first 19 columns are copied unchanged, so an image keeps the symbol of its source atom.
    std::string line = Copy(source, 1, 19);
    AppendFixed(line, p.x, 8, 3);
    AppendFixed(line, p.y, 8, 3);
    AppendFixed(line, p.z, 8, 3);
    return line;
}

// One pass: reads `source` line by line and appends the images of every line
// that meets `condition` to each target, in the order `images` gives them.
// The source is never one of the targets.
void Pass(const StringList& source, const std::function<bool(const Point&)>& condition,
          const std::function<Images(const Point&)>& images, std::initializer_list<StringList*> targets) {
    // Appending to the list being walked could reallocate it and invalidate the loop, which is why
    // the targets must be other lists.
    for (const std::string& line : source) {
        const Point p = ReadLine(line);
        if (!condition(p)) continue;
        for (const Point& q : images(p)) {
            const std::string image = ImageLine(line, q);
            for (StringList* t : targets) t->push_back(image);
        }
    }
}

Point Rotated(const Point& p, double degrees) {
    const double t = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// The order as the NAXIS text gives it, when it is exactly one of the digits
// `first` .. `last`; 0 otherwise (the step then adds nothing).
int Order(std::string_view naxis, int first, int last) {
    // With the range 2 to 6, "3" gives 3, while "7", "10", " 3" and an empty text give 0.
    if (naxis.size() != 1 || naxis[0] < '0' + first || naxis[0] > '0' + last) return 0;
    return naxis[0] - '0';
}

// R(k 360/n) P for k = 1 .. n - 1.
Images RotationStep(const Point& p, int n) {
    Images r;
    // k = 0 would repeat the atom itself, which is already in the list. For n = 3 the turns are
    // 120 and 240 degrees.
    for (int k = 1; k < n; ++k) r.push_back(Rotated(p, k * 360.0 / n));
    return r;
}

// R(k 180/n) P for k = 1 .. 2n - 1, z negated for odd k.
Images RotationReflectionStep(const Point& p, int n) {
    Images r;
    // For n = 2 the turns are 90, 180 and 270 degrees, with z negated at 90 and 270, so the 180
    // degree image is a plain rotation.
    for (int k = 1; k < 2 * n; ++k) {
        Point q = Rotated(p, k * 180.0 / n);
        if (k % 2 == 1) q.z = -q.z;
        r.push_back(q);
    }
    return r;
}

// The two threefold images about (1, 1, 1): the (1, 1) direction turned onto
// x, the axis tilted onto z by the tilt angle beta, the threefold turn (T2
// also mirrored y -> -y in the tilted frame), and back.
Images ThreefoldImages(const Point& p) {
    const double alpha = std::numbers::pi / 4, beta = 0.955276877252412, gamma = 2 * std::numbers::pi / 3;
    const double a = p.x * std::cos(alpha) + p.y * std::sin(alpha);
    const double b = -p.x * std::sin(alpha) + p.y * std::cos(alpha);
    const double c = p.z;
    const double a1 = a * std::cos(beta) - c * std::sin(beta);
    const double b1 = b;
    const double c1 = a * std::sin(beta) + c * std::cos(beta);
    const double u = a1 * std::cos(gamma) - b1 * std::sin(gamma);
    const double v = a1 * std::sin(gamma) + b1 * std::cos(gamma);
    const double w = c1;
    Images r;
    // Both images share u and w and differ only in the sign of v, and the two earlier turns are
    // undone in reverse order. From (1, 1, 0) they come out, within rounding, as (0, 1, 1) and (1,
    // 0, 1).
    for (double q : {v, -v}) {
        const double pp = u * std::cos(beta) + w * std::sin(beta);
        const double rr = -u * std::sin(beta) + w * std::cos(beta);
        r.push_back({pp * std::cos(alpha) - q * std::sin(alpha), pp * std::sin(alpha) + q * std::cos(alpha), rr});
    }
    return r;
}

// An x or y of 0.0004 is written as 0.000 and so counts as on the axis; negative zero also
// compares equal to 0.
bool OffAxis(const Point& p) { return p.x != 0 || p.y != 0; }
bool AtOrigin(const Point& p) { return p.x == 0 && p.y == 0 && p.z == 0; }

}  // namespace

std::string WholeAtomLine(std::string_view element, double x, double y, double z) {
    return Format("%3s%16s%8.3f%8.3f%8.3f", {element, "", x, y, z});
}

void SymUnique2Whole(const Molecule& mol, std::string_view group, std::string_view naxis, StringList& whole) {
    whole.clear();
    StringList unique;
    const size_t n = size_t(std::max(0, mol.MaxAtmNum));
    for (size_t i = 0; i < n; ++i)
        unique.push_back(WholeAtomLine(mol.AtomElement[i], mol.AtomX[i], mol.AtomY[i], mol.AtomZ[i]));
    whole = unique;
    // The stage lists start with the unique atoms, so later passes transform these as well as the
    // images added before them.
    StringList stage1 = unique, stage2 = unique;
    StringList* W = &whole;
    StringList* S1 = &stage1;
    StringList* S2 = &stage2;

    auto rotation = [&](int first, int last) {
        const int order = Order(naxis, first, last);
        // `order` is captured by value because the returned lambda outlives this call.
        return [order](const Point& p) { return order ? RotationStep(p, order) : Images{}; };
    };
    auto mirrorXY = [](const Point& p) { return Images{{p.x, p.y, -p.z}}; };
    auto mirrorXZ = [](const Point& p) { return Images{{p.x, -p.y, p.z}}; };
    auto turnX = [](const Point& p) { return Images{{p.x, -p.y, -p.z}}; };
    auto yOrZ = [](const Point& p) { return p.y != 0 || p.z != 0; };

    if (group == "CS") {
        Pass(unique, [](const Point& p) { return p.z != 0; }, mirrorXY, {W});
    } else if (group == "CI") {
        // An atom at the origin is its own inversion image and would otherwise be listed twice.
        Pass(unique, [](const Point& p) { return !AtOrigin(p); },
             [](const Point& p) { return Images{{-p.x, -p.y, -p.z}}; }, {W});
    } else if (group == "CN") {
        Pass(unique, OffAxis, rotation(2, 6), {W});
    } else if (group == "S2N") {
        const int order = Order(naxis, 2, 4);
        Pass(unique, [](const Point& p) { return p.x != 0 && p.y != 0 && p.z != 0; },
             [order](const Point& p) { return order ? RotationReflectionStep(p, order) : Images{}; }, {W});
    } else if (group == "CNH") {
        // The mirror images go into stage1 as well, so the rotation that follows turns both
        // halves.
        Pass(unique, [](const Point& p) { return p.z != 0; }, mirrorXY, {S1, W});
        Pass(stage1, OffAxis, rotation(2, 6), {W});
    } else if (group == "CNV") {
        Pass(unique, [](const Point& p) { return p.y != 0; }, mirrorXZ, {S1, W});
        // For order 2, an atom at (0.757, 0, 0.587) lies in the mirror plane and gets no mirror
        // image; this pass then adds (-0.757, 0, 0.587).
        Pass(stage1, [](const Point& p) { return p.x != 0; }, rotation(2, 6), {W});
    } else if (group == "DN") {
        Pass(unique, yOrZ, turnX, {S1, W});
        Pass(stage1, OffAxis, rotation(2, 4), {W});
    } else if (group == "DNH") {
        // Mirror images go to both stage lists: stage1 feeds the vertical mirror, and stage2
        // collects the results of both mirrors for the rotation.
        Pass(unique, [](const Point& p) { return p.z != 0; }, mirrorXY, {S1, S2, W});
        Pass(stage1, [](const Point& p) { return p.y != 0; }, mirrorXZ, {S2, W});
        Pass(stage2, [](const Point& p) { return p.x != 0; }, rotation(2, 7), {W});
    } else if (group == "DND") {
        Pass(unique, yOrZ, turnX, {S1, W});
        Pass(stage1, OffAxis, rotation(2, 7), {W});
    } else if (group == "TD") {
        // Equal x, y and z put an atom on the threefold axis, where the turn would only reproduce
        // it.
        Pass(unique, [](const Point& p) { return !(p.x == p.y && p.y == p.z); }, ThreefoldImages, {S1, S2, W});
        Pass(stage1, yOrZ, turnX, {S2, W});
        Pass(stage2, OffAxis, [](const Point& p) { return Images{{-p.x, -p.y, p.z}}; }, {W});
    } else if (group == "OH") {
        Pass(unique, [](const Point& p) { return p.x != 0; },
             [](const Point& p) { return Images{{-p.y, p.x, p.z}, {-p.x, p.y, p.z}, {-p.y, -p.x, p.z}}; },
             {S1, S2, W});
        // Swapping z with x and with y carries atoms onto the other axes. An atom at (0, 0, 1.5)
        // is skipped by the first pass, gains (1.5, 0, 0) and (0, 1.5, 0) here, and the inversion
        // below completes the six.
        Pass(stage1, [](const Point& p) { return p.z != 0; },
             [](const Point& p) { return Images{{p.z, p.y, p.x}, {p.x, p.z, p.y}}; }, {S2, W});
        Pass(stage2, [](const Point& p) { return !AtOrigin(p); },
             [](const Point& p) { return Images{{-p.x, -p.y, -p.z}}; }, {W});
    }
}

}  // namespace vx
