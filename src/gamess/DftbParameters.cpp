/*
 * Names the Slater-Koster files of a DFTB deck: the folder comes from a list item, the elements
 * from the model, and the group writer pairs every element with every element.
 */
#include "gamess/DftbParameters.h"

#include <stdexcept>
#include <unordered_set>

#include "model/Molecule.h"
#include "session/Settings.h"

namespace vx {

void SelectDftbParamFolder(std::string& folder, int item, const Settings& set) {
    const std::string* paths[] = {&set.DFTBpath1, &set.DFTBpath2, &set.DFTBpath3, &set.DFTBpath4};
    if (item >= 1 && item <= 4) folder = *paths[item - 1];
}

StringList DftbElements(const Molecule& m) {
    StringList elements;
    std::unordered_set<std::string> seen;
    // MaxAtmNum and the array's size both bound the loop; insert().second is true at a symbol's
    // first appearance, so O, H, H gives O, H.
    for (int a = 0; a < m.MaxAtmNum && size_t(a) < m.AtomElement.size(); ++a)
        if (seen.insert(m.AtomElement[size_t(a)]).second) elements.push_back(m.AtomElement[size_t(a)]);
    return elements;
}

void AppendDftbSkGroup(StringList& deck, const StringList& elements, const std::string& folder, bool linux) {
    if (folder.empty())
        throw std::runtime_error(
            "The folder of the DFTB parameter files is not set. Enter it in Preferences > \"External Programs\".");
    const char* sep = linux ? "/" : "\\";
    deck.push_back(" $DFTBSK");
    // n elements give n * n lines: O and H give O O, O H, H O and H H.
    for (const std::string& a : elements)
        for (const std::string& b : elements) deck.push_back("   " + a + " " + b + " " + folder + sep + a + "-" + b + ".skf");
    deck.push_back(" $END");
}

}  // namespace vx
