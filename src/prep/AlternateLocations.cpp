#include "prep/AlternateLocations.h"

#include <unordered_map>

#include "common/Log.h"
#include "session/Session.h"

namespace vx {

namespace {

bool AltLocStarts(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

bool AltLocAtomRecord(std::string_view line) { return AltLocStarts(line, "ATOM  ") || AltLocStarts(line, "HETATM"); }

// Which atom a record gives: its name and its residue place (chain, number
// and insertion code), columns 13-16 and 21-27.
std::string AltLocAtomKey(std::string_view line) {
    std::string k(ColView(line, 13, 16));
    k += ColView(line, 21, 27);
    return k;
}

std::string BlankColumn17(std::string_view line) {
    std::string l(line);
    if (l.size() > 16) l[16] = ' ';
    return l;
}

}  // namespace

AltLocDeletion DeleteAltLocLines(const StringList& input, Log& log) {
    AltLocDeletion d;
    bool anyAtom = false;
    for (const std::string& l : input)
        if (AltLocStarts(l, "ATOM  ")) {
            anyAtom = true;
            break;
        }
    if (!anyAtom) {
        log.Add("Warning: No ATOM record in the loaded PDB file!");
    } else {
        for (const std::string& l : input)
            if (AltLocAtomRecord(l) && l.size() > 16 && l[16] != ' ') {
                d.Found = true;
                break;
            }
    }
    if (!d.Found) {
        log.Add("*** No Alternate Location ***");
        return d;
    }
    log.Add("Deleting Alternate Location...");
    // The first indicator met for each atom (a blank when its first record
    // has none), and the residue name of the first indicated record at each
    // residue place: where alternates give two residues at one place, the
    // first residue stays whole and the other goes.
    std::unordered_map<std::string, char> kept;
    std::unordered_map<std::string, std::string> residueAt;
    d.Lines.reserve(input.size());
    // The fate of the last atom record, for the ANISOU records that follow it.
    std::string lastSerial;
    bool lastDropped = false;
    for (const std::string& l : input) {
        if (AltLocStarts(l, "CONECT")) continue;
        if (AltLocStarts(l, "ANISOU") && ColView(l, 7, 11) == lastSerial) {
            if (!lastDropped) d.Lines.push_back(BlankColumn17(l));
            continue;
        }
        if (!AltLocAtomRecord(l)) {
            d.Lines.push_back(l);
            continue;
        }
        lastSerial = std::string(ColView(l, 7, 11));
        lastDropped = false;
        const char alt = l.size() > 16 ? l[16] : ' ';
        const char first = kept.try_emplace(AltLocAtomKey(l), alt).first->second;
        if (alt == ' ') {
            d.Lines.push_back(l);
            continue;
        }
        const std::string& residue =
            residueAt.try_emplace(std::string(ColView(l, 21, 27)), ColView(l, 18, 20)).first->second;
        if (alt == first && residue == ColView(l, 18, 20)) {
            d.Lines.push_back(BlankColumn17(l));
        } else {
            lastDropped = true;
            ++d.Deleted;
        }
    }
    return d;
}

std::string AltLocDeletedLine(int deleted) {
    return IntToStr(int64_t(deleted)) +
           (deleted < 2 ? " alternate location has been deleted." : " alternate locations have been deleted.");
}

PdbFileTool DeleteAltLoc(Session& s) {
    PdbFileTool tool{"Delete Alternate Location", {}, {}};
    const std::optional<StringList> lines = tool.AskInput(s);
    if (!lines) return tool;
    WarnMissingResidueRemarks(s.log, *lines);
    const AltLocDeletion d = DeleteAltLocLines(*lines, s.log);
    if (!d.Found) return tool;
    const std::string path = tool.AskOutput(s, "_D");
    if (path.empty()) return tool;
    if (tool.Write(s, path, d.Lines)) s.log.Add(AltLocDeletedLine(d.Deleted));
    return tool;
}

// ---- the window ----------------------------------------------------------------------

void DeleteAltLocForm::Open(Session& s) { s.Menu.SetEnabled("DeleteAlternateLocationAtomVariantinPDB1", false); }

void DeleteAltLocForm::Button1Click(Session& s) {
    if (Closed) return;
    Button1Enabled = false;
    LastRun = DeleteAltLoc(s);
    FormClose(s);
}

void DeleteAltLocForm::FormClose(Session& s) {
    if (Closed) return;
    Closed = true;
    s.Menu.SetEnabled("DeleteAlternateLocationAtomVariantinPDB1", true);
}

}  // namespace vx
