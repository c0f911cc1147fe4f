#pragma once
// "Gaussian Cube MO List " (TForm85): orbital cube files dropped on the list
// load together as one orbital set. The window owns this form; each window
// has its own list.
#include <string>
#include <vector>

namespace vx {

struct Session;

inline constexpr const char* kCubeListCaption = "Gaussian Cube MO List ";
inline constexpr const char* kCubeListHint = "Drag-and-drop Gaussian cube MO files here to add to the list.";
inline constexpr size_t kCubeListMax = 20;
inline constexpr size_t kCubeListPathMax = 260;

class CubeMOListForm {
public:
    explicit CubeMOListForm(Session& s) : s_(s) {}

    std::vector<std::string> ListBox1;  // the dropped paths, in order
    std::vector<bool> Selected;         // one per entry
    bool Button1Enabled = true, Button2Enabled = true;
    static constexpr const char* ButtonsWhy = "Waits for the files under way to load.";
    bool CubeListLoadFailed = false;  // the last "Load All" stopped
    bool Closed = false;

    // WMDropFiles: up to 20 entries in all, each path cut to 260 characters.
    void DropFiles(const std::vector<std::string>& paths);
    // "Delete Selected Item(s)".
    void Button2Click();
    // "Load All": the loader, the menu item enabled again, the window closed
    // unless the load stopped.
    void Button1Click();
    // The loader: every entry in list order into one orbital set.
    void GaussCubeMO_Multi();
    void FormClose();

private:
    // A stop: the entry selected, the message in a box, the load failed.
    void Stop(size_t i, const std::string& message);
    void Select(size_t i);

    Session& s_;
};

}  // namespace vx
