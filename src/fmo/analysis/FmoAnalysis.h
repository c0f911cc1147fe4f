#pragma once
// The analysis data of the last FMO output read: the fragment-pair matrices of
// its two-body table (with or without the energy decomposition), the
// per-fragment terms (names, Delta Q, PCM), the flags of the table's layout,
// the segment-pair matrices of a partition analysis and the open flags of the
// result windows. Fragments and segments count from 0 here and from 1 in the
// output; element (I-1, J-1) holds the pair I, J.
#include <cstddef>
#include <string>
#include <vector>

namespace vx {

// A square matrix of pair values with a zero diagonal, stored as its lower
// triangle. Symmetric matrices give (j, i) = (i, j); an antisymmetric one
// gives (j, i) = -(i, j). Empty (no rows) until Resize.
template <class T>
class PairMatrix {
public:
    PairMatrix() = default;
    explicit PairMatrix(bool antisymmetric) : anti_(antisymmetric) {}

    // n x n zeros.
    void Resize(size_t n) {
        n_ = n;
        v_.assign(n < 2 ? 0 : n * (n - 1) / 2, T{});
    }
    void Clear() {
        n_ = 0;
        v_.clear();
        v_.shrink_to_fit();
    }
    size_t Rows() const { return n_; }
    // The stored triangle, pair by pair in the order (1,0), (2,0), (2,1), ...
    // (n(n-1)/2 values): (i, j) for i > j as stored.
    const std::vector<T>& Triangle() const { return v_; }
    bool Empty() const { return n_ == 0; }

    T operator()(size_t i, size_t j) const {
        if (i == j) return T{};
        return i > j ? v_[Index(i, j)] : (anti_ ? T(-v_[Index(j, i)]) : v_[Index(j, i)]);
    }
    // Stores (i, j) and so its mirror; the diagonal stays 0.
    void Set(size_t i, size_t j, T value) {
        if (i == j) return;
        if (i > j)
            v_[Index(i, j)] = value;
        else
            v_[Index(j, i)] = anti_ ? T(-value) : value;
    }

    // m[i][j] reads as m(i, j).
    struct Row {
        const PairMatrix& m;
        size_t i;
        T operator[](size_t j) const { return m(i, j); }
    };
    Row operator[](size_t i) const { return Row{*this, i}; }

    bool operator==(const PairMatrix& o) const { return n_ == o.n_ && anti_ == o.anti_ && v_ == o.v_; }

private:
    static size_t Index(size_t i, size_t j) { return i * (i - 1) / 2 + j; }  // i > j
    bool anti_ = false;
    size_t n_ = 0;
    std::vector<T> v_;
};

// Which analysis a chart or map shows: the fragment pairs of the two-body
// table or the segment pairs of a partition analysis.
enum class AnalysisKind { Pieda, PartitionAnalysis };

struct FmoAnalysisData {
    // ---- the two-body table ----
    int PIEDANumFrag = 0;                 // N: the I of the table's last row
    PairMatrix<double> PairR;             // distance relative to van der Waals radii (-1.00 read as 1.0)
    PairMatrix<double> PairQ{true};       // charge transferred from I to J (au)
    PairMatrix<int> PairZ;                // product of the monomer charges
    PairMatrix<double> PairTot, PairEEE, PairdDV;
    PairMatrix<double> PairEes, PairEex, PairEctmix;  // zeros unless a PIEDA table
    PairMatrix<double> PairEdisp;         // only with a dispersion column ("Edisp" or "Erc+di")
    PairMatrix<double> PairGsol;          // zeros where the table has no such field
    PairMatrix<double> PairEbs, PairErc;  // only with PIEDAHasEbs / PIEDAHasErc
    std::vector<std::string> PIEDAFragName;
    std::vector<std::string> PIEDALineHead;  // per table row, its first 13 characters (I, J, DL)
    std::vector<double> FragDeltaQ;          // zeros without a Delta Q table
    // The PCM monomer terms: surf_cav, disp/rep, surf_es, cover %, q_cav,
    // eps_eff, Ges, Gcav, Gdisp, Grep, Gsol; zeros without a PCM table.
    std::vector<double> FragPCM[11];
    // EIJ-EI-EJ and dDIJ*VIJ are in hartree in the tables without the
    // decomposition, in kcal/mol in the others (everything else is always
    // kcal/mol); maps and the saved table scale by kHartreeToKcal.
    bool PairEnergiesInHartree = false;
    static constexpr double kHartreeToKcal = 627.51;

    // ---- the layout of the last output's decomposition header ----
    bool PIEDAHasE0 = false;     // Eex / Ectmix hold E0 and Ect*es
    bool PIEDAHasEbs = false;
    bool PIEDAHasErc = false;
    bool PIEDAHasErcDi = false;  // PairEdisp holds Erc+di

    // ---- partition analysis ----
    int PANumFrag = 0;  // 0 after a load without one (the names and matrices then keep older values)
    std::vector<std::string> PAFragName;
    // R (Angstrom), R relative, E_ES, E_DI, Ees, Enones, Etot.
    PairMatrix<double> PAMatrix[7];
    // Set when the load that read the partition analysis also read a pair
    // table of as many fragments as segments: only then do the pair arrays
    // (Eij-Ei-Ej, dDij*Vij, Delta Q) have a value for every segment.
    bool PAPairArraysFit = false;

    // Set while the output difference reads its first output: no PIEDA
    // window opens for it.
    bool FMODiffMode = false;

    // Counts every change of the pair data (a load, a difference), so that
    // pictures drawn from it know when to draw again.
    unsigned Revision = 0;

    // ---- the result windows ----
    bool PIEDAWindowsOpen = false, PCMWindowOpen = false, PAWindowsOpen = false;

    // Fragments or segments of an analysis, and the matrix of its pair
    // distances (a pair is charted where it is > 0).
    int Units(AnalysisKind k) const { return k == AnalysisKind::Pieda ? PIEDANumFrag : PANumFrag; }
    const PairMatrix<double>& Distance(AnalysisKind k) const { return k == AnalysisKind::Pieda ? PairR : PAMatrix[0]; }
    const std::vector<std::string>& Names(AnalysisKind k) const {
        return k == AnalysisKind::Pieda ? PIEDAFragName : PAFragName;
    }
    // The pair arrays of the two-body table, read at unit indexes: always
    // for fragments, for segments only when they cover them.
    bool PairArraysCover(AnalysisKind k) const { return k == AnalysisKind::Pieda || PAPairArraysFit; }
};

}  // namespace vx
