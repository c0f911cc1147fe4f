#pragma once
// Where message boxes, questions and windows open, on the screen that holds
// the main window. The program places them itself: under a bare X server (no
// window manager) nothing else would, and they would all open at the top-left.
// Every place is that of the window's frame as the window manager draws it,
// title bar and borders included (without one, the window itself).
#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <optional>
#include <string_view>
#include <vector>

class QScreen;
class QWidget;

namespace vx {

class IniFile;

// A window of the program, as opposed to menus, tool tips and other popups.
bool IsProgramWindow(const QWidget* w);

// The screen that holds `mainWindow` (the one its place names while it is not
// shown yet); the primary screen without a main window.
QScreen* MainWindowScreen(const QWidget* mainWindow);

// The height a window may take, less its frame (reckoned as the main
// window's), from below the main window `mainWindow`'s menu bar to the
// bottom of `area`; none where it shows no menu bar. A window laid out no
// taller opens off the bar.
std::optional<int> HeightBelowMenuBar(const QWidget* mainWindow, const QRect& area);

// Moves the top-level window `w` so that its frame is centred on the
// available area of the screen that holds `mainWindow` (a cascade step on
// while another window stands there); one that is not modal takes the
// nearest place off the main window's menu bar where it lies over it.
void CentreOnScreen(QWidget* w, const QWidget* mainWindow);

// A message box or question that centres itself on the main window's screen
// each time it is shown (at its final size).
class CentredMessageBox : public QMessageBox {
    Q_OBJECT
public:
    CentredMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                      QWidget* mainWindow);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* mainWindow_;
};

// Where the program's windows open. The main window's placer sees every
// window of the application as it is shown, whoever opens it, the main
// window too, and places it:
//  1. the main window keeps the place its settings give; a window that
//     changes the main view while it is open (ChangesMainView) opens, at
//     each showing, off the main window's menu bar with at most a quarter of
//     the 3D view hidden, leaving the other such windows shown in sight
//     (OpenViewWindow), keeping its own place where that does so, else
//     where it hides the least (ViewWindowPlace); the main window moves only
//     where no place of the window by it where it stands does so, and back
//     once those windows have closed; at its first showing, any other window takes
//     its place: the one it placed itself at (its designed place, or one kept
//     in the settings) unless that is the very corner of the screen (a place
//     never set), else its designed place in the table of DesignedPlace(),
//     else beside the window that opened it (the active window, else the
//     window that holds it, else the main window) on the side with room, or
//     centred on it where neither side has room, a modal dialog centred on
//     it; a window that is not modal and would lie over the main window's
//     menu bar there takes the nearest place off it (OffMenuBar), unless its
//     place is one the user stored (MarkStoredPlace) or no place off the
//     menu bar holds it; shown again later, such a window keeps its place;
//  2. a window smaller than its layout needs grows to that size; one larger
//     than the available area shrinks to it (the last resort: windows are
//     laid out to fit);
//  3. the place is pulled onto the available area of the main window's
//     screen and, while another shown window stands at it, moves down and to
//     the right by kCascadeStep (a cascade), so no window hides another,
//     passing over the steps that would put one that is not modal over the
//     menu bar; the place reaches the window manager before the window maps
//     (the position of its size hints), and where the window manager frames
//     or maps it elsewhere, it moves to its place once, as the frame is first
//     told; after that no move the window manager makes (the user's) is
//     undone;
//  4. a shown window the program grows (more controls shown) is pulled back
//     onto the available area, frame and all, and shrinks to it only where
//     it is larger; one the user sizes stays as the user has it.
// A window that centres itself when shown does so through CentreOnScreen,
// which keeps to the same cascade and, for a window that is not modal, off
// the menu bar.
inline constexpr int kCascadeStep = 24;
// The gap between a window and the one it opens beside.
inline constexpr int kBesideGap = 8;

// The designed place (left, top) of the window of form `formName`, for the
// windows whose code does not place them itself.
std::optional<QPoint> DesignedPlace(std::string_view formName);

// Whether the window of form `formName` changes the main view while it is
// open: it plays frames there (the normal modes, an IRC path, optimisation
// steps, a trajectory, a PES scan) or its controls repaint it at once
// (lights, view point, motion, styles, properties, colours, construction
// aids, highlights, orbitals): the model has to stay in sight meanwhile.
bool ChangesMainView(std::string_view formName);

// Marks the place `w` has been moved to as one the user stored (in the
// settings): the placer keeps it wherever it fits the screen.
void MarkStoredPlace(QWidget* w);

// Moves `w` to `at`, its place as the settings file `ini` keeps it under
// `key` of `section` (or its built-in one): a place the user stored
// (MarkStoredPlace) where the file holds that key.
void MoveToKeptPlace(QWidget* w, QPoint at, const IniFile& ini, std::string_view section, std::string_view key);

// The parts of the main window a window that changes the main view keeps in
// mind, on the screen: its frame, its menu bar and its 3D view; and the
// frames of the windows stacked above it that stay where they are (the
// worksheet), which hide what they cover of it where it moves.
struct MainWindowParts {
    QRect Frame;
    QRect MenuBar;
    QRect View;
    std::vector<QRect> Over;
};

// Where a window that changes the main view opens, and where the main
// window then stands (the top-left corners of their frames); whether the
// layout keeps the menu bar free, the top edges of the windows beneath in
// sight and to a quarter of the view.
struct ViewWindowLayout {
    QPoint Window;
    QPoint Main;
    bool Kept = false;
};

// A window that changes the main view, shown while another such opens: its
// frame, the height of its title bar (none without a window manager), and
// whether it stays above the one that opens (a window kept on top, under a
// window manager). Of the two, the one stacked above leaves part of the top
// edge of the one beneath seen (its title bar and first row of controls,
// where it is taken, raised and moved).
struct OpenViewWindow {
    QRect Frame;
    int Caption = 0;
    bool Above = false;
};

// The place of a window whose frame is of `size`, its title bar `caption`
// high, that changes the view of the main window `main`, wholly inside
// `area`, while the windows `open` that change it too are shown. Layouts are
// weighed in this order: the menu bar free of the window (where some place
// on the area leaves it free), of the open ones and of the windows over the
// main window where it moves; the top edges of the windows beneath others
// left in sight (the open ones beneath the window, or the window beneath
// those kept above it); at most a quarter of the view hidden, by the window,
// the open ones and, where the main window moves, those over it together,
// and past that the least hidden; the main window not moved; the smallest
// move of it (a move across counts twice a move up or down); the least of
// the windows beneath others hidden; the window at its own
// place `own` (its written place, one kept in the settings, or where it
// would open beside its opener) where that keeps to the quarter; the least
// of the view hidden. The places tried are its own, beside the main window
// to the right or the left, against the left or right edge of `area` level
// with the main window, below or above it, and the places against the
// edges of the area, the menu bar and the view (and, while others are
// open, theirs and a grid over the area), the earlier of those that weigh
// the same. Only where no such place leaves the open windows' top edges in sight with
// at most a quarter of the view hidden does the main window move, at its
// size and wholly inside `area`: the two side by side or one above the
// other, moved the least that fits them onto `area` (each against its own
// edge where the area is too small for both), beside the window against
// an edge of `area`, or with its menu bar just clear of the window there or
// of an open one; then back up or down towards where it stood as far as the
// layout keeps to the rules (the least move up or down). Where no layout
// keeps to the quarter, the one that hides the least of the view wins, the
// main window moved where that hides less than any place by it where it
// stands.
ViewWindowLayout ViewWindowPlace(const MainWindowParts& main, const QSize& size, const QRect& area,
                                 std::optional<QPoint> own, const std::vector<OpenViewWindow>& open = {},
                                 int caption = 0);

// The program's shown windows as the X server stacks them (their frames'
// stacking, under a window manager), from the bottom up.
std::vector<const QWidget*> StackingOrder();

// The place nearest `at` (the least move across plus down) of a window whose
// frame is of `size`, wholly inside `area`, that does not lie over
// `menuBar`; `at` itself where it does not, or where no place on the area
// leaves the menu bar free.
QPoint OffMenuBar(const QRect& menuBar, QPoint at, const QSize& size, const QRect& area);

// `at` for the frame of window `w` pulled onto `area`, then moved on by
// cascade steps while another shown top-level window stands there (its
// top-left corner within a few pixels), passing over the steps that would
// take it over `menuBar` where it did not lie over it.
QPoint FreePlace(const QWidget* w, QPoint at, const QRect& area, const QRect& menuBar = {});

// The place of a window of `size` beside the frame `opener`: to its right,
// else to its left, else centred on it; inside `area` where it fits.
QPoint BesidePlace(const QRect& opener, const QSize& size, const QRect& area);

class WindowPlacer : public QObject {
public:
    // Watches the application's windows for the main window `mainWindow`.
    explicit WindowPlacer(QWidget* mainWindow);
    // The main window's 3D view, which the windows that change it keep in
    // sight.
    void SetMainView(QWidget* view) { view_ = view; }

    // Places `w` as it is about to show.
    void Place(QWidget* w);
    // Keeps the shown window `w` wholly on the available area.
    void Keep(QWidget* w);
    // The main window's place as the user has it: where it stood before a
    // window that changes its view moved it while it stands where it was put,
    // else where it stands.
    QPoint UserPlace() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The windows that change the main view that moved the main window, or
    // were shown while it stood moved, have closed (the last of them `w`): it
    // goes back where the user had it, unless the user moved it meanwhile.
    void Closed(QWidget* w);
    QWidget* Opener(const QWidget* w) const;
    // The place of `w`, a window that changes the main view, its own place
    // `own`, among the others of its kind shown as they are stacked; the
    // main window moved aside where the layout moves it.
    QPoint PlanViewWindow(QWidget* w, std::optional<QPoint> own);
    // Whether the shown window `w`, planned beneath a window kept on top, is
    // stacked so (asked again `polls` times while the window manager does
    // not list it yet); where it is not, it is planned again as the one above
    // (its place, kViewPlace, then differs from the one it was given).
    bool StackedAsPlanned(QWidget* w, int polls);
    // Moves the main window aside to `at` for `w`, the windows above it kept
    // above, `w` over them.
    void MoveMainAside(QPoint at, QWidget* w);
    // Once the window manager has framed the shown window `w` (asked again
    // `polls` times while it has not), the first time after it was placed:
    // its frame at its place and on the area.
    void WhenFramed(QWidget* w, int polls);
    QRect MainViewOnScreen() const;

    // Where the main window stood before a window that changes its view
    // moved it, where it was put, and such windows shown since.
    struct MainMove {
        QPoint User;
        QPoint Moved;
        std::vector<QPointer<QWidget>> Windows;
    };

    QWidget* main_;
    QPointer<QWidget> view_;
    std::optional<MainMove> move_;
};

}  // namespace vx
