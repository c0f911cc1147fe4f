// The solid styles: every atom a lit sphere, every bond a lit cylinder, with
// the replacement modes (animation frame, scan point, fragment colourings)
// and the highlight colourings of the plain model.
#include <algorithm>

#include "render/LocalStructureViewers.h"
#include "render/gl/Scene.h"

namespace vx {

namespace {


// Bounds-checked lookup that gives null for a negative or too large index, so callers can test and
// fetch in one step. The pointer goes stale if the vector reallocates.
template <class T>
const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && size_t(i) < v.size() ? &v[size_t(i)] : nullptr;
}

// A borrowed view of three coordinate arrays, which lets the same drawing code serve the model, an
// animation frame or a scan point. It owns nothing: the vectors must outlive it, and no pointer
// may be null, as Has dereferences them unchecked.
struct Coords {
    const std::vector<double>* X;
    const std::vector<double>* Y;
    const std::vector<double>* Z;
    bool Has(int i) const {
        return i >= 0 && size_t(i) < X->size() && size_t(i) < Y->size() && size_t(i) < Z->size();
    }
};

// Does no checking of its own; the caller must have established c.Has(i) and set the colour.
void AtomSphere(SceneContext& ctx, const Coords& c, int i, double r, int slices, int stacks) {
    ctx.AtomSphere((*c.X)[size_t(i)], (*c.Y)[size_t(i)], (*c.Z)[size_t(i)], r, slices, stacks);
}

// What a bond cylinder takes of bond b: from end 0 along the stored angles,
// in `colour`. `opaqueAtoms`: the first atoms, whose spheres this pass drew
// opaque with their own radii (their insides hide the bond's ends). False
// for a bond the lists do not hold.
bool BondCallOf(const Molecule& m, const Coords& c, const TDirectionalAngle& angles, const std::vector<double>& length,
                int b, const RGBA* colour, int opaqueAtoms, SceneContext::BondCall& call) {
    // A negative b becomes a huge size_t and fails the range test on the next line.
    const size_t bi = size_t(b);
    if (m.BondList.size() < 2 || bi >= m.BondList[0].size()) return false;
    if (angles.size() < 2 || bi >= angles[0].size() || bi >= angles[1].size() || bi >= length.size()) return false;
    const int e0 = m.BondList[0][bi] - 1;
    if (!c.Has(e0)) return false;
    // The second end is optional. If it is absent, e1 is -1 and the cylinder is still drawn, only
    // without its Ends.
    const int e1 = bi < m.BondList[1].size() ? m.BondList[1][bi] - 1 : -1;
    // The whole record is overwritten, with HasEnds false, so nothing from a previous bond
    // survives in a reused call.
    call = {(*c.X)[size_t(e0)], (*c.Y)[size_t(e0)], (*c.Z)[size_t(e0)], angles[0][bi], angles[1][bi], length[bi],
            colour, false, {}};
    // Both ends must be among the opaque atoms. With opaqueAtoms 5, a bond between atoms 2 and 6
    // has e0 = 1 and e1 = 5, and 5 < 5 fails, so no Ends are given. The default of 0 turns them
    // off for every bond. A nonzero value must not exceed the radius list, which is indexed here
    // without a further check.
    if (e0 < opaqueAtoms && e1 >= 0 && e1 < opaqueAtoms && c.Has(e1)) {
        call.HasEnds = true;
        call.Ends = {m.AtomRadius[size_t(e0)], m.AtomRadius[size_t(e1)], (*c.X)[size_t(e1)], (*c.Y)[size_t(e1)],
                     (*c.Z)[size_t(e1)]};
    }
    return true;
}

// The cylinder of bond b in the current colour (see BondCallOf).
void BondCylinder(SceneContext& ctx, const Molecule& m, const Coords& c, const TDirectionalAngle& angles,
                  const std::vector<double>& length, int b, double radius, int slices, int stacks,
                  int opaqueAtoms = 0) {
    SceneContext::BondCall call;
    // The colour is passed as null because this path uses the current diffuse colour, which the
    // caller must set first.
    if (!BondCallOf(m, c, angles, length, b, nullptr, opaqueAtoms, call)) return;
    ctx.BondCylinder(call.X, call.Y, call.Z, call.Angle0, call.Angle1, radius, call.Length, slices, stacks,
                     call.HasEnds ? &call.Ends : nullptr);
}

int AtomCount(const Molecule& m) {
    // Covers radii and colours only. Coordinates come from a separate Coords and have to be tested
    // with Has.
    return std::min<int>(m.MaxAtmNum, int(std::min({m.AtomRadius.size(), m.AtomColor.size()})));
}

int BondCountOf(const Molecule& m) {
    return m.BondList.size() < 2 ? 0 : std::min<int>(m.BondCount, int(m.BondList[0].size()));
}

// The index must already be in range. A reference is returned rather than a copy because callers
// keep its address in a sphere call.
const RGBA& AtomColorOf(const Molecule& m, int i) {
    const RGBA* c = m.AtomColor[size_t(i)];
    return c ? *c : ColorWhite;
}

// A frame of coordinates, angles and lengths: the animation frame or the scan point.
void DrawFrame(Session& s, SceneContext& ctx, const Coords& c, const TDirectionalAngle& angles,
               const std::vector<double>& length) {
    const Molecule& m = s.Mol;
    const int slices = s.Set.SphereSlices, stacks = s.Set.SphereStacks;
    // The atoms up to the first without coordinates.
    int drawn = 0;
    while (drawn < AtomCount(m) && c.Has(drawn)) ++drawn;
    if (drawn > 0) ctx.SetShininess(128.0f);  // as each atom sets it
    // The callback fills one call per atom. It can index without checks, since the loop above
    // admitted only atoms with coordinates, a radius and a colour entry.
    ctx.AtomSpheres(size_t(drawn), slices, stacks, [&](size_t i, SceneContext::SphereCall& call) {
        call = {(*c.X)[i], (*c.Y)[i], (*c.Z)[i], m.AtomRadius[i], &AtomColorOf(m, int(i))};
        return true;
    });
    if (BondCountOf(m) > 0) ctx.SetShininess(128.0f);  // as each bond sets it
    const RGBA* colour = &s.Set.Bond_Color;
    ctx.BondCylinders(size_t(BondCountOf(m)), s.Set.BondRadius, slices, stacks,
                      [&](size_t b, SceneContext::BondCall& call) {
                          // Passing drawn as opaqueAtoms is valid because the spheres just drawn
                          // were opaque and used the molecule's radii. A bond the lists cannot
                          // supply returns false.
                          return BondCallOf(m, c, angles, length, int(b), colour, drawn, call);
                      });
}

// Takes an atom number counted from 1 and gives the stored fragment number, or 0 when the atom has
// no entry.
int FragmentOf(const SceneState& sc, int atomNumber) {
    const int* f = At(sc.AtomFragment, atomNumber - 1);
    return f ? *f : 0;
}

// The member spheres of fragment f (atom numbers as decimal text).
void FragmentSpheres(Session& s, SceneContext& ctx, const Coords& c, int f) {
    const Molecule& m = s.Mol;
    const auto& fragments = s.Fmo.FMO_Frag;
    // NumFrag, which drives the callers' loops, is a separate count from this list, so a fragment
    // beyond the list draws nothing.
    if (f < 0 || size_t(f) >= fragments.size()) return;
    for (const std::string& member : fragments[size_t(f)]) {
        const auto n = ParseInt(member);
        // Members that do not parse as a number are passed over, and the rest of the fragment is
        // still drawn.
        if (!n) continue;
        const int i = *n - 1;
        if (!c.Has(i) || i >= int(m.AtomRadius.size())) continue;
        ctx.SetShininess(128.0f);
        AtomSphere(ctx, c, i, m.AtomRadius[size_t(i)], s.Set.SphereSlices, s.Set.SphereStacks);
    }
}

void DrawRainbowFragments(Session& s, SceneContext& ctx, const Coords& c) {
    const Molecule& m = s.Mol;
    const SceneState& sc = s.Scene;
    // At least 1, as the value is the divisor in f % colours.
    const int colours = std::max(1, sc.LSVLabelMode);
    for (int f = 0; f < s.Fmo.NumFrag; ++f) {
        // Colours repeat after this many fragments: with 3 colours, fragments 0, 3 and 6 look
        // alike. One setting covers all spheres of the fragment.
        ctx.SetDiffuse(FragmentColorCycle(f % colours));
        FragmentSpheres(s, ctx, c, f);
    }
    for (int b = 0; b < BondCountOf(m); ++b) {
        const int f0 = FragmentOf(sc, m.BondList[0][size_t(b)]);
        const int f1 = FragmentOf(sc, m.BondList[1][size_t(b)]);
        // A bond inside one fragment takes that fragment's colour, while a bond joining two
        // fragments is white.
        ctx.SetDiffuse(f0 == f1 ? FragmentColorCycle(FragmentColorIndex(f0, colours)) : ColorWhite);
        BondCylinder(ctx, m, c, m.BondAngles, m.BondLength, b, s.Set.BondRadius, s.Set.SphereSlices,
                     s.Set.SphereStacks);
    }
}

void DrawMapFragments(Session& s, SceneContext& ctx, const Coords& c) {
    const Molecule& m = s.Mol;
    const SceneState& sc = s.Scene;
    // Accepts any index, including the -1 that an atom without a fragment produces below, and
    // counts it as unselected.
    auto selected = [&](int f) { return f >= 0 && size_t(f) < sc.FragSelected.size() && sc.FragSelected[size_t(f)]; };
    for (int f = 0; f < s.Fmo.NumFrag; ++f) {
        if (selected(f)) {
            ctx.SetDiffuse(size_t(f) < sc.FragColor.size() ? sc.FragColor[size_t(f)] : ColorWhite);
            FragmentSpheres(s, ctx, c, f);
        } else {
            ctx.SetDiffuse(sc.RefFragColor);
            // Unselected fragments are blended in the reference colour. Blending is undone
            // straight after, so that a selected fragment next in the loop is opaque.
            ctx.SetBlend(true);
            FragmentSpheres(s, ctx, c, f);
            ctx.SetBlend(false);
        }
    }
    for (int b = 0; b < BondCountOf(m); ++b) {
        // Only the first end decides, so a bond between fragments follows the fragment of its
        // first atom. A stored 3 gives index 2; a stored 0 gives -1, which draws the bond blended
        // in the reference colour.
        const int p = FragmentOf(sc, m.BondList[0][size_t(b)]) - 1;
        const bool opaque = selected(p);
        ctx.SetDiffuse(opaque ? (size_t(p) < sc.FragColor.size() ? sc.FragColor[size_t(p)] : ColorWhite) : sc.RefFragColor);
        if (!opaque) ctx.SetBlend(true);
        BondCylinder(ctx, m, c, m.BondAngles, m.BondLength, b, s.Set.BondRadius, s.Set.SphereSlices,
                     s.Set.SphereStacks);
        if (!opaque) ctx.SetBlend(false);
    }
}

void DrawLobes(Session& s, SceneContext& ctx) {
    // Colours and bead size are the settings of "Molecular Orbital Properties".
    DrawLobeSet(s.Scene.Lobes, s.Scene, s.Set, ctx);
    if (s.Scene.ShowCrossSection) DrawCrossSection(ctx, s.Scene);
}

// Takes an index from 0. Both flags must be set and the atom's residue number must equal the
// highlighted one, so all atoms sharing that number match.
bool ResidueChosen(const Session& s, int i) {
    const SceneState& sc = s.Scene;
    return sc.ResidueHighlightActive && sc.HighlightResidueChosen && i >= 0 &&
           size_t(i) < s.Mol.ResidueSeq.size() && s.Mol.ResidueSeq[size_t(i)] == sc.HighlightResidueSeq;
}

void DrawPlainModel(Session& s, SceneContext& ctx, const Coords& c) {
    const Molecule& m = s.Mol;
    const SceneState& sc = s.Scene;
    if (sc.ShowMOLobes) DrawLobes(s, ctx);

    // Indexed by viewer, so kLocalViewers must not exceed the four entries. The second viewer
    // differs between the tables: lime for atoms, green for bonds.
    static constexpr const RGBA* kAtomViewerColors[4] = {&ColorRed, &ColorLime, &ColorYellow, &ColorMagenta};
    static constexpr const RGBA* kBondViewerColors[4] = {&ColorRed, &ColorGreen, &ColorYellow, &ColorMagenta};
    const bool twoMolecules = s.Menu.Checked("DifferentColorforEachMolecule1") && m.FirstMaxAtmNum > 0;
    const float shininess = float(s.Set.SHININESS);
    const int slices = s.Set.SphereSlices, stacks = s.Set.SphereStacks;

    // The atoms up to the first without coordinates.
    int drawn = 0;
    while (drawn < AtomCount(m) && c.Has(drawn)) ++drawn;
    // Later rules override earlier ones: base colour, chosen residue, local viewers, then the
    // two-molecule colouring. If an atom belongs to viewers 1 and 3, the loop ends on 3 and the
    // atom is yellow. The pointer is never null, so the blended path can dereference it.
    auto atomColour = [&](int i) {
        const RGBA* col = sc.LSVUnselectedTransparent ? &sc.RefFragColor : &AtomColorOf(m, i);
        if (ResidueChosen(s, i)) col = &ColorYellow;
        // Viewers and atoms are both numbered from 1 in this call, hence n + 1 and i + 1.
        for (int n = 0; n < kLocalViewers; ++n)
            if (s.Fmo.LSVRanges[size_t(n)].Open && LocalStructureHasAtom(s, n + 1, i + 1)) col = kAtomViewerColors[n];
        // Here i counts from 0: with FirstMaxAtmNum 10, indices 0 to 9 are red and 10 onwards
        // lime.
        if (twoMolecules) col = i < m.FirstMaxAtmNum ? &ColorRed : &ColorLime;
        return col;
    };
    if (!sc.LSVUnselectedTransparent) {
        // Opaque: the colours first, then the spheres gathered together.
        std::vector<const RGBA*>& colours = ctx.Colours;
        // The context's colour list is shared with the bond pass below, which resizes and refills
        // it, so the spheres must be submitted before that point.
        colours.resize(size_t(drawn));
        for (int i = 0; i < drawn; ++i) colours[size_t(i)] = atomColour(i);
        if (drawn > 0) ctx.SetShininess(shininess);  // as each atom sets it
        ctx.AtomSpheres(size_t(drawn), slices, stacks, [&](size_t i, SceneContext::SphereCall& call) {
            call = {(*c.X)[i], (*c.Y)[i], (*c.Z)[i], m.AtomRadius[i], colours[i]};
            return true;
        });
    } else {
        for (int i = 0; i < drawn; ++i) {
            ctx.SetDiffuse(*atomColour(i));
            // In this mode atoms go one at a time, with blending switched on and off around each,
            // instead of through the gathered call.
            ctx.SetBlend(true);
            ctx.SetShininess(shininess);
            AtomSphere(ctx, c, i, m.AtomRadius[size_t(i)], slices, stacks);
            ctx.SetBlend(false);
        }
    }

    // A bond's colour from `base`: yellow in the chosen residue, a local
    // viewer's colour for its bonds (the main view marks a fragment-mode
    // bond whose two ends are members), red and green for two molecules.
    auto bondColour = [&](int b, const RGBA* base) {
        // These are atom numbers from 1, unlike the indices in atomColour, so the residue test
        // subtracts 1 and the viewer tests do not.
        const int e0 = m.BondList[0][size_t(b)], e1 = m.BondList[1][size_t(b)];
        const RGBA* col = base;
        if (ResidueChosen(s, e0 - 1) && ResidueChosen(s, e1 - 1)) col = &ColorYellow;
        // When true, a bond is marked if both of its atoms are members; otherwise
        // LocalStructureHasBond decides.
        const bool bothEnds = sc.LSVFragmentMode && !sc.LSVShowSelectedOnly;
        for (int n = 0; n < kLocalViewers; ++n) {
            if (!s.Fmo.LSVRanges[size_t(n)].Open) continue;
            const bool in = bothEnds ? LocalStructureHasAtom(s, n + 1, e0) && LocalStructureHasAtom(s, n + 1, e1)
                                     : LocalStructureHasBond(s, n + 1, e0, e1);
            if (in) col = kBondViewerColors[n];
        }
        // One end beyond the first molecule is enough for lime. With FirstMaxAtmNum 10, atom
        // number 11 is the first to qualify, the same atom as index 10 above.
        if (twoMolecules) col = (e0 > m.FirstMaxAtmNum || e1 > m.FirstMaxAtmNum) ? &ColorLime : &ColorRed;
        return col;
    };
    const int bonds = BondCountOf(m);
    if (!sc.LSVUnselectedTransparent) {
        // Opaque: the colours first, then the bonds gathered together.
        std::vector<const RGBA*>& colours = ctx.Colours;
        colours.resize(size_t(bonds));
        for (int b = 0; b < bonds; ++b) colours[size_t(b)] = bondColour(b, &s.Set.Bond_Color);
        if (bonds > 0) ctx.SetShininess(128.0f);  // as each bond sets it
        ctx.BondCylinders(size_t(bonds), s.Set.BondRadius, slices, stacks, [&](size_t b, SceneContext::BondCall& call) {
            return BondCallOf(m, c, m.BondAngles, m.BondLength, int(b), colours[b], drawn, call);
        });
        return;
    }
    for (int b = 0; b < bonds; ++b) {
        ctx.SetBlend(true);
        ctx.SetShininess(128.0f);
        ctx.SetDiffuse(*bondColour(b, &sc.RefFragColor));
        // opaqueAtoms stays at 0: the atoms of this pass are blended and cannot hide the bond's
        // ends.
        BondCylinder(ctx, m, c, m.BondAngles, m.BondLength, b, s.Set.BondRadius, slices, stacks);
        ctx.SetBlend(false);
    }
}

}  // namespace

// Chooses one mode by priority: animation, scan viewer, fragment colours, map colours, then the
// plain model. The first flag that is set wins, so the local viewer and residue highlights appear
// only when the four before it are off.
void DrawSolidStyles(Session& s, SceneContext& ctx) {
    Molecule& m = s.Mol;
    SceneState& sc = s.Scene;
    FrameState& fr = s.Frames;
    const Coords model{&m.AtomX, &m.AtomY, &m.AtomZ};
    if (fr.MultiFrameMode) {
        if (const AnimationFrame* f = ShownAnimationFrame(fr, m))
            DrawFrame(s, ctx, {&f->X, &f->Y, &f->Z}, f->BondAngles, f->BondLength);
        // Stepping comes after drawing, so the current frame is shown before moving on. It runs
        // even when no frame was available to draw.
        StepAnimationFrame(fr);
    } else if (fr.PESViewerOpen) {
        const int p = fr.PESCurrentPoint;
        // All five arrays must hold this point, since DrawFrame dereferences them. If one does
        // not, nothing is drawn, and there is no fall back to the plain model.
        if (At(fr.PESX, p) && At(fr.PESY, p) && At(fr.PESZ, p) && At(fr.PESBondAngles, p) && At(fr.PESBondLength, p))
            DrawFrame(s, ctx, {At(fr.PESX, p), At(fr.PESY, p), At(fr.PESZ, p)}, *At(fr.PESBondAngles, p),
                      *At(fr.PESBondLength, p));
    } else if (sc.ShowFMOFragments) {
        DrawRainbowFragments(s, ctx, model);
    } else if (sc.ShowMapFragments) {
        DrawMapFragments(s, ctx, model);
    } else {
        DrawPlainModel(s, ctx, model);
    }
}

}  // namespace vx
