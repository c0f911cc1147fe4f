#pragma once
// The frame every structure reader runs in: the model the user has stays
// whole until the new one is complete.
//
// Opening a frame sets aside the user's model: the molecule (text, arrays,
// counts, coordinate sets), the raw file lines, the caption, the Save binding,
// the menu states and the per-load flags. The reader then parses into locals
// and builds the new model in the session as always. Commit() keeps the new
// model. A frame closed without Commit() - a refused file, a failed rebuild,
// an exception - puts the set-aside model back exactly as it was and repaints.
//
//     void LoadSomething(Session& s) {
//         LoadFrame frame(s);
//         ... parse the file into locals ...
//         if (bad) return frame.Refuse("Warning: ...");  // says why, model kept
//         ... fill s.Mol.PdbRecordList, extract, ResetArrays, BuildMoleculeFromPDB ...
//         frame.Commit();                                 // the new model stays
//         ... after-load reset ...
//     }
//
// RunLoadStep() wraps a step that may throw (the rebuild): a failure becomes a
// refusal with the reason in the worksheet.
#include <functional>
#include <memory>
#include <string>

namespace vx {

struct Session;

class LoadFrame {
public:
    // Refilled: the loader fills the model's record lists (PdbRecordList,
    // AtomRecordList, ConectStrings) and RawFileLines anew before anything
    // reads them, so they are set aside by moving instead of copying (the
    // model's lists are empty meanwhile).
    enum class Text { Kept, Refilled };
    explicit LoadFrame(Session& s, Text text = Text::Kept);
    ~LoadFrame();
    LoadFrame(const LoadFrame&) = delete;
    LoadFrame& operator=(const LoadFrame&) = delete;

    // The new model stays; the set-aside one is dropped.
    void Commit();
    // Refuses the file: `why` goes to the worksheet (when not empty) and the
    // set-aside model is back at once. The frame is closed afterwards.
    void Refuse(const std::string& why);
    // Runs `step`; an exception refuses the file with `why` followed by the
    // exception's text. True when the step ran through.
    bool RunLoadStep(const std::function<void()>& step, const std::string& why);
    // False once committed or refused.
    bool IsOpen() const { return kept_ != nullptr; }

private:
    struct Kept;
    void PutBack();

    Session& s_;
    std::unique_ptr<Kept> kept_;
};

}  // namespace vx
