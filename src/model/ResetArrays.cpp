// Sizes and empties the per-atom and per-bond arrays before a rebuild, and
// brings the display style and the model's menu items into a known state.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "session/Session.h"
#include "common/ParallelSlabs.h"
#include "model/Connectivity.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

// The display-style items form one radio group: checking one unchecks the rest.
constexpr std::string_view kStyleItems[] = {
    "Wire1",        "RainbowWire1",     "WirecoloredbychainID1", "WirecoloredbySecondaryStructure1",
    "DotSurfaceandWire1", "TrapezoidalQuad1", "Stick1",           "SeeThrough1",
    "SeeThrough2",  "CPK1",             "BallAndStick1",
};

void CheckStyleItem(MenuState& menu, std::string_view name) {
    for (std::string_view item : kStyleItems)
        if (item != name) menu.SetChecked(item, false);
    menu.SetChecked(name, true);
}

bool AnyChecked(const MenuState& menu, std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return menu.Checked(n); });
}

// The arrays to fill with one value each. An array that already holds n
// entries is overwritten by slabs of indexes on threads for a large model
// (a rebuild of the same atoms: nothing is allocated there); any other is
// made here, on the calling thread, with n new entries.
class Fills {
public:
    explicit Fills(size_t n) : n_(n) {}

    template <typename T>
    void Add(std::vector<T>& v, const T& value) {
        if (v.size() != n_) {
            v.assign(n_, value);
            return;
        }
        over_.push_back([&v, value](size_t b, size_t e) { std::fill(v.begin() + b, v.begin() + e, value); });
    }
    // n texts equal to `value`.
    void Add(TextColumn& v, std::string_view value) { Add<SharedText>(v, SharedText(value)); }

    void Run(int threads) {
        if (over_.empty()) return;
        ForEachSlab(int(n_), RebuildSlabs(threads, n_), [&](int b, int e) {
            for (const auto& fill : over_) fill(size_t(b), size_t(e));
        });
    }

private:
    size_t n_;
    std::vector<std::function<void(size_t, size_t)>> over_;
};

}  // namespace

void ResetArrays(Session& s) {
    Molecule& m = s.Mol;
    MenuState& menu = s.Menu;
    const size_t n = size_t(std::max(0, m.MaxAtmNum));
    // A rewrite's own atom lines, handed with their exact coordinates, give
    // phase 1 every atom's serial, element, radii, colour and place, and
    // phase 4 the whole connectivity table: those arrays are only sized
    // here (the coordinates become the handed ones in phase 1).
    const bool rewritten =
        m.HandedAtomLines && m.HandedX.size() == n && m.HandedY.size() == n && m.HandedZ.size() == n;
    Fills fills(n);
    const auto fillUnlessRewritten = [&](auto& v, const auto& value) {
        if (!rewritten) fills.Add(v, value);
        else v.resize(n);
    };

    // 1. Display style: a wire style stays; a stick or see-through style
    //    becomes plain stick; then space filling; otherwise ball and stick.
    if (AnyChecked(menu, {"Wire1", "RainbowWire1", "WirecoloredbychainID1", "WirecoloredbySecondaryStructure1",
                          "DotSurfaceandWire1", "TrapezoidalQuad1"})) {
        m.StyleBallAndStick = m.StyleCPK = m.StyleSeeThrough = m.StyleStick = false;
    } else if (AnyChecked(menu, {"Stick1", "SeeThrough1", "SeeThrough2"})) {
        m.StyleStick = true;
        CheckStyleItem(menu, "Stick1");
        m.StyleBallAndStick = m.StyleCPK = m.StyleSeeThrough = m.StyleWire = false;
    } else if (menu.Checked("CPK1")) {
        m.StyleCPK = true;
        CheckStyleItem(menu, "CPK1");
        m.StyleBallAndStick = m.StyleSeeThrough = m.StyleStick = m.StyleWire = false;
    } else {
        m.StyleBallAndStick = true;
        CheckStyleItem(menu, "BallAndStick1");
        m.StyleCPK = m.StyleSeeThrough = m.StyleStick = m.StyleWire = false;
    }

    // 2. Chain and secondary-structure colouring wait until a later phase
    //    finds chains or secondary structure. A chain-coloured wire gives
    //    way to plain wire, so that the wire style keeps a variant to draw.
    if (menu.Checked("WirecoloredbychainID1")) menu.SetChecked("Wire1", true);
    menu.SetChecked("WirecoloredbychainID1", false);
    menu.SetEnabled("WirecoloredbychainID1", false);
    menu.SetEnabled("WirecoloredbySecondaryStructure1", false);
    menu.SetEnabled("WireColoredbyChainIDOptions1", false);
    menu.SetEnabled("SecondaryStructureVisibility1", false);

    // 3.
    fillUnlessRewritten(m.AtomSerial, 0);
    fillUnlessRewritten(m.AtomElement, std::string_view());

    // 4. Residue fields survive while they have just been parsed. The record
    //    names go with them: the residue list of a rebuild nested in another
    //    tells the HETATM groups by them.
    if (!m.ResidueFieldsParsed) {
        fills.Add(m.AtomRecordName, "");
        fills.Add(m.ResidueName, "");
        fills.Add(m.ChainID, "");
        fills.Add(m.ResidueSeq, "");
        fills.Add(m.AtomName, "");
        fills.Add(m.ElementColumns, "");
        fills.Add(m.AltLocation, "");
        m.Occupancy.clear();
        m.TempFactor.clear();
        m.CAPDB.clear();
    }

    // 5.
    menu.SetEnabled("HighlightPDBResidue", false);
    m.ResNamePDB.clear();
    m.HighlightResidueList.clear();
    m.ResSeqPDB.clear();

    // 6.
    if (!rewritten) {
        fills.Add(m.AtomX, 0.0);
        fills.Add(m.AtomY, 0.0);
        fills.Add(m.AtomZ, 0.0);
    }
    fillUnlessRewritten(m.AtomRadius, 0.0);
    fillUnlessRewritten(m.AtomBallRadius, 0.0);
    fillUnlessRewritten(m.AtomCPKRadius, 0.0);
    fillUnlessRewritten(m.AtomStickRadius, 0.0);
    fillUnlessRewritten(m.AtomColor, static_cast<RGBA*>(nullptr));

    // 7. Connectivity table [9][MaxAtmNum].
    if (!rewritten) {
        m.ConRec.resize(9);
        for (auto& row : m.ConRec) fills.Add(row, 0);
    }

    // 8. Bond arrays: two empty rows each, their storage given back; the
    //    connectivity phase sizes them to the bonds it lists (at most
    //    BondCapacity).
    m.BondList = TConnectivity(2);
    m.BondInGroup = std::vector<bool>();
    m.BondAngles = TDirectionalAngle(2);
    m.BondLength = std::vector<double>();

    // 9.
    fills.Add(m.OniomLayer, "L");
    // Link atoms belong to the atoms they were found for.
    m.OniomLinkAtoms.clear();
    fills.Add(m.SimommLayer, "L");
    m.SimommMMAtomList.clear();

    // 10.
    fills.Add(m.FragMarkA, "");
    fills.Add(m.FragMarkB, "");
    fills.Add(m.FragMarkC, "");

    // 11. The local structure viewers size their own arrays again.
    m.LSV1FragMember.clear();
    m.LSV2FragMember.clear();
    m.LSV3FragMember.clear();
    m.LSV4FragMember.clear();
    s.Fmo.FMO_Frag.clear();

    // 12.
    m.AtomVisible.assign(n, true);  // (bits: no slabs)

    // 13.
    menu.SetEnabled("ShowatomsitelabelofCIF1", false);
    if (menu.Checked("ShowatomsitelabelofCIF1")) {
        menu.SetChecked("ShowatomsitelabelofCIF1", false);
        m.ShowSiteLabels = false;
    }

    // 14.
    m.ResSeqWork.clear();
    m.TQResidueList.clear();
    m.TQWork1.clear();
    m.TQWork2.clear();
    m.TQWork3.clear();
    m.ResidueTQColor.clear();
    m.TQResidueName.clear();
    m.TQResidueVisible.clear();

    fills.Run(s.Rebuild.Threads);
}

}  // namespace vx
