#pragma once
// The windows the program creates hidden at start, right after the main
// window and before a file named on the command line is loaded: those the
// areas register as startup forms, in registration order.
namespace vx {

class TMainForm;

// Creates every registered startup window, hidden, owned by the main window.
void CreateApplicationForms(TMainForm& main);

}  // namespace vx
