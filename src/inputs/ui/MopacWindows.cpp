/*
 * Ties the form names Form61 and Form62 to the functions that open them.
 */
#include "inputs/ui/MopacWindows.h"

#include "inputs/ui/MopacWindow.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

void RegisterMopacWindows(WindowRegistry& r) {
    r.AddForm("Form61", ShowTForm61);
    r.AddForm("Form62", ShowTForm62);
}

}  // namespace vx
