/*
 * Tabulates Slater-type atomic orbitals of the semi-empirical methods on one octant around a
 * nucleus and keeps the tables in a keyed store. BuildSemiEmpTables chooses the shell builders by
 * atomic number; these go through BuildGroup, which filters the elements and skips tables already
 * stored, ShellAOs, which turns exponents into AO descriptions, and FillShell, which computes and
 * stores the values. SemiEmpAOs lists the same AOs in coefficient order, and SemiEmpKey ties both
 * sides together, so readers and builders must form their keys from the same AO description.
 */
#include "orbitals/SlaterTables.h"

#include <array>
#include <cmath>
#include <numbers>

#include "common/ParallelSlabs.h"

namespace vx {

namespace {

// The position gives the atomic number, index + 1, so the order must not change and no element may
// be left out before the last one.
constexpr std::array<const char*, 83> kSymbols = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",  "Cl",
    "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As", "Se",
    "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb",
    "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er",
    "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi"};

// Slater exponents in inverse bohr, s and p per method and the PM6 d; 0: the
// method does not parametrise the element.
struct ExponentRow {
    // Canonical spelling, compared exactly: "Cl", not "CL".
    const char* Element;
    double MndoS, MndoP, Am1S, Am1P, Pm3S, Pm3P, Pm6S, Pm6P, Pm6D;
};
// Found by symbol, so the row order does not matter. Cerium to ytterbium have no row and count as
// not parametrised under every method, just like a 0 entry.
constexpr ExponentRow kExponents[] = {
    // Rows 1 and 2.
    {"H", 1.331967, 0, 1.188078, 0, 0.967807, 0, 1.268641, 0, 0},
    {"He", 0, 0, 0, 0, 0, 0, 3.313204, 3.657133, 0},
    {"Li", 0, 0, 0, 0, 0, 0, 0.981041, 2.953445, 0},
    {"Be", 0, 0, 0, 0, 0.877439, 1.508755, 1.212539, 1.276487, 0},
    {"B", 1.506801, 1.506801, 1.611709, 1.555385, 0, 0, 1.634174, 1.479195, 0},
    {"C", 1.787537, 1.787537, 1.808665, 1.685116, 1.565085, 1.842345, 2.047558, 1.702841, 0},
    {"N", 2.255614, 2.255614, 2.31541, 2.15794, 2.028094, 2.313728, 2.380406, 1.999246, 0},
    {"O", 2.699905, 2.699905, 3.108032, 2.524039, 3.796544, 2.389402, 5.421751, 2.27096, 0},
    {"F", 2.848487, 2.848487, 3.770082, 2.49467, 4.708555, 2.491178, 6.043849, 2.906722, 0},
    {"Ne", 0, 0, 0, 0, 0, 0, 6.000148, 3.834528, 0},
    // Row 3.
    {"Na", 0, 0, 0, 0, 0, 0, 0.686327, 0.950068, 0},
    {"Mg", 0, 0, 0, 0, 0, 0, 1.31083, 1.388897, 0},
    {"Al", 1.444161, 1.444161, 1.516593, 1.306347, 1.702888, 1.073629, 2.364264, 1.749102, 1.269384},
    {"Si", 1.315986, 1.709943, 1.830697, 1.284953, 1.635075, 1.313088, 1.752741, 1.198413, 2.128593},
    {"P", 2.10872, 1.78581, 1.98128, 1.87515, 2.017563, 1.504732, 2.158033, 1.805343, 1.230358},
    {"S", 2.312962, 2.009146, 2.366515, 1.667263, 1.891185, 1.658972, 2.192844, 1.841078, 3.109401},
    {"Cl", 3.784645, 2.036263, 3.631376, 2.076799, 2.24621, 2.15101, 2.63705, 2.118146, 1.324033},
    {"Ar", 0, 0, 0, 0, 0, 0, 6.000272, 5.94917, 0},
    // Row 4 (the d of Sc to Cu are 3d).
    {"K", 0, 0, 0, 0, 0, 0, 6.000478, 1.127503, 0},
    {"Ca", 0, 0, 0, 0, 0, 0, 1.528258, 2.060094, 0},
    {"Sc", 0, 0, 0, 0, 0, 0, 1.402469, 1.345196, 1.859012},
    {"Ti", 0, 0, 0, 0, 0, 0, 5.324777, 1.164068, 1.41828},
    {"V", 0, 0, 0, 0, 0, 0, 1.97433, 1.063106, 1.394806},
    {"Cr", 0, 0, 0, 0, 0, 0, 3.28346, 1.029394, 1.623119},
    {"Mn", 0, 0, 0, 0, 0, 0, 2.13168, 1.52588, 2.6078},
    {"Fe", 0, 0, 0, 0, 0, 0, 1.47915, 1.0, 1.080747},
    {"Co", 0, 0, 0, 0, 0, 0, 1.166613, 3.0, 1.860218},
    {"Ni", 0, 0, 0, 0, 0, 0, 1.591828, 2.304739, 2.514761},
    {"Cu", 0, 0, 0, 0, 0, 0, 1.669096, 3.0, 2.73499},
    {"Zn", 2.047359, 1.460946, 1.954299, 1.372365, 1.819989, 1.506922, 1.512875, 1.789482, 0},
    {"Ga", 0, 0, 0, 0, 1.84704, 0.839411, 2.339067, 1.729592, 0},
    {"Ge", 1.29318, 2.020564, 1.219631, 1.982794, 2.237353, 1.592432, 2.546073, 1.70913, 0},
    {"As", 0, 0, 0, 0, 2.636177, 1.703889, 2.926171, 1.765191, 1.392142},
    {"Se", 0, 0, 0, 0, 2.828051, 1.732536, 2.512366, 2.007576, 0},
    {"Br", 3.854302, 2.199209, 3.064133, 2.038333, 5.348457, 2.12759, 4.670684, 2.035626, 1.521031},
    {"Kr", 0, 0, 0, 0, 0, 0, 1.312248, 4.491371, 0},
    // Row 5 (the d of Y to Ag are 4d).
    {"Rb", 0, 0, 0, 0, 0, 0, 5.510145, 1.33517, 0},
    {"Sr", 0, 0, 0, 0, 0, 0, 2.197303, 1.730137, 0},
    {"Y", 0, 0, 0, 0, 0, 0, 0.593368, 1.490422, 1.650893},
    {"Zr", 0, 0, 0, 0, 0, 0, 1.69259, 1.694916, 1.567392},
    {"Nb", 0, 0, 0, 0, 0, 0, 2.355562, 1.386907, 1.977324},
    {"Mo", 0, 0, 0, 0, 0, 0, 1.060429, 1.350412, 1.827152},
    {"Tc", 0, 0, 0, 0, 0, 0, 1.956245, 6.006299, 1.76736},
    {"Ru", 0, 0, 0, 0, 0, 0, 1.459195, 5.537201, 2.093164},
    {"Rh", 0, 0, 0, 0, 0, 0, 1.324919, 4.306111, 2.901406},
    {"Pd", 0, 0, 0, 0, 0, 0, 1.658503, 1.156718, 2.219861},
    {"Ag", 0, 0, 0, 0, 0, 0, 1.994004, 0.681817, 6.007328},
    {"Cd", 0, 0, 0, 0, 1.679351, 2.066412, 1.384108, 1.957413, 0},
    {"In", 0, 0, 0, 0, 2.016116, 1.44535, 2.023087, 2.106618, 0},
    {"Sn", 2.08038, 1.937106, 0, 0, 2.373328, 1.638233, 2.383941, 2.057908, 0},
    {"Sb", 0, 0, 0, 0, 2.343039, 1.899992, 2.391178, 1.773006, 2.46559},
    {"Te", 0, 0, 0, 0, 4.165492, 1.647555, 2.769862, 1.731319, 0},
    {"I", 2.272961, 2.169498, 2.102858, 2.161153, 7.001013, 2.454354, 7.001013, 1.917072, 1.875175},
    {"Xe", 0, 0, 0, 0, 0, 0, 2.759787, 1.977446, 0},
    // Row 6 (the d of La and Lu to Au are 5d).
    {"Cs", 0, 0, 0, 0, 0, 0, 5.956008, 1.619485, 0},
    {"Ba", 0, 0, 0, 0, 0, 0, 1.395379, 1.430139, 0},
    {"La", 0, 0, 0, 0, 0, 0, 2.67378, 1.248192, 1.688562},
    {"Lu", 0, 0, 0, 0, 0, 0, 5.471741, 1.712296, 2.225892},
    {"Hf", 0, 0, 0, 0, 0, 0, 3.085344, 1.575819, 1.84084},
    {"Ta", 0, 0, 0, 0, 0, 0, 4.578087, 4.841244, 1.838249},
    {"W", 0, 0, 0, 0, 0, 0, 2.66456, 1.62401, 1.7944},
    {"Re", 0, 0, 0, 0, 0, 0, 2.411839, 1.815351, 2.522766},
    {"Os", 0, 0, 0, 0, 0, 0, 3.031, 1.59396, 1.77557},
    {"Ir", 0, 0, 0, 0, 0, 0, 1.500907, 4.106373, 2.676047},
    {"Pt", 0, 0, 0, 0, 0, 0, 2.301264, 1.662404, 3.168852},
    {"Au", 0, 0, 0, 0, 0, 0, 1.814169, 1.618657, 5.053167},
    {"Hg", 2.218184, 2.065038, 2.036413, 1.955766, 1.476885, 2.479951, 2.104896, 1.516293, 0},
    {"Tl", 0, 0, 0, 0, 6.867921, 1.969445, 3.335883, 1.766141, 0},
    {"Pb", 2.498286, 2.082071, 0, 0, 3.141289, 1.892418, 2.368901, 1.685246, 0},
    {"Bi", 0, 0, 0, 0, 4.916451, 1.934935, 3.702377, 1.872327, 0},
};

// Gives a null pointer for an element without a row.
const ExponentRow* RowOf(std::string_view element) {
    for (const ExponentRow& r : kExponents)
        if (element == r.Element) return &r;
    return nullptr;
}

// The period of an element (1 to 6).
int Period(int z) {
    // Expects a valid atomic number: 0 would be taken for period 1, so callers sort out unknown
    // elements first.
    if (z <= 2) return 1;
    if (z <= 10) return 2;
    if (z <= 18) return 3;
    if (z <= 36) return 4;
    if (z <= 54) return 5;
    return 6;
}

bool NobleGas(int z) { return z == 2 || z == 10 || z == 18 || z == 36 || z == 54; }

// The principal number of the d shell, 0 when the element has none.
int DShell(int z) {
    // This must name the same elements that have a nonzero Pm6D in kExponents. A d exponent
    // without an entry here would give its AOs n = 0, and an entry here without an exponent would
    // add no d functions.
    if ((z >= 13 && z <= 17) || (z >= 21 && z <= 29)) return 3;
    if (z == 33 || z == 35 || (z >= 39 && z <= 47)) return 4;
    if (z == 51 || z == 53 || z == 57 || (z >= 71 && z <= 79)) return 5;
    return 0;
}

constexpr AOKind kP[] = {AOKind::Px, AOKind::Py, AOKind::Pz};
// The order of the d columns in the coefficients. SemiEmpAOs passes it on, and readers pair the AO
// at place n with column n, so reordering would mix up the d orbitals without any error.
constexpr AOKind kD[] = {AOKind::Dx2y2, AOKind::Dxz, AOKind::Dz2, AOKind::Dyz, AOKind::Dxy};

// The AOs of one shell ('s', 'p' or 'd') of an element under a method; empty
// when the method has no exponent for it.
std::vector<SlaterAO> ShellAOs(std::string_view method, std::string_view element, char shell) {
    const int z = AtomicNumber(element);
    // An unknown element and a shell without exponent both end as 0 and give an empty list.
    const double zeta = z ? SlaterExponent(method, element, shell) : 0;
    if (zeta == 0) return {};
    const int period = Period(z);
    std::vector<SlaterAO> out;
    if (shell == 's') {
        // Under PM6 the s shell of a noble gas past helium has the next row's n.
        const int n = (method == "PM6" && NobleGas(z) && z > 2) ? period + 1 : period;
        // Two numbers are kept because the period and the n of the radial function can differ: for
        // neon under PM6 they are 2 and 3, for argon 3 and 4. Elsewhere they are equal.
        out.push_back({AOKind::S, period, n, zeta});
    } else if (shell == 'p') {
        // Raises the period 1 of helium to 2, as there is no 1p shell; PM6 gives helium a p
        // exponent.
        const int n = std::max(period, 2);
        for (AOKind k : kP) out.push_back({k, n, n, zeta});
    } else {
        const int n = DShell(z);
        for (AOKind k : kD) out.push_back({k, n, n, zeta});
    }
    return out;
}

int AngularL(AOKind k) {
    // Every kind that is not s or p counts as d here.
    if (k == AOKind::S) return 0;
    if (k == AOKind::Px || k == AOKind::Py || k == AOKind::Pz) return 1;
    return 2;
}

// Fills the tables of `aos` (one shell: one exponent) for the grid: one
// square root and one exponential per point for all of them.
void FillShell(AOTables& t, const TableGrid& g, std::string_view element, const std::vector<SlaterAO>& aos) {
    std::vector<TGridBoxArray> tables(aos.size());
    std::vector<double> norms;
    // The norm does not depend on the point, so it is worked out once per AO before the grid
    // loops.
    for (const SlaterAO& ao : aos) norms.push_back(SlaterNormalisation(ao.Kind, ao.N, ao.Zeta));
    const int m = std::max(g.M, 0);
    const size_t total = size_t(m) * size_t(m) * size_t(m);
    for (TGridBoxArray& tb : tables) {
        // A negative M has become 0 by now and yields empty tables.
        tb.M = m;
        tb.Values.assign(total, 0.0);
    }
    const double zeta = aos.empty() ? 0 : aos.front().Zeta;
    const int n = aos.empty() ? 0 : aos.front().N;
    // A Slater function has the radial factor r^(n-1). The angular factors below are written in
    // plain x, y, z and already carry r^l, so only n - 1 - l powers remain: 2 for 3s, 1 for 3p, 0
    // for 3d.
    const int power = aos.empty() ? 0 : n - 1 - AngularL(aos.front().Kind);
    // Small grids stay on one thread: 16 points per axis make exactly 4096 and run alone, 17 make
    // 4913 and are shared out. Each worker writes only the i planes of its slab, so the tables
    // need no lock.
    ForEachSlab(m, total > 4096 ? g.Threads : 1, [&](int i0, int i1) {
        for (int i = i0; i < i1; ++i) {
            // H is in Angstrom and the exponents are in inverse bohr, so the offsets are converted
            // before use.
            const double x = i * g.H / kBohrInAngstrom;
            for (int j = 0; j < m; ++j) {
                const double y = j * g.H / kBohrInAngstrom;
                const size_t row = (size_t(i) * size_t(m) + size_t(j)) * size_t(m);
                for (int k = 0; k < m; ++k) {
                    const double z = k * g.H / kBohrInAngstrom;
                    const double r = std::sqrt(x * x + y * y + z * z);
                    // Shared by all AOs of the shell, which is why `aos` must have a single
                    // exponent and a single n.
                    const double e = std::exp(-zeta * r);
                    for (size_t a = 0; a < aos.size(); ++a) {
                        double v = norms[a];
                        // At the nucleus r is 0: a 1s keeps its norm there because the loop does
                        // not run, while a 2s becomes 0.
                        for (int p = 0; p < power; ++p) v *= r;
                        switch (aos[a].Kind) {
                            case AOKind::S: break;
                            case AOKind::Px: v *= x; break;
                            case AOKind::Py: v *= y; break;
                            case AOKind::Pz: v *= z; break;
                            case AOKind::Dx2y2: v *= x * x - y * y; break;
                            case AOKind::Dxz: v *= x * z; break;
                            // Equals 3 z^2 - r^2 and is left unscaled; its factor sits in
                            // SlaterNormalisation. Changing one of the two alone would spoil the
                            // norm.
                            case AOKind::Dz2: v *= 2 * z * z - x * x - y * y; break;
                            case AOKind::Dyz: v *= y * z; break;
                            case AOKind::Dxy: v *= x * y; break;
                            case AOKind::Dxx: v *= x * x; break;
                            case AOKind::Dyy: v *= y * y; break;
                            case AOKind::Dzz: v *= z * z; break;
                            default: break;  // no Slater f
                        }
                        tables[a].Values[row + size_t(k)] = v * e;
                    }
                }
            }
        }
    });
    // Stored after all slabs are done, replacing any table under the same key. The arrays are
    // moved, so the local ones are spent afterwards.
    for (size_t a = 0; a < aos.size(); ++a) t.Put(SemiEmpKey(g, element, aos[a]), std::move(tables[a]));
}

// The builders' element groups by atomic number.
struct Group {
    // Both ends are included; a single element has First equal to Last.
    int First, Last;
};

// Builds `shell` for every element of `elements` inside one of `groups`,
// when the method covers it and its tables are not in the store yet.
void BuildGroup(AOTables& t, const TableGrid& g, std::span<const std::string> elements, char shell,
                std::initializer_list<Group> groups) {
    for (const std::string& el : elements) {
        // An unknown symbol gives 0, which lies in none of the groups, and is passed over.
        const int z = AtomicNumber(el);
        bool inGroup = false;
        for (const Group& gr : groups) inGroup = inGroup || (z >= gr.First && z <= gr.Last);
        if (!inGroup) continue;
        const std::vector<SlaterAO> aos = ShellAOs(g.Method, el, shell);
        if (aos.empty()) continue;
        bool all = true;
        // The shell is the unit of work: if one of its tables is absent, all are computed again,
        // as they share the square root and the exponential. An element listed twice finds its
        // tables present the second time.
        for (const SlaterAO& ao : aos) all = all && t.Has(SemiEmpKey(g, el, ao));
        if (!all) FillShell(t, g, el, aos);
    }
}

}  // namespace

// ---- the store ----------------------------------------------------------------

const TGridBoxArray* AOTables::Find(const AOTableKey& key) const {
    const auto it = entries_.find(key);
    // The pointer leads into the store itself, so it must not be kept across a Put to the same key
    // or a KeepOnly that drops the entry.
    return it == entries_.end() ? nullptr : &it->second;
}

TGridBoxArray& AOTables::Put(const AOTableKey& key, TGridBoxArray table) {
    return entries_.insert_or_assign(key, std::move(table)).first->second;
}

void AOTables::KeepOnly(const std::string& method, int m, double h) {
    // The step is compared exactly, so two steps that differ only by rounding count as different
    // grids.
    std::erase_if(entries_, [&](const auto& e) { return e.first.Method != method || e.first.M != m || e.first.H != h; });
}

// ---- elements and exponents -------------------------------------------------------

std::string CanonicalElement(std::string_view s) {
    std::string c;
    // A one-letter symbol must be a capital: "C" is accepted, "c" is not.
    if (s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z') {
        c = std::string(s);
    } else if (s.size() == 2 && s[0] >= 'A' && s[0] <= 'Z' && ((s[1] >= 'A' && s[1] <= 'Z') || (s[1] >= 'a' && s[1] <= 'z'))) {
        if (s == "HE") return {};
        // Only the second letter is changed: "CL" becomes "Cl", and "CO" becomes "Co", which is
        // cobalt. Lower-case first letters do not reach this line.
        c = {s[0], char(s[1] >= 'A' && s[1] <= 'Z' ? s[1] - 'A' + 'a' : s[1])};
    } else {
        return {};
    }
    // The right shape is not enough: "Xx" passes the letter tests but is no element in kSymbols
    // and comes back empty.
    return AtomicNumber(c) ? c : std::string();
}

int AtomicNumber(std::string_view canonical) {
    // The comparison is case-sensitive, so spellings such as "CL" must go through CanonicalElement
    // first.
    for (size_t z = 0; z < kSymbols.size(); ++z)
        if (canonical == kSymbols[z]) return int(z) + 1;
    return 0;
}

bool IsSemiEmpiricalMethod(std::string_view m) { return m == "MNDO" || m == "AM1" || m == "PM3" || m == "PM6"; }

double SlaterExponent(std::string_view method, std::string_view element, char shell) {
    const ExponentRow* r = RowOf(element);
    if (!r) return 0;
    // Returned whatever the method is. Callers that want d functions under PM6 only have to test
    // the method themselves, as SemiEmpAOs does.
    if (shell == 'd') return r->Pm6D;
    // Any letter other than 's' and 'd' is read as p.
    const bool s = shell == 's';
    if (method == "PM3") return s ? r->Pm3S : r->Pm3P;
    if (method == "AM1") return s ? r->Am1S : r->Am1P;
    if (method == "MNDO") return s ? r->MndoS : r->MndoP;
    if (method == "PM6") return s ? r->Pm6S : r->Pm6P;
    return 0;
}

std::vector<SlaterAO> SemiEmpAOs(std::string_view method, std::string_view element) {
    if (!IsSemiEmpiricalMethod(method)) return {};
    std::vector<SlaterAO> aos = ShellAOs(method, element, 's');
    if (aos.empty()) return {};
    // Hydrogen has to leave here: its p exponent is 0 under each method, and the test below would
    // otherwise reject it as not parametrised.
    if (element == "H") return aos;
    const std::vector<SlaterAO> p = ShellAOs(method, element, 'p');
    // An element needs both s and p; with one of them absent it has no AOs at all, not a partial
    // set.
    if (p.empty()) return {};
    aos.insert(aos.end(), p.begin(), p.end());
    // The resulting counts are 1 for hydrogen, 4 for carbon, and for chlorine 9 under PM6 but 4
    // under PM3.
    if (method == "PM6" && DShell(AtomicNumber(element))) {
        const std::vector<SlaterAO> d = ShellAOs(method, element, 'd');
        aos.insert(aos.end(), d.begin(), d.end());
    }
    return aos;
}

double SlaterNormalisation(AOKind kind, int n, double zeta) {
    // (2 zeta)^(2n+1) / (2n)! / (4 pi) times the angular factor.
    double radial = std::pow(2 * zeta, 2 * n + 1);
    // Divides by (2n)! one factor at a time. For n = 1 and zeta = 1 the power is 8 and the
    // quotient 4; over 4 pi that is 1/pi, and the root gives the 1s norm 0.5642.
    for (int f = 2; f <= 2 * n; ++f) radial /= f;
    double angular = 1;
    // The factor is one over the mean square of the angular polynomial on the unit sphere. x^2
    // averages 1/3, giving 3; (xy)^2 averages 1/15, giving 15; (x^2 - y^2)^2 averages 2/5 - 2/15 =
    // 4/15, giving 15/4; (3 z^2 - 1)^2 averages 4/5, giving 5/4.
    switch (kind) {
        case AOKind::S: angular = 1; break;
        case AOKind::Px: case AOKind::Py: case AOKind::Pz: angular = 3; break;
        case AOKind::Dxz: case AOKind::Dyz: case AOKind::Dxy: angular = 15; break;
        case AOKind::Dx2y2: angular = 15.0 / 4; break;
        case AOKind::Dz2: angular = 5.0 / 4; break;
        case AOKind::Dxx: case AOKind::Dyy: case AOKind::Dzz: angular = 5; break;
        default: break;  // no Slater f
    }
    return std::sqrt(radial * angular / (4 * std::numbers::pi));
}

double SlaterValue(AOKind kind, int n, double zeta, double norm, double x, double y, double z) {
    // Takes x, y, z in bohr, to match zeta, and the norm from the caller, who can compute it once
    // for many points. The factors must stay the same as in FillShell, or a single value would no
    // longer agree with the table.
    const double r = std::sqrt(x * x + y * y + z * z);
    double v = norm;
    for (int p = 0; p < n - 1 - AngularL(kind); ++p) v *= r;
    switch (kind) {
        case AOKind::S: break;
        case AOKind::Px: v *= x; break;
        case AOKind::Py: v *= y; break;
        case AOKind::Pz: v *= z; break;
        case AOKind::Dx2y2: v *= x * x - y * y; break;
        case AOKind::Dxz: v *= x * z; break;
        case AOKind::Dz2: v *= 2 * z * z - x * x - y * y; break;
        case AOKind::Dyz: v *= y * z; break;
        case AOKind::Dxy: v *= x * y; break;
        case AOKind::Dxx: v *= x * x; break;
        case AOKind::Dyy: v *= y * y; break;
        case AOKind::Dzz: v *= z * z; break;
        default: break;  // no Slater f
    }
    return v * std::exp(-zeta * r);
}

AOTableKey SemiEmpKey(const TableGrid& g, std::string_view element, const SlaterAO& ao) {
    // The key carries the shell label, not N or zeta. Tables computed with other exponents would
    // therefore be taken for the current ones.
    return {g.Method, std::string(element), ao.Shell, ao.Kind, g.M, g.H};
}

// ---- the builders ---------------------------------------------------------------

void CalcSemiEmpGrid1s(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 's', {{1, 2}}); }
// Grouped by period, so neon belongs here although its PM6 s function has n = 3.
void CalcSemiEmpGrid2s(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 's', {{3, 10}}); }
// Starts at 2, not 3, to take in helium.
void CalcSemiEmpGrid2p(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 'p', {{2, 10}}); }
void CalcSemiEmpGrid3s(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 's', {{11, 18}}); }
void CalcSemiEmpGrid3p(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 'p', {{11, 18}}); }
void CalcSemiEmpGrid3dAlCl(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 'd', {{13, 17}}); }
void CalcSemiEmpGrid3dScCu(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 'd', {{21, 29}}); }
void CalcSemiEmpGrid4s(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 's', {{19, 36}}); }
void CalcSemiEmpGrid4p(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 'p', {{19, 36}}); }
// Two groups of one element each, because selenium, number 34 between them, has no d exponent.
void CalcSemiEmpGrid4dAsBr(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 'd', {{33, 33}, {35, 35}}); }
void CalcSemiEmpGrid4dYAg(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 'd', {{39, 47}}); }
void CalcSemiEmpGrid5s(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 's', {{37, 54}}); }
void CalcSemiEmpGrid5p(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 'p', {{37, 54}}); }
void CalcSemiEmpGrid5dSbI(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 'd', {{51, 51}, {53, 53}}); }
void CalcSemiEmpGrid5dLaAu(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 'd', {{57, 57}, {71, 79}}); }
// The gap from 58 to 70 is the run of elements without exponents.
void CalcSemiEmpGrid6s(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 's', {{55, 57}, {71, 83}}); }
void CalcSemiEmpGrid6p(AOTables& t, const TableGrid& g, std::span<const std::string> e) { BuildGroup(t, g, e, 'p', {{55, 57}, {71, 83}}); }

void BuildSemiEmpTables(AOTables& t, const TableGrid& g, std::span<const std::string> elements) {
    const bool pm6 = g.Method == "PM6";
    for (const std::string& el : elements) {
        const int z = AtomicNumber(el);
        // A view of one element, so each builder looks only at this one; `el` outlives the calls.
        const std::span<const std::string> one(&el, 1);
        // Unknown symbols have z = 0 and fall into the branch for z up to 10, where the builders'
        // groups reject them, so nothing is built.
        if (z == 1) {
            CalcSemiEmpGrid1s(t, g, one);
        } else if (z == 2) {
            CalcSemiEmpGrid1s(t, g, one);
            // Helium has a p exponent under PM6 only; with the other methods this call and the one
            // before find no exponent and build nothing.
            CalcSemiEmpGrid2p(t, g, one);
        } else if (z <= 10) {
            CalcSemiEmpGrid2s(t, g, one);
            CalcSemiEmpGrid2p(t, g, one);
        } else if (z <= 18) {
            CalcSemiEmpGrid3s(t, g, one);
            CalcSemiEmpGrid3p(t, g, one);
            // The method is tested here because the d exponent is handed out without regard to it.
            // Sodium, magnesium and argon come this way as well and are dropped by the builder's
            // group.
            if (pm6) CalcSemiEmpGrid3dAlCl(t, g, one);
        } else if (z <= 36) {
            CalcSemiEmpGrid4s(t, g, one);
            CalcSemiEmpGrid4p(t, g, one);
            if (z >= 21 && z <= 29) CalcSemiEmpGrid3dScCu(t, g, one);
            if (pm6) CalcSemiEmpGrid4dAsBr(t, g, one);
        } else if (z <= 54) {
            CalcSemiEmpGrid5s(t, g, one);
            CalcSemiEmpGrid5p(t, g, one);
            if (z >= 39 && z <= 47) CalcSemiEmpGrid4dYAg(t, g, one);
            if (pm6) CalcSemiEmpGrid5dSbI(t, g, one);
        } else if (z <= 83 && (z <= 57 || z >= 71)) {
            // Cerium to ytterbium and anything past bismuth match no branch and get no tables.
            CalcSemiEmpGrid6s(t, g, one);
            CalcSemiEmpGrid6p(t, g, one);
            CalcSemiEmpGrid5dLaAu(t, g, one);
        }
    }
}

}  // namespace vx
