#include "session/ui/ScreenPlacement.h"

#include "common/IniFile.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMainWindow>
#include <QMargins>
#include <QMoveEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif
#include <tuple>
#include <vector>

namespace vx {

namespace {

// A window that changes the main view hides at most one part in this many
// of it, where it can.
constexpr long long kHiddenParts = 4;

// A window opened while others that change the main view are shown leaves
// of each one's top edge (title bar and first row of controls) at least
// kEdgeSeen pixels across or half its height in sight, where some place
// does.
constexpr int kEdgeSeen = 48;
// The height of a window's first row of controls, below its caption.
constexpr int kFirstRow = 32;
// The step of the grid of places tried beside the usual ones while other
// windows that change the main view are shown.
constexpr int kGridStep = 16;

// The form name of the worksheet, which stands beside the main window.
constexpr const char* kWorksheet = "Form2";

// Set on a window once it has been placed at its first showing.
constexpr const char* kPlacedProperty = "vexilPlaced";

struct DesignedRow {
    const char* Form;
    int Left, Top;
};

// The windows with a designed place whose code leaves placing to the placer.
constexpr DesignedRow kDesignedPlaces[] = {
    {"Form33", 132, 109},   // "Cross Section Controller"
    {"Form34", 413, 308},   // "MCSCF Options"
    {"Form57", 411, 96},    // "Preview / Edit GAMESS Input"
    {"Form85", 6, 254},     // "Gaussian Cube MO List "
    {"Form124", 310, 364},  // "Add Hydrogen Atoms to Nucleic Acid PDB"
    {"Form152", 0, 0},      // "OpenGL Lights"
};

// The windows that change the main view while they are open: the viewers
// that play frames in it, and the windows whose controls repaint it at once
// (lights, view point, motion, styles, properties and colours, construction
// aids, highlights, orbitals and surfaces shown in it).
constexpr const char* kViewChangers[] = {
    "Form21",   // "Normal Mode of Vibration Viewer"
    "Form27",   // "IRC Data Viewer "
    "Form100",  // "Energy/Grad/Geometry Changes during Optimization"
    "Form50",   // "Gaussian Trajectory Viewer"
    "Form157",  // "Gamess MD Trajectory Viewer"
    "Form87",   // "PES Scan Data Viewer"
    "Form152",  // "OpenGL Lights"
    "Form18",   // "Adjust Position/Tilting Angles"
    "Form84",   // "View Point Controller"
    "Form141",  // "3D Lissajous Curve Parameters"
    "Form10",   // "Spinning Rate"
    "Form102",  // "Residue Sequence Viewer"
    "Form49",   // "Highlight Specified Atom"
    "Form121",  // "Closely Located Atoms"
    "Form155",  // "Tetrahedron Drawer"
    "Form165",  // "Box Drawer"
    "Form20",   // "Quaternary Structure Visibility"
    "Form128",  // "TQ Representation"
    "Form5",    // "Background Color"
    "Form6",    // "Atom Properties"
    "Form7",    // "Bond Properties"
    "Form11",   // "Graphics Quality"
    "Form15",   // "Molecular Surface Properties"
    "Form24",   // "Molecular Orbital Properties"
    "Form26",   // "Isosurface Properties"
    "Form35",   // "Arrow Properties"
    "Form56",   // "Label Properties"
    "Form151",  // "Mouse Picking Sensitivity"
    "Form19",   // "Move Atom"
    "Form22",   // the $VEC orbital viewer
    "Form31",   // the cube orbital viewer
    "Form25",   // "ElDens & ElPot Viewer"
    "Form33",   // "Cross Section Controller"
    "Form144",  // "Gaussian NBO/PAA Visualizer"
    "Form146",  // "Firefly NEDA/PAA Visualizer"
};

// Set on a window whose place is one the user stored.
constexpr const char* kStoredPlaceProperty = "vexilStoredPlace";
// Set on a window placed before the window manager framed it: the place of
// its frame, checked once, as the window manager first tells the frame.
constexpr const char* kFramePlaceProperty = "vexilFramePlace";
// Set on a shown window the program grew: the place of its frame, checked
// once, as the window manager answers the new size.
constexpr const char* kGrownPlaceProperty = "vexilGrownPlace";
// How long, in milliseconds, a window manager's answer to a size the program
// gave a shown window is awaited: a move it makes later is not an answer.
constexpr int kGrownAnswer = 500;
// Set on a window that changes the main view planned beneath one kept on
// top: the stacking is checked once it maps.
constexpr const char* kPlannedBeneathProperty = "vexilPlannedBeneath";
// Set on a window that changes the main view: the place of its frame the
// placer gave it (while it stands there, the user has not moved it).
constexpr const char* kViewPlaceProperty = "vexilViewPlace";
// How often, in milliseconds, and how many times after the placer put a
// shown window in place a shift of its frame is made up.
constexpr int kSettle = 100;
constexpr int kSettleChecks = 6;
// The largest shift, in pixels, made up so; a larger move is the user's.
constexpr int kSettleShift = 6;
// Set on a shown window while its frame settles: the place it is to stand
// at, the last the placer gave it.
constexpr const char* kSettlePlaceProperty = "vexilSettlePlace";
// Set while the placer itself moves a window's frame.
constexpr const char* kOwnMoveProperty = "vexilOwnMove";
// How long to wait, in milliseconds, between asking whether the window
// manager has framed a shown window, and how often to ask.
constexpr int kFramePoll = 20;
constexpr int kFramePolls = 150;
// The thickest side of a frame taken for one.
constexpr int kMostFrame = 64;

// The frame a window manager draws around a window (title bar and borders),
// as it drew it around the last window it framed, one for windows of a fixed
// size and one for the others (those have a grip to size them by); none
// without a window manager.
QMargins& LearntFrame(bool fixedSize) {
    static QMargins margins[2];
    return margins[fixedSize];
}

// Whether a window manager runs on the X display the program shows on: one
// that keeps to the desktop conventions names its check window on the root
// window. Asked once: the desktop's window manager starts before programs.
bool WindowManagerRuns() {
    static const bool runs = [] {
#if QT_CONFIG(xcb)
        const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c) return false;
        const char* name = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, (uint16_t)std::strlen(name), name), nullptr);
        if (!atom) return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_get_property_reply_t* check = atom->atom == XCB_ATOM_NONE
                                              ? nullptr
                                              : xcb_get_property_reply(
                                                    c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
                                                    nullptr);
        const bool named = check && xcb_get_property_value_length(check) >= 4;
        std::free(check);
        std::free(atom);
        return named;
#else
        return false;
#endif
    }();
    return runs;
}

// The frame the window manager drew around the shown window `w`, as it
// tells its extents; none before it has framed it, or without a window
// manager (what Qt reckons then while the window is moved is no frame).
QMargins WindowManagerFrame(const QWidget* w) {
    const QWindow* handle = w->windowHandle();
    if (!WindowManagerRuns() || !handle || !w->isVisible()) return {};
    const QMargins m = handle->frameMargins();
    // While it reparents the window into its frame, what the server tells
    // may be no frame at all: a title bar and borders are a few dozen pixels.
    const auto likely = [](int side) { return side >= 0 && side <= kMostFrame; };
    return likely(m.left()) && likely(m.top()) && likely(m.right()) && likely(m.bottom()) ? m : QMargins();
}

// Whether the window manager has framed `w`.
bool Framed(const QWidget* w) { return !WindowManagerFrame(w).isNull(); }

// The frame around `w`: the window manager's once it has framed it, else
// the one it drew around the windows like it before, else around the
// others.
QMargins FrameMargins(const QWidget* w) {
    const bool fixed = w->minimumSize() == w->maximumSize();
    if (const QMargins m = WindowManagerFrame(w); !m.isNull()) return LearntFrame(fixed) = m;
    return LearntFrame(fixed).isNull() ? LearntFrame(!fixed) : LearntFrame(fixed);
}

// The frame of `w` on the screen, title bar and borders included; without
// a window manager, as Qt has it.
QRect FrameOf(const QWidget* w) {
    return WindowManagerRuns() ? w->geometry().marginsAdded(FrameMargins(w)) : w->frameGeometry();
}

// Notes that the frame of `w`, not framed yet or framed but not yet checked,
// is to stand at `at`: it is checked once, as the window manager first tells
// the frame.
void ExpectFrameAt(QWidget* w, QPoint at) {
    if (!WindowManagerRuns() || (Framed(w) && !w->property(kFramePlaceProperty).isValid())) return;
    w->setProperty(kFramePlaceProperty, at);
}

// Whether the window manager keeps a window that asks to stay on top above
// the windows mapped after it: taken for so until a window planned beneath
// such a one is seen mapped above it (fluxbox raises every window it maps).
bool& OnTopKept() {
    static bool kept = true;
    return kept;
}

// Whether a mouse button is held down on the X display: the user is
// dragging or sizing a window (the window manager moves it meanwhile).
bool ButtonHeld() {
#if QT_CONFIG(xcb)
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
    const bool held = pointer && (pointer->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3));
    std::free(pointer);
    return held;
#else
    return false;
#endif
}

// Moves `w` so that its frame's top-left corner stands at `at`. move() on a
// window Qt has made places its frame where the frame is known, the window
// itself where it is not yet: the frame learnt makes up the difference.
// Before Qt makes the window, the place reaches the window manager with it,
// as one the program asks for (the position of its size hints), so that it
// maps the window there instead of placing it itself.
void MoveFrame(QWidget* w, QPoint at) {
    // Before Qt makes it, a window's place is its frame's; without a window
    // manager there is no frame.
    if (!w->testAttribute(Qt::WA_WState_Created) || !WindowManagerRuns()) return w->move(at);
    const QMargins m = FrameMargins(w);
    w->setProperty(kOwnMoveProperty, true);
    w->move(at + QPoint(m.left(), m.top()) - (w->geometry().topLeft() - w->pos()));
    w->setProperty(kOwnMoveProperty, QVariant());
    ExpectFrameAt(w, at);
    // Settling, it settles at its new place.
    if (w->property(kSettlePlaceProperty).isValid()) w->setProperty(kSettlePlaceProperty, at);
}

// Where the window manager put the frame of `w` elsewhere than `at`, the
// place the program gave it, and no mouse button is held (the user is not
// moving it): it moves there, once.
void CorrectFramePlace(QWidget* w, QPoint at) {
    if (FrameOf(w).topLeft() != at && !ButtonHeld()) MoveFrame(w, at);
}

// Whether two places are the same but for the few pixels a window
// system may shift a window by.
bool Near(QPoint a, QPoint b) {
    constexpr int kNear = 3;
    return std::abs(a.x() - b.x()) < kNear && std::abs(a.y() - b.y()) < kNear;
}

QPoint OntoArea(QPoint at, const QSize& size, const QRect& area);

// The frame of the shown window `w` is to stand at `at`: where the window
// manager has shifted it by a few pixels a moment later (fluxbox does, as
// it settles a frame, the later the busier the machine), it is asked for its
// place again, checked `checks` times kSettle apart; a larger move is the
// user's, and ends the checks; one the placer makes meanwhile (MoveFrame) is
// the place it settles at. The place is pulled onto the area as the frame is
// at each check: a window grown meanwhile stays on the area, and one pulled
// up or across while the window manager told a frame it was still drawing
// (fluxbox's extents are a few pixels off for a moment as it frames a
// window) goes back once the frame is drawn.
void AwaitSettling(QWidget* w, QPoint at, int checks) {
    w->setProperty(kSettlePlaceProperty, at);
    QTimer::singleShot(kSettle, w, [w, checks] {
        const QVariant place = w->property(kSettlePlaceProperty);
        if (!place.isValid()) return;
        const QRect frame = FrameOf(w);
        const QPoint at =
            w->screen() ? OntoArea(place.toPoint(), frame.size(), w->screen()->availableGeometry()) : place.toPoint();
        const QPoint d = frame.topLeft() - at;
        const bool shifted = !d.isNull() && std::abs(d.x()) <= kSettleShift && std::abs(d.y()) <= kSettleShift;
        // Moved farther (by the user), hidden, or the checks over: done.
        if (!w->isVisible() || !Framed(w) || ButtonHeld() || (!d.isNull() && !shifted) || checks <= 1) {
            w->setProperty(kSettlePlaceProperty, QVariant());
            if (shifted && w->isVisible() && !ButtonHeld()) MoveFrame(w, at);
            return;
        }
        if (shifted) MoveFrame(w, at);
        AwaitSettling(w, place.toPoint(), checks - 1);
    });
}

// Moves the shown window `w` so that its frame stands at `at`, a shift the
// window manager makes of it made up.
void MoveFrameAnswered(QWidget* w, QPoint at) {
    MoveFrame(w, at);
    if (WindowManagerRuns() && Framed(w)) AwaitSettling(w, at, kSettleChecks);
}

int Clamped(int at, int length, int low, int span) {
    return length >= span ? low : std::clamp(at, low, low + span - length);
}

QPoint OntoArea(QPoint at, const QSize& size, const QRect& area) {
    return {Clamped(at.x(), size.width(), area.left(), area.width()),
            Clamped(at.y(), size.height(), area.top(), area.height())};
}

// The area of `part` that `window` lies over.
long long Covered(const QRect& window, const QRect& part) {
    const QRect both = window.intersected(part);
    return both.isEmpty() ? 0 : (long long)both.width() * both.height();
}

bool Taken(const QWidget* w, QPoint at) {
    for (const QWidget* o : QApplication::topLevelWidgets())
        if (o != w && o->isVisible() && IsProgramWindow(o) && Near(FrameOf(o).topLeft(), at)) return true;
    return false;
}

// Gives `w` the size `size`; a window of fixed size stays fixed at it.
void Resize(QWidget* w, const QSize& size) {
    if (size == w->size()) return;
    if (w->minimumSize() == w->maximumSize()) {
        w->setFixedSize(size);
    } else {
        w->setMinimumSize(w->minimumSize().boundedTo(size));
        w->setMaximumSize(w->maximumSize().expandedTo(size));
        w->resize(size);
    }
}

// The places a window of `size` that changes the main view may take by the
// main window whose parts are `m`, pulled onto `area`: first the usual ones
// (the earlier is kept where two are as good): its own, beside the main
// window to the right and the left, against the area's left and right edges
// level with it, below and above it. Then every pairing of the edges that bound where it
// may stand across and down (the area's, the menu bar's, the view's and
// the main window's with the gap): the part of the view a rectangle hides
// is the product of its overlaps across and down, each least at an end of
// the span the rectangle may move in (on the area, on one side of the menu
// bar), so the least there is lies among these. While other such windows
// are shown, their edges join those, and a grid over the whole area.
std::vector<QPoint> ViewWindowPlaces(const MainWindowParts& m, const QSize& size, const QRect& area,
                                     std::optional<QPoint> own, const std::vector<OpenViewWindow>& open) {
    const QRect& f = m.Frame;
    const QRect& b = m.MenuBar;
    const QRect& v = m.View;
    const int w = size.width(), h = size.height();
    std::vector<QPoint> places;
    if (own) places.push_back(*own);
    places.insert(places.end(), {{f.right() + 1 + kBesideGap, f.top()},
                                 {f.left() - kBesideGap - w, f.top()},
                                 {area.left(), f.top()},
                                 {area.right() + 1 - w, f.top()},
                                 {f.left(), f.bottom() + 1 + kBesideGap},
                                 {f.left(), f.top() - kBesideGap - h}});
    std::vector<int> xs{area.left(),  area.right() + 1 - w, b.left() - w,              b.right() + 1,
                        v.left() - w, v.right() + 1,        f.left() - kBesideGap - w, f.right() + 1 + kBesideGap};
    std::vector<int> ys{area.top(),   area.bottom() + 1 - h, b.top() - h,              b.bottom() + 1,
                        v.top() - h,  v.bottom() + 1,        f.top() - kBesideGap - h, f.bottom() + 1 + kBesideGap};
    if (!open.empty()) {
        for (const OpenViewWindow& o : open) {
            const QRect& r = o.Frame;
            xs.insert(xs.end(), {r.left() - w, r.right() + 1, r.left() + kEdgeSeen, r.right() + 1 - kEdgeSeen - w});
            ys.insert(ys.end(), {r.top() - h, r.bottom() + 1, r.top() + o.Caption, r.top() + o.Caption + kFirstRow,
                                 r.top() + r.height() / 4});
        }
        for (int x = area.left(); x < area.right() + 1 - w; x += kGridStep) xs.push_back(x);
        for (int y = area.top(); y < area.bottom() + 1 - h; y += kGridStep) ys.push_back(y);
    }
    for (const int x : xs)
        for (const int y : ys) places.push_back({x, y});
    for (QPoint& p : places) p = OntoArea(p, size, area);
    return places;
}

// The area that the rectangles `parts` cover together.
long long CoveredTogether(const std::vector<QRect>& parts) {
    if (parts.empty()) return 0;
    if (parts.size() == 1) return (long long)parts[0].width() * parts[0].height();
    std::vector<int> xs, ys;
    for (const QRect& r : parts) {
        xs.insert(xs.end(), {r.left(), r.right() + 1});
        ys.insert(ys.end(), {r.top(), r.bottom() + 1});
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    long long covered = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j)
            for (const QRect& r : parts)
                if (r.contains(xs[i], ys[j])) {
                    covered += (long long)(xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
                    break;
                }
    return covered;
}

// Whether the window `above` leaves the top edge of the one beneath it,
// whose frame is `beneath` and title bar `caption` high, in sight (where it
// can be taken, raised and moved): enough of it across, half its height,
// or its whole title bar.
bool LeavesTopEdgeSeen(const QRect& above, const QRect& beneath, int caption) {
    const QRect topEdge(beneath.left(), beneath.top(), beneath.width(), caption + kFirstRow);
    const QRect edge = above.intersected(topEdge);
    return edge.isEmpty() || topEdge.width() - edge.width() >= kEdgeSeen || 2 * edge.height() <= topEdge.height() ||
           (caption > 0 && edge.top() >= topEdge.top() + caption);
}

// The share, in millionths, of the window `beneath` that `above` hides.
long long HiddenShare(const QRect& above, const QRect& beneath) {
    return Covered(above, beneath) * 1'000'000 / ((long long)beneath.width() * beneath.height());
}

// Where the part `part` of a shown window stands on the screen; empty where
// it is not shown. Reckoned from its window's place as the program last
// gave it: mapToGlobal() follows the place the X server last told, which
// lags a move the program has just asked for (the main window moved back
// as a window closes, before the window manager has answered).
QRect PartOnScreen(const QWidget* part) {
    if (!part || !part->isVisible()) return {};
    const QWidget* top = part->window();
    return QRect(top->geometry().topLeft() + part->mapTo(top, QPoint(0, 0)), part->size());
}

// The main window's menu bar on the screen with the title bar above it (the
// main window is taken and moved by it): what other windows leave free.
QRect MenuBarOnScreen(const QWidget* mainWindow) {
    const auto* main = qobject_cast<const QMainWindow*>(mainWindow ? mainWindow->window() : nullptr);
    const QRect bar = PartOnScreen(main ? main->menuWidget() : nullptr);
    if (bar.isEmpty()) return bar;
    const int top = FrameOf(main).top();
    return QRect(bar.left(), top, bar.width(), bar.bottom() + 1 - top);
}

}  // namespace

std::vector<const QWidget*> StackingOrder() {
    std::vector<const QWidget*> order;
#if QT_CONFIG(xcb)
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return order;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // A window manager lists the windows it frames as it stacks them; without
    // one they are the root window's children, listed from the bottom up.
    std::vector<xcb_window_t> ids;
    if (WindowManagerRuns()) {
        const char* name = "_NET_CLIENT_LIST_STACKING";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, (uint16_t)std::strlen(name), name), nullptr);
        xcb_get_property_reply_t* list =
            atom && atom->atom != XCB_ATOM_NONE
                ? xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 4096), nullptr)
                : nullptr;
        if (list) {
            const auto* first = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
            ids.assign(first, first + xcb_get_property_value_length(list) / sizeof(xcb_window_t));
        }
        std::free(list);
        std::free(atom);
    } else if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
        const xcb_window_t* first = xcb_query_tree_children(tree);
        ids.assign(first, first + xcb_query_tree_children_length(tree));
        std::free(tree);
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const xcb_window_t id : ids)
        for (const QWidget* w : windows)
            if (w->isVisible() && IsProgramWindow(w) && w->testAttribute(Qt::WA_WState_Created) &&
                w->internalWinId() == id)
                order.push_back(w);
#endif
    return order;
}

bool IsProgramWindow(const QWidget* w) {
    if (!w || !w->isWindow()) return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

std::optional<QPoint> DesignedPlace(std::string_view formName) {
    for (const DesignedRow& row : kDesignedPlaces)
        if (formName == row.Form) return QPoint(row.Left, row.Top);
    return std::nullopt;
}

bool ChangesMainView(std::string_view formName) {
    for (const char* form : kViewChangers)
        if (formName == form) return true;
    return false;
}

ViewWindowLayout ViewWindowPlace(const MainWindowParts& main, const QSize& size, const QRect& area,
                                 std::optional<QPoint> own, const std::vector<OpenViewWindow>& open, int caption) {
    const QRect& frame = main.Frame;
    const long long viewArea = (long long)main.View.width() * main.View.height();
    const std::optional<QPoint> ownAt = own ? std::optional(OntoArea(*own, size, area)) : std::nullopt;
    // The cost of a layout, the lesser the better, compared in this order:
    // the menu bar covered, the top edges hidden of the windows beneath
    // others, more than a quarter of the view hidden, then, where it is, how
    // much of it; the main window moved, how far it moved (across counted
    // twice), how much of the windows beneath others hidden (in millionths
    // of each), the window away from its own place (where it keeps to the
    // quarter), how much of the view hidden.
    using Cost = std::tuple<long long, int, bool, long long, bool, int, long long, bool, long long>;
    std::optional<Cost> least;
    ViewWindowLayout best{frame.topLeft(), frame.topLeft()};
    std::vector<QRect> overView;
    // The layouts with the main window at `mainAt`, the window at the places
    // `only` where given.
    auto consider = [&](QPoint mainAt, const std::vector<QPoint>* only = nullptr) {
        const QPoint moved = mainAt - frame.topLeft();
        const MainWindowParts there{frame.translated(moved), main.MenuBar.translated(moved),
                                    main.View.translated(moved), {}};
        // What the open windows hide of the main window there, and the
        // windows over it where it moves under them.
        long long openOverBar = 0;
        std::vector<QRect> openOverView;
        auto hides = [&](const QRect& r) {
            openOverBar += Covered(r, there.MenuBar);
            if (const QRect v = r.intersected(there.View); !v.isEmpty()) openOverView.push_back(v);
        };
        for (const OpenViewWindow& o : open) hides(o.Frame);
        if (!moved.isNull())
            for (const QRect& r : main.Over) hides(r);
        const std::vector<QPoint> places =
            only ? *only : ViewWindowPlaces(there, size, area, moved.isNull() ? own : std::nullopt, open);
        for (const QPoint& p : places) {
            const QRect window(p, size);
            overView = openOverView;
            if (const QRect r = window.intersected(there.View); !r.isEmpty()) overView.push_back(r);
            const long long hidden = CoveredTogether(overView);
            const bool over = hidden * kHiddenParts > viewArea;
            int edgesHidden = 0;
            long long beneathHidden = 0;
            for (const OpenViewWindow& o : open) {
                edgesHidden += o.Above ? !LeavesTopEdgeSeen(o.Frame, window, caption)
                                       : !LeavesTopEdgeSeen(window, o.Frame, o.Caption);
                beneathHidden += o.Above ? HiddenShare(o.Frame, window) : HiddenShare(window, o.Frame);
            }
            // Its own place counts only where it keeps to the quarter; past
            // the quarter the least hidden view comes before the main
            // window's place.
            const Cost cost{Covered(window, there.MenuBar) + openOverBar,
                            edgesHidden,
                            over,
                            over ? hidden : 0,
                            !moved.isNull(),
                            2 * std::abs(moved.x()) + std::abs(moved.y()),
                            beneathHidden,
                            !over && (!moved.isNull() || p != ownAt),
                            hidden};
            if (!least || cost < *least) {
                least = cost;
                best = {p, mainAt};
            }
        }
    };
    consider(frame.topLeft());

    // The main window moves only where no place of the window with it where
    // it stands leaves the menu bar free, the top edges in sight and at most
    // a quarter of the view hidden. Where it goes: the two side by side or
    // one above the other, the pair moved as one onto the area (the least it
    // has to; where the area is too small for the pair, each stands against
    // its own edge), across, down or both; or beside the window standing
    // against an edge of the area, or its menu bar just clear of the window
    // there or of an open window.
    const auto keeps = [&] { return std::get<0>(*least) == 0 && std::get<1>(*least) == 0 && !std::get<2>(*least); };
    if (keeps()) {
        best.Kept = true;
        return best;
    }
    auto along = [&](bool windowFirst, int mainAt, int mainLength, int windowLength, int low, int span) {
        const int pair = mainLength + kBesideGap + windowLength;
        const int mainOffset = windowFirst ? windowLength + kBesideGap : 0;
        const int start = Clamped(mainAt - mainOffset, pair, low, span);
        return Clamped(start + mainOffset, mainLength, low, span);
    };
    const int w = size.width(), h = size.height();
    // The menu bar's bottom below the frame's top.
    const int barDepth = main.MenuBar.bottom() + 1 - frame.top();
    std::vector<int> xs{frame.left()}, ys{frame.top()};
    for (const bool windowFirst : {false, true}) {
        xs.push_back(along(windowFirst, frame.left(), frame.width(), w, area.left(), area.width()));
        ys.push_back(along(windowFirst, frame.top(), frame.height(), h, area.top(), area.height()));
    }
    for (const int x : {area.left(), area.right() + 1 - w})
        xs.insert(xs.end(), {x + w + kBesideGap, x - kBesideGap - frame.width()});
    for (const int y : {area.top(), area.bottom() + 1 - h})
        ys.insert(ys.end(), {y + h, y + h + kBesideGap, y - barDepth, y - kBesideGap - frame.height()});
    for (const OpenViewWindow& o : open) {
        xs.insert(xs.end(), {o.Frame.right() + 1, o.Frame.left() - frame.width()});
        ys.insert(ys.end(), {o.Frame.bottom() + 1, o.Frame.top() - barDepth});
    }
    std::vector<QPoint> mains;
    for (const int x : xs)
        for (const int y : ys) {
            const QPoint at = OntoArea({x, y}, frame.size(), area);
            if (at != frame.topLeft() && std::find(mains.begin(), mains.end(), at) == mains.end()) mains.push_back(at);
        }
    for (const QPoint& at : mains) consider(at);
    // Then back up or down towards where it stood, the window where it is,
    // as far as the layout stays within the rules: the least move up or down
    // that does (a move across keeps to the places above).
    if (const QPoint to = best.Main - frame.topLeft(); to.y() != 0) {
        const std::vector<QPoint> at{best.Window};
        for (int dy = std::abs(to.y()) - 1; dy > 0; --dy)
            consider(frame.topLeft() + QPoint(to.x(), to.y() > 0 ? dy : -dy), &at);
    }
    best.Kept = keeps();
    return best;
}

QPoint OffMenuBar(const QRect& menuBar, QPoint at, const QSize& size, const QRect& area) {
    if (menuBar.isEmpty() || !QRect(at, size).intersects(menuBar)) return at;
    // Clear of the menu bar it lies wholly to one side of it: the least move
    // to a side, across or down alone or both, among these.
    const int xs[] = {at.x(), menuBar.left() - size.width(), menuBar.right() + 1, area.left(),
                      area.right() + 1 - size.width()};
    const int ys[] = {at.y(), menuBar.top() - size.height(), menuBar.bottom() + 1, area.top(),
                      area.bottom() + 1 - size.height()};
    std::optional<QPoint> nearest;
    for (const int x : xs)
        for (const int y : ys) {
            const QPoint p = OntoArea({x, y}, size, area);
            if (QRect(p, size).intersects(menuBar)) continue;
            if (!nearest || (p - at).manhattanLength() < (*nearest - at).manhattanLength()) nearest = p;
        }
    return nearest.value_or(at);
}

void MarkStoredPlace(QWidget* w) { w->setProperty(kStoredPlaceProperty, true); }

void MoveToKeptPlace(QWidget* w, QPoint at, const IniFile& ini, std::string_view section, std::string_view key) {
    w->move(at);
    if (ini.ValueExists(section, key)) MarkStoredPlace(w);
}

QPoint FreePlace(const QWidget* w, QPoint at, const QRect& area, const QRect& menuBar) {
    const QSize size = FrameOf(w).size();
    const QPoint start = OntoArea(at, size, area);
    // A step that would take it over the menu bar, where it did not lie, is
    // passed over.
    const bool overBar = QRect(start, size).intersects(menuBar);
    QPoint p = start;
    std::optional<QPoint> free;
    // Bounded: a window as large as the screen has only one place.
    for (int step = 0; step < 64; ++step) {
        if (!Taken(w, p)) {
            if (overBar || !QRect(p, size).intersects(menuBar)) return p;
            if (!free) free = p;
        }
        QPoint next = p + QPoint(kCascadeStep, kCascadeStep);
        if (next.x() + size.width() > area.right() + 1) next.setX(area.left());
        if (next.y() + size.height() > area.bottom() + 1) next.setY(area.top());
        p = OntoArea(next, size, area);
        // Back at the top over the bar: below it instead, where it fits.
        if (const QPoint below = OntoArea({p.x(), menuBar.bottom() + 1}, size, area);
            !overBar && QRect(p, size).intersects(menuBar) && !QRect(below, size).intersects(menuBar))
            p = below;
    }
    return free.value_or(p);
}

QPoint BesidePlace(const QRect& opener, const QSize& size, const QRect& area) {
    const int right = opener.right() + 1 + kBesideGap;
    if (right + size.width() <= area.right() + 1) return {right, opener.top()};
    const int left = opener.left() - kBesideGap - size.width();
    if (left >= area.left()) return {left, opener.top()};
    return {opener.center().x() - size.width() / 2, opener.center().y() - size.height() / 2};
}

WindowPlacer::WindowPlacer(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow) {
    qApp->installEventFilter(this);
}

bool WindowPlacer::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Show && o->isWidgetType() && !static_cast<QShowEvent*>(e)->spontaneous()) {
        auto* w = static_cast<QWidget*>(o);
        if (IsProgramWindow(w)) Place(w);
    } else if (e->type() == QEvent::Close && o->isWidgetType()) {
        // Closed before the window manager told where it framed it, it
        // keeps the place it was given (not one the window manager passed
        // through as it mapped it), to keep and open at again.
        auto* w = static_cast<QWidget*>(o);
        if (const QVariant at = w->property(kFramePlaceProperty); w->isWindow() && at.isValid() && WindowManagerRuns()) {
            if (FrameOf(w).topLeft() != at.toPoint()) MoveFrame(w, at.toPoint());
            w->setProperty(kFramePlaceProperty, QVariant());
        }
    } else if (e->type() == QEvent::Hide && o->isWidgetType() && !static_cast<QHideEvent*>(e)->spontaneous()) {
        Closed(static_cast<QWidget*>(o));
    } else if (e->type() == QEvent::Expose && o->isWindowType() && WindowManagerRuns()) {
        // Shown, and framed where there is a window manager: at its place,
        // frame and all on the area.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == o && w->property(kPlacedProperty).toBool()) WhenFramed(w, kFramePolls);
    } else if (e->type() == QEvent::Move && o->isWidgetType() && !e->spontaneous() && WindowManagerRuns()) {
        // Moved by the program's own code before its frame was checked: that
        // is its place now, as it was framed; moved once framed, nothing is
        // checked.
        auto* w = static_cast<QWidget*>(o);
        if (w->isWindow() && w->property(kFramePlaceProperty).isValid() && !w->property(kOwnMoveProperty).toBool())
            w->setProperty(kFramePlaceProperty, Framed(w) ? QVariant() : QVariant(FrameOf(w).topLeft()));
    } else if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && o->isWidgetType() &&
               e->spontaneous() && WindowManagerRuns()) {
        // The window manager moved or sized a window: the user's hand (a
        // drag, a border pulled) or its answer to the program's asking. A
        // move made while a mouse button is held is the user's, and the
        // program's place gives way to it; the answer to a size the program
        // gave is checked once.
        auto* w = static_cast<QWidget*>(o);
        if (w->isWindow() && w->property(kFramePlaceProperty).isValid() && ButtonHeld())
            w->setProperty(kFramePlaceProperty, QVariant());
        if (const QVariant at = w->property(kGrownPlaceProperty); w->isWindow() && at.isValid() && Framed(w)) {
            w->setProperty(kGrownPlaceProperty, QVariant());
            CorrectFramePlace(w, at.toPoint());
        }
    } else if (e->type() == QEvent::Resize && o->isWidgetType()) {
        // The program sized a shown window (more controls shown): back onto
        // the area, and where the window manager moves it as it answers, it
        // stays where it was kept.
        auto* w = static_cast<QWidget*>(o);
        if (w->isVisible() && IsProgramWindow(w) && w->property(kPlacedProperty).toBool()) {
            Keep(w);
            if (WindowManagerRuns() && Framed(w)) {
                w->setProperty(kGrownPlaceProperty, FrameOf(w).topLeft());
                QTimer::singleShot(kGrownAnswer, w, [w] { w->setProperty(kGrownPlaceProperty, QVariant()); });
            }
        }
    }
    return false;
}

void WindowPlacer::WhenFramed(QWidget* w, int polls) {
    // Once placed, the window is checked once; after that its place is the
    // user's to change.
    const QVariant at = w->property(kFramePlaceProperty);
    if (!w->isVisible() || !at.isValid()) return;
    if (!Framed(w)) {
        // The window manager may tell the frame's extents after the window
        // shows: asked again a moment later, for a few seconds at most.
        if (polls > 0) QTimer::singleShot(kFramePoll, w, [this, w, polls] { WhenFramed(w, polls - 1); });
        return;
    }
    // Qt takes the frame's extents into the window's place (pos(),
    // frameGeometry(), move()) on a move; framed where it was asked to
    // stand, it has none.
    QMoveEvent unmoved(w->geometry().topLeft(), w->geometry().topLeft());
    QCoreApplication::sendEvent(w->windowHandle(), &unmoved);
    w->setProperty(kFramePlaceProperty, QVariant());
    // Planned beneath a window kept on top, it may have mapped above it.
    const QPoint place = StackedAsPlanned(w, kFramePolls) ? at.toPoint() : w->property(kViewPlaceProperty).toPoint();
    // Mapped elsewhere (framed otherwise than the windows before, or placed
    // by the window manager itself): moved there, once; a pixel's shift the
    // window manager makes as it settles the frame (fluxbox) is answered once
    // too.
    CorrectFramePlace(w, place);
    AwaitSettling(w, place, kSettleChecks);
    Keep(w);
}

bool WindowPlacer::StackedAsPlanned(QWidget* w, int polls) {
    if (!w->isVisible() || !w->property(kPlannedBeneathProperty).toBool()) return true;
    const std::vector<const QWidget*> stack = StackingOrder();
    const auto level = [&](const QWidget* x) { return std::find(stack.begin(), stack.end(), x) - stack.begin(); };
    if (level(w) == qsizetype(stack.size())) {
        // Not listed by the window manager yet: asked again a moment later.
        if (polls > 0)
            QTimer::singleShot(kFramePoll, w, [this, w, polls] {
                if (!StackedAsPlanned(w, polls - 1) && !ButtonHeld()) MoveFrameAnswered(w, w->property(kViewPlaceProperty).toPoint());
            });
        return true;
    }
    w->setProperty(kPlannedBeneathProperty, QVariant());
    for (const QWidget* o : stack)
        if (o != w && ChangesMainView(o->objectName().toStdString()) &&
            o->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && level(o) < level(w))
            OnTopKept() = false;
    if (OnTopKept()) return true;
    // The window manager does not keep such windows on top: the window is
    // placed again as the one above.
    const QPoint place = PlanViewWindow(w, FrameOf(w).topLeft());
    w->setProperty(kViewPlaceProperty, place);
    if (move_ && std::find(move_->Windows.begin(), move_->Windows.end(), w) == move_->Windows.end())
        move_->Windows.emplace_back(w);
    return false;
}

QWidget* WindowPlacer::Opener(const QWidget* w) const {
    auto usable = [w](QWidget* o) { return o && o != w && o->isVisible() && IsProgramWindow(o); };
    if (QWidget* active = QApplication::activeWindow(); usable(active)) return active;
    if (QWidget* holder = w->parentWidget(); holder && usable(holder->window())) return holder->window();
    return main_;
}

void WindowPlacer::Place(QWidget* w) {
    const QScreen* screen = MainWindowScreen(main_);
    if (!screen) return;
    const QRect area = screen->availableGeometry();

    // A window smaller than its controls need grows to their size, as far
    // as the screen allows; one larger than the screen shrinks to it, frame
    // and all.
    const QSize room = area.size().shrunkBy(FrameMargins(w));
    const QSize need = w->minimumSizeHint();
    if (need.isValid()) Resize(w, w->size().expandedTo(need.boundedTo(room)));
    Resize(w, w->size().boundedTo(room));

    // A place of its own (where its frame stands) at the very corner of the
    // screen is a place never set (a settings key of 0, a slot without a
    // place), not a choice.
    const bool ownPlace = w->testAttribute(Qt::WA_Moved) && w->pos() != area.topLeft();
    QPoint at = w->pos();
    const std::string name = w->objectName().toStdString();
    // The frames as the window manager draws them: every place below is a
    // frame's.
    const QSize frame = FrameOf(w).size();
    // The main window's place is the one its settings give (pulled onto
    // the area below), wherever that is. A window that changes the main
    // view is placed at each showing: the main window may stand elsewhere
    // since.
    const bool changesView = w != main_ && ChangesMainView(name);
    const bool choose = !w->property(kPlacedProperty).toBool() && w != main_;
    if (changesView) {
        // The user moved the main window since such a window moved it: it
        // is the user's place now.
        if (move_ && !Near(main_->pos(), move_->Moved)) move_.reset();
        // Its own place: the one it took itself, else its designed one, else,
        // at its first showing, beside the window that opened it.
        std::optional<QPoint> own;
        if (ownPlace) own = w->pos();
        else if (choose) own = DesignedPlace(name);
        if (!own && choose) own = BesidePlace(FrameOf(Opener(w)), frame, area);
        at = PlanViewWindow(w, own);
        if (move_) move_->Windows.emplace_back(w);
    } else if (choose) {
        // A place it took itself stays.
        if (!ownPlace) {
            const QRect opener = FrameOf(Opener(w));
            if (const auto designed = DesignedPlace(name))
                at = *designed;
            else if (w->isModal())
                at = opener.center() - QPoint(frame.width() / 2, frame.height() / 2);
            else
                at = BesidePlace(opener, frame, area);
        }
        // A window that leaves the main window usable leaves its menu bar
        // in reach too, unless the user put it there.
        if (!w->isModal() && !(ownPlace && w->property(kStoredPlaceProperty).toBool()))
            at = OffMenuBar(MenuBarOnScreen(main_), OntoArea(at, frame, area), frame, area);
    }
    w->setProperty(kPlacedProperty, true);
    // A window never moved is moved even where it stands, at the very corner
    // too: the window manager would place it itself, and the place reaches the
    // window manager before the window maps.
    const QPoint free = FreePlace(w, at, area, w->isModal() ? QRect() : MenuBarOnScreen(main_));
    if (changesView) w->setProperty(kViewPlaceProperty, free);
    if (free != w->pos() || !w->testAttribute(Qt::WA_Moved)) MoveFrame(w, free);
    else ExpectFrameAt(w, free);
}

QPoint WindowPlacer::PlanViewWindow(QWidget* w, std::optional<QPoint> own) {
    const QScreen* screen = MainWindowScreen(main_);
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // The other windows that change the main view shown now stay in sight,
    // stacked as the window manager keeps them: one kept on top stays above
    // this one (unless it is kept on top too, or the window manager has been
    // seen to let such a window sink beneath one mapped after it), any other
    // lies beneath it; without a window manager the window shown last lies
    // on top.
    const bool onTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    std::vector<OpenViewWindow> open;
    std::vector<QWidget*> shown;
    bool planned = false;
    for (QWidget* o : QApplication::topLevelWidgets())
        if (o != w && o != main_ && o->isVisible() && IsProgramWindow(o) &&
            ChangesMainView(o->objectName().toStdString())) {
            const QRect f = FrameOf(o);
            shown.push_back(o);
            const bool above = WindowManagerRuns() && !onTop && OnTopKept() &&
                               o->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            planned = planned || above;
            open.push_back({f, o->geometry().top() - f.top(), above});
        }
    w->setProperty(kPlannedBeneathProperty, planned ? QVariant(true) : QVariant());
    // The worksheet, where it stands above the main window, hides what it
    // covers of it where the main window moves.
    const QRect main = FrameOf(main_);
    MainWindowParts parts{main, MenuBarOnScreen(main_), MainViewOnScreen(), {}};
    const std::vector<const QWidget*> stack = StackingOrder();
    const auto mainAt = std::find(stack.begin(), stack.end(), main_);
    for (auto o = mainAt == stack.end() ? mainAt : mainAt + 1; o != stack.end(); ++o)
        if ((*o)->objectName() == kWorksheet) parts.Over.push_back(FrameOf(*o));
    const QSize size = FrameOf(w).size();
    const int caption = FrameMargins(w).top();
    ViewWindowLayout layout = ViewWindowPlace(parts, size, area, own, open, caption);
    // Where no layout keeps to the rules with the open ones where they
    // stand (one standing too low for another to fit below its title bar on
    // the screen), one the placer put where it stands and the user has not
    // moved since goes up to the screen's top, or to its top-left corner,
    // where a layout then does.
    for (size_t i = 0; i < shown.size() && !layout.Kept; ++i) {
        const QVariant given = shown[i]->property(kViewPlaceProperty);
        if (!given.isValid() || !Near(given.toPoint(), open[i].Frame.topLeft())) continue;
        for (const QPoint to : {QPoint(open[i].Frame.left(), area.top()), area.topLeft()}) {
            if (to == open[i].Frame.topLeft()) continue;
            std::vector<OpenViewWindow> moved = open;
            moved[i].Frame.moveTopLeft(to);
            if (const ViewWindowLayout there = ViewWindowPlace(parts, size, area, own, moved, caption); there.Kept) {
                MoveFrameAnswered(shown[i], to);
                shown[i]->setProperty(kViewPlaceProperty, to);
                layout = there;
                break;
            }
        }
    }
    if (layout.Main != main.topLeft()) {
        if (!move_) move_ = MainMove{main.topLeft(), {}, {}};
        move_->Moved = layout.Main;
        MoveMainAside(layout.Main, w);
    }
    return layout.Window;
}

void WindowPlacer::MoveMainAside(QPoint at, QWidget* w) {
    // The main window moved aside stays beneath the windows that change its
    // view, as the layout has it: where a window manager has raised it over
    // one of them (xfwm4 raises the window that opened it, and one the
    // program moves), it is lowered beneath them, and the other windows that
    // stood beneath it lowered after it, keeping their order (xfwm4 does not
    // raise a window on the program's asking).
    MoveFrameAnswered(main_, at);
    QPointer<QWidget> opened(w);
    QTimer::singleShot(kSettle, main_, [this, opened] {
        const std::vector<const QWidget*> now = StackingOrder();
        const auto mainAt = std::find(now.begin(), now.end(), main_);
        if (mainAt == now.end()) return;
        const auto changes = [&](const QWidget* o) { return o != opened && ChangesMainView(o->objectName().toStdString()); };
        if (std::none_of(now.begin(), mainAt, changes)) return;
        main_->lower();
        for (auto o = std::make_reverse_iterator(mainAt); o != now.rend(); ++o)
            if (!changes(*o)) const_cast<QWidget*>(*o)->lower();
    });
}

void WindowPlacer::Closed(QWidget* w) {
    if (!move_) return;
    auto& windows = move_->Windows;
    windows.erase(std::remove_if(windows.begin(), windows.end(), [w](const QPointer<QWidget>& p) { return !p || p == w; }),
                  windows.end());
    if (!windows.empty()) return;
    // Back where the user had it, unless the user moved it meanwhile.
    if (Near(main_->pos(), move_->Moved)) {
        MoveFrame(main_, move_->User);
        Keep(main_);  // resized meanwhile, it may reach past an edge there
    }
    move_.reset();
}

QPoint WindowPlacer::UserPlace() const {
    return move_ && Near(main_->pos(), move_->Moved) ? move_->User : main_->pos();
}

QRect WindowPlacer::MainViewOnScreen() const {
    if (!view_ || !view_->isVisible()) return FrameOf(main_);
    return PartOnScreen(view_);
}

void WindowPlacer::Keep(QWidget* w) {
    const QScreen* screen = MainWindowScreen(main_);
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // Its frame has to fit as well.
    const QMargins m = FrameMargins(w);
    Resize(w, w->size().boundedTo(area.size().shrunkBy(m)));
    const QRect now = FrameOf(w);
    const QPoint onto = OntoArea(now.topLeft(), now.size(), area);
    if (onto == now.topLeft()) return;
    // Settling, it still settles at its place, pulled onto the area as its
    // frame then is.
    const QVariant settling = w->property(kSettlePlaceProperty);
    MoveFrame(w, onto);
    if (settling.isValid()) w->setProperty(kSettlePlaceProperty, settling);
}

std::optional<int> HeightBelowMenuBar(const QWidget* mainWindow, const QRect& area) {
    const auto* main = qobject_cast<const QMainWindow*>(mainWindow);
    const QWidget* bar = main ? main->menuWidget() : nullptr;
    if (!bar || !bar->isVisible()) return std::nullopt;
    const int frame = main->frameGeometry().height() - main->height();
    return area.bottom() - PartOnScreen(bar).bottom() - frame;
}

QScreen* MainWindowScreen(const QWidget* mainWindow) {
    if (mainWindow) {
        const QWidget* top = mainWindow->window();
        if (!top->isVisible())
            if (QScreen* s = QGuiApplication::screenAt(top->geometry().center())) return s;
        if (QScreen* s = top->screen()) return s;
    }
    return QGuiApplication::primaryScreen();
}

void CentreOnScreen(QWidget* w, const QWidget* mainWindow) {
    QScreen* screen = MainWindowScreen(mainWindow);
    if (!w || !screen) return;
    const QSize frame = FrameOf(w).size();
    const QRect area = screen->availableGeometry();
    QPoint at(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
    // One that leaves the main window usable leaves its menu bar in reach.
    if (!w->isModal()) at = OffMenuBar(MenuBarOnScreen(mainWindow), at, frame, area);
    const QPoint free = FreePlace(w, at, area, w->isModal() ? QRect() : MenuBarOnScreen(mainWindow));
    MoveFrame(w, free);
}

CentredMessageBox::CentredMessageBox(Icon icon, const QString& title, const QString& text,
                                     StandardButtons buttons, QWidget* mainWindow)
    : QMessageBox(icon, title, text, buttons, mainWindow), mainWindow_(mainWindow) {}

void CentredMessageBox::showEvent(QShowEvent* e) {
    QMessageBox::showEvent(e);  // takes its final size here
    CentreOnScreen(this, mainWindow_);
}

}  // namespace vx
