// The fragment definition file: written from the fragment state, read whole
// and checked before the panel takes any of it.
#include "fmo/fragments/FmoFiles.h"

#include <algorithm>
#include <filesystem>

#include "common/FileText.h"
#include "fmo/panels/FmoOptionRules.h"
#include "fmo/panels/FmoPanelForm.h"
#include "fmo/fragments/ManualPoints.h"
#include "io/LoadState.h"
#include "session/Session.h"

namespace vx {

namespace {

// Turns the fragment state into a fixed-column definition file and back, and reads the residue
// sequence table. Saving builds the complete text from s.Fmo before the chosen file is touched.
// Loading runs the other way: the pure readers return a value with an outcome, and the panel
// handlers copy it into the session after the checks have passed. Loaded charges, names and layers
// go into the preFMO fields, which DefineFMOFragment adopts when their count equals the number of
// fragments it makes, while loaded pairs become marks on the molecule and entries of Paired1 and
// Paired2.
constexpr const char* kRuler = "----+----+----+----+----+----+----+----+----+----+";
// ReadDef looks for the bracketed part of these headers, so the brackets must stay the same in
// both places; the format note after them is not read.
constexpr const char* kBondHeader = "[Bond Fractioning Point] : format 2I10";
constexpr const char* kChargeHeader = "[Fragment Charge] : format 10I5";
constexpr const char* kNameHeader = "[Fragment Name] : format 5(2X, A8) : Up to 8 characters long name is allowed.";
constexpr const char* kLayerHeader = "[Fragment Layer] : format 10I5";
constexpr const char* kActiveFragHeader = "[Active Fragment] : format 10I5";
constexpr const char* kActiveAtomHeader = "[Active Atom] : format 10I5";

// Text already wider than the field comes back uncut and would shift the later columns, so the
// block writers check the length first.
std::string PadLeft(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// Ten "%5d" values to a line; false (with `refusal` set) for a value that
// needs more than five columns.
bool IntegerBlock(StringList& out, const std::vector<int>& values, const char* what, std::string& refusal) {
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string v = IntToStr(values[i]);
        // The sign takes a column too: 99999 and -9999 fit, 100000 and -10000 do not.
        if (v.size() > 5) {
            refusal = std::string(what) + " " + v + " does not fit its five columns.";
            return false;
        }
        // A new line opens before the first value, so nothing is appended to the header line.
        // Twelve values give one line of 50 characters and one of 10; an empty list adds no line.
        if (i % 10 == 0) out.emplace_back();
        out.back() += PadLeft(v, 5);
    }
    return true;
}

// Names are set right-justified in ten columns, five to a line, and the limit is the full ten
// columns that ReadDef cuts, not the eight in the header. A ten-character name touches its
// neighbour but still reads back whole.
bool NameBlock(StringList& out, const StringList& names, std::string& refusal) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].size() > 10) {
            refusal = "The fragment name \"" + names[i] + "\" is longer than ten characters.";
            return false;
        }
        if (i % 5 == 0) out.emplace_back();
        out.back() += PadLeft(names[i], 10);
    }
    return true;
}

// The first line holding `header` (letter case ignored); lines.size() when none.
size_t FindHeader(const StringList& lines, const char* header) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (ContainsText(lines[i], header)) return i;
    // Callers start at the result plus one, which lies past the end for a missing header, so their
    // loops do not run and the section comes out empty.
    return lines.size();
}

bool Blank(const std::string& line) { return TrimView(line).empty(); }

// The fields of a section after its header: the first line always, then up
// to the next blank line or the end; a line whose length is not a whole
// number (1 to `perLine`) of fields is passed over.
StringList SectionFields(const StringList& lines, const char* header, size_t width, size_t perLine) {
    StringList fields;
    const size_t h = FindHeader(lines, header);
    for (size_t i = h + 1; i < lines.size(); ++i) {
        // The line right after the header is exempt from the blank test, so an empty first line
        // does not end the section.
        if (i > h + 1 && Blank(lines[i])) break;
        const size_t len = lines[i].size();
        // With five columns and ten to a line, lengths 5, 10 and so on to 50 are taken. A line of
        // 51 or 55 characters is dropped whole without an error, which shows up later as differing
        // counts.
        if (len == 0 || len % width != 0 || len / width > perLine) continue;
        // A field of blanks is kept as an empty string, so the fields after it keep their
        // position.
        for (size_t k = 0; k < len; k += width) fields.push_back(Trim(lines[i].substr(k, width)));
    }
    return fields;
}

}  // namespace

// Text is assigned at the very end, so each early return on a refusal leaves it empty, though
// Invalid may already hold items. ReadDef accepts a file by its first line, so header and title
// together must contain "FMO fragment definition".
DefText DefFileText(const FmoState& f, const StringList& nonBonded, const std::string& header, bool activeSections) {
    DefText d;
    StringList out = {header + ProgramTitle, kRuler, kBondHeader};
    for (const std::string& item : f.FMOBND_List) {
        // A bond item is two atom numbers of ten columns each, hence 20 characters; an item with a
        // BDA alone has ten. Non-bonded points, which ExecuteBondFactioning appends to the same
        // list, are skipped without being reported.
        if (item.size() != 20) d.Invalid.push_back(item);
        else if (std::find(nonBonded.begin(), nonBonded.end(), item) == nonBonded.end()) out.push_back(item);
    }
    // This blank line is what ends the bond section for ReadDef.
    out.emplace_back();
    out.emplace_back(kChargeHeader);
    if (!IntegerBlock(out, f.FMO_Charge, "The fragment charge", d.Refusal)) return d;
    out.emplace_back();
    out.emplace_back(kNameHeader);
    if (!NameBlock(out, f.FMO_FragName, d.Refusal)) return d;
    out.emplace_back();
    out.emplace_back(kLayerHeader);
    if (!IntegerBlock(out, f.FMO_FragLayer, "The fragment layer", d.Refusal)) return d;
    if (activeSections) {
        out.emplace_back();
        out.emplace_back(kActiveFragHeader);
        if (!IntegerBlock(out, f.FMO_ActiveFrag, "The active flag", d.Refusal)) return d;
        out.emplace_back();
        out.emplace_back(kActiveAtomHeader);
        // Atom numbers have five columns here against ten in the bond section, so an active atom
        // numbered 100000 or more refuses the whole text.
        if (!IntegerBlock(out, f.FMO_ActiveAtom, "The active atom", d.Refusal)) return d;
        // With no active atoms the section gets an empty line of its own before the separator:
        // SectionFields steps over the first blank and stops at the second.
        if (f.FMO_ActiveAtom.empty()) out.emplace_back();
    }
    out.emplace_back();
    out.emplace_back("[End of Definition]");
    d.Text = JoinLines(out, "\r\n");
    return d;
}

DefContent ReadDef(const StringList& lines, int atomCount, bool activeSections) {
    DefContent c;
    // Result starts as NotDef, so returning the untouched value is the refusal.
    if (lines.empty() || !ContainsText(lines[0], "FMO fragment definition")) return c;
    // The field is taken by value: it may be one of c's own lists, which the reset frees.
    const auto bad = [&c](std::string field) {
        // The reset drops whatever earlier sections had filled in, so a refused file hands over no
        // partial lists.
        c = DefContent{};
        c.Result = DefContent::Outcome::BadField;
        c.BadField = std::move(field);
        return c;
    };
    const auto atom = [&](const std::string& text, std::vector<int>& to) {
        const auto v = ParseInt(text);
        // The upper bound catches a definition made for a larger model, and the lower one lets
        // LoadDefFile index its arrays with the number minus one.
        if (!v || *v < 1 || *v > atomCount) return false;
        to.push_back(*v);
        return true;
    };
    // The bond section: up to the first blank line.
    for (size_t i = FindHeader(lines, "[Bond Fractioning Point]") + 1; i < lines.size() && !Blank(lines[i]); ++i) {
        // Copy counts from 1, so these are columns 1 to 10 and 11 to 20; text beyond column 20 is
        // ignored.
        const std::string a = Trim(Copy(lines[i], 1, 10)), b = Trim(Copy(lines[i], 11, 10));
        // Each line adds one atom to both lists or refuses the file, so Bda and Baa stay equally
        // long and one index names a pair.
        if (!atom(a, c.Bda)) return bad(a);
        if (!atom(b, c.Baa)) return bad(b);
    }
    const auto numbers = [&](const StringList& fields, std::vector<int>& to) {
        for (const std::string& t : fields) {
            const auto v = ParseInt(t);
            if (!v) return false;
            to.push_back(*v);
        }
        return true;
    };
    const StringList charges = SectionFields(lines, "[Fragment Charge]", 5, 10);
    // The search repeats the test that made numbers fail, so it is sure to find a field and the
    // dereference is valid.
    if (!numbers(charges, c.Charge)) return bad(*std::find_if(charges.begin(), charges.end(), [](const auto& t) {
        return !ParseInt(t);
    }));
    c.Names = SectionFields(lines, "[Fragment Name]", 10, 5);
    // The layers are kept as text beside the numbers because LoadDefFile searches the text and
    // dumps it.
    c.LayerText = SectionFields(lines, "[Fragment Layer]", 5, 10);
    for (const std::string& t : c.LayerText)
        if (!numbers({t}, c.Layer)) return bad(t);
    // Without the active sections their fields are not read at all, so a bad number there does not
    // refuse the file.
    if (activeSections) {
        for (const std::string& t : SectionFields(lines, "[Active Fragment]", 5, 10))
            if (!numbers({t}, c.ActiveFrag)) return bad(t);
        for (const std::string& t : SectionFields(lines, "[Active Atom]", 5, 10))
            if (!atom(t, c.ActiveAtom)) return bad(t);
    }
    c.Result = DefContent::Outcome::Read;
    return c;
}

// ---- the panel buttons --------------------------------------------------------------------

namespace {

std::filesystem::path CurrentFile(const Session& s) { return std::filesystem::path(s.Load.CurrentFileName); }

void Dump(Session& s, const char* name, const StringList& lines) {
    // A failed dump is logged and the caller carries on; these files are a diagnostic aid.
    if (!SaveLines(s.CurrentFolder / name, lines)) s.log.Add("Error : cannot write " + (s.CurrentFolder / name).string());
}

template <typename T>
StringList Texts(const std::vector<T>& v) {
    StringList out;
    for (const T& x : v) out.push_back(IntToStr(x));
    return out;
}

}  // namespace

void SaveDefFile(FmoPanelForm& f) {
    Session& s = f.session();
    const std::filesystem::path current = CurrentFile(s);
    std::string name = s.prompt().SaveFileName("Save As FMO Fractioning Point Definition File",
                                               "FMO Fragment Definition ( *.def )|*.def",
                                               (current.parent_path() / current.stem()).string(), "def");
    if (name.empty()) return;
    std::filesystem::path path(name);
    // A name with some extension keeps it: "model" becomes "model.def" but "model.v2" stays. This
    // comes before the overwrite question, which must test the final path.
    if (!path.has_extension()) path += ".def";  // a name typed bare
    if (FileExists(path) && s.prompt().Ask(path.filename().string() + " already exists. Overwrite?") != Answer::Yes)
        return;
    const DefText d = DefFileText(s.Fmo, f.NonBondedFP_List, f.Profile.DefHeader, f.Profile.ActiveFragments);
    // Invalid points do not stop the save. They are left out of the file, with one warning each,
    // and the full list is dumped for comparison.
    for (size_t k = 0; k < d.Invalid.size(); ++k) s.log.Add("### WARNING : Invalid Bond Fractioning Point Found.");
    if (!d.Invalid.empty()) {
        s.log.Add("### Check the FMOBND_List.txt");
        Dump(s, "FMOBND_List.txt", s.Fmo.FMOBND_List);
    }
    // Returning here leaves an existing file of that name as it was.
    if (!d.Refusal.empty()) {
        s.prompt().Message("The fragment definition was not saved.\r\n" + d.Refusal);
        return;
    }
    if (!WriteWholeFileAtomic(path, d.Text)) s.prompt().Message("Error : cannot write " + path.string());
}

void LoadDefFile(FmoPanelForm& f) {
    Session& s = f.session();
    Molecule& m = s.Mol;
    FmoState& st = s.Fmo;
    // 1.-3.
    const std::filesystem::path current = CurrentFile(s);
    std::filesystem::path proposed = current.filename();
    proposed.replace_extension(".def");
    std::string start = current.parent_path().string();
    // Without a current file the proposal would be a bare ".def", so the empty case is excluded
    // and the dialog gets just the folder.
    if (!current.empty() && FileExists(s.CurrentFolder / proposed)) start = (current.parent_path() / proposed).string();
    const std::string name = s.prompt().OpenFileName("Load FMO Fractioning Point Definition File",
                                                     "FMO Fragment Definition ( *.def )|*.def", start);
    if (name.empty() || !FileExists(name)) {
        s.prompt().Message("Warning: Specify Fragment Definition File.");
        return;
    }
    // 4.-5. The whole file is read and checked first.
    StringList lines;
    if (!LoadLines(name, lines) || lines.empty()) {
        s.prompt().Message("Warning: " + std::filesystem::path(name).filename().string() +
                           " is empty or cannot be read.");
        return;
    }
    const bool active = f.Profile.ActiveFragments;
    const DefContent c = ReadDef(lines, m.MaxAtmNum, active);
    if (c.Result == DefContent::Outcome::NotDef) {
        s.log.Add("### " + std::filesystem::path(name).filename().string() +
                  " is not a Fragment Definition file. ###");
        s.FormPaint();
        return;
    }
    if (c.Result == DefContent::Outcome::BadField) {
        // Unlike a file of another kind, a definition with a bad field also calls InitStep;
        // nothing from the file has been stored at this point.
        s.prompt().Message("Warning : Invalid format was found. Please check the loaded file.");
        f.InitStep();
        return;
    }
    const bool verbose = s.Verbose();
    if (verbose) {
        Dump(s, "FMOFPDEF_A.txt", Texts(c.Bda));
        Dump(s, "FMOFPDEF_B.txt", Texts(c.Baa));
    }
    // 8.
    if (m.FragMarkA.size() < size_t(m.MaxAtmNum)) m.FragMarkA.resize(size_t(m.MaxAtmNum));
    // Marks are indexed by atom number minus one. Growing both lists to the atom count makes each
    // number that ReadDef let through a valid index.
    if (m.FragMarkB.size() < size_t(m.MaxAtmNum)) m.FragMarkB.resize(size_t(m.MaxAtmNum));
    for (const int a : c.Bda) {
        m.FragMarkA[size_t(a - 1)] = "A";
        // The pairs are appended, so entries already in Paired1 and Paired2 stay in front of those
        // from the file.
        f.Paired1.push_back(IntToStr(a));
    }
    for (const int b : c.Baa) {
        // This loop runs second, so an atom listed as both BDA and BAA ends with the mark "B".
        // ExecuteBondFactioning later counts both marks and compares the totals.
        m.FragMarkA[size_t(b - 1)] = "B";
        f.Paired2.push_back(IntToStr(b));
    }
    // Button3 starts FindGroupMemberAndCharge, which turns the pairs into fragments.
    f.Button3.Enabled = true;
    // 9.-10. Every paired BDA other than carbon or sulphur: both atoms keep
    // their elements, the BDA is listed once.
    for (size_t i = 0; i < f.Paired1.size(); ++i) {
        // The loop covers the whole of Paired1, not just this file's pairs, so the text is
        // converted and range-checked again; 0 stands for no number and is skipped.
        const int a = StrToIntDef(f.Paired1[i], 0);
        if (a < 1 || a > m.MaxAtmNum || size_t(a) > m.AtomElement.size()) continue;
        const std::string& el = m.AtomElement[size_t(a - 1)];
        if (el == "C" || el == "S") continue;
        m.FragMarkB[size_t(a - 1)] = el;
        // The BAA is found by the same index, which may run past a shorter Paired2.
        if (i < f.Paired2.size())
            if (const int b = StrToIntDef(f.Paired2[i], 0); b >= 1 && size_t(b) <= m.AtomElement.size())
                m.FragMarkB[size_t(b - 1)] = m.AtomElement[size_t(b - 1)];
        if (std::find(f.UnsupportedBDA_List.begin(), f.UnsupportedBDA_List.end(), IntToStr(a)) ==
            f.UnsupportedBDA_List.end())
            f.UnsupportedBDA_List.push_back(IntToStr(a));
    }
    if (!f.UnsupportedBDA_List.empty() && f.RadioGroup5.ItemIndex == 0)
        s.log.Add(f.UnsupportedBDA_List.size() == 1 ? "### Unsupported element for BDA is found in def file. ###"
                                                    : "### Unsupported elements for BDA are found in def file. ###");
    // 11.-14.
    st.preFMO_Charge = c.Charge;
    // Each list is judged separately when the fragments are defined. With 10 charges, 9 names and
    // 10 fragments, the charges are used and the names are generated instead.
    st.preFMO_FragName = c.Names;
    // Differing counts are reported but do not stop the load.
    if (c.Charge.size() != c.Names.size())
        s.prompt().Message("There is a descrepancy between the number of FMO fragment charge and name.");
    if (verbose) {
        Dump(s, "preFMO_Charge.txt", Texts(c.Charge));
        Dump(s, "preFMO_FragName.txt", c.Names);
    }
    if (c.Layer.size() != c.Names.size())
        s.prompt().Message("There is a descrepancy between the number of FMO fragment name and layer.\r\n        "
                           "Check data format of the fragment definition file.");
    st.preFMO_FragLayer = c.Layer;
    // The fields were trimmed, so "    2" matches; a file with no fragment in layer 2 leaves the
    // high-layer setting alone.
    if (std::find(c.LayerText.begin(), c.LayerText.end(), "2") != c.LayerText.end()) {
        HighLayerChanged(f, true);
    }
    if (verbose) Dump(s, "preFMO_FragLayer.txt", c.LayerText);
    if (active) {
        // DefineFMOFragment takes these flags per fragment and, when one is set, rebuilds the
        // active atom list from the fragments' members.
        st.preFMO_ActiveFrag = c.ActiveFrag;
        st.preFMO_ActiveAtom = c.ActiveAtom;
        if (verbose) {
            Dump(s, "preFMO_ActiveFrag.txt", Texts(c.ActiveFrag));
            Dump(s, "preFMO_ActiveAtom.txt", Texts(c.ActiveAtom));
        }
    }
    s.FormPaint();
}

void AddFmoFileActions(PanelActions& a) {
    a.SaveDef = SaveDefFile;
    a.LoadDef = LoadDefFile;
    a.LoadRsq = LoadRsqFile;
}

}  // namespace vx

namespace vx {

// ---- the residue sequence file ----------------------------------------------------------------

RsqContent ReadRsq(std::string bytes) {
    RsqContent c;
    // A byte-order mark: UTF-8 is dropped; UTF-16 is taken a character a unit.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    else if (bytes.size() >= 2 && (bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0)) {
        // FF FE means the low byte comes first, so the bytes 41 00 give "A"; after FE FF the same
        // letter is 00 41.
        const bool little = bytes[0] == '\xFF';
        std::string narrow;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const unsigned char lo = static_cast<unsigned char>(bytes[little ? i : i + 1]),
                                hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
            // Each unit yields exactly one character, with "?" for anything beyond ASCII, so the
            // column count that the length test relies on is kept.
            narrow += hi == 0 && lo < 0x80 ? char(lo) : '?';
        }
        bytes = std::move(narrow);
    }
    for (const std::string& line : SplitLines(bytes)) {
        // One line of another length, a blank one between records included, refuses the whole
        // table, and the lists are emptied so no part of it is used.
        if (line.size() != 15) {
            c.Valid = false;
            c.ResidueSeq.clear();
            c.ResName.clear();
            c.CAPDB.clear();
            return c;
        }
        // For example "   12  ALA  345" gives "12", "ALA" and "345". A fragment containing atom
        // 345 is then named "ALA-12" by DefineFMOFragment.
        c.ResidueSeq.push_back(Trim(line.substr(0, 5)));
        c.ResName.push_back(Trim(line.substr(5, 5)));
        c.CAPDB.push_back(Trim(line.substr(10, 5)));
    }
    c.Valid = true;
    return c;
}

void LoadRsqFile(FmoPanelForm& f) {
    Session& s = f.session();
    // The flag goes off before the dialog, so a cancelled or failed load also stops naming from an
    // earlier table, even though its lists remain in s.Fmo.
    f.FMOResSeqLoaded = false;
    f.Label31.Caption = "none";
    const std::string name = s.prompt().OpenFileName("Load Residue Sequence File", "Residue Sequence ( *.rsq )|*.rsq",
                                                     std::filesystem::path(s.Load.CurrentFileName).parent_path().string());
    if (name.empty() || !FileExists(name)) {
        s.prompt().Message("Warning: Specify Residue Sequence File.");
        return;
    }
    std::string bytes;
    if (!ReadWholeFile(name, bytes)) {
        s.prompt().Message("Error : cannot read " + name);
        return;
    }
    RsqContent c = ReadRsq(std::move(bytes));
    if (!c.Valid) {
        s.prompt().Message("Format of RSQ(Residue Sequence) file has been \r\nchanged to (I5,A5,I5) since Vexil 18.4.1.");
        f.InitStep();
        return;
    }
    // The table is the panel's own; the model's per-atom residue arrays stay as they are.
    s.Fmo.RsqResidueSeq = std::move(c.ResidueSeq);
    s.Fmo.RsqResName = std::move(c.ResName);
    s.Fmo.RsqCAPDB = std::move(c.CAPDB);
    // Set after all three lists are stored, because DefineFMOFragment reads them whenever this
    // flag is on.
    f.FMOResSeqLoaded = true;
    f.Label31.Caption = std::filesystem::path(name).filename().string();
}

}  // namespace vx
