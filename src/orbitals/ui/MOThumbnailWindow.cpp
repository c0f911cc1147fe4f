/*
 * Shows one slot of the multi display in a small window of its own and opens or replaces such
 * windows by slot number. The lobes, zoom and model are read from the session whenever a frame is
 * composed, while clicks, moves and closing are passed back to the slot. The generation taken at
 * construction tells whether the window still belongs to the slot's present opening.
 */
#include "orbitals/ui/MOThumbnailWindow.h"

#include <utility>

#include "orbitals/MultiMODisplay.h"
#include "render/ui/MirrorView.h"
#include "session/Session.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

// Slots count from 1 and the session's arrays from 0, so slot 1 reads element 0.
TMOThumbnailWindow::TMOThumbnailWindow(WindowHost& host, int n, QWidget* owner)
    : SlotViewWindow(host, owner, n, host.session().Orbitals.MultiMOThumbs[size_t(n - 1)].Generation,
                     QString::fromStdString(ThumbnailFormName(n)),
                     QString::fromStdString(host.session().Orbitals.MultiMOThumbs[size_t(n - 1)].Caption)) {
    const MOThumbnail& t = host.session().Orbitals.MultiMOThumbs[size_t(n - 1)];
    view_->Compose = [this](MirrorFrame& frame) {
        Session& s = host_.session();
        if (!Current()) return;  // a window on its way out draws the background only
        // With no model the frame is left as it came, so no lobes are drawn either.
        const DisplaySnapshot* model = MOThumbnailModel(s);
        if (!model) return;
        frame.Snapshot = model;
        frame.Lobes = &s.Scene.MultiMOLobes[size_t(n_ - 1)];
        frame.Zoom = s.View.Zoom;
        ListWholeSnapshot(*model, s.Elements, s.Set.Bond_Color, false, frame.List);
    };
    // The stored rectangle: outer top-left and outer size.
    Place(t.Place.Left, t.Place.Top, t.Place.Width, t.Place.Height, MirrorRegistry::ThumbnailSlot(n));
}

bool TMOThumbnailWindow::Current() const { return MOThumbnailCurrent(host_.session(), n_, generation_); }

void TMOThumbnailWindow::SlotClicked() { MOThumbnailClick(host_.session(), n_); }

void TMOThumbnailWindow::StorePlace(const QRect& outer) {
    // The stored place begins with top, then left: a window at x 300, y 40 is kept as {40, 300,
    // ...}. The constructor reads the fields by name.
    host_.session().Orbitals.MultiMOThumbs[size_t(n_ - 1)].Place = {outer.top(), outer.left(), outer.width(),
                                                                    outer.height()};
}

void TMOThumbnailWindow::SlotClosed() { MOThumbnailClose(host_.session(), n_); }

void ShowMOThumbnail(WindowHost& host, int n) {
    // The range tests must come first, as n = 0 would index far outside the array.
    if (n < 1 || n > kMOThumbnails || !host.session().Scene.MultiMOOpen[size_t(n - 1)]) return;
    // Owned by the cube viewer's window, which frees it with itself.
    QWidget* owner = host.HostWidget()->findChild<QWidget*>("Form31", Qt::FindDirectChildrenOnly);
    if (!owner) owner = host.HostWidget();
    const QString name = QString::fromStdString(ThumbnailFormName(n));
    // The search goes through all levels, since an older window may hang under the viewer or the
    // host. deleteLater frees it once control is back in the event loop; until then it is hidden
    // and shares its name with the new one.
    for (auto* w : host.HostWidget()->findChildren<TMOThumbnailWindow*>(name)) {
        if (w->Slot() != n) continue;
        w->View()->LeaveFormPaint();
        w->hide();
        w->deleteLater();
    }
    auto* w = new TMOThumbnailWindow(host, n, owner);
    w->show();
}

namespace {

// Turns the slot number into a plain function of the host, the shape AddForm is given.
template <int N>
void ShowThumbnail(WindowHost& host) {
    ShowMOThumbnail(host, N);
}

template <int... N>
void AddThumbnails(WindowRegistry& r, std::integer_sequence<int, N...>) {
    (r.AddForm(ThumbnailFormName(N + 1), ShowThumbnail<N + 1>), ...);
}

}  // namespace

// The sequence starts at 0, hence the N + 1 that registers slots from 1 up to kMOThumbnails.
void RegisterMOThumbnails(WindowRegistry& r) { AddThumbnails(r, std::make_integer_sequence<int, kMOThumbnails>{}); }

}  // namespace vx
