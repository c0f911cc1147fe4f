/*
 * Reads a UTChem geometry into an imported structure and offers the texts for a new UTChem input.
 * The click handler asks for a file and hands a parsing callback to RunStructureReader.
 * Coordinates are copied aside during parsing and become the model's alternative set only once the
 * load has succeeded.
 */
#include "io/UTChemReader.h"

#include <cmath>

#include "io/LoaderCommon.h"
#include "session/Session.h"

namespace vx {

namespace {

const ReaderWords kUTChemWords{
    "UTChem ( *.fullatom ) File: ",
    "---------------------New UTChem FullAtom File-----------------------",
    "Warning: File does not exist. : New UTChem ( *.atom ) File",
    "Warning: Loaded file is not an UTChem ( *.atom ) file!",
};

// The title field shows at most this many characters of the path.
constexpr size_t kTitlePathLength = 40;

}  // namespace

ImportResult ParseUTChemGeometry(std::string_view text, std::string_view fileName, bool& atomKind) {
    ImportResult r;
    std::vector<std::string_view> lines = LineViews(text);
    while (!lines.empty() && TrimView(lines.back()).empty()) lines.pop_back();
    atomKind = false;
    // The first line is never an atom, and a last line with "#" is left out too. Five lines ending
    // in "#" give three atoms, without it four. One line or none gives an empty structure.
    size_t end = lines.size();
    if (lines.size() >= 2) {
        if (lines.back().find('#') != std::string_view::npos)
            --end;
        else
            atomKind = true;
    }
    ImportedStructure& st = r.Structure;
    for (size_t k = 1; k < end; ++k) {
        std::string_view f[6];
        // Fields 0 and 2 to 4 are used, but all six must be there. A blank line between atoms
        // therefore refuses the file.
        if (BlankFields(TrimView(lines[k]), f, 6) != 6) {
            r.Outcome = ImportOutcome::Refused;
            return r;
        }
        // All three numbers are read before anything is stored, so the element and coordinate
        // lists stay equally long.
        double xyz[3];
        for (int c = 0; c < 3; ++c) {
            if (!ReadFiniteNumber(f[2 + c], xyz[c])) {
                r.Outcome = ImportOutcome::Invalid;
                // k counts from 0, the message from 1.
                r.Notes.push_back("Warning: Line " + IntToStr(int64_t(k) + 1) + " of " + std::string(fileName) +
                                  ": the coordinate \"" + std::string(f[2 + c]) + "\" is no number.");
                return r;
            }
        }
        st.Element.emplace_back(f[0]);
        st.X.push_back(xyz[0]);
        st.Y.push_back(xyz[1]);
        st.Z.push_back(xyz[2]);
    }
    st.BondsByDistance = true;
    return r;
}

void LoadUTChemOutputatom1Click(Session& s) {
    s.Load.CurrentFileName = s.prompt().OpenFileName("Load new UTChem ( *.fullatom ) File",
                                                     "UTChem fullatom ( *.fullatom )|*.fullatom", s.Set.SCRATCH);
    const std::string path = s.Load.CurrentFileName;
    std::vector<double> x, y, z;
    const bool loaded = RunStructureReader(s, kUTChemWords, [&](std::string& text) {
        bool atomKind = false;
        ImportResult r = ParseUTChemGeometry(text, path, atomKind);
        if (atomKind) s.prompt().Message(kUTChemUnitsMessage);
        // Copied, not moved, because the returned result still needs them.
        x = r.Structure.X;
        y = r.Structure.Y;
        z = r.Structure.Z;
        return r;
    });
    if (loaded) {
        s.Mol.AltX = std::move(x);
        s.Mol.AltY = std::move(y);
        s.Mol.AltZ = std::move(z);
        s.Load.UseAltCoords = true;
        // Save would write this geometry over a file it was not read from.
        UnbindSave(s);
    }
    s.Menu.SetEnabled("UTChem1", true);
    s.Load.DialogFolderReset = true;
    s.FormPaint();
}

UTChemInputTexts MakeUTChemInputTexts(const Session& s) {
    // The end of the path is kept: of 55 characters the first 15 are dropped.
    return {"*** " + LastCharacters(s.Load.CurrentFileName, kTitlePathLength), s.Set.SCRATCH, s.Set.NPROC};
}

}  // namespace vx
