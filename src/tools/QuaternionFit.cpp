/*
 * Moves the 2nd molecule onto the 1st by the rotation and translation that minimize the RMSD,
 * pairing atom i with atom N + i. LeastSquaresFit centres both molecules, builds a symmetric 4x4
 * matrix from the paired coordinates, and alternates FindPivot with JacobiDiagonalize until the
 * matrix is practically diagonal. The eigenvector of the smallest eigenvalue is the quaternion of
 * the wanted rotation. JacobiState carries the matrix PP, the accumulated rotations TTT and the
 * current pivot between the steps. Coordinates are written only after convergence, so an earlier
 * exit leaves the molecule where it was.
 */
#include "tools/QuaternionFit.h"

#include <algorithm>
#include <cmath>

#include "io/SecondPlacement.h"
#include "session/Session.h"

namespace vx {

namespace {

// An absolute bound on the largest off-diagonal element, not scaled to the size of the matrix.
constexpr double kTolerance = 1e-6;
constexpr int kIterationLimit = 1000;

void LogMatrix(StringList& log, const Matrix4& pp) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            log.push_back("PP[" + IntToStr(i) + "," + IntToStr(j) + "] : " + FloatToStr(pp[size_t(i)][size_t(j)]));
}

Matrix4 Identity() {
    Matrix4 t{};
    for (size_t i = 0; i < 4; ++i) t[i][i] = 1;
    return t;
}

}  // namespace

// Scans only the upper triangle, which suffices because PP is kept symmetric. The comparison is
// strict, so among equal magnitudes the first in row order wins.
void FindPivot(JacobiState& j) {
    j.P = 0;
    j.Q = 1;
    j.Largest = std::abs(j.PP[0][1]);
    for (int p = 0; p < 3; ++p)
        for (int q = p + 1; q < 4; ++q)
            if (std::abs(j.PP[size_t(p)][size_t(q)]) > j.Largest) {
                j.Largest = std::abs(j.PP[size_t(p)][size_t(q)]);
                j.P = p;
                j.Q = q;
            }
}

// One Jacobi step: PP becomes T^T PP T, with the angle chosen so that element [P][Q] turns to
// zero. It may refill elements zeroed earlier, hence the repeated calls. FindPivot must have run
// on the current PP, and the pivot must not be zero: with equal diagonal elements as well, t would
// be 0 / 0.
void JacobiDiagonalize(JacobiState& j, StringList& log) {
    const size_t p = size_t(j.P), q = size_t(j.Q);
    // Example: diagonal elements 7 and 1 with -4 between them give a = 3, b = 4, t = 4 / (3 + 5) =
    // 0.5, and the new diagonal is 9 and -1.
    const double a = (j.PP[p][p] - j.PP[q][q]) / 2;
    const double b = -j.PP[p][q];
    // tan of the rotation angle, from tan 2θ = b / a without the cancellation
    // of √((1 − cos 2θ) / 2), which vanishes once b is tiny beside a.
    double t = std::abs(b) / (std::abs(a) + std::sqrt(a * a + b * b));
    // The magnitude was computed without signs; the angle is negative when a and b differ in sign.
    // |t| never exceeds 1, so the rotation stays within 45 degrees.
    if (a * b < 0) t = -t;
    const double c = 1 / std::sqrt(1 + t * t);
    const double s = t * c;
    Matrix4 T = Identity();
    T[p][p] = T[q][q] = c;
    T[p][q] = s;
    T[q][p] = -s;
    Matrix4 M{};
    for (size_t i = 0; i < 4; ++i)
        for (size_t k = 0; k < 4; ++k) {
            double sum = 0;
            for (size_t l = 0; l < 4; ++l) sum += j.PP[i][l] * T[l][k];
            M[i][k] = sum;
        }
    Matrix4 R{};
    // Computes the upper triangle and mirrors it, so rounding cannot make PP asymmetric.
    for (size_t i = 0; i < 4; ++i)
        for (size_t k = i; k < 4; ++k) {
            double sum = 0;
            for (size_t l = 0; l < 4; ++l) sum += T[l][i] * M[l][k];
            R[i][k] = R[k][i] = sum;
        }
    j.PP = R;
    // Multiplying on the right keeps the columns of TTT matched to the diagonal of PP: column k
    // becomes the eigenvector of PP[k][k].
    Matrix4 U{};
    for (size_t i = 0; i < 4; ++i)
        for (size_t k = 0; k < 4; ++k) {
            double sum = 0;
            for (size_t l = 0; l < 4; ++l) sum += j.TTT[i][l] * T[l][k];
            U[i][k] = sum;
        }
    j.TTT = U;
    log.push_back("Eliminating off-diagonal element : [" + IntToStr(j.P) + ", " + IntToStr(j.Q) + "]");
}

void LeastSquaresFit(Session& s) {
    Molecule& m = s.Mol;
    const int n = m.FirstMaxAtmNum;
    const size_t have = std::min({m.AtomX.size(), m.AtomY.size(), m.AtomZ.size()});
    if (n <= 0 || m.MaxAtmNum != 2 * n || have < size_t(2 * n)) {
        s.log.Add("### RMS Fit : the 2nd molecule must have as many atoms as the 1st (" + IntToStr(std::max(n, 0)) +
                  "); nothing was moved. ###");
        return;
    }
    // Lines are gathered here and passed to the session log in one go, so every return after this
    // point has to call flush.
    StringList log;
    const auto flush = [&] {
        for (const std::string& line : log) s.log.Add(line);
    };
    log.push_back("");
    log.push_back("*** RMS Fit by Quaternion Method ***");
    const size_t N = size_t(n);
    // Plain averages of the positions; no atomic masses enter.
    double c1[3] = {0, 0, 0}, c2[3] = {0, 0, 0};
    for (size_t i = 0; i < N; ++i) {
        c1[0] += m.AtomX[i], c1[1] += m.AtomY[i], c1[2] += m.AtomZ[i];
        c2[0] += m.AtomX[N + i], c2[1] += m.AtomY[N + i], c2[2] += m.AtomZ[N + i];
    }
    for (int k = 0; k < 3; ++k) c1[k] /= n, c2[k] /= n;
    log.push_back("cow1_x :" + FloatToStr(c1[0]));
    log.push_back("cow1_y :" + FloatToStr(c1[1]));
    log.push_back("cow1_z :" + FloatToStr(c1[2]));
    log.push_back("cow2_x :" + FloatToStr(c2[0]));
    log.push_back("cow2_y :" + FloatToStr(c2[1]));
    log.push_back("cow2_z :" + FloatToStr(c2[2]));

    std::vector<double> bx(N), by(N), bz(N);
    JacobiState j;
    // An alias, so after each Jacobi step pp shows the updated matrix.
    Matrix4& pp = j.PP;
    for (size_t i = 0; i < N; ++i) {
        const double ax = m.AtomX[i] - c1[0], ay = m.AtomY[i] - c1[1], az = m.AtomZ[i] - c1[2];
        bx[i] = m.AtomX[N + i] - c2[0], by[i] = m.AtomY[N + i] - c2[1], bz[i] = m.AtomZ[N + i] - c2[2];
        const double xp = bx[i] + ax, yp = by[i] + ay, zp = bz[i] + az;
        const double xm = ax - bx[i], ym = ay - by[i], zm = az - bz[i];
        // For a unit quaternion q, q^T PP q is the sum of squared distances left after rotating
        // the 2nd molecule by q. For identical molecules the differences vanish, row 0 is zero,
        // and q = (1, 0, 0, 0), no rotation, gives 0.
        pp[0][0] += xm * xm + ym * ym + zm * zm;
        pp[0][1] += zp * ym - yp * zm;
        pp[0][2] += xp * zm - zp * xm;
        pp[0][3] += yp * xm - xp * ym;
        pp[1][1] += xm * xm + yp * yp + zp * zp;
        pp[1][2] += xm * ym - xp * yp;
        pp[1][3] += xm * zm - xp * zp;
        pp[2][2] += xp * xp + ym * ym + zp * zp;
        pp[2][3] += ym * zm - yp * zp;
        pp[3][3] += xp * xp + yp * yp + zm * zm;
    }
    for (size_t i = 0; i < 4; ++i)
        for (size_t k = i + 1; k < 4; ++k) pp[k][i] = pp[i][k];
    // Dividing by n turns the sums into means, so each eigenvalue is a mean squared distance.
    for (auto& row : pp)
        for (double& v : row) v /= n;
    log.push_back("Symmetric matrix to be diagonalized");
    LogMatrix(log, pp);

    // TTT must start as the identity. If PP is already diagonal, as for a single atom, no step
    // runs and the columns remain unit vectors.
    j.TTT = Identity();
    FindPivot(j);
    for (int count = 0; j.Largest > kTolerance && count <= kIterationLimit; ++count) {
        JacobiDiagonalize(j, log);
        FindPivot(j);
    }
    // Written as a negation so that a NaN in Largest, which also ends the loop, counts as not
    // converged.
    if (!(j.Largest <= kTolerance)) {
        log.push_back("### Matrix Diagonalization --- NOT converged! ###");
        log.push_back("The last PP : ");
        LogMatrix(log, pp);
        flush();
        return;
    }
    log.push_back("### Diagonalized Symmetric Matrix ###");
    LogMatrix(log, pp);
    log.push_back("### Eigenvalues ###");
    size_t k = 0;
    for (size_t i = 0; i < 4; ++i) {
        log.push_back(FloatToStr(pp[i][i]));
        // Magnitudes are compared because rounding can push an eigenvalue near zero slightly below
        // it.
        if (std::abs(pp[i][i]) < std::abs(pp[k][k])) k = i;
    }
    log.push_back("The smallest eigenvalue :  " + FloatToStr(pp[k][k]));
    log.push_back("and its associated eigen vector :");
    double q[4];
    for (size_t i = 0; i < 4; ++i) {
        log.push_back("TTT[" + IntToStr(int64_t(i)) + ", " + IntToStr(int64_t(k)) + "] : " + FloatToStr(j.TTT[i][k]));
        q[i] = j.TTT[i][k];
    }
    // This form of the matrix relies on q having unit length, which holds because TTT is a product
    // of rotations.
    double rr[3][3];
    rr[0][0] = 2 * q[0] * q[0] + 2 * q[1] * q[1] - 1;
    rr[0][1] = 2 * q[1] * q[2] - 2 * q[0] * q[3];
    rr[0][2] = 2 * q[1] * q[3] + 2 * q[0] * q[2];
    rr[1][0] = 2 * q[1] * q[2] + 2 * q[0] * q[3];
    rr[1][1] = 2 * q[0] * q[0] + 2 * q[2] * q[2] - 1;
    rr[1][2] = 2 * q[2] * q[3] - 2 * q[0] * q[1];
    rr[2][0] = 2 * q[1] * q[3] - 2 * q[0] * q[2];
    rr[2][1] = 2 * q[2] * q[3] + 2 * q[0] * q[1];
    rr[2][2] = 2 * q[0] * q[0] + 2 * q[3] * q[3] - 1;
    log.push_back("### Rotation Matrix ###");
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c) log.push_back("RR[" + IntToStr(i) + "," + IntToStr(c) + "] : " + FloatToStr(rr[i][c]));
    const double det = rr[0][0] * rr[1][1] * rr[2][2] + rr[0][1] * rr[1][2] * rr[2][0] +
                       rr[0][2] * rr[1][0] * rr[2][1] - rr[0][2] * rr[1][1] * rr[2][0] -
                       rr[0][0] * rr[1][2] * rr[2][1] - rr[0][1] * rr[1][0] * rr[2][2];
    log.push_back("det(RR) = " + FloatToStr(det));
    // Rotates the centred copies, then shifts them to the 1st molecule's centroid. Working from
    // bx, by and bz lets the atoms be overwritten in place.
    for (size_t i = 0; i < N; ++i) {
        m.AtomX[N + i] = rr[0][0] * bx[i] + rr[0][1] * by[i] + rr[0][2] * bz[i] + c1[0];
        m.AtomY[N + i] = rr[1][0] * bx[i] + rr[1][1] * by[i] + rr[1][2] * bz[i] + c1[1];
        m.AtomZ[N + i] = rr[2][0] * bx[i] + rr[2][1] * by[i] + rr[2][2] * bz[i] + c1[2];
    }
    log.push_back("The 2nd molecule has been rotated to minimize RMSD.");
    // Measured from the moved coordinates; apart from rounding it equals the square root of the
    // smallest eigenvalue.
    double sum = 0;
    for (size_t i = 0; i < N; ++i) {
        const double dx = m.AtomX[i] - m.AtomX[N + i], dy = m.AtomY[i] - m.AtomY[N + i],
                     dz = m.AtomZ[i] - m.AtomZ[N + i];
        sum += dx * dx + dy * dy + dz * dz;
    }
    log.push_back("### RMSD : " + FloatToStr(std::sqrt(sum / n)));
    flush();
    Recalc2ndMolecule(s);
    s.FormPaint();
}

// Without a 1st molecule the click is ignored silently, whereas LeastSquaresFit would log a
// refusal.
void LeastSquaresFit1Click(Session& s) {
    if (s.Mol.FirstMaxAtmNum > 0) LeastSquaresFit(s);
}

}  // namespace vx
