/*
 * Adds hydrogens to the nucleotides of a PDB file from tables whose rows name a bearing atom, its
 * hydrogens and the points they are placed from. For one residue at a time, the coordinates of the
 * known atoms are collected first; then each atom line looks up its rows and appends hydrogen
 * lines to the output. One NucleotideStep serves the whole run and carries the coordinates, the
 * log and the flag for the start of a strand. The form at the end runs the command once and keeps
 * its menu item disabled while open.
 */
#include "prep/NucleicHydrogens.h"

#include <filesystem>
#include <initializer_list>
#include <stdexcept>

#include "common/Log.h"
#include "session/Session.h"

namespace vx {

namespace nucleic_templates {

// The atoms the templates read; a primed sugar name also stands for its
// starred form ("C1'" and "C1*").
enum Ref : int {
    // An atom's value is its index in kNames and in the reference arrays, so both lists must keep
    // the same order. The negative values are no atoms: Glyco is resolved per residue, None marks
    // an unused point or an unknown name.
    C1p, C2p, C3p, C4p, C5p, O2p, O3p, O4p, O5p, Phos, OP1, OP2,
    N1, C2, N3, C4, C5, C6, N6, N7, C8, N9, N2, O6, O2, N4, O4, C5M,
    Glyco = -3, None = -2
};
struct RefName {
    std::string_view Name, Other;
};
constexpr std::array<RefName, kNucleotideReferenceCount> kNames{{
    {"C1'", "C1*"}, {"C2'", "C2*"}, {"C3'", "C3*"}, {"C4'", "C4*"}, {"C5'", "C5*"}, {"O2'", "O2*"},
    {"O3'", "O3*"}, {"O4'", "O4*"}, {"O5'", "O5*"}, {"P", "P"},     {"O1P", "OP1"}, {"O2P", "OP2"},
    {"N1", "N1"},   {"C2", "C2"},   {"N3", "N3"},   {"C4", "C4"},   {"C5", "C5"},   {"C6", "C6"},
    {"N6", "N6"},   {"N7", "N7"},   {"C8", "C8"},   {"N9", "N9"},   {"N2", "N2"},   {"O6", "O6"},
    {"O2", "O2"},   {"N4", "N4"},   {"O4", "O4"},   {"C5M", "C7"},
}};

// Both spellings give one index, so "C5M" and "C7" both return 27. The comparison is exact, so
// callers trim the name first.
int IndexOf(std::string_view name) {
    for (int k = 0; k < kNucleotideReferenceCount; ++k)
        if (kNames[size_t(k)].Name == name || kNames[size_t(k)].Other == name) return k;
    return None;
}

enum class Base { Adenine, Guanine, Inosine, Cytosine, Thymine, Uracil, Other };

// The name must keep its padding to three characters: "  A" matches, "A" gives Other. A residue
// that is Other gets sugar hydrogens but no base hydrogens.
Base BaseOf(std::string_view residue) {
    struct Named {
        std::string_view Name;
        Base Is;
    };
    static constexpr Named kBases[] = {{"  A", Base::Adenine},  {" DA", Base::Adenine},  {"  G", Base::Guanine},
                                       {" DG", Base::Guanine},  {"  I", Base::Inosine},  {" DI", Base::Inosine},
                                       {"  C", Base::Cytosine}, {" DC", Base::Cytosine}, {"  T", Base::Thymine},
                                       {" DT", Base::Thymine},  {"  U", Base::Uracil}};
    for (const Named& n : kBases)
        if (n.Name == residue) return n.Is;
    return Base::Other;
}

// The placement routines by number (1 = CalcHydrogenPosition, ...).
enum class How { P1, P2, P3, P4, P5, P6, P7 };

// When a sugar row applies.
enum class When { Always, Deoxy, Ribose, ThreePrimeEnd, FivePrimeEnd };

struct Placed {
    const char* Field = nullptr;  // six-character name field
    How Routine = How::P7;
};

// Points must supply what the routines read: two atoms for P1 to P3, three for P4, P5 and P7, four
// for P6. In Adds the first null Field ends the list.
struct Row {
    Base For;  // Other: a sugar row of every residue
    Ref Bearing;
    std::array<Placed, 3> Adds;
    std::array<Ref, 4> Points;  // P1, P2, P3, P4; None past the last
    When If = When::Always;
};

// The bearing atom becomes the middle point. An amino group takes two rows with different third
// points: N6 of adenine gets 1H6 from C6, N6, N1 and 2H6 from C6, N6, C5.
constexpr Row Ring(Base b, Ref at, const char* field, Ref p1, Ref p3) {
    return {b, at, {Placed{field, How::P7}, Placed{}, Placed{}}, {p1, at, p3, None}};
}

// The base rows; the rows of one bearing atom in the order they add.
constexpr Row kBaseRows[] = {
    Ring(Base::Adenine, C2, "  H2  ", N1, N3),
    Ring(Base::Adenine, N6, " 1H6  ", C6, N1),
    Ring(Base::Adenine, N6, " 2H6  ", C6, C5),
    Ring(Base::Adenine, C8, "  H8  ", N7, N9),
    Ring(Base::Guanine, N1, "  H1  ", C6, C2),
    Ring(Base::Guanine, N2, " 1H2  ", C2, N1),
    Ring(Base::Guanine, N2, " 2H2  ", C2, N3),
    Ring(Base::Guanine, C8, "  H8  ", N7, N9),
    Ring(Base::Inosine, N1, "  H1  ", C6, C2),
    Ring(Base::Inosine, C2, "  H2  ", N1, N3),
    Ring(Base::Inosine, C8, "  H8  ", N7, N9),
    Ring(Base::Cytosine, N4, " 1H4  ", C4, N3),
    Ring(Base::Cytosine, N4, " 2H4  ", C4, C5),
    Ring(Base::Cytosine, C5, "  H5  ", C4, C6),
    Ring(Base::Cytosine, C6, "  H6  ", C5, N1),
    Ring(Base::Thymine, N3, "  H3  ", C2, C4),
    {Base::Thymine, C5M, {Placed{" 1H5M ", How::P1}, Placed{" 2H5M ", How::P2}, Placed{" 3H5M ", How::P3}},
     {C5, C5M, None, None}},
    Ring(Base::Thymine, C6, "  H6  ", C5, N1),
    Ring(Base::Uracil, N3, "  H3  ", C2, C4),
    Ring(Base::Uracil, C5, "  H5  ", C4, C6),
    Ring(Base::Uracil, C6, "  H6  ", C5, N1),
};

// The sugar and strand-end rows of every residue.
constexpr Row kSugarRows[] = {
    {Base::Other, C1p, {Placed{"  H1* ", How::P6}}, {O4p, C1p, C2p, Glyco}},
    {Base::Other, C2p, {Placed{" 1H2* ", How::P4}, Placed{" 2H2* ", How::P5}}, {C1p, C2p, C3p, None}, When::Deoxy},
    {Base::Other, C2p, {Placed{"  H2* ", How::P6}}, {C1p, C2p, C3p, O2p}, When::Ribose},
    {Base::Other, O2p, {Placed{"  HO* ", How::P1}}, {C2p, O2p, None, None}},
    {Base::Other, C3p, {Placed{"  H3* ", How::P6}}, {C2p, C3p, O3p, C4p}},
    {Base::Other, C3p, {Placed{"  H3T ", How::P1}}, {C3p, O3p, None, None}, When::ThreePrimeEnd},
    {Base::Other, C4p, {Placed{"  H4* ", How::P6}}, {C3p, C4p, O4p, C5p}},
    {Base::Other, C5p, {Placed{" 1H5* ", How::P4}, Placed{" 2H5* ", How::P5}}, {C4p, C5p, O5p, None}},
    {Base::Other, C5p, {Placed{"  H5T ", How::P1}}, {C5p, O5p, None, None}, When::FivePrimeEnd},
};

// A residue in log lines: "DA B 12".
std::string NucleotideText(std::string_view residueName, std::string_view line) {
    std::string t = Trim(residueName);
    const std::string chain = Trim(ColView(line, 10, 11)), number = Trim(ColView(line, 12, 16));
    if (!chain.empty()) t += " " + chain;
    return t + " " + number;
}

// Serves a single residue; what must last until the next one lives in step_. Coordinates has to
// run before Hydrogens, because a row may need atoms that stand later in the group.
class NucleotideWalker {
public:
    NucleotideWalker(NucleotideStep& step, std::string_view residue, bool endsWithTer, StringList& out)
        : step_(step), residue_(residue), base_(BaseOf(residue)), ter_(endsWithTer), out_(out) {}

    void Coordinates(const std::vector<std::string>& group, const std::vector<bool>& isTer) {
        NucleotideReferences& r = step_.Refs;
        // Only the marks are cleared. Coordinates of an earlier residue stay in At, so a point may
        // be read only after its mark is checked.
        r.InGroup.fill(false);
        for (size_t i = 0; i < group.size(); ++i) {
            if (isTer[i]) continue;
            const std::string& line = group[i];
            const int k = IndexOf(TrimView(ColView(line, 1, 5)));
            if (k < 0) continue;
            // If a name occurs twice in the group, the later line wins.
            r.At[size_t(k)] = {Number(line, 20, "X"), Number(line, 28, "Y"), Number(line, 36, "Z")};
            r.InGroup[size_t(k)] = true;
        }
        // Sugar type and phosphate are told from the atoms present, not from the residue name.
        // Without O2' the sugar counts as deoxy and C2' gets 1H2* and 2H2* instead of H2*; O2P or
        // OP2 alone decides whether there is a phosphate.
        deoxy_ = !r.InGroup[O2p];
        noPhosphate_ = !r.InGroup[OP2];
        // The glycosidic nitrogen: N9 of a purine, N1 of a pyrimidine, and for
        // another residue the one it has.
        switch (base_) {
            case Base::Adenine: case Base::Guanine: case Base::Inosine: glyco_ = N9; break;
            case Base::Cytosine: case Base::Thymine: case Base::Uracil: glyco_ = N1; break;
            // N9 is tested first because a purine also has an N1.
            case Base::Other: glyco_ = r.InGroup[N9] ? N9 : N1; break;
        }
    }

    // Hydrogens come out in the order of the atom lines and, for one atom, in table order with
    // base rows before sugar rows. A name outside kNames adds nothing.
    void Hydrogens(const std::string& line) {
        const int at = IndexOf(TrimView(ColView(line, 1, 5)));
        if (at < 0) return;
        if (base_ != Base::Other)
            for (const Row& r : kBaseRows)
                if (r.For == base_ && r.Bearing == at) Apply(r, line);
        for (const Row& r : kSugarRows)
            if (r.Bearing == at && Applies(r.If)) {
                Apply(r, line);
                // Cleared even when Apply only logged a missing O5', so a second C5' line in the
                // same residue gets no second H5T.
                if (r.If == When::FivePrimeEnd) step_.StrandStart = false;
            }
    }

private:
    bool Applies(When w) const {
        switch (w) {
            case When::Always: return true;
            case When::Deoxy: return deoxy_;
            case When::Ribose: return !deoxy_;
            case When::ThreePrimeEnd: return ter_;
            case When::FivePrimeEnd: return step_.StrandStart && noPhosphate_;
        }
        return false;
    }

    // Reads eight columns from `first` and throws if they hold no number; the message names the
    // axis, atom and residue.
    double Number(const std::string& line, int first, const char* axis) const {
        const std::string_view field = TrimView(ColView(line, first, first + 7));
        const std::optional<double> v = ParseFloat(field);
        if (!v)
            throw std::runtime_error(std::string("the ") + axis + " coordinate \"" + std::string(field) + "\" of " +
                                     Trim(ColView(line, 1, 5)) + " in " + NucleotideText(residue_, line) +
                                     " is not a number");
        return *v;
    }

    Ref Resolve(Ref r) const { return r == Glyco ? glyco_ : r; }
    const Point3& At(Ref r) const { return step_.Refs.At[size_t(Resolve(r))]; }

    // A row is added whole or not at all, since its points are tested before the first hydrogen is
    // placed. A thymine with C5M but no C5 gets none of the three methyl hydrogens; one log entry
    // names "1H5M, 2H5M, 3H5M" and the other rows still apply.
    void Apply(const Row& row, const std::string& line) {
        for (Ref p : row.Points) {
            // None has to be skipped before the lookup, as -2 turned into size_t would index far
            // outside the array.
            if (p == None || step_.Refs.InGroup[size_t(Resolve(p))]) continue;
            std::string names;
            for (const Placed& a : row.Adds) {
                if (!a.Field) break;
                if (!names.empty()) names += ", ";
                names += Trim(a.Field);
            }
            step_.log.Add("No hydrogen " + names + " on " + Trim(ColView(line, 1, 5)) + " of " +
                          NucleotideText(residue_, line) + ": the residue has no " +
                          std::string(kNames[size_t(Resolve(p))].Name) + ".");
            return;
        }
        for (const Placed& a : row.Adds) {
            if (!a.Field) break;
            const Point3 &p1 = At(row.Points[0]), &p2 = At(row.Points[1]);
            Point3 h;
            switch (a.Routine) {
                case How::P1: h = CalcHydrogenPosition(p1, p2); break;
                case How::P2: h = CalcHydrogenPosition2(p1, p2); break;
                case How::P3: h = CalcHydrogenPosition3(p1, p2); break;
                case How::P4: h = CalcHydrogenPosition4(p1, p2, At(row.Points[2])); break;
                case How::P5: h = CalcHydrogenPosition5(p1, p2, At(row.Points[2])); break;
                case How::P6: h = CalcHydrogenPosition6(p1, p2, At(row.Points[2]), At(row.Points[3])); break;
                case How::P7: h = CalcHydrogenPosition7(p1, p2, At(row.Points[2])); break;
            }
            out_.push_back(HydrogenLine(a.Field, residue_, line, h.x, h.y, h.z));
        }
    }

    NucleotideStep& step_;
    std::string_view residue_;
    Base base_;
    bool ter_;
    StringList& out_;
    bool deoxy_ = true, noPhosphate_ = true;
    Ref glyco_ = N1;
};

// Names are matched whole, so "H2'" does not cover "H2''" and each needs its own entry. The names
// written by the tables above, such as "1H2*", are not among them.
constexpr std::string_view kVersion3Names[] = {"H5'", "H5''", "H2'", "H2''", "H71", "HO5'",
                                               "HO3'", "H41", "H21", "H61", "HO2'"};

}  // namespace nucleic_templates

// Appends only hydrogen lines to `out`; the group's own lines are not copied here. `group` and
// `isTer` run in parallel, and both passes skip the TER lines.
void AddHydrogenToResidue4Nuc(const std::vector<std::string>& group, const std::vector<bool>& isTer,
                              std::string_view residueName, bool endsWithTer, NucleotideStep& step, StringList& out) {
    nucleic_templates::NucleotideWalker w(step, residueName, endsWithTer, out);
    w.Coordinates(group, isTer);
    for (size_t i = 0; i < group.size(); ++i)
        if (!isTer[i]) w.Hydrogens(group[i]);
    // Only the first group of a strand is its 5' end, with or without a
    // terminal hydroxyl.
    step.StrandStart = false;
}

AddHRun AddHydrogenByATOMRecord4Nuc(const StringList& input, std::string_view inputName, AddHQuestions& ask, Log& log) {
    // Declared before `kind` because the callbacks capture it by reference. StrandStart begins
    // true, so the first residue can count as a 5' end.
    NucleotideStep step{log, true, {}};
    HydrogenRunKind kind;
    kind.ToolName = "Add Hydrogen Atoms";
    // Version 3 nucleotide hydrogen names are refused in any line.
    kind.NewerName = [](std::string_view l) {
        const std::string_view name = TrimView(ColView(l, 13, 16));
        for (std::string_view n : nucleic_templates::kVersion3Names)
            if (n == name) return true;
        return false;
    };
    // The file's own hydrogens of residues with names of up to two letters.
    kind.ExistingHydrogen = [](std::string_view v) { return v.size() > 17 && v[13] == 'H' && v[17] == ' '; };
    // After a break the next residue can get an H5T again, provided it has no O2P or OP2.
    kind.StrandBreak = [&step] { step.StrandStart = true; };
    kind.Residue = [&step](const std::vector<std::string>& group, const std::vector<bool>& isTer,
                           std::string_view residueName, StringList& out) {
        // A TER as the last line of the group makes this residue a 3' end, which adds H3T. The
        // empty test comes first because back() needs an element.
        AddHydrogenToResidue4Nuc(group, isTer, residueName, !isTer.empty() && isTer.back(), step, out);
    };
    return AddHydrogenRun(input, inputName, kind, ask, log);
}

PdbFileTool AddHydrogenByATOMRecord4Nuc(Session& s) {
    return AddHydrogenCommand(s, "Add Hydrogen Atoms",
                              [](const StringList& lines, std::string_view name, AddHQuestions& ask, Log& log) {
                                  return AddHydrogenByATOMRecord4Nuc(lines, name, ask, log);
                              });
}

// ---- the window ----------------------------------------------------------------------

void AddHydrogen4NucForm::Open(Session& s) {
    s.Menu.SetEnabled("AddHydrogenAtomstoNucleicAcidPDBbyATOMRecord1", false);
}

// The click closes the window itself after the run, so a further click stops at the Closed test.
void AddHydrogen4NucForm::Button1Click(Session& s) {
    if (Closed) return;
    Button1Enabled = false;
    Button1Caption = "Working...";
    LastRun = AddHydrogenByATOMRecord4Nuc(s);
    FormClose(s);
}

void AddHydrogen4NucForm::FormClose(Session& s) {
    // Closing takes effect once, so a repeated call does not touch the menu item again.
    if (Closed) return;
    Closed = true;
    s.Menu.SetEnabled("AddHydrogenAtomstoNucleicAcidPDBbyATOMRecord1", true);
}

}  // namespace vx
