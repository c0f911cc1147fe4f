#pragma once
// "Cross Section Contour Map": the contour map of the cross section and the
// wire model of the bonds in its plane, as the pictures gnuplot drew them
// (each with its file name), beside the "Cross Section Controller" that made
// them.
#include <QString>
#include <string>

#include "session/ui/ToolWindow.h"

class QLabel;

namespace vx {

struct CrossSectionController;

class TContourMapWindow : public ToolWindow {
    Q_OBJECT
public:
    explicit TContourMapWindow(WindowHost& host);
    // The two pictures of the controller's last extraction (file paths; an
    // empty path or a file that is no picture shows a line saying so, and
    // after a refused or failed extraction that it drew none).
    void ShowPictures(const CrossSectionController* c);
    // Follows the open controller: a later extraction that drew nothing
    // empties the panes. Without a controller the pictures stay.
    void Mirror() override;
    // The two pictures made smaller (square, not below three quarters of
    // their size) where the window would be taller than the room below the
    // main window's menu bar on the screen it opens on, room left for a file
    // name of two lines under each: it then opens off the bar.
    void FitBelowMenuBar();

protected:
    void FormClose() override {}
    bool FormClosed() const override { return false; }

private:
    struct Pane {
        QLabel* Picture = nullptr;
        QLabel* File = nullptr;
    };
    static void Show(const Pane& pane, const QString& file, const QString& none);
    Pane map_, wire_;
    // What the panes show: the pictures and whether an extraction was asked for.
    std::string shownMap_, shownWire_;
    bool shownExtracted_ = false;
};

// The window the extraction asks for by its form name: the pictures of the
// open controller's last extraction, the window beside the controller (or
// centred on the screen without one).
void OpenContourMapWindow(WindowHost& host);

}  // namespace vx
