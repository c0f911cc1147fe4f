#include "session/ui/ScreenPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vx {

namespace {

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

// The windows that play frames in the main view.
constexpr const char* kFramePlayers[] = {
    "Form21",   // "Normal Mode of Vibration Viewer"
    "Form27",   // "IRC Data Viewer "
    "Form100",  // "Energy/Grad/Geometry Changes during Optimization"
    "Form50",   // "Gaussian Trajectory Viewer"
    "Form157",  // "Gamess MD Trajectory Viewer"
    "Form87",   // "PES Scan Data Viewer"
};

int Clamped(int at, int length, int low, int span) {
    return length >= span ? low : std::clamp(at, low, low + span - length);
}

QPoint OntoArea(QPoint at, const QSize& size, const QRect& area) {
    return {Clamped(at.x(), size.width(), area.left(), area.width()),
            Clamped(at.y(), size.height(), area.top(), area.height())};
}

long long Hidden(const QRect& window, const QRect& view) {
    const QRect both = window.intersected(view);
    return both.isEmpty() ? 0 : (long long)both.width() * both.height();
}

bool Taken(const QWidget* w, QPoint at) {
    constexpr int kNear = 3;
    for (const QWidget* o : QApplication::topLevelWidgets())
        if (o != w && o->isVisible() && IsProgramWindow(o) && std::abs(o->x() - at.x()) < kNear &&
            std::abs(o->y() - at.y()) < kNear)
            return true;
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

}  // namespace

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

bool PlaysFramesInMainView(std::string_view formName) {
    for (const char* form : kFramePlayers)
        if (formName == form) return true;
    return false;
}

FramePlayerLayout FramePlayerPlace(const QRect& main, const QRect& view, const QSize& size, const QRect& area,
                                   std::optional<QPoint> own) {
    // The main window where it stands first, so that it moves only where
    // that hides less of the view; among places that hide as much, the one
    // that moves the main window the least, the earlier of equals.
    FramePlayerLayout best{{}, main.topLeft()};
    long long least = -1;
    int leastMove = 0;
    auto consider = [&](QPoint player, QPoint mainAt) {
        const QPoint moved = mainAt - main.topLeft();
        const long long hidden = Hidden(QRect(player, size), view.translated(moved));
        const int move = moved.manhattanLength();
        if (least < 0 || hidden < least || (hidden == least && move < leastMove)) {
            best = {player, mainAt};
            least = hidden;
            leastMove = move;
        }
    };

    std::vector<QPoint> places;
    if (own) places.push_back(*own);
    places.insert(places.end(), {{main.right() + 1 + kBesideGap, main.top()},
                                 {main.left() - kBesideGap - size.width(), main.top()},
                                 {area.left(), main.top()},
                                 {area.right() + 1 - size.width(), main.top()},
                                 {main.left(), main.bottom() + 1 + kBesideGap},
                                 {main.left(), main.top() - kBesideGap - size.height()}});
    for (const QPoint& p : places) consider(OntoArea(p, size, area), main.topLeft());
    if (least == 0) return best;

    // The main window and the player side by side or one above the other,
    // the pair moved as one onto the area (the least it has to); where the
    // area is too small for the pair, each stands against its own edge.
    for (const bool across : {true, false})
        for (const bool playerFirst : {false, true}) {
            auto along = [&](int mainAt, int mainLength, int playerLength, int low, int span) {
                const int pair = mainLength + kBesideGap + playerLength;
                const int mainOffset = playerFirst ? playerLength + kBesideGap : 0;
                const int playerOffset = playerFirst ? 0 : mainLength + kBesideGap;
                const int start = Clamped(mainAt - mainOffset, pair, low, span);
                return std::pair{Clamped(start + mainOffset, mainLength, low, span),
                                 Clamped(start + playerOffset, playerLength, low, span)};
            };
            if (across) {
                const auto [mainX, playerX] = along(main.left(), main.width(), size.width(), area.left(), area.width());
                consider({playerX, Clamped(main.top(), size.height(), area.top(), area.height())}, {mainX, main.top()});
            } else {
                const auto [mainY, playerY] = along(main.top(), main.height(), size.height(), area.top(), area.height());
                consider({Clamped(main.left(), size.width(), area.left(), area.width()), playerY}, {main.left(), mainY});
            }
        }
    return best;
}

QPoint FreePlace(const QWidget* w, QPoint at, const QRect& area) {
    const QSize size = w->size();
    QPoint p = OntoArea(at, size, area);
    // Bounded: a window as large as the screen has only one place.
    for (int step = 0; step < 64 && Taken(w, p); ++step) {
        QPoint next = p + QPoint(kCascadeStep, kCascadeStep);
        if (next.x() + size.width() > area.right() + 1) next.setX(area.left());
        if (next.y() + size.height() > area.bottom() + 1) next.setY(area.top());
        p = OntoArea(next, size, area);
    }
    return p;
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
    } else if (e->type() == QEvent::Resize && o->isWidgetType()) {
        auto* w = static_cast<QWidget*>(o);
        if (w->isVisible() && IsProgramWindow(w) && w->property(kPlacedProperty).toBool()) Keep(w);
    }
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
    // as the screen allows; one larger than the screen shrinks to it.
    const QSize need = w->minimumSizeHint();
    if (need.isValid()) Resize(w, w->size().expandedTo(need.boundedTo(area.size())));
    Resize(w, w->size().boundedTo(area.size()));

    // A place of its own at the very corner of the screen is a place never
    // set (a settings key of 0, a slot without a place), not a choice.
    const bool ownPlace = w->testAttribute(Qt::WA_Moved) && w->pos() != area.topLeft();
    QPoint at = w->pos();
    const std::string name = w->objectName().toStdString();
    // The main window's place is the one its settings give (pulled onto
    // the area below), wherever that is.
    const bool choose = !w->property(kPlacedProperty).toBool() && w != main_;
    if (choose && PlaysFramesInMainView(name)) {
        // Its frame, not known before it is mapped, taken as the main
        // window's.
        const QRect main = main_->frameGeometry();
        const QSize frame = w->size() + main.size() - main_->size();
        const FramePlayerLayout layout =
            FramePlayerPlace(main, MainViewOnScreen(), frame, area, ownPlace ? std::optional(w->pos()) : std::nullopt);
        if (layout.Main != main.topLeft()) main_->move(layout.Main);
        at = layout.Player;
    } else if (choose && !ownPlace) {
        const QWidget* opener = Opener(w);
        if (const auto designed = DesignedPlace(name))
            at = *designed;
        else if (w->isModal())
            at = opener->frameGeometry().center() - QPoint(w->width() / 2, w->height() / 2);
        else
            at = BesidePlace(opener->frameGeometry(), w->size(), area);
    }
    w->setProperty(kPlacedProperty, true);
    const QPoint free = FreePlace(w, at, area);
    if (free != w->pos()) w->move(free);
}

QRect WindowPlacer::MainViewOnScreen() const {
    if (!view_ || !view_->isVisible()) return main_->frameGeometry();
    return QRect(view_->mapToGlobal(QPoint(0, 0)), view_->size());
}

void WindowPlacer::Keep(QWidget* w) {
    const QScreen* screen = MainWindowScreen(main_);
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // Its frame (known once the window is mapped) has to fit as well.
    const QSize frame = w->frameGeometry().size() - w->size();
    Resize(w, w->size().boundedTo(area.size() - frame));
    const QRect now = w->frameGeometry();
    const QPoint onto = OntoArea(now.topLeft(), now.size(), area);
    if (onto != now.topLeft()) w->move(onto);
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
    // move() places the frame; the frame a window manager adds is known only
    // once the window is mapped, before that it is the window itself.
    const QSize frame = w->isVisible() ? w->frameGeometry().size() : w->size();
    const QRect area = screen->availableGeometry();
    const QPoint centred(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
    w->move(FreePlace(w, centred, area));
}

CentredMessageBox::CentredMessageBox(Icon icon, const QString& title, const QString& text,
                                     StandardButtons buttons, QWidget* mainWindow)
    : QMessageBox(icon, title, text, buttons, mainWindow), mainWindow_(mainWindow) {}

void CentredMessageBox::showEvent(QShowEvent* e) {
    QMessageBox::showEvent(e);  // takes its final size here
    CentreOnScreen(this, mainWindow_);
}

}  // namespace vx
