#pragma once
// The glycosyl groups: sixteen D-sugars in three families, each as the alpha
// and the beta anomer, bound through the anomeric carbon (the anchor). The
// families share their atom order, elements and bonds; only the template
// coordinates differ between sugars and anomers.
#include <span>
#include <string_view>

#include "prep/Substituents.h"

namespace vx {

// One sugar: its name in the "Glycosyl Set" window and its two templates (the
// new atoms in the family's order, local frame of the substituents).
struct SugarTemplate {
    std::string_view name;
    int family = 1;  // 1 aldohexopyranosyl, 2 ketohexofuranosyl, 3 aldopentofuranosyl
    std::span<const TemplateAtom> alpha, beta;
};

// The sixteen sugars in the order of the window's buttons: eight
// aldohexopyranosyl (allo .. talo), four ketohexofuranosyl (psico .. tagato),
// four aldopentofuranosyl (ribo .. lyxo). Made offline by
// scripts/make-glycosyl-templates.
std::span<const SugarTemplate> SugarTemplates();

// The CONECT lines of a family (0 the anomeric carbon, i the i-th new atom).
std::span<const GroupLink> GlycosylLinks(int family);

// The sugar `sugar` (1-based) of `family`; an index that matches no sugar of
// the family gives its last one.
const SugarTemplate& SugarOf(int family, int sugar);

// The substituent member of a sugar and anomer: anchor "C", push-out 0.45,
// the raw angle as torsion.
SubstituentMember GlycosylMember(int family, int sugar, bool alpha);

}  // namespace vx
