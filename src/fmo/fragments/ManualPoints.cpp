// Fractioning points set by hand: bond points from the two atom boxes, and the
// non-bonded points with their ".nbf" file.
#include "fmo/fragments/ManualPoints.h"

#include <algorithm>
#include <filesystem>

#include "common/FileText.h"
#include "fmo/panels/FmoPanelForm.h"
#include "io/LoadState.h"
#include "model/Connectivity.h"
#include "session/Session.h"

namespace vx {

namespace {

// Partner `row` (1 to 8) of an atom as its record holds it; 0 for none.
int Partner(const Molecule& m, int atom, int row) {
    return ConRecAt(m, size_t(row), ConRecColumn(m, atom));
}

// `other` stands in rows 1 to `rows` of `atom`.
bool Lists(const Molecule& m, int atom, int other, int rows) {
    for (int row = 1; row <= rows; ++row)
        if (const int p = Partner(m, atom, row); p != 0 && p == other) return true;
    return false;
}

std::string Element(const Molecule& m, int a) {
    return a >= 1 && size_t(a) <= m.AtomElement.size() ? m.AtomElement[size_t(a - 1)].str() : std::string();
}

SharedText& MarkA(Molecule& m, int a) {
    if (m.FragMarkA.size() < size_t(m.MaxAtmNum)) m.FragMarkA.resize(size_t(m.MaxAtmNum));
    return m.FragMarkA[size_t(a - 1)];
}
SharedText& MarkB(Molecule& m, int a) {
    if (m.FragMarkB.size() < size_t(m.MaxAtmNum)) m.FragMarkB.resize(size_t(m.MaxAtmNum));
    return m.FragMarkB[size_t(a - 1)];
}
bool InitialPoint(const Molecule& m, int a) {
    return size_t(a) <= m.FragMarkC.size() && m.FragMarkC[size_t(a - 1)] == "C";
}

// Some atom that carries a mark has `a` among its rows 1 to 7; such an atom
// is a partner of `a`, so only the partners of `a` are asked.
bool TouchesMarkedAtom(Molecule& m, int a) {
    for (int row = 1; row <= 8; ++row) {
        const int p = Partner(m, a, row);
        if (p >= 1 && p <= m.MaxAtmNum && !MarkA(m, p).empty() && Lists(m, p, a, 7)) return true;
    }
    return false;
}

// The two boxes as atom numbers, both in 1..MaxAtmNum and different.
struct Boxes {
    int a = 0, b = 0;
    bool valid = false;
};
Boxes ReadBoxes(FmoPanelForm& f) {
    Boxes x;
    const auto a = ParseInt(f.Bda()), b = ParseInt(f.Baa());
    const int n = f.session().Mol.MaxAtmNum;
    if (!a || !b) return x;
    x.a = *a;
    x.b = *b;
    x.valid = x.a != x.b && x.a >= 1 && x.a <= n && x.b >= 1 && x.b <= n;
    return x;
}

void Remove(StringList& list, const std::string& item) {
    if (const auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
}

// Removes the pair (d, t) from the paired lists where it stands at one
// position, so the other pairs keep their partners.
void RemovePair(FmoPanelForm& f, int d, int t) {
    const std::string sd = IntToStr(d), st = IntToStr(t);
    for (size_t i = 0; i < f.Paired1.size() && i < f.Paired2.size(); ++i)
        if (f.Paired1[i] == sd && f.Paired2[i] == st) {
            f.Paired1.erase(f.Paired1.begin() + std::ptrdiff_t(i));
            f.Paired2.erase(f.Paired2.begin() + std::ptrdiff_t(i));
            return;
        }
}

// d and t stand in the paired lists, but not as one pair: they belong to two
// different points, which an undefinition must leave whole.
bool PairedApart(const FmoPanelForm& f, int d, int t) {
    const std::string sd = IntToStr(d), st = IntToStr(t);
    bool apart = false;
    for (size_t i = 0; i < f.Paired1.size() && i < f.Paired2.size(); ++i) {
        if (f.Paired1[i] == sd && f.Paired2[i] == st) return false;
        apart = apart || f.Paired1[i] == sd || f.Paired2[i] == st;
    }
    return apart;
}

// Removes the line of the point (d, t): the first one in its exact text form,
// else the first whose two fields read d and t.
void RemovePointLine(StringList& list, int d, int t) {
    const std::string text = PairText(d, t);
    auto it = std::find(list.begin(), list.end(), text);
    if (it == list.end())
        it = std::find_if(list.begin(), list.end(), [&](const std::string& line) {
            const auto p = PairOfLine(line);
            return p && p->first == d && p->second == t;
        });
    if (it != list.end()) list.erase(it);
}

bool Hop(const FmoPanelForm& f) { return f.RadioGroup5.ItemIndex == 0; }
bool AtomPicking(FmoPanelForm& f) { return f.session().View.PickAtomsNotBonds; }

constexpr const char* kInvalidPair = "WARNING: Specified fractioning points are invalid.\r\n";

void Swap(FmoPanelForm& f) {
    std::swap(f.Bda(), f.Baa());
    f.Edit3.Text = f.Bda();
    f.Edit4.Text = f.Baa();
}

// The undefinition of the bond point (d, t).
void UndefinePair(FmoPanelForm& f, int d, int t) {
    Session& s = f.session();
    Molecule& m = s.Mol;
    s.Fmo.preFMO_Charge.clear();
    s.Fmo.preFMO_FragName.clear();
    MarkA(m, d).clear();
    MarkA(m, t).clear();
    RemovePair(f, d, t);
    MarkB(m, d).clear();
    MarkB(m, t).clear();
    Remove(f.UnsupportedBDA_List, IntToStr(d));
}

}  // namespace

// ---- bond points ------------------------------------------------------------------------

void ManualDefineFP(FmoPanelForm& f) {
    Session& s = f.session();
    Molecule& m = s.Mol;
    const bool expertRules = f.ExpertMode && f.Profile.ExpertBdaRules;
    const bool hop = Hop(f);
    // 1.-2. Text that is no whole number counts as an invalid pair.
    const Boxes x = ReadBoxes(f);
    const int bda = x.a, baa = x.b;
    std::string code;
    bool unsupported = false;
    if (!x.valid) {
        code = "3";
    } else if (!Lists(m, bda, baa, 7)) {
        code = "0";  // 3. not bonded
    } else {
        // 3. Element.
        const std::string el = Element(m, bda);
        if (el != "C" && el != "S" && hop) {
            unsupported = true;
            if (expertRules) {
                s.prompt().Message("In expert mode, other than carbon atom is allowed as BDA.\r\nbut be sure to provide "
                                   "$FMOHYB for your BDA.");
            } else {
                s.log.Add("### Unsupported element for BDA ###");
                s.prompt().Message("Atom #" + IntToStr(bda) + "(" + el +
                                   f.Profile.UnsupportedBdaText +
                                   "\r\n\r\n$FMOHYB for carbon will be used instead,\r\nbut you should exchange BDA "
                                   "for BAA or provide $FMOHYB for your BDA.");
            }
        }
        // 4. Neighbour rule.
        if (!f.ExpertMode && (TouchesMarkedAtom(m, bda) || TouchesMarkedAtom(m, baa))) code = "1";
        // 5. Hybridisation rule.
        if (!expertRules || !hop) {
            if (el == "C" && Partner(m, bda, 4) == 0) code = "2";
        } else if ((el == "C" || el == "Si") && Partner(m, bda, 3) != 0) {
            s.prompt().Message("Warning :\r\nIn expert mode, sp2 carbon/silicon is allowed as BDA (Bond Detached "
                               "Atom),\r\nBut, please be sure to provide suitable $FMOHYB for sp2-BDA.");
            f.Sp2BDAWarning = true;
        } else if (Partner(m, bda, 2) != 0) {
            s.prompt().Message("Warning :\r\nIn expert mode, sp2 atom is allowed as BDA (Bond Detached Atom),\r\nwhich "
                               "is not restricted to carbon atom.\r\nBut, please be sure to provide suitable $FMOHYB "
                               "for sp2-BDA.");
            f.Sp2BDAWarning = true;
        } else {
            code = "2";
        }
        // 6. The pair is defined already, either way round.
        const std::string ma = MarkA(m, bda), mb = MarkA(m, baa);
        if ((ma == "A" && mb == "B") || (ma == "B" && mb == "A")) code = "A";
    }
    if (code.empty()) {
        // 7.
        s.Fmo.preFMO_Charge.clear();
        s.Fmo.preFMO_FragName.clear();
        std::string reason;
        if (InitialPoint(m, bda) || InitialPoint(m, baa)) reason = "One of the two atoms is initial fractioning point.";
        else if (!MarkA(m, bda).empty() || !MarkA(m, baa).empty())
            reason = "One of the two atoms is already defined as fractioning point.";
        if (!reason.empty()) {
            if (AtomPicking(f)) s.prompt().Message(kInvalidPair + reason);
        } else {
            MarkA(m, bda) = "A";
            MarkA(m, baa) = "B";
            f.Paired1.push_back(IntToStr(bda));
            f.Paired2.push_back(IntToStr(baa));
            if (unsupported) {
                f.UnsupportedBDA_List.push_back(IntToStr(bda));
                MarkB(m, bda) = Element(m, bda);
                MarkB(m, baa) = Element(m, baa);
            }
            s.log.Add("New Fractioning Points : " + IntToStr(bda) + " - " + IntToStr(baa));
            f.Button6.EnableFor(false, kWaitsForFragments);
            f.Button3.Enabled = true;
        }
    } else if (code == "A") {
        ManualUndefineFP(f);
    } else if (AtomPicking(f)) {
        // 8.
        std::string reason;
        if (code == "3")
            reason = "For fractioning points, p1 and p2,\r\np1 <> p2, 0< p1, 0 < p2, p1 < MaxAtomNumber and p2 < "
                     "MaxAtomNumber";
        else if (code == "1")
            reason = "There should not be a bond between already defined point.\r\n\r\nExpert Mode will allow you to "
                     "make unusual definition, \r\nlike (A)-B-(C)-D, where (A) and (C) are BDA.";
        else if (code == "2")
            reason = "Bond Detached Atom should be sp3 carbon.";
        s.prompt().Message(kInvalidPair + reason);
    }
    // 9.
    s.FormPaint();
}

void ManualUndefineFP(FmoPanelForm& f) {
    Session& s = f.session();
    Molecule& m = s.Mol;
    const Boxes x = ReadBoxes(f);
    if (!x.valid) {
        s.prompt().Message("Invalid fractioning points were specified.");
        s.FormPaint();
        return;
    }
    // The partner is looked for in the rows Define accepts, so every defined
    // pair can be undefined.
    if (!Lists(m, x.a, x.b, 7)) {
        s.prompt().Message("Specified atoms are NOT connected each other.");
        s.FormPaint();
        return;
    }
    const std::string ma = MarkA(m, x.a), mb = MarkA(m, x.b);
    if ((ma == "A" && mb == "B" && PairedApart(f, x.a, x.b)) || (ma == "B" && mb == "A" && PairedApart(f, x.b, x.a))) {
        // Two atoms of two different points: both points stay.
    } else if (ma == "A" && mb == "B") {
        UndefinePair(f, x.a, x.b);
        s.log.Add("Undefined Fractioning Points : " + IntToStr(x.a) + " - " + IntToStr(x.b));
    } else if (ma == "B" && mb == "A") {
        UndefinePair(f, x.b, x.a);
    }
    // Two atoms that form no pair keep their marks and lists as they are.
    s.FormPaint();
}

void ExchangeFP(FmoPanelForm& f) {
    Session& s = f.session();
    Molecule& m = s.Mol;
    const Boxes x = ReadBoxes(f);
    if (!x.valid) return;
    const std::string ma = MarkA(m, x.a), mb = MarkA(m, x.b);
    if (ma == "A" && mb == "B") {
        ManualUndefineFP(f);
        Swap(f);
        ManualDefineFP(f);
    } else if ((ma == "B" && mb == "A") || (ma.empty() && mb.empty())) {
        Swap(f);
    } else if (ma.empty() != mb.empty()) {
        Swap(f);
        s.prompt().Message("Warning: One of the two atoms is already set to fractioning point.");
    }
}

// ---- non-bonded points ----------------------------------------------------------------

void DefineNonBondedFP(FmoPanelForm& f) {
    Session& s = f.session();
    Molecule& m = s.Mol;
    const auto refuse = [&](const std::string& why) {
        s.log.Add("### Non-Bonded Fractioning Point was not defined : " + why + " ###");
    };
    if (f.Bda().empty() || f.Baa().empty()) return refuse("specify two atoms.");
    const Boxes x = ReadBoxes(f);
    const int a = x.a, b = x.b;
    if (!x.valid)
        return refuse("specify two different atoms from 1 to " + IntToStr(std::max(m.MaxAtmNum, 0)) + ".");
    f.Button3.EnableFor(false, kWaitsForPoints);
    if (Lists(m, a, b, 7)) return refuse("atoms " + IntToStr(a) + " and " + IntToStr(b) + " are bonded.");
    if (!f.ExpertMode && (TouchesMarkedAtom(m, a) || TouchesMarkedAtom(m, b)))
        return refuse("an atom is bonded to an atom of a fractioning point.");
    const std::string ma = MarkA(m, a), mb = MarkA(m, b);
    if ((ma == "A" && mb == "B") || (ma == "B" && mb == "A")) return refuse("the two atoms are defined already.");
    if (const std::string el = Element(m, a); el != "C" && el != "S" && Hop(f)) {
        MarkB(m, a) = el;
        MarkB(m, b) = Element(m, b);
        f.UnsupportedBDA_List.push_back(IntToStr(a));
        s.log.Add("### Unsupported element for BDA ###");
    }
    MarkA(m, a) = "A";
    MarkA(m, b) = "B";
    s.Fmo.FMOBND_List.push_back(PairText(a, b));
    f.NonBondedFP_List.push_back(PairText(a, b));
    s.FormPaint();
}

void UndefineNonBondedFP(FmoPanelForm& f) {
    Session& s = f.session();
    Molecule& m = s.Mol;
    const Boxes x = ReadBoxes(f);
    if (!x.valid) {
        s.prompt().Message("Invalid fractioning points were specified.");
        return;
    }
    const bool inOrder = MarkA(m, x.a) == "A" && MarkA(m, x.b) == "B";
    const int d = inOrder ? x.a : x.b, t = inOrder ? x.b : x.a;
    if (PairedApart(f, d, t)) return;  // atoms of two different points: both stay
    UndefinePair(f, d, t);
    RemovePointLine(s.Fmo.FMOBND_List, d, t);
    // The saved file no longer holds the point either.
    RemovePointLine(f.NonBondedFP_List, d, t);
    s.FormPaint();
}

// ---- the ".nbf" file --------------------------------------------------------------------

std::string PairText(int bda, int baa) { return FormatInt(bda, 10) + FormatInt(baa, 10); }

std::optional<std::pair<int, int>> PairOfLine(std::string_view line) {
    const auto a = ParseInt(Trim(Copy(line, 1, 10))), b = ParseInt(Trim(Copy(line, 11, 10)));
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

std::string NbfFileText(const StringList& records) {
    StringList lines = {std::string("FMO Non-Bonded Fragment Definition file created by ") + ProgramTitle,
                        "----+----+----+----+----+----+----+----+----+----+",
                        "[Non-Bonded Fractioning Point] : format 2I10"};
    lines.insert(lines.end(), records.begin(), records.end());
    lines.emplace_back();
    lines.emplace_back("[End of Definition]");
    return JoinLines(lines, "\r\n");
}

NbfContent ReadNbf(const StringList& lines, int atomCount) {
    NbfContent c;
    if (lines.empty() || !ContainsText(lines[0], "FMO Non-Bonded fragment definition")) return c;
    const auto start = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return ContainsText(l, "[Non-Bonded Fractioning Point]");
    });
    if (start == lines.end()) return c;
    // The records run to the first blank line, or to the end of the file.
    for (auto it = start + 1; it != lines.end() && !Trim(*it).empty(); ++it) {
        const auto p = PairOfLine(*it);
        if (!p || p->first < 1 || p->first > atomCount || p->second < 1 || p->second > atomCount) {
            c.Result = NbfContent::Outcome::BadRecord;
            c.BadLine = *it;
            c.Records.clear();
            c.Pairs.clear();
            return c;
        }
        c.Records.push_back(*it);
        c.Pairs.push_back(*p);
    }
    c.Result = NbfContent::Outcome::Records;
    return c;
}

namespace {

std::filesystem::path CurrentFile(const Session& s) { return std::filesystem::path(s.Load.CurrentFileName); }

}  // namespace

void LoadNbfFile(FmoPanelForm& f) {
    Session& s = f.session();
    Molecule& m = s.Mol;
    // 1.-3.
    const std::filesystem::path current = CurrentFile(s);
    const std::string proposed = current.stem().string() + ".nbf";
    std::string start = current.parent_path().string();
    if (!current.empty() && FileExists(s.CurrentFolder / proposed))
        start = (current.parent_path() / proposed).string();
    const std::string name = s.prompt().OpenFileName("Load FMO Non-Bonded Fractioning Point Definition File",
                                                     "FMO Non-Bonded Fractioning Point|*.nbf;*NBF", start);
    if (name.empty() || !FileExists(name)) {
        s.prompt().Message("Warning: Specify Non-Bonded Fragment Definition File.");
        return;
    }
    // 4.-8. The whole file is read before anything changes.
    StringList lines;
    if (!LoadLines(name, lines)) {
        s.prompt().Message("Error : cannot read " + name);
        return;
    }
    const NbfContent c = ReadNbf(lines, m.MaxAtmNum);
    if (c.Result == NbfContent::Outcome::NotNbf) {
        s.log.Add("### " + std::filesystem::path(name).filename().string() +
                  " is not a Non-Bonded Fragment Definition file. ###");
        s.FormPaint();
        return;
    }
    if (c.Result == NbfContent::Outcome::BadRecord) {
        s.prompt().Message("Warning : Invalid format was found. Please check the loaded file.");
        f.InitStep();
        return;
    }
    f.NonBondedFP_List = c.Records;
    // 9.
    for (const auto& [a, b] : c.Pairs) {
        MarkA(m, a) = "A";
        f.Paired1.push_back(IntToStr(a));
    }
    for (const auto& [a, b] : c.Pairs) {
        MarkA(m, b) = "B";
        f.Paired2.push_back(IntToStr(b));
    }
    f.Button3.EnableFor(false, kWaitsForPoints);
    // 10. Every paired BDA of an element other than carbon and sulphur: both
    // atoms keep their elements, the BDA is listed once.
    for (size_t i = 0; i < f.Paired1.size(); ++i) {
        const int a = StrToIntDef(f.Paired1[i], 0);
        if (a < 1 || a > m.MaxAtmNum) continue;
        const std::string el = Element(m, a);
        if (el == "C" || el == "S") continue;
        MarkB(m, a) = el;
        if (i < f.Paired2.size())
            if (const int b = StrToIntDef(f.Paired2[i], 0); b >= 1 && b <= m.MaxAtmNum) MarkB(m, b) = Element(m, b);
        if (std::find(f.UnsupportedBDA_List.begin(), f.UnsupportedBDA_List.end(), f.Paired1[i]) ==
            f.UnsupportedBDA_List.end())
            f.UnsupportedBDA_List.push_back(IntToStr(a));
    }
    // 11.-13.
    s.Fmo.FMOBND_List.insert(s.Fmo.FMOBND_List.end(), c.Records.begin(), c.Records.end());
    if (!f.UnsupportedBDA_List.empty() && Hop(f))
        s.log.Add(f.UnsupportedBDA_List.size() == 1 ? "### Unsupported element for BDA is found in def file. ###"
                                                    : "### Unsupported elements for BDA are found in def file. ###");
    s.FormPaint();
}

void SaveNbfFile(FmoPanelForm& f) {
    Session& s = f.session();
    const std::filesystem::path current = CurrentFile(s);
    const std::string name = SaveFileNameAskingOverwrite(
        s.prompt(), "Save As FMO Non-Bonded Fractioning Point Definition File", "Non-Bonded Fractioning Point|*.nbf",
        (current.parent_path() / current.stem()).string(), "nbf");
    if (name.empty()) return;
    if (!WriteWholeFileAtomic(name, NbfFileText(f.NonBondedFP_List))) s.prompt().Message("Error : cannot write " + name);
}

void AddManualPointActions(PanelActions& a) {
    a.ManualDefineFP = ManualDefineFP;
    a.ManualUndefineFP = ManualUndefineFP;
    a.Exchange = ExchangeFP;
    a.DefineNbf = DefineNonBondedFP;
    a.UndefineNbf = UndefineNonBondedFP;
    a.LoadNbf = LoadNbfFile;
    a.SaveNbf = SaveNbfFile;
}

}  // namespace vx
