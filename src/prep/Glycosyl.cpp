#include "prep/Glycosyl.h"

namespace vx {

namespace {

// Aldohexopyranosyl: C2 C3 C4 C5 C6, O2 O3 O4 O5 O6, H1 H2 H3 H4 H5 H6 H6,
// HO2 HO3 HO4 HO6; ring C1-C2-C3-C4-C5-O5.
constexpr GroupLink kPyranosyl[] = {
    {0, 1, 9, 11, -1}, {1, 0, 2, 6, 12}, {2, 1, 3, 7, 13}, {3, 2, 4, 8, 14}, {4, 3, 5, 9, 15},
    {5, 4, 10, 16, 17}, {6, 1, 18, -1, -1}, {7, 2, 19, -1, -1}, {8, 3, 20, -1, -1}, {9, 4, 0, -1, -1},
    {10, 5, 21, -1, -1}, {11, 0, -1, -1, -1}, {12, 1, -1, -1, -1}, {13, 2, -1, -1, -1}, {14, 3, -1, -1, -1},
    {15, 4, -1, -1, -1}, {16, 5, -1, -1, -1}, {17, 5, -1, -1, -1}, {18, 6, -1, -1, -1}, {19, 7, -1, -1, -1},
    {20, 8, -1, -1, -1}, {21, 10, -1, -1, -1},
};
// Ketohexofuranosyl: C1 C3 C4 C5 C6, O1 O3 O4 O5 O6, H1 H1 H3 H4 H5 H6 H6,
// HO1 HO3 HO4 HO6; ring C2-C3-C4-C5-O5, C2 the anomeric carbon.
constexpr GroupLink kKetofuranosyl[] = {
    {0, 1, 2, 9, -1}, {1, 0, 6, 11, 12}, {2, 0, 3, 7, 13}, {3, 2, 4, 8, 14}, {4, 3, 5, 9, 15},
    {5, 4, 10, 16, 17}, {6, 1, 18, -1, -1}, {7, 2, 19, -1, -1}, {8, 3, 20, -1, -1}, {9, 4, 0, -1, -1},
    {10, 5, 21, -1, -1}, {11, 1, -1, -1, -1}, {12, 1, -1, -1, -1}, {13, 2, -1, -1, -1}, {14, 3, -1, -1, -1},
    {15, 4, -1, -1, -1}, {16, 5, -1, -1, -1}, {17, 5, -1, -1, -1}, {18, 6, -1, -1, -1}, {19, 7, -1, -1, -1},
    {20, 8, -1, -1, -1}, {21, 10, -1, -1, -1},
};
// Aldopentofuranosyl: C2 C3 C4 C5, O2 O3 O4 O5, H1 H2 H3 H4 H5 H5, HO2 HO3
// HO5; ring C1-C2-C3-C4-O4.
constexpr GroupLink kPentofuranosyl[] = {
    {0, 1, 7, 9, -1}, {1, 0, 2, 5, 10}, {2, 1, 3, 6, 11}, {3, 2, 4, 7, 12}, {4, 3, 8, 13, 14},
    {5, 1, 15, -1, -1}, {6, 2, 16, -1, -1}, {7, 0, 3, -1, -1}, {8, 4, 17, -1, -1}, {9, 0, -1, -1, -1},
    {10, 1, -1, -1, -1}, {11, 2, -1, -1, -1}, {12, 3, -1, -1, -1}, {13, 4, -1, -1, -1}, {14, 4, -1, -1, -1},
    {15, 5, -1, -1, -1}, {16, 6, -1, -1, -1}, {17, 8, -1, -1, -1},
};

constexpr int kFirst[] = {0, 0, 8, 12};  // the first sugar of each family in SugarTemplates()
constexpr int kCount[] = {0, 8, 4, 4};

}  // namespace

std::span<const GroupLink> GlycosylLinks(int family) {
    if (family == 2) return kKetofuranosyl;
    if (family == 3) return kPentofuranosyl;
    return kPyranosyl;
}

const SugarTemplate& SugarOf(int family, int sugar) {
    const int f = family >= 1 && family <= 3 ? family : 1;
    const int i = sugar >= 1 && sugar <= kCount[f] ? sugar : kCount[f];
    return SugarTemplates()[size_t(kFirst[f] + i - 1)];
}

SubstituentMember GlycosylMember(int family, int sugar, bool alpha) {
    const SugarTemplate& t = SugarOf(family, sugar);
    constexpr std::string_view kRoutine[] = {"", "SubstituteGlycosyl1", "SubstituteGlycosyl2",
                                             "SubstituteGlycosyl3"};
    return {kRoutine[t.family], "C", 0.45, TorsionRule::Raw, alpha ? t.alpha : t.beta, GlycosylLinks(t.family)};
}

}  // namespace vx
