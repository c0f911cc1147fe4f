#pragma once
// "Cross Section Contour Map": the contour map of the cross section and the
// wire model of the bonds in its plane, as the pictures gnuplot drew them
// (each with its file name), beside the "Cross Section Controller" that made
// them.
#include <QString>

#include "session/ui/ToolWindow.h"

class QLabel;

namespace vx {

class TContourMapWindow : public ToolWindow {
    Q_OBJECT
public:
    explicit TContourMapWindow(WindowHost& host);
    // The two pictures (file paths; an empty path or a file that is no
    // picture shows a line saying so).
    void ShowPictures(const QString& map, const QString& wire);
    void Mirror() override {}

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
};

// The window the extraction asks for by its form name: the pictures of the
// open controller's last extraction, the window beside the controller (or
// centred on the screen without one).
void OpenContourMapWindow(WindowHost& host);

}  // namespace vx
