/*
 * Rewrites the serial columns of PDB lines in two ways, both run through the same sequence of open
 * dialog, conversion and save. DeleteTerSerials needs two passes: the first checks the limits and
 * maps old serial texts to new numbers, the second writes atoms and CONECT records from that map,
 * which works because CONECT lines can refer to any atom in the file. MakeSerialsSerial drops the
 * CONECT lines and so manages with one pass and no map. A refused conversion returns no text and
 * ends the run before a save name is asked for.
 */
#include "prep/PdbSerials.h"

#include <exception>
#include <unordered_map>

#include "common/Log.h"
#include "session/Session.h"

namespace vx {

namespace {

// Compares all six columns, so a line holding just "TER" without its blanks is not taken for a TER
// record.
bool SerialsRecord(std::string_view line, std::string_view name) { return line.substr(0, 6) == name; }
bool SerialsAtomLine(std::string_view line) {
    return SerialsRecord(line, "ATOM  ") || SerialsRecord(line, "HETATM");
}

// A serial field (columns 7-11) that cannot stand for a number up to 99999:
// "*****" and the like, written by programs whose serials ran past it.
bool SerialsOverflowed(std::string_view line) {
    // A blank field passes, since the loop then has nothing to look at; a sign or a letter counts
    // as overflowed just as "*****" does.
    const std::string_view f = TrimView(ColView(line, 7, 11));
    for (char c : f)
        if (c < '0' || c > '9') return true;
    return false;
}

void SerialsTooLarge(Log& log) {
    log.Add("### Warning : The number of atom exceeds 99999.");
    log.Add("### Too large to handle with PDB format.");
}

// Five columns hold the number because both callers refuse before a counter passes 99999.
std::string SerialsField(int n) { return FormatInt(n, 5); }

}  // namespace

SerialRewrite DeleteTerSerials(const StringList& in, bool renumber, Log& log, const std::function<void()>& pump) {
    SerialRewrite r;
    r.Text.reserve(in.size());
    for (const std::string& l : in) r.Text.push_back(SerialsRecord(l, "TER   ") ? std::string("TER   ") : l);
    if (!renumber) return r;
    // The serial map: serial text -> position among the atom lines, the first wins.
    std::unordered_map<std::string_view, int> number;
    // The keys are views into the strings of r.Text, so that list must stay untouched while the
    // map is in use; this is why the result is built in a separate list and moved in at the end.
    int atoms = 0;
    for (const std::string& l : r.Text) {
        if (!SerialsAtomLine(l)) continue;
        // Atom 99999 still passes and the next one refuses. Checking here, before the second pass,
        // means no half-renumbered text can come out.
        if (++atoms > kMaxPdbSerialRecords || SerialsOverflowed(l)) {
            SerialsTooLarge(log);
            r.Refused = true;
            r.Text.clear();
            return r;
        }
        number.emplace(ColView(l, 7, 11), atoms);
    }
    log.Add("Renumbering ATOM serial numbers...");
    log.Add("For a large molecule, it will take a few minutes.");
    TimedPump ui(pump);
    StringList out;
    out.reserve(r.Text.size());
    int position = 0;
    for (const std::string& l : r.Text) {
        ui.Step();
        if (SerialsAtomLine(l)) {
            // Each atom its own position, also where two shared a serial
            // (the CONECT fields then name the first of them).
            std::string line = l.substr(0, 6);
            // Counts the same lines in the same order as the first pass, so this number agrees
            // with the one the map holds for the atom.
            line += SerialsField(++position);
            line += Copy(l, 12, 120);
            out.push_back(std::move(line));
            continue;
        }
        if (!SerialsRecord(l, "CONECT")) {
            out.push_back(l);
            continue;
        }
        // Five-column fields from column 7 up to the last character of
        // columns 1-51 (at most nine), the rest of the line copied.
        const std::string head = Trim(Col(l, 1, 51));
        // Rounds up to whole fields: "CONECT    1    2    3" has 21 characters, and (21 - 6 + 4) /
        // 5 gives 3. A full 51 columns give 49 / 5 = 9.
        const int fields = head.size() > 6 ? std::min(9, int((head.size() - 6 + 4) / 5)) : 0;
        std::string line = "CONECT";
        int kept = 0;
        bool known = true;
        for (int k = 0; k < fields && known; ++k) {
            // The five columns are looked up with their blanks, so a serial matches only when it
            // is aligned as in its atom line.
            const std::string_view f = ColView(l, 7 + 5 * k, 11 + 5 * k);
            const auto it = number.find(f);
            if (it == number.end()) {
                // The first field is the atom that owns the bonds; without it the partners mean
                // nothing, and the loop ends here.
                if (k == 0) known = false;
                log.Add("CONECT: no atom has the serial \"" + std::string(f) + "\"; " +
                        (k == 0 ? "the record is dropped." : "its bond is dropped."));
                continue;
            }
            // Fields are appended without gaps, so the partners after a dropped one move left by
            // five columns.
            line += SerialsField(it->second);
            ++kept;
        }
        // Two kept fields are the atom itself and one partner, the least that describes a bond. A
        // record with no fields at all also ends here, without a log line.
        if (!known || kept < 2) continue;
        line += Copy(l, 7 + 5 * fields, 120);
        out.push_back(std::move(line));
    }
    r.Text = std::move(out);
    return r;
}

SerialRewrite MakeSerialsSerial(const StringList& in, Log& log) {
    SerialRewrite r;
    int counter = 0;
    for (const std::string& l : in) {
        if (!SerialsAtomLine(l) && !SerialsRecord(l, "TER   ")) continue;
        // TER records take a number too: ATOM, ATOM, TER, ATOM become 1, 2, 3, 4. Their serial
        // field is checked like that of an atom.
        if (++counter > kMaxPdbSerialRecords || SerialsOverflowed(l)) {
            SerialsTooLarge(log);
            r.Refused = true;
            // Lines before the refused one are already in the list and must not reach the caller.
            r.Text.clear();
            return r;
        }
        std::string line = l.substr(0, 6);
        line += SerialsField(counter);
        // 43 characters from column 12 end at column 54.
        line += Copy(l, 12, 43);
        r.Text.push_back(std::move(line));
    }
    return r;
}

namespace {

// Input, conversion, save: the steps both serial tools share.
template <class Convert>
PdbFileTool SerialsRun(Session& s, const char* name, const char* startLine, std::string_view suffix, Convert convert) {
    PdbFileTool tool{name, {}, {}};
    try {
        const std::optional<StringList> lines = tool.AskInput(s, "Warning: File does not exist.");
        if (!lines) return tool;
        s.log.Add(startLine);
        const SerialRewrite r = convert(*lines);
        // The conversion has logged the reason itself, so the run ends quietly and no save dialog
        // opens.
        if (r.Refused) return tool;
        const std::string path = tool.AskOutput(s, suffix);
        if (path.empty()) return tool;
        if (tool.Write(s, path, r.Text)) s.log.Add("Done.");
    } catch (const std::exception& e) {
        tool.Fail(s.log, e.what());
    }
    return tool;
}

}  // namespace

PdbFileTool DeleteTerSerialNumber(Session& s, std::string_view suffix, bool renumber) {
    return SerialsRun(s, "Delete TER Serial Number", "Deleting TER serial number...", suffix,
                      [&](const StringList& in) {
                          // The renumbering handles window events through this pump, so the form
                          // can be asked to close while the run is still going.
                          return DeleteTerSerials(in, renumber, s.log, [&s] { s.windows().ProcessEvents(); });
                      });
}

PdbFileTool MakeSerialNumberSerial(Session& s, std::string_view suffix) {
    return SerialsRun(s, "Make Serial Number Serial", "Making serial number serial...", suffix,
                      [&](const StringList& in) { return MakeSerialsSerial(in, s.log); });
}

void TerSerialForm::Button1Click(Session& s) {
    if (Closed) return;
    // Stays false during the run, in which window events are handled. If the window closes
    // meanwhile, the FormClose below finds Closed set and does nothing.
    Button1Enabled = false;
    LastRun = DeleteTerSerialNumber(s, Edit1, CheckBox1);
    Button1Enabled = true;
    FormClose(s);
}

void SerialNumberForm::Button1Click(Session& s) {
    if (Closed) return;
    Button1Enabled = false;
    LastRun = MakeSerialNumberSerial(s, Edit1);
    Button1Enabled = true;
    FormClose(s);
}

}  // namespace vx
