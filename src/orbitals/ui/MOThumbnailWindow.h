#pragma once
// The MO thumbnails of the multi display (TForm64 .. TForm83, forms "Form64"
// .. "Form83"): one window class for slot n (1..20), owned by the cube
// orbital viewer's window. Each draws its slot's lobes, then every atom and
// bond of the model, with the main view's zoom, rotation, projection and
// lobe display options, and is repainted by TMainForm.FormPaint right after
// the main view. A click shows its orbital in the main view; the close box
// hides it and clears its flag. It closes itself once its slot is closed or
// opened again.
#include "render/ui/SlotViewWindow.h"

namespace vx {

class WindowRegistry;

class TMOThumbnailWindow : public SlotViewWindow {
    Q_OBJECT
public:
    TMOThumbnailWindow(WindowHost& host, int n, QWidget* owner);
    int Slot() const { return n_; }
    bool Current() const override;

protected:
    void SlotClicked() override;
    void StorePlace(const QRect& outer) override;
    void SlotClosed() override;
};

// Opens thumbnail n as its slot now says (a window of an earlier opening
// of the slot goes).
void ShowMOThumbnail(WindowHost& host, int n);
void RegisterMOThumbnails(WindowRegistry& r);

}  // namespace vx
