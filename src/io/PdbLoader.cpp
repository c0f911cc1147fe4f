#include "io/PdbLoader.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "session/Session.h"
#include "common/FileText.h"
#include "edit/EditModes.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "io/PdbRecords.h"
#include "model/BondRule.h"
#include "model/Connectivity.h"
#include "model/Extraction.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

constexpr const char* kInvalidFormat = "Warning : Invalid format was found. Please check the loaded file.";
constexpr const char* kModelKept = "The model on the screen was kept.";

void LogUnless(Session& s, bool quiet, const std::string& line) {
    if (!quiet) s.log.Add(line);
}

// The atom line the rebuild's first phase stopped at (the first of the atom
// list that does not read), named by its line of the file and its field;
// empty when each reads. The extraction may have renumbered the line's
// serial: its record is the one that reads alike from column 12 on.
std::string UnreadableRecordLine(const Molecule& m, const PdbPreparation& prep, const std::string& path) {
    const auto rest = [](std::string_view line) { return line.substr(std::min<size_t>(line.size(), 11)); };
    for (const std::string& line : m.AtomRecordList) {
        const std::string why = UnreadableAtomField(line);
        if (why.empty()) continue;
        for (size_t i = 0; i < m.PdbRecordList.size(); ++i)
            if (rest(m.PdbRecordList[i]) == rest(line) && UnreadableAtomField(m.PdbRecordList[i]) == why)
                return "Warning: Line " + IntToStr(int64_t(prep.FileLine(i))) + " of " + path + ": " + why;
        return {};
    }
    return {};
}

}  // namespace

void LoadPDB(Session& s) {
    s.Load.ShowHighlightOnLoad = false;
    const std::string path = s.Load.CurrentFileName;

    if (s.Verbose() && !path.empty()) s.log.Add("PDB File: " + path);

    if (!FileExists(path)) {
        if (!path.empty()) s.log.Add("Warning: File does not exist. : New PDB");
        CheckExternalPrograms(s);
        return;
    }

    // Read the whole file first: a file that is too large or cannot be read
    // leaves model, caption and folders as they were.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::string text;
    if (!ec && size > kMaxPdbFileBytes) {
        s.log.Add("Warning: File is too large to be loaded as a PDB file. : " + path);
        CheckExternalPrograms(s);
        return;
    }
    // A file with more atom records than a model holds is refused before its
    // text is read whole (it would cost many times the memory of the model).
    // Seven characters at least make an atom record and its line end.
    if (!ec && size > 7 * uintmax_t(MaxExtractableAtoms)) {
        const int64_t atoms = CountKeptAtomRecords(path);
        if (atoms > MaxExtractableAtoms) {
            s.log.Add("Warning: The atom records could not be read: " + IntToStr(atoms) +
                      " atom records exceed the limit of " + IntToStr(MaxExtractableAtoms) +
                      " atoms. No structure was loaded.");
            s.log.Add(kModelKept);
            CheckExternalPrograms(s);
            return;
        }
    }
    if (ec || !ReadWholeFile(path, text)) {
        s.log.Add("Warning: File cannot be read. : " + path);
        CheckExternalPrograms(s);
        return;
    }

    // From here the new model is built in place of the user's one, which comes
    // back whole when the file is refused or its rebuild fails. The file's
    // lines replace the record lists before anything reads them.
    LoadFrame frame(s, LoadFrame::Text::Refilled);
    s.Set.PDB = std::filesystem::path(path).parent_path().string();
    SetCaptionToFile(s, path);
    LogUnless(s, s.Rebuild.QuietReload, "---------------------New PDB File-----------------------");

    // The records are made straight from the text, which then goes to be
    // kept compressed: a thread of its own deflates it while the model is
    // built and drawn, and lets it go.
    PdbPreparation prep = PreparePdbText(text);
    s.Load.RawFileLines = CompressedText::Later(std::move(text));
    Molecule& m = s.Mol;
    m.PdbRecordList = std::move(prep.Records);
    if (prep.MissingResidueWarning) s.Rebuild.MissingResidueWarning = true;
    if (prep.MultiModel) m.MultiModelFound = true;
    for (const auto& line : prep.Messages) s.log.Add(line);

    if (!prep.HasAtoms) {
        frame.Refuse("Warning: Loaded file is not a PDB file!");
        s.log.Add(kModelKept);
        CheckExternalPrograms(s);
        return;
    }

    ClearBeforeConvert(s);
    const bool extracted = frame.RunLoadStep(
        [&] {
            ExtractPDBdata(s);
            ExtractHelix(s);
            ExtractSheet(s);
            ExtractTurn(s);
        },
        kInvalidFormat);
    if (!extracted) {
        s.prompt().Message(kInvalidFormat);
        s.log.Add(kModelKept);
        CheckExternalPrograms(s);
        return;
    }
    if (m.MaxAtmNum == 0) {
        frame.Refuse("MaxAtmNum = 0 : There is no atom.");
        s.log.Add(kModelKept);
        CheckExternalPrograms(s);
        return;
    }

    CloseLSV(s);
    ResetArrays(s);
    // A rebuild that stops at an atom line that does not read names its line
    // and field (the model's lists are the file's until the frame puts the
    // user's model back); one stopped by a value too wide says so itself.
    std::string unreadable;
    const bool built = frame.RunLoadStep(
        [&] {
            struct ByChemistry {
                bool& flag;
                explicit ByChemistry(bool& f) : flag(f) { flag = true; }
                ~ByChemistry() { flag = false; }
            } byChemistry(s.Rebuild.BondsByChemistry);
            try {
                BuildMoleculeFromPDB(s);
            } catch (const UnwritableValueError&) {
                throw;
            } catch (const InvalidFormatError&) {
                unreadable = UnreadableRecordLine(s.Mol, prep, path);
                throw;
            }
            if (s.Mol.MaxAtmNum == 0) throw std::runtime_error("no atom was built");
        },
        kInvalidFormat);
    if (!built) {
        s.prompt().Message(kInvalidFormat);
        if (!unreadable.empty()) s.log.Add(unreadable);
        s.log.Add(kModelKept);
        CheckExternalPrograms(s);
        return;
    }
    frame.Commit();
    s.Load.RawFileModelBuild = s.Rebuild.ModelBuild;
    s.Load.RawFileAtoms = s.Mol.MaxAtmNum;

    // A finding of the previous molecule's check is not this molecule's: the
    // window shows this load's own finding, after the check below.
    s.Rebuild.ShowDistanceWarningOnLoad = false;
    ResetProperties(s);
    ResetEditButtons(s);
    s.Menu.SetChecked("AlignFourAtoms1", false);
    ResetPreviousMolecule(s);

    // "Save" rewrites the file the model came from.
    BindSaveToLoadedFile(s, path);

    Molecule& mm = s.Mol;
    if (s.Menu.Enabled("SummarizeEnergyChangesDuring1") && !s.Menu.Enabled("IRCDataViewer1")) {
        if (!s.Rebuild.QuietReload) {
            CheckInteratomicDistance(s);
            if (s.Rebuild.ShowDistanceWarningOnLoad) s.Rebuild.Form123.Visible = true;
        }
        if (!mm.ResSeqPDB.empty()) {
            s.Menu.SetEnabled("HighlightPDBResidue", true);
            s.log.Add(std::string(87, '-'));
            s.log.Add("FMO Menu >> PDB Utilities >>");
            s.log.Add("Residue Sequence Viewer : Enabled");
        }
    }

    CheckExternalPrograms(s);
}

void New1Click(Session& s) {
    std::error_code ec;
    const bool folderExists = !s.Set.PDB.empty() && std::filesystem::is_directory(s.Set.PDB, ec);
    s.Load.CurrentFileName = s.prompt().OpenFileName("Load new PDB File", "PDB files ( *.pdb/*.ent )|*.pdb;*.PDB;*.ent;*ENT",
                                                folderExists ? s.Set.PDB : std::string());
    LoadPDB(s);
    s.FormPaint();
}

}  // namespace vx
