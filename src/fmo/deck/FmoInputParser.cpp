/*
 * Turns the text of an FMO deck into fragment members, charges, names, layers and bond marks, and
 * into model atoms when no FMO output supplied them. ParseFMOInput first rewrites the $FMO group
 * one token a line, and KeyValues and GroupTokens rely on that shape to cut out the values of a
 * key. Results collect in local variables while they are checked, and a failed check leaves
 * through the refuse lambda. The model and the fragment state are written last, in a fixed order:
 * atoms, deck lines, fragment lists, then the marks sized to the model.
 */
#include "fmo/deck/FmoInputParser.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gamess/GamessInputReader.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "io/StructureImport.h"
#include "session/Session.h"
#include "common/Units.h"

namespace vx {

namespace {


const ReaderWords kFmoWords{
    "FMO Input: ",
    "",
    "",
    "Warning: The $FMOXYZ group of the FMO input holds no atoms.",
};

// Gives npos when no line from `from` on contains the text. A match anywhere in a line counts, so
// the search for the $FMO header compares whole tokens instead.
size_t FirstFrom(const StringList& lines, std::string_view text, size_t from = 0) {
    for (size_t k = from; k < lines.size(); ++k)
        if (ContainsText(lines[k], text)) return k;
    return std::string::npos;
}

// The first "$" of a line and the three characters after it removed (a group
// end glued to a value).
std::string WithoutGroupEnd(const std::string& line) {
    const size_t p = line.find('$');
    if (p == std::string::npos) return line;
    std::string out = line;
    // "12$END" becomes "12"; erase stops at the end of the string, so fewer than four remaining
    // characters do no harm.
    out.erase(p, 4);
    return out;
}

// The tokens of lines first..last: the first line without its leading
// `cut` characters, the last without its group end (dropped when empty).
StringList GroupTokens(const StringList& lines, size_t first, size_t last, size_t cut) {
    StringList work;
    for (size_t k = first; k <= last; ++k) work.push_back(Trim(lines[k]));
    // When first equals last, front and back are the same string and both cuts apply to it. The
    // min keeps substr from throwing on a line shorter than the cut.
    work.front() = Trim(work.front().substr(std::min(cut, work.front().size())));
    work.back() = WithoutGroupEnd(work.back());
    if (Trim(work.back()).empty()) work.pop_back();
    StringList tokens;
    for (const auto& w : work) Tokenizer(w, tokens);
    return tokens;
}

// The values of a key of the $FMO group ("INDAT(1)" ...): from the key line
// to the line before the next key or to the group end.
StringList KeyValues(const StringList& lines, std::string_view key) {
    const size_t at = FirstFrom(lines, key);
    if (at == std::string::npos) return {};
    size_t end = std::string::npos;
    for (size_t k = at + 1; k < lines.size(); ++k) {
        // The next key is recognised by its "=", which works because the tokens of $FMO stand on
        // lines of their own by now.
        if (lines[k].find('=') != std::string::npos) {
            end = k - 1;
            break;
        }
        if (ContainsText(lines[k], "$END")) {
            // A bare "$END" is left out of the range, but "5$END" stays in, since its 5 still
            // belongs to the key; GroupTokens strips the end from it.
            end = Trim(lines[k]).size() == 4 ? k - 1 : k;
            break;
        }
    }
    if (end == std::string::npos) return {};
    // The cut covers the key and its "=": for "INDAT(1)=0" that is 8 + 1 = 9 characters, which
    // leaves "0".
    return GroupTokens(lines, at, end, key.size() + 1);
}

// Leaves `out` untouched when the text is not a number.
bool ToInt(const std::string& text, int& out) {
    const auto v = ParseInt(TrimView(text));
    if (!v) return false;
    out = *v;
    return true;
}

}  // namespace

bool ParseFMOInput(Session& s) {
    FmoState& f = s.Fmo;
    // Returns false so that a check can end the run with `return refuse(...)`. Use it only before
    // the commit at the end, because its second message says that nothing has changed.
    auto refuse = [&](const std::string& why) {
        s.log.Add("Warning: " + why);
        s.log.Add("The FMO input was not read; the fragments and the model are as they were.");
        return false;
    };

    // Comment lines go; the $FMO group is taken one token a line.
    StringList lines;
    for (const auto& line : f.FMOInputList4)
        if (line.empty() || line[0] != '!') lines.push_back(line);
    // The $FMO group itself (a line of $FMOXYZ, $FMOBND or $FMOPRP is not its header).
    size_t header = std::string::npos;
    for (size_t k = 0; k < lines.size() && header == std::string::npos; ++k) {
        StringList first;
        Tokenizer(lines[k], first);
        if (!first.empty() && SameText(first[0], "$FMO")) header = k;
    }
    const size_t end = header == std::string::npos ? header : FirstFrom(lines, "$END", header);
    if (end == std::string::npos) return refuse("The FMO input has no $FMO group with its $END.");
    {
        StringList group;
        for (size_t k = header; k <= end; ++k) Tokenizer(lines[k], group);
        // Lines before the header and after the "$END" line keep their text and order. The other
        // groups are looked up after this step, so their indices refer to the rewritten list.
        StringList rewritten(lines.begin(), lines.begin() + long(header));
        rewritten.insert(rewritten.end(), group.begin(), group.end());
        rewritten.insert(rewritten.end(), lines.begin() + long(end) + 1, lines.end());
        lines = std::move(rewritten);
    }
    // An empty list stands for a key that is missing or has no values. Without INDAT no fragments
    // are defined; the other three lists then fall back to defaults.
    const StringList indat = KeyValues(lines, "INDAT(1)");
    const StringList charges = KeyValues(lines, "ICHARG(1)");
    const StringList names = KeyValues(lines, "FRGNAM(1)");
    const StringList layers = KeyValues(lines, "LAYER(1)");

    // Fractioning points.
    StringList bonds;
    const size_t bh = FirstFrom(lines, "$FMOBND");
    const size_t be = bh == std::string::npos ? bh : FirstFrom(lines, "$END", bh);
    // At least one line must lie between header and end: a header at index 10 with "$END" at index
    // 11 gives no bonds.
    if (be != std::string::npos && be >= bh + 2) {
        StringList columns;
        Tokenizer(Trim(lines[bh + 1]), columns);
        if (columns.empty()) return refuse("The first bond line of the $FMOBND group is blank.");
        // Every bond line holds the detached and the attached atom (and
        // perhaps a basis name), as many fields as the first.
        const size_t width = columns.size();
        for (size_t k = bh + 1; k < be; ++k) {
            StringList fields;
            Tokenizer(Trim(lines[k]), fields);
            if (fields.empty()) continue;
            if (width < 2 || fields.size() != width)
                return refuse("The $FMOBND line \"" + Trim(lines[k]) + "\" does not fit the group: each line holds " +
                              (width < 2 ? std::string("two atom numbers") : IntToStr(int64_t(width)) + " fields") + ".");
        }
        const StringList tokens = GroupTokens(lines, bh, be, 7);
        // The loop above stops before the "$END" line, so values glued in front of the end are
        // checked here: the total must make whole rows of `width`.
        if (tokens.size() % width != 0)
            return refuse("The $FMOBND group ends with a line that does not fit it: \"" + Trim(lines[be]) + "\".");
        // Keeps the first two columns of a row. With width 3 and six tokens, tokens 0, 1, 3 and 4
        // are taken.
        for (size_t r = 0; r * width < tokens.size(); ++r) {
            bonds.push_back(tokens[r * width]);
            bonds.push_back(tokens[r * width + 1]);
        }
    }

    // The deck's atoms, when the output gave none.
    ImportResult atoms;
    bool loadAtoms = false;
    const size_t xh = FirstFrom(lines, "$FMOXYZ");
    const size_t xe = xh == std::string::npos ? xh : FirstFrom(lines, "$END", xh);
    if (xe != std::string::npos && !f.FMOOutputLoaded) {
        const StringList tokens = GroupTokens(lines, xh, xe, 7);
        // An atom takes five tokens, so ten tokens are two atoms. With another total no atoms are
        // loaded and INDAT is checked against the model already present.
        if (!tokens.empty() && tokens.size() % 5 == 0) {
            bool bohr = false;
            // Blanks are removed first so that "UNITS = BOHR" is found as well.
            for (const auto& line : lines) bohr = bohr || ContainsText(ReplaceAll(line, " ", ""), "UNITS=BOHR");
            if (!AtomsOfTokens(tokens, bohr ? kBohrInAngstrom : 1.0, atoms.Structure))
                return refuse("A coordinate of the $FMOXYZ group is not a number.");
            atoms.Structure.BondsByDistance = true;
            atoms.Structure.KeepLongCoords = true;
            loadAtoms = true;
        }
    }
    // The atoms just read are not in the model yet, so the range checks below need their count
    // rather than the old MaxAtmNum.
    const int atomCount = loadAtoms ? int(atoms.Structure.Element.size()) : s.Mol.MaxAtmNum;

    // The fragment definition, checked against the atoms.
    const bool fragments = !indat.empty();
    int numFrag = 0;
    std::vector<StringList> members;
    std::vector<int> charge, layer;
    StringList fragName;
    std::vector<std::pair<int, int>> marks;
    if (fragments) {
        std::vector<int> v(indat.size());
        for (size_t k = 0; k < indat.size(); ++k)
            if (!ToInt(indat[k], v[k])) return refuse("The INDAT value \"" + indat[k] + "\" is not a number.");
        auto atomOk = [&](int a) { return a >= 1 && a <= atomCount; };
        const std::string range = "1 ... " + IntToStr(atomCount);
        // A leading 0 selects the list form, in which a 0 closes a fragment. "0 1 -3 0 4 5 0" has
        // two zeros after the first, so two fragments: atoms 1, 2, 3 and atoms 4, 5.
        if (indat[0] == "0") {
            for (size_t k = 1; k < indat.size(); ++k)
                if (indat[k] == "0") ++numFrag;
            members.resize(size_t(numFrag));
            size_t j = 0;
            for (size_t k = 1; k < v.size(); ++k) {
                if (v[k] == 0) {
                    ++j;
                    continue;
                }
                // After the last closing 0, j equals the number of fragments, so a further atom
                // has no member list to go to.
                if (j >= members.size())
                    return refuse("INDAT lists atom " + indat[k] + " after the last fragment's terminating 0.");
                if (v[k] >= 1) {
                    if (!atomOk(v[k])) return refuse("INDAT atom " + indat[k] + " is outside the atoms " + range + ".");
                    members[j].push_back(indat[k]);
                } else {
                    if (!atomOk(-v[k])) return refuse("INDAT atom " + indat[k] + " is outside the atoms " + range + ".");
                    // The run continues from the entry before it: after 1, the entry -3 adds 2 and
                    // 3. Directly after a 0 it starts at atom 1.
                    for (int a = v[k - 1] + 1; a <= -v[k]; ++a) members[j].push_back(IntToStr(a));
                }
            }
        } else {
            // In this form position p holds the fragment number of atom p + 1: "1 1 2 1" puts
            // atoms 1, 2 and 4 in fragment 1 and atom 3 in fragment 2. The highest number sets the
            // fragment count, so a skipped number leaves an empty fragment.
            for (size_t p = 0; p < v.size(); ++p) {
                if (v[p] < 1) return refuse("The INDAT fragment number " + indat[p] + " is below 1.");
                if (!atomOk(int(p) + 1))
                    return refuse("INDAT gives fragments of " + IntToStr(int64_t(v.size())) + " atoms; the model has " +
                                  IntToStr(atomCount) + ".");
                numFrag = std::max(numFrag, v[p]);
            }
            members.resize(size_t(numFrag));
            for (size_t p = 0; p < v.size(); ++p) members[size_t(v[p] - 1)].push_back(IntToStr(int64_t(p) + 1));
        }
        // A list whose length differs from the fragment count is ignored and the fallback stays:
        // charge 0, layer 1. A false result has already been reported, so the caller just returns.
        auto ints = [&](const StringList& list, int fallback, std::vector<int>& out, const char* what) {
            out.assign(size_t(numFrag), fallback);
            if (list.size() != size_t(numFrag)) return true;
            for (size_t k = 0; k < list.size(); ++k)
                if (!ToInt(list[k], out[k])) {
                    refuse(std::string("The ") + what + " value \"" + list[k] + "\" is not a number.");
                    return false;
                }
            return true;
        };
        if (!ints(charges, 0, charge, "ICHARG") || !ints(layers, 1, layer, "LAYER")) return false;
        for (int k = 0; k < numFrag; ++k)
            fragName.push_back(names.size() == size_t(numFrag) ? names[size_t(k)] : "Frag" + IntToStr(k + 1));
        if (bonds.size() > 1 && bonds.size() % 2 == 0)
            for (size_t k = 0; k < bonds.size(); k += 2) {
                int d = 0, a = 0;
                // The detached atom must carry a minus sign: "-12 13" is stored as the pair 12,
                // 13, while a positive first number fails the range check on -d.
                if (!ToInt(bonds[k], d) || !ToInt(bonds[k + 1], a) || !atomOk(-d) || !atomOk(a))
                    return refuse("The $FMOBND pair " + bonds[k] + " " + bonds[k + 1] + " names atoms outside " +
                                  range + ".");
                marks.emplace_back(-d, a);
            }
    }

    // Everything read: the model, then the fragment state.
    if (loadAtoms) {
        // The import comes first because it can still fail; returning here leaves the fragment
        // state untouched.
        LoadFrame frame(s);
        if (!CommitImport(s, frame, kFmoWords, std::move(atoms))) return false;
        UnbindSave(s);
    }
    f.FMOInputList4 = std::move(lines);
    // Without INDAT the rewritten deck and any imported atoms are kept, but the result is false
    // because no fragments were set.
    if (!fragments) return false;
    f.NumFrag = numFrag;
    f.FMO_Frag = std::move(members);
    f.FMO_Charge = std::move(charge);
    f.FMO_FragName = std::move(fragName);
    f.FMO_FragLayer = std::move(layer);
    f.FMO_ActiveFrag.assign(size_t(numFrag), 0);
    Molecule& m = s.Mol;
    // Has to follow the import, which can change MaxAtmNum.
    m.FragMarkA.assign(size_t(m.MaxAtmNum), std::string());
    // Marks are 1-based atom numbers. An atom named in several pairs keeps the mark written last.
    for (const auto& [d, a] : marks) {
        m.FragMarkA[size_t(d - 1)] = "A";
        m.FragMarkA[size_t(a - 1)] = "B";
    }
    s.log.Add("Parse FMO Input : Done");
    return true;
}

}  // namespace vx
