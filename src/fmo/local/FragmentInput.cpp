/*
 * Cuts the marked atoms out of the molecule and writes them, with cap atoms on the cut bonds, as a
 * GAMESS (US) deck. ComposeFragmentInput first walks the atoms in model order to gather the piece
 * and its frozen members, then walks the piece to collect caps, and last prints both lists.
 * SaveFragment puts the deck on disk and only then hands the numbering to the session. That
 * numbering is what ties the deck to the later read-back: ParseGamessOutput4FMOFrag matches output
 * lines to model atoms purely by position, so the order of the atom lines must agree with XRef and
 * CapAtoms.
 */
#include "fmo/local/FragmentInput.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/FileText.h"
#include "fmo/local/FragmentOptimisation.h"
#include "model/Connectivity.h"
#include "model/Rebuild.h"
#include "session/JobFolders.h"
#include "session/Session.h"
#include "common/Units.h"

namespace vx {

namespace {

// Guards divisors: an exact zero becomes 0.0001, so 0/0 turns into 0 instead of NaN. Tiny non-zero
// values pass unchanged.
double NonZero(double v) { return v == 0 ? 0.0001 : v; }
// Rounding can push a cosine slightly past 1 or -1, where acos would return NaN; the clamp
// prevents that.
double SafeAcos(double v) { return std::acos(std::clamp(v, -1.0, 1.0)); }

struct Template {
    const char* Element;
    double A, B, G;  // across, along the turn, along the bond (Angstrom)
};

// The cap atoms about a local frame whose third axis runs along the cut bond,
// away from the piece; the first atom lies on the partner.
constexpr Template kAmide[] = {{"C", 0, 0, 0},
                               {"O", -0.921, 0.402, 0.704},
                               {"N", 1.135, -0.475, 0.661},
                               {"H", 1.185, -0.484, 1.650},
                               {"H", 1.910, -0.813, 0.148}};
constexpr Template kMethyl[] = {{"C", 0, 0, 0}, {"H", -0.90, -0.52, 0.37}, {"H", 0.90, -0.52, 0.37}, {"H", 0, 1.04, 0.37}};
constexpr Template kSMethyl[] = {{"S", 0, 0, 0},
                                 {"C", 1.295, 1.259, 0.402},
                                 {"H", 1.026, 2.195, -0.056},
                                 {"H", 1.307, 1.359, 1.477},
                                 {"H", 2.258, 0.926, 0.054}};

}  // namespace

// Describes the bond from f to p by two angles, t in the XZ plane and g from the Y axis, then
// turns each template atom by theta about the bond, tilts it by g, swings it by t and shifts it to
// f. The template origin lands on p.
std::vector<CapAtom> MakeCap(CapKind kind, const CapPoint& f, const CapPoint& p, const CapPoint& r) {
    const double dx = p[0] - f[0], dy = p[1] - f[1], dz = p[2] - f[2];
    const double w = std::sqrt(dx * dx + dy * dy + dz * dz);
    // acos yields only 0 to pi, so t loses the side on which the bond leans in X; s carries that
    // sign into the formulas below. A bond with dx = 0 counts as positive.
    const double s = dx < 0 ? -1.0 : 1.0;
    const double t = SafeAcos(dz / NonZero(std::sqrt(dx * dx + dz * dz)));
    const double g = SafeAcos(dy / NonZero(w));
    const double ct = std::cos(t), st = std::sin(t), cg = std::cos(g), sg = std::sin(g);

    // The turn about the bond that the reference partner gives.
    const double ex = r[0] - f[0], ey = r[1] - f[1], ez = r[2] - f[2];
    const double a = ex < 0 ? 1.0 : -1.0;
    const double G = ex * ct - a * ez * st;
    const double H = -ey * sg + (a * ex * st + ez * ct) * cg;
    // With G and H both zero the quotient is 0 and theta0 is pi/2, so theta becomes 0 for Amide
    // and Methyl, and -pi/6 for SMethyl.
    const double theta0 = SafeAcos(H / NonZero(std::sqrt(G * G + H * H)));
    const double theta = kind == CapKind::SMethyl ? 1.0471975511965976 - theta0 : theta0 - kPi / 2;
    const double cth = std::cos(theta), sth = std::sin(theta);

    const Template* first = kind == CapKind::Amide ? kAmide : kind == CapKind::Methyl ? kMethyl : kSMethyl;
    const size_t count = kind == CapKind::Amide ? std::size(kAmide) : kind == CapKind::Methyl ? std::size(kMethyl)
                                                                                              : std::size(kSMethyl);
    std::vector<CapAtom> cap;
    for (size_t k = 0; k < count; ++k) {
        const Template& tp = first[k];
        const double u = tp.A * cth + s * tp.B * sth;
        const double v = -s * tp.A * sth + tp.B * cth;
        // Heights count from f, hence the added bond length. For f at the origin and p at (0, 0,
        // 1.5), t is 0 and g is pi/2: the first atom gets z = 1.5 and the amide O gets z = 1.5 +
        // 0.704 = 2.204.
        const double h = w + tp.G;
        const double z1 = h * sg + v * cg;
        cap.push_back({tp.Element, f[0] + u * ct + s * z1 * st, f[1] + h * cg - v * sg, f[2] - s * u * st + z1 * ct});
    }
    return cap;
}

// Atom n owns the Cartesian coordinates 3n-2 to 3n, so atom 2 gives "4,5,6". Each atom takes a
// line of its own, and every line but the last ends in a comma to continue the list.
StringList FreezeLines(const std::vector<int>& frozen) {
    StringList lines;
    // 19 blanks equal the width of the IFREEZ(1)= prefix, which keeps the triples aligned.
    const std::string indent(19, ' ');
    for (size_t k = 0; k < frozen.size(); ++k) {
        const int n = frozen[k];
        const std::string triple = IntToStr(3 * n - 2) + "," + IntToStr(3 * n - 1) + "," + IntToStr(3 * n);
        const std::string comma = k + 1 < frozen.size() ? "," : "";
        lines.push_back((k == 0 ? "         IFREEZ(1)=" : indent) + triple + comma);
    }
    return lines;
}

FragmentInput ComposeFragmentInput(const Session& s, const FragmentInputOptions& o) {
    const Molecule& m = s.Mol;
    FragmentInput in;
    const size_t n = size_t(std::max(m.MaxAtmNum, 0));
    // The bounds are tested before the lookups because the membership list may be shorter than the
    // atom count, and partner numbers may be 0.
    auto member = [&](int atom) {
        return atom >= 1 && size_t(atom) <= n && size_t(atom) <= m.LSV1FragMember.size() &&
               m.LSV1FragMember[size_t(atom - 1)] && m.AtomElement[size_t(atom - 1)] != "Du";
    };
    auto mark = [&](int atom) -> std::string {
        return atom >= 1 && size_t(atom) <= m.FragMarkA.size() ? m.FragMarkA[size_t(atom - 1)].str() : std::string();
    };
    // Does no range check: callers pass a number already known to lie in 1 to n.
    auto pos = [&](int atom) -> CapPoint {
        const size_t i = size_t(atom - 1);
        return {m.AtomX[i], m.AtomY[i], m.AtomZ[i]};
    };

    // Piece atoms, with the fractioning atoms always frozen.
    std::vector<int> piece, frozen;
    // The size of the piece right after the push is the atom's input number. If the piece is model
    // atoms 5, 8 and 9 and atom 8 is marked "A", 2 goes into the frozen list, not 8. The list
    // comes out ascending.
    for (int atom = 1; atom <= int(n); ++atom) {
        if (!member(atom)) continue;
        piece.push_back(atom);
        const std::string mk = mark(atom);
        if (mk == "A" || mk == "B" || (o.FreezeHeavy && m.AtomElement[size_t(atom - 1)] != "H"))
            frozen.push_back(int(piece.size()));
    }

    // Caps on the fractioned bonds that leave the piece: the first of the
    // atom's first four partners with the opposite mark outside the piece.
    std::vector<CapAtom> caps;
    for (int atom : piece) {
        const std::string mk = mark(atom);
        if (mk != "A" && mk != "B") continue;
        const std::string wanted = mk == "A" ? "B" : "A";
        const int col = ConRecColumn(m, atom);
        int base = 0;
        // The search stops at the first hit, so a marked atom gets at most one cap.
        for (size_t slot = 1; slot <= 4 && !base; ++slot) {
            const int partner = ConRecAt(m, slot, col);
            if (partner >= 1 && size_t(partner) <= n && mark(partner) == wanted && !member(partner)) base = partner;
        }
        if (!base) continue;
        if (!o.GroupCaps) {
            // The hydrogen starts exactly where the partner was, at the full length of the cut
            // bond. Caps are not added to the frozen list, so the optimisation is free to move
            // them.
            const CapPoint p = pos(base);
            caps.push_back({"H", p[0], p[1], p[2]});
            continue;
        }
        const int first = ConRecAt(m, 1, col);
        const CapPoint ref = first >= 1 && size_t(first) <= n ? pos(first) : pos(base);
        // A sulphur partner decides first, whatever the mark; otherwise a root marked "A" gets the
        // amide and one marked "B" the methyl.
        const CapKind kind = m.AtomElement[size_t(base - 1)] == "S" ? CapKind::SMethyl
                             : mk == "A"                             ? CapKind::Amide
                                                                     : CapKind::Methyl;
        for (CapAtom& c : MakeCap(kind, pos(atom), pos(base), ref)) caps.push_back(std::move(c));
    }

    for (int atom : piece) in.XRef.push_back(IntToStr(atom));
    for (int k : frozen) in.Frozen.push_back(IntToStr(k));
    // Cap numbers continue after the piece: 20 piece atoms and one amide cap give 21 to 25. This
    // holds only while the deck prints the piece first and the caps in this same order.
    for (size_t k = 0; k < caps.size(); ++k) in.CapAtoms.push_back(IntToStr(int64_t(piece.size() + k + 1)));

    StringList& l = in.Lines;
    l.push_back("!*** GAMESS(US) INPUT generated by " + std::string(ProgramTitle) + " ***");
    l.push_back(" $CONTRL ICHARG=" + o.Charge +
                (o.MultIndex == 0 ? std::string(" MULT=1 SCFTYP=RHF") : " MULT=" + o.MultText + " SCFTYP=ROHF") +
                " RUNTYP=OPTIMIZE LOCAL=NONE");
    // NZVAR=0 keeps the search in Cartesian coordinates, which is what the IFREEZ numbers refer
    // to.
    l.push_back("         COORD=UNIQUE NZVAR=0 MAXIT=200 NPRINT=7 NOSYM=0");
    l.push_back(o.MP2 ? "         EXETYP=RUN IREST=0 MPLEVL=2" : "         EXETYP=RUN IREST=0");
    l.push_back(" $END");
    l.push_back(" $SYSTEM TIMLIM=600 MEMORY=" + s.Set.memory + " $END");
    l.push_back(" $STATPT OPTTOL=1.0E-" + o.Opttol + " NSTEP=200 METHOD=QA HESS=GUESS");
    // These lines belong to the $STATPT group opened above, so they must precede its $END.
    for (std::string& f : FreezeLines(frozen)) l.push_back(std::move(f));
    l.push_back(" $END");
    l.push_back(" $SCF SHIFT=.FALSE. DAMP=.TRUE. RSTRCT=.FALSE. CONV=1.0E-5 $END");
    static const char* const kBasis[] = {" $BASIS GBASIS=PM3 $END",
                                         " $BASIS GBASIS=STO NGAUSS=3 $END",
                                         " $BASIS GBASIS=N21 NGAUSS=3 $END",
                                         " $BASIS GBASIS=N31 NGAUSS=6 $END",
                                         " $BASIS GBASIS=N31 NGAUSS=6 NDFUNC=1 $END",
                                         " $BASIS GBASIS=N31 NGAUSS=6 NDFUNC=1 DIFFSP=.TRUE. $END"};
    // The table order must follow the meaning of BasisIndex; an index outside it, such as -1,
    // leaves the $BASIS group out.
    if (o.BasisIndex >= 0 && o.BasisIndex < int(std::size(kBasis))) l.push_back(kBasis[o.BasisIndex]);
    l.push_back(" $GUESS GUESS=HUCKEL $END");
    if (o.MP2) l.push_back(" $MP2 METHOD=1 $END");
    l.push_back(" $DATA");
    l.push_back(o.GroupCaps ? "*** Optimization of FMO Fragment with Cap Group Attached ***"
                            : "*** Optimization of FMO Fragment with Cap Hydrogen Attached ***");
    l.push_back("C1  0");
    auto atomLine = [](const std::string& e, double x, double y, double z) {
        // Coordinates are rounded to 0.001 here, so what GAMESS returns even for a frozen atom can
        // differ slightly from the model.
        return Format("  %-3s%4.1f  %8.3f  %8.3f  %8.3f", {e, double(AtomNameToAtomicNumber(e)), x, y, z});
    };
    for (int atom : piece) {
        const size_t i = size_t(atom - 1);
        l.push_back(atomLine(m.AtomElement[i], m.AtomX[i], m.AtomY[i], m.AtomZ[i]));
    }
    for (const CapAtom& c : caps) l.push_back(atomLine(c.Element, c.X, c.Y, c.Z));
    l.push_back(" $END");
    l.push_back(std::string(14, ' '));
    return in;
}

bool SaveFragment(Session& s, const FragmentInputOptions& o, std::string& why) {
    FragmentInput in = ComposeFragmentInput(s, o);
    if (in.XRef.empty()) {
        why = "Local structure 1 holds no atom to optimise.";
        return false;
    }
    const std::filesystem::path folder = FragmentJobFolder(s.Set);
    const std::filesystem::path deck = folder / "Vexil.inp";
    if (!MakeJobFolder(folder, why)) return false;
    if (!SaveLines(deck, in.Lines, "\n")) {
        why = "Warning: Cannot write file : " + deck.string();
        return false;
    }
    if (s.Verbose()) {
        SaveLines(s.CurrentFolder / "XRef.txt", in.XRef);
        SaveLines(s.CurrentFolder / "FreezeList.txt", in.Frozen);
        SaveLines(s.CurrentFolder / "CapAtoms.txt", in.CapAtoms);
    }
    // Stored last, so a failure above keeps the lists of the previous job. The moves empty the
    // source lists, hence the verbose files are written before them.
    s.Fmo.XRef = std::move(in.XRef);
    s.Gamess.FrozenAtomList = std::move(in.Frozen);
    s.Fmo.CapAtoms = std::move(in.CapAtoms);
    return true;
}

}  // namespace vx
