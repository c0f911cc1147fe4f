/*
 * Assigns MM3 type numbers by handing the atoms in order to a rule function chosen by element
 * symbol. The rules see nothing but the partner table, read through bounds-checked look-ups, so a
 * missing partner or a bad atom number simply fails a test. Where a rule sets its result several
 * times, the later assignment wins, so the order of the tests is the priority of the types.
 * MM3AtomsOf builds the table from the model, EvaluateMM3AtomType runs the rules and stops at the
 * first element without one, and MM3TypingWarning words that stop for the user.
 */
#include "inputs/MM3Typing.h"

#include "model/Connectivity.h"
#include "model/Molecule.h"

namespace vx {

namespace {

// The atoms with the look-ups the rules are written in. Atom numbers outside
// the molecule read as an atom without element or partners.
class MM3Rules {
public:
    // Keeps a reference, not a copy, so the atom list must outlive this object.
    explicit MM3Rules(const std::vector<MM3Atom>& atoms) : a_(atoms) {}

    // Returns a reference, so a number out of range needs an empty string that outlives the call.
    const std::string& El(int n) const {
        static const std::string none;
        return Valid(n) ? a_[size_t(n - 1)].Element : none;
    }
    bool Is(int n, const char* element) const { return El(n) == element; }
    // Row k (1 to 4) of atom n.
    int Row(int n, int k) const { return Valid(n) ? a_[size_t(n - 1)].Partner[size_t(k - 1)] : 0; }
    // 4 when row 4 is set, 3 when row 3 is set and row 4 not, and so on.
    int Count(int n) const {
        // Searches from row 4 down, so the result is the highest filled row: partners in rows 1
        // and 3 with row 2 empty give 3, not 2.
        for (int k = 4; k >= 1; --k)
            if (Row(n, k) != 0) return k;
        return 0;
    }
    // Also true for an atom without partners and for a number outside the molecule.
    bool Terminal(int n) const { return Row(n, 2) == 0; }
    bool Holds(int n, int partner) const {
        for (int k = 1; k <= 4; ++k)
            if (Row(n, k) == partner) return true;
        return false;
    }
    // A carbon of three partners one of whose rows 1 to 3 is an oxygen.
    bool CarbonylLikeCarbon(int n) const {
        if (!Is(n, "C") || Count(n) != 3) return false;
        for (int k = 1; k <= 3; ++k)
            if (Is(Row(n, k), "O")) return true;
        return false;
    }
    bool ThreePartnerCarbon(int n) const { return Is(n, "C") && Count(n) == 3; }
    // Whether two of the partners in rows 1 to m of atom n are oxygens.
    bool TwoOxygens(int n, int m) const {
        int o = 0;
        for (int k = 1; k <= m; ++k) o += Is(Row(n, k), "O") ? 1 : 0;
        return o >= 2;
    }

    // Atom A on a four-membered ring, over its rows 1 to m: two non-terminal
    // partners P and Q that share a further non-terminal partner other than A.
    bool FourRing(int A, int m) const {
        // A terminal partner cannot lie on a ring, so it is dropped before the pairs are compared.
        std::vector<int> nb;
        for (int k = 1; k <= m; ++k)
            if (Row(A, k) != 0 && !Terminal(Row(A, k))) nb.push_back(Row(A, k));
        for (size_t i = 0; i < nb.size(); ++i)
            for (size_t j = i + 1; j < nb.size(); ++j)
                for (int kp = 1; kp <= 4; ++kp) {
                    const int x = Row(nb[i], kp);
                    // Without the test against A, any two partners of A would meet again at A and
                    // look like a ring. In cyclobutane C1 has the partners C2 and C4, and these
                    // meet at C3.
                    if (x == 0 || x == A || Terminal(x)) continue;
                    for (int kq = 1; kq <= 4; ++kq)
                        if (Row(nb[j], kq) == x) return true;
                }
        return false;
    }
    // Atom A on a three-membered ring, over its rows 1 to m: two of those
    // partners bonded to each other.
    bool ThreeRing(int A, int m) const {
        // Empty rows must be skipped: Holds compares plain numbers and would find a 0 in an
        // unfilled row.
        for (int i = 1; i <= m; ++i)
            for (int j = i + 1; j <= m; ++j)
                if (Row(A, i) != 0 && Row(A, j) != 0 && Holds(Row(A, i), Row(A, j))) return true;
        return false;
    }

    int Hydrogen(int A) const {
        const int p1 = Row(A, 1);
        if (Is(p1, "O")) return 21;
        if (Is(p1, "N")) {
            // On a three-partner nitrogen one carbonyl-like carbon is enough: an amide N-H gets
            // 28, while a simple amine N-H keeps 23.
            int t = 23;
            if (Count(p1) == 4) t = 48;
            if (Count(p1) == 3)
                for (int k = 1; k <= 3; ++k)
                    if (CarbonylLikeCarbon(Row(p1, k))) t = 28;
            return t;
        }
        if (Is(p1, "S")) return 44;
        return Is(p1, "C") && Count(p1) == 2 ? 124 : 5;
    }

    int Carbon(int A) const {
        switch (Count(A)) {
        case 4: {
            // A carbon on both a three- and a four-membered ring ends as 22, because the
            // three-ring test comes last.
            int t = 1;
            if (FourRing(A, 4)) t = 56;
            if (ThreeRing(A, 4)) t = 22;
            return t;
        }
        case 3: {
            // A terminal oxygen decides before the other ring tests: a ketone carbon gets 3, or 58
            // on a four-membered ring.
            for (int k = 1; k <= 3; ++k)
                if (Is(Row(A, k), "O") && Terminal(Row(A, k))) return FourRing(A, 3) ? 58 : 3;
            int t = 2;
            if (FourRing(A, 3)) t = 57;
            if (ThreeRing(A, 3)) t = 38;
            return t;
        }
        case 2: return 4;
        default: return 0;
        }
    }

    int Oxygen(int A) const {
        const int p1 = Row(A, 1), p2 = Row(A, 2);
        if (p2 != 0) {
            // Two carbons bonded to each other close a three-membered ring with this oxygen, as in
            // an epoxide. The test must come before the next one, which would give the same atom
            // 6.
            if (Is(p1, "C") && Is(p2, "C") && Holds(p1, p2)) return 49;
            if ((Is(p1, "H") && Is(p2, "C")) || (Is(p1, "C") && Is(p2, "H")) || (Is(p1, "C") && Is(p2, "C"))) return 6;
        }
        if (Count(A) == 1 && (Is(p1, "C") || Is(p1, "S"))) {
            if (Count(p1) == 3) {
                // When p1 holds two oxygens, the pair is A and its neighbour. In a carboxylate
                // both are terminal and A gets 47; in an acid the other one carries the hydrogen
                // and A gets 7.
                static constexpr int kPairs[3][2] = {{1, 2}, {1, 3}, {2, 3}};
                for (const auto& pr : kPairs) {
                    const int x = Row(p1, pr[0]), y = Row(p1, pr[1]);
                    if (Is(x, "O") && Is(y, "O")) return Terminal(x) && Terminal(y) ? 47 : 7;
                }
            }
            return 7;
        }
        if (Is(p1, "N") && Count(p1) == 3 && TwoOxygens(p1, 3)) return 7;
        // Whatever the tests above leave over is 6, water included.
        return 6;
    }

    int Nitrogen(int A) const {
        const int p1 = Row(A, 1), p2 = Row(A, 2);
        switch (Count(A)) {
        case 4: return 39;
        case 3: {
            // A carbonyl-like partner is tested last and gives 9 even where 40 or 46 was set
            // before.
            int t = 8;
            if (ThreePartnerCarbon(p1) && ThreePartnerCarbon(p2)) t = 40;
            if (TwoOxygens(A, 3)) t = 46;
            for (int k = 1; k <= 3; ++k)
                if (CarbonylLikeCarbon(Row(A, k))) t = 9;
            return t;
        }
        case 2: return ThreePartnerCarbon(p1) && ThreePartnerCarbon(p2) ? 37 : 9;
        case 1: return 10;
        default: return 0;
        }
    }

    int Sulfur(int A) const {
        const int p1 = Row(A, 1), p2 = Row(A, 2), p3 = Row(A, 3);
        switch (Count(A)) {
        case 4: return TwoOxygens(A, 4) ? 18 : 0;
        case 3:
            if (Is(p1, "O") || Is(p2, "O") || Is(p3, "O")) return 17;
            return Is(p1, "C") && Is(p2, "C") && Is(p3, "C") ? 16 : 0;
        case 2:
            if ((Is(p1, "C") && Is(p2, "C")) || Is(p1, "H") || Is(p2, "H"))
                return ThreePartnerCarbon(p1) && ThreePartnerCarbon(p2) ? 42 : 15;
            if ((Is(p1, "C") && Is(p2, "S")) || (Is(p1, "S") && Is(p2, "C"))) return 104;
            return 0;
        default: return 0;
        }
    }

    // False for an element without rule.
    bool Type(int A, int& t) const {
        const std::string& e = El(A);
        if (e == "H") t = Hydrogen(A);
        else if (e == "C") t = Carbon(A);
        else if (e == "O") t = Oxygen(A);
        else if (e == "N") t = Nitrogen(A);
        else if (e == "F") t = 11;
        else if (e == "Cl" || e == "CL") t = 12;
        else if (e == "Br" || e == "BR") t = 13;
        else if (e == "I") t = 14;
        else if (e == "S") t = Sulfur(A);
        else if (e == "Si" || e == "SI") t = 19;
        else if (e == "P") t = 25;
        else return false;
        // A rule that finds no type leaves 0 in t and still counts as success; only a symbol
        // without a branch fails.
        return true;
    }

private:
    bool Valid(int n) const { return n >= 1 && size_t(n) <= a_.size(); }
    const std::vector<MM3Atom>& a_;
};

}  // namespace

MM3Typing EvaluateMM3AtomType(const std::vector<MM3Atom>& atoms) {
    MM3Typing out;
    const MM3Rules rules(atoms);
    out.Types.assign(atoms.size(), 0);
    for (size_t i = 0; i < atoms.size(); ++i)
        if (!rules.Type(int(i + 1), out.Types[i])) {
            // Types gathered so far are dropped, so a result holds either the full list or a
            // failed atom.
            out.Types.clear();
            out.FailedAtom = int(i + 1);
            out.FailedElement = atoms[i].Element;
            break;
        }
    return out;
}

std::vector<MM3Atom> MM3AtomsOf(const Molecule& m) {
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    std::vector<MM3Atom> atoms(size_t(m.MaxAtmNum > 0 ? m.MaxAtmNum : 0));
    for (size_t i = 0; i < atoms.size(); ++i) {
        // An atom beyond the stored symbols gets an empty one, which has no rule, so typing stops
        // at it.
        atoms[i].Element = i < m.AtomElement.size() ? m.AtomElement[i].str() : std::string();
        const int column = ConRecColumn(m, int(i + 1));
        for (size_t k = 1; k <= 4; ++k) atoms[i].Partner[k - 1] = ConRecAt(m, k, column);
    }
    return atoms;
}

std::string MM3TypingWarning(int atom, const std::string& element) {
    return "***** Warning *****\r\nVexil failed to assign MM3 atom type to the atom #" + std::to_string(atom) +
           ".    Atom Name : " + element +
           "\r\nIf the atom name is Du, delete it. Du is dummy atom assigned to TER record of PDB.";
}

}  // namespace vx
