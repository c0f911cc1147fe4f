#pragma once
// The windows the program creates hidden at start, right after the main
// window and before a file named on the command line is loaded. The list is
// kept here, in creation order; each window's own work adds its row.
#include <QWidget>
#include <vector>

namespace vx {

class TMainForm;
class WindowHost;

struct ApplicationFormRow {
    const char* FormName;  // e.g. "Form13"
    QWidget* (*Create)(WindowHost& host);
};

const std::vector<ApplicationFormRow>& ApplicationForms();

// Creates every listed window, hidden, owned by the main window.
void CreateApplicationForms(TMainForm& main);

}  // namespace vx
