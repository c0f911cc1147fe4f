// Every window of the program shows every control at the size it opens with
// on the screen the test runs on (ctest runs it on a 1 600 x 1 200 screen and
// on laptops' 1 366 x 768 and 1 280 x 800): each menu item and each registered form is
// opened on a small model (two waters; loaded afresh for an item an earlier
// one greyed, such as a drawing style greying "Atom Properties"), the FMO
// control panels also with
// their input options shown and in expert mode, the Gaussian window with its
// route presets and steps editor, the GAMESS windows with their preview, and
// the FMO result windows (charts, 2D map and its partial extract) on a real
// FMO output where the shared files are present.
// A control (button, box, list, slider, a label with text) passes when the
// whole of it lies inside every widget that holds it up to its window (or up
// to a scroll area that scrolls to it, which itself passes so), and the window
// lies inside the screen. Each window also opens where a user sees
// it: not at the screen's top-left corner (unless designed there), at its
// designed place where it has one that keeps the menus in reach, a window
// that is not modal off the main window's menu bar wherever the screen has
// room for it there (one laid out shorter for it on every laptop's screen;
// one that changes the main view hiding at most a quarter
// of the 3D view where the main window stands at its built-in place), not
// smaller than its layout needs, and,
// opened a second time while another window stands at its first place, a
// cascade step away from it. The keyboard reaches every window's controls:
// Tab and Shift+Tab leave each multi-line box, Tab reaches each control (every
// value bar among them), and Escape closes the window (never the main window).
// A screen reader hears a name for every control Tab reaches (every value bar
// too), and never only the value it holds, a title for every window, and a
// radio button for every option drawn as one or acting as one, and no control
// said to be both read-only and editable; no grey or read-only box takes an
// assistive tool's text. Every grey control that shows says what it waits
// for, in its tool tip and its accessible description, also in the states that
// grey them (a directional light's attenuation, a marbled orbital surface, a
// cube list loading, a stacked chart): there a grey box's bar is grey with it,
// and no click, key or assistive tool moves a grey bar.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "app/ui/WindowOpeners.h"
#include "render/ui/MainView.h"
#include "session/MenuTable.h"
#include "session/ui/ScreenPlacement.h"

using namespace vx;

namespace {

// Items left out, each with its reason.
const QSet<QString> kNotOpened = {
    "Quit1",  // ends the program
};

// Windows designed to open at the screen's top-left corner.
const QSet<QString> kTopLeftByDesign = {
    "Form110",  // the PIEDA chart, designed at Top 3, Left 4
    "Form159",  // the partition-analysis chart, designed at Top 3, Left 4
};

// Windows laid out shorter, where the screen asks for it, to open below the
// main window's menu bar: on a laptop's screen (768 rows or more) they open
// off it, with or without a window manager.
const QSet<QString> kLaidOutBelowTheBar = {
    "AboutBox",        // "About"
    "Form9",           // "Location of External Programs"
    "Form12",          // the GAMESS/Firefly input window
    "Form103",         // the FMO 5.3 control panel
    "Form140",         // the FMO 4.1 control panel
    "Form154",         // the FMO 5.4 control panel
    "Form156",         // the FMO 5.5 control panel
    "Form110",         // the PIEDA chart
    "Form142",         // the solvation chart
    "FormContourMap",  // the cross-section contour map
};

QSet<QWidget*> VisibleWindows() {
    QSet<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown.insert(w);
    return shown;
}

bool IsControl(const QWidget* c) {
    if (auto* l = qobject_cast<const QLabel*>(c)) return !l->text().trimmed().isEmpty();
    return qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QLineEdit*>(c) ||
           qobject_cast<const QComboBox*>(c) || qobject_cast<const QAbstractSpinBox*>(c) ||
           qobject_cast<const QAbstractItemView*>(c) || qobject_cast<const QTextEdit*>(c) ||
           qobject_cast<const QPlainTextEdit*>(c) || qobject_cast<const QAbstractSlider*>(c);
}

// Parts of a list, text box or other scrolled view (its bars, the cells'
// editors) belong to that view; only the contents of a plain scroll area are
// the window's own controls.
bool InsideAView(const QWidget* c, const QWidget* top) {
    for (const QWidget* p = c->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) && !qobject_cast<const QScrollArea*>(p)) return true;
    return false;
}

// The part of control `c` (of `size`) that its window `top` shows or scrolls
// to: the control cut by every widget that holds it, where a scroll area's
// contents count whole in each direction the area scrolls, and the area
// itself has to show whole (else the part of it that shows).
QRect Reachable(const QWidget* c, QSize size, const QWidget* top) {
    QRect part(QPoint(0, 0), size);  // in the coordinates of `at`
    const QWidget* at = c;
    for (const QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
        part.translate(at->pos());
        at = p;
        const auto* area = qobject_cast<const QScrollArea*>(p->parentWidget());
        if (!area || p != area->viewport()) {
            part &= p->rect();
            if (p == top) break;
            continue;
        }
        // The contents scroll in the viewport: what lies outside it is
        // reached in each direction the area has a bar for.
        QRect seen = part;
        if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            seen &= QRect(p->rect().left(), part.top(), p->width(), part.height());
        if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            seen &= QRect(part.left(), p->rect().top(), part.width(), p->height());
        if (seen.size() != part.size()) return seen;
        // Whole once scrolled to: the area itself has to show.
        const QRect areaShown = Reachable(area, area->size(), top);
        return areaShown.size() == area->size() ? QRect(QPoint(0, 0), size) : areaShown;
    }
    return part;
}

QString Describe(const QWidget* c) {
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(c)) text = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(c)) text = l->text();
    return QString(c->metaObject()->className()) + " " + c->objectName() + (text.isEmpty() ? "" : " \"" + text + "\"");
}

// What of window `top` does not show: the window off the screen, or each
// visible enabled control cut by the window or by a widget that holds it.
QStringList Problems(QWidget* top) {
    QStringList problems;
    const QString name = top->objectName() + " \"" + top->windowTitle() + "\"";
    const QRect frame = vxtest::FrameOnScreen(top);
    if (!top->screen()->geometry().contains(frame) || !top->screen()->availableGeometry().contains(frame))
        problems << name + QString(" lies outside the screen: %1,%2 %3x%4")
                               .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    for (QWidget* c : top->findChildren<QWidget*>()) {
        if (c->isWindow() || !IsControl(c) || !c->isVisibleTo(top) || !c->isEnabled() || InsideAView(c, top))
            continue;
        QSize size = c->size();
        // A label's text, not its box, has to show.
        if (auto* l = qobject_cast<QLabel*>(c); l && !l->wordWrap())
            size.setWidth(std::min(size.width(), l->sizeHint().width()));
        const QRect whole(c->mapTo(top, QPoint(0, 0)), size);
        const QRect shown = Reachable(c, size, top);
        if (shown.size() != size)
            problems << name + ": " + Describe(c) + QString(" at %1,%2 %3x%4 shows %5x%6")
                                                  .arg(whole.x()).arg(whole.y()).arg(whole.width())
                                                  .arg(whole.height()).arg(shown.width()).arg(shown.height());
    }
    return problems;
}

// What is wrong with where and how large window `top` opens.
QStringList PlaceProblems(QWidget* top) {
    QStringList problems;
    const QString name = top->objectName() + " \"" + top->windowTitle() + "\"";
    const QRect area = top->screen()->availableGeometry();
    const QPoint at = vxtest::FrameOnScreen(top).topLeft();
    if ((at - area.topLeft()).manhattanLength() < 10 && !kTopLeftByDesign.contains(top->objectName()))
        problems << name + QString(" opens at the screen's top-left corner (%1,%2)").arg(at.x()).arg(at.y());
    const QSize need = top->minimumSizeHint();
    if (need.isValid() && (top->width() < need.width() || top->height() < need.height()))
        problems << name + QString(" opens at %1x%2, below the %3x%4 its controls need")
                               .arg(top->width()).arg(top->height()).arg(need.width()).arg(need.height());
    return problems;
}

QString Text(const QWidget* c) {
    if (auto* p = qobject_cast<const QPlainTextEdit*>(c)) return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(c)) return t->toPlainText();
    return {};
}

// The controls of `top` that Tab stops at: shown, enabled, taking focus by
// Tab, not a part of a view or of a spin or combo box.
QList<QWidget*> TabStops(QWidget* top) {
    QList<QWidget*> stops;
    for (QWidget* c : top->findChildren<QWidget*>()) {
        QWidget* holder = c->parentWidget();
        if (c->window() != top || !IsControl(c) || !c->isVisible() || !c->isEnabled() ||
            !(c->focusPolicy() & Qt::TabFocus) || InsideAView(c, top) || qobject_cast<QAbstractSpinBox*>(holder) ||
            qobject_cast<QComboBox*>(holder))
            continue;
        stops << c;
    }
    return stops;
}

// The buttons of the exclusive set `b` belongs to (its group's, or the
// auto-exclusive ones beside it); none for a button of no set.
QList<QAbstractButton*> ExclusiveSet(QAbstractButton* b) {
    if (!b->isCheckable()) return {};
    if (QButtonGroup* g = b->group()) return g->exclusive() ? g->buttons() : QList<QAbstractButton*>{};
    QList<QAbstractButton*> set;
    if (b->autoExclusive() && b->parentWidget())
        for (QAbstractButton* o : b->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (o->isCheckable() && o->autoExclusive() && !o->group()) set << o;
    return set;
}

// What the keyboard cannot do in window `top`: leave a multi-line box by Tab
// and by Shift+Tab with the box's text as it was, and reach every control by
// Tab from the first (a radio button by the arrow keys from the one of its
// set that Tab stops at).
QStringList TabProblems(QWidget* top) {
    QStringList problems;
    const QString name = top->objectName() + " \"" + top->windowTitle() + "\"";
    const QList<QWidget*> stops = TabStops(top);
    for (QWidget* c : stops) {
        if (!qobject_cast<QPlainTextEdit*>(c) && !qobject_cast<QTextEdit*>(c)) continue;
        for (const Qt::KeyboardModifier m : {Qt::NoModifier, Qt::ShiftModifier}) {
            const QString text = Text(c);
            c->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(c, Qt::Key_Tab, m);
            if (top->focusWidget() == c || Text(c) != text)
                problems << name + ": " + (m == Qt::ShiftModifier ? "Shift+Tab" : "Tab") + " stays in " + Describe(c);
        }
    }
    if (stops.isEmpty()) return problems;
    QSet<QWidget*> reached;
    stops.first()->setFocus(Qt::TabFocusReason);
    // A table is crossed cell by cell: room for a few hundred.
    for (int k = 0; k < 2 * stops.size() + 400; ++k) {
        QWidget* f = top->focusWidget();
        if (!f) break;
        for (QWidget* p = f; p && p != top; p = p->parentWidget()) reached << p;
        if (k > 0 && f == stops.first()) break;
        QTest::keyClick(f, Qt::Key_Tab);
    }
    for (QWidget* c : QSet<QWidget*>(reached))
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            for (QAbstractButton* o : ExclusiveSet(b)) reached << o;
    for (QWidget* c : stops)
        if (!reached.contains(c) && !(c->focusProxy() && reached.contains(c->focusProxy())))
            problems << name + ": Tab never reaches " + Describe(c);
    return problems;
}

// The value bars of `top` that Tab does not stop at or that have no name for
// the accessibility interface (disabled or hidden ones too: they take focus
// once they are enabled or shown).
QStringList BarProblems(QWidget* top) {
    QStringList problems;
    const QString name = top->objectName() + " \"" + top->windowTitle() + "\"";
    for (QAbstractSlider* b : top->findChildren<QAbstractSlider*>()) {
        if (b->window() != top || InsideAView(b, top) || vxtest::ScrollsAnArea(b, top)) continue;
        if (!(b->focusPolicy() & Qt::TabFocus)) problems << name + ": Tab skips the bar " + Describe(b);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            problems << name + ": the bar " + Describe(b) + " has no name";
    }
    return problems;
}

// The value control `c` shows: a box's or list's text, a bar's position.
QString ShownValue(const QWidget* c) {
    if (auto* b = qobject_cast<const QComboBox*>(c)) return b->currentText();
    if (auto* e = qobject_cast<const QLineEdit*>(c)) return e->text();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(c)) return s->text();
    if (auto* v = qobject_cast<const QAbstractSlider*>(c)) return QString::number(v->value());
    return Text(c);
}

// Each control of `top` that Tab stops at whose accessible name is empty or
// is only its current value.
QStringList NameProblems(QWidget* top) {
    QStringList problems;
    const QString name = top->objectName() + " \"" + top->windowTitle() + "\"";
    for (QWidget* c : TabStops(top)) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        if (!a) continue;
        const QString called = a->text(QAccessible::Name).trimmed();
        const QString value = ShownValue(c).trimmed();
        if (called.isEmpty())
            problems << name + ": " + Describe(c) + " has no accessible name";
        else if (called == value)
            problems << name + ": " + Describe(c) + " is named only by its value \"" + value + "\"";
    }
    return problems;
}

// Each grey control of `top` that shows and does not say what it waits for:
// its tool tip and the description the accessibility interface gives are
// empty.
QStringList GreyReasonProblems(QWidget* top) {
    QStringList problems;
    const QString name = top->objectName() + " \"" + top->windowTitle() + "\"";
    for (QWidget* c : top->findChildren<QWidget*>()) {
        QWidget* holder = c->parentWidget();
        if (c->window() != top || !IsControl(c) || qobject_cast<QLabel*>(c) || !c->isVisible() || c->isEnabled() ||
            InsideAView(c, top) || qobject_cast<QAbstractSpinBox*>(holder) || qobject_cast<QComboBox*>(holder))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        const QString described = a ? a->text(QAccessible::Description).trimmed() : QString();
        if (described.isEmpty() || c->toolTip().trimmed().isEmpty())
            problems << name + ": the grey " + Describe(c) + " does not say what it waits for";
    }
    return problems;
}

// Every widget of `top` that Tab stops at, whatever it is (a page holder, a
// drawing), has a name, and no two share one: a value bar and the box beside
// it, one setting, are the one pair allowed.
QStringList SharedNameProblems(QWidget* top) {
    QStringList problems;
    const QString name = top->objectName() + " \"" + top->windowTitle() + "\"";
    QMap<QString, QList<QWidget*>> named;
    for (QWidget* c : top->findChildren<QWidget*>()) {
        QWidget* holder = c->parentWidget();
        if (c->window() != top || !c->isVisible() || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus) ||
            c->focusProxy() || InsideAView(c, top) || qobject_cast<QAbstractSpinBox*>(holder) ||
            qobject_cast<QComboBox*>(holder))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        const QString called = a ? a->text(QAccessible::Name).simplified() : QString();
        if (called.isEmpty()) problems << name + ": the Tab stop " + Describe(c) + " has no accessible name";
        else named[called] << c;
    }
    const auto isBox = [](const QWidget* c) {
        return qobject_cast<const QLineEdit*>(c) || qobject_cast<const QAbstractSpinBox*>(c);
    };
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        const QList<QWidget*>& same = it.value();
        if (same.size() < 2) continue;
        const bool barAndBox =
            same.size() == 2 && ((qobject_cast<QAbstractSlider*>(same[0]) && isBox(same[1])) ||
                                 (qobject_cast<QAbstractSlider*>(same[1]) && isBox(same[0])));
        if (barAndBox) continue;
        QStringList which;
        for (const QWidget* c : same) which << Describe(c);
        problems << name + QString(": %1 Tab stops share the name \"%2\": ").arg(same.size()).arg(it.key()) +
                        which.join(", ");
    }
    return problems;
}

// What a screen reader gets wrong in window `top`: no title or name for the
// window (where `titled`), or an option drawn as a radio button or acting as
// one (a button of an exclusive group) announced otherwise, as a check box
// (hidden and grey ones too).
QStringList RoleProblems(QWidget* top, bool titled) {
    QStringList problems;
    const QString name = top->objectName() + " \"" + top->windowTitle() + "\"";
    if (titled && top->windowTitle().trimmed().isEmpty() && top->accessibleName().trimmed().isEmpty())
        problems << name + " has no title and no accessible name";
    for (QAbstractButton* b : top->findChildren<QAbstractButton*>()) {
        const bool option = qobject_cast<QRadioButton*>(b) || (b->group() && b->group()->exclusive());
        if (b->window() != top || !b->isCheckable() || !option) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        if (a && a->role() != QAccessible::RadioButton)
            problems << name + ": the option " + Describe(b) +
                            (a->role() == QAccessible::CheckBox ? " is announced as a check box"
                                                                : " is not announced as a radio button");
    }
    return problems;
}

// A control of `top` that tells the accessibility interface it is both
// read-only and editable, and a grey or read-only box that takes a value an
// assistive tool writes to it.
QStringList BoxStateProblems(QWidget* top) {
    QStringList problems;
    const QString name = top->objectName() + " \"" + top->windowTitle() + "\"";
    for (QWidget* c : top->findChildren<QWidget*>()) {
        QAccessibleInterface* a = c->window() == top ? QAccessible::queryAccessibleInterface(c) : nullptr;
        if (!a) continue;
        if (a->state().readOnly && a->state().editable)
            problems << name + ": " + Describe(c) + " says it is read-only and editable";
        QAccessibleEditableTextInterface* edit = a->editableTextInterface();
        if (!edit || (c->isEnabled() && !a->state().readOnly)) continue;
        const QString shown = a->text(QAccessible::Value);
        a->setText(QAccessible::Value, shown + "7");
        edit->insertText(0, "7");
        if (a->text(QAccessible::Value) != shown)
            problems << name + ": the " + (c->isEnabled() ? "read-only " : "grey ") + Describe(c) +
                            " takes an assistive tool's text";
    }
    return problems;
}

// Escape pressed in the focused control of `top` (else in the window) closes
// it; a second Escape where the first ended a cell's edit.
QStringList EscapeProblems(QWidget* top) {
    const QString name = top->objectName() + " \"" + top->windowTitle() + "\"";
    QPointer<QWidget> w(top);
    for (int press = 0; press < 2 && w && w->isVisible(); ++press) {
        QWidget* focus = top->focusWidget();
        if (press > 0 && (!focus || !qobject_cast<QAbstractItemView*>(focus))) break;
        QTest::keyClick(focus ? focus : top, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    if (!w || !w->isVisible()) return {};
    return {name + " stays open on Escape"};
}

}  // namespace

class AllWindowsFit : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QString model_;
    int atoms_ = 0;
    QStringList misfit_;
    // A window opened by its form name alone may lack the caption its opener
    // gives it (the file of a display, the set-up of a drop window).
    bool titled_ = true;

    void LoadModel() {
        w_->CommandLineWakeUp(model_);
        QCoreApplication::processEvents();
    }
    void CloseNewWindows(const QSet<QWidget*>& before) {
        for (int round = 0; round < 3; ++round) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !before.contains(w) && w != w_.get()) w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    // What is wrong with `w` as it stands once its events have run: a window
    // still being laid out on a busy machine is looked at again a moment
    // later, and only what is still wrong then counts.
    void Check(QWidget* w, const QString& how) {
        QPointer<QWidget> held(w);
        Settled(how, [&] { return held ? Problems(held) + PlaceProblems(held) + GreyReasonProblems(held) : QStringList(); });
    }
    // What `problems` finds once the windows' events have run: looked at
    // again a few times a moment apart while it finds something (a window
    // being laid out on a busy machine, or framed before the window manager
    // has told Qt where it put it), only what is still wrong then counts.
    // What the first look finds and the next does not is Qt's own lag, not a
    // move: under openbox the frame's extents arrive while Qt still holds the
    // window at the place asked for its frame (a periodic table seen 20 px
    // high, over the bar, its frame already below it), or at 0,0 in its frame
    // (seen at -1,-20), and labels before their layout has run.
    void Settled(const QString& how, const std::function<QStringList()>& problems) {
        QStringList found = problems();
        for (int again = 0; again < 5 && !found.isEmpty(); ++again) {
            QTest::qWait(100);
            found = problems();
        }
        for (const QString& p : found) misfit_ << how + ": " + p;
    }
    // Opens the windows of `how` again while a window stands at the place of
    // each one of its first opening: each must open a step away from it.
    void OpenOverBlockers(const QString& how, const std::function<void()>& open,
                          const QList<QPair<QString, QRect>>& places) {
        std::vector<std::unique_ptr<QWidget>> blockers;
        for (const auto& [name, place] : places) {
            auto b = std::make_unique<QWidget>(nullptr, Qt::Tool);
            b->setObjectName("Blocker");
            b->show();
            if (!QTest::qWaitForWindowExposed(b.get()) || !vxtest::WaitForFrame(b.get())) {
                misfit_ << how + ": a window standing at " + name + "'s place never shows";
                return;
            }
            // Its frame where the window's stood: moved after showing, where
            // nothing moves it.
            const QMargins m = b->windowHandle()->frameMargins();
            b->setGeometry(QRect(place.topLeft() + QPoint(m.left(), m.top()), place.size().shrunkBy(m)));
            // A bounded wait: the test goes on where the frame lands elsewhere.
            (void)QTest::qWaitFor([&] { return vxtest::FrameOnScreen(b.get()).topLeft() == place.topLeft(); }, 5000);
            blockers.push_back(std::move(b));
        }
        QCoreApplication::processEvents();
        const QSet<QWidget*> before = VisibleWindows();
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        });
        closer.start(100);
        open();
        QCoreApplication::processEvents();
        closer.stop();
        QSet<QString> seen;
        for (QWidget* w : VisibleWindows()) {
            if (before.contains(w) || w == w_.get()) continue;
            seen << w->objectName();
            vxtest::WaitForFrame(w);
            for (const auto& [name, place] : places) {
                // Framed, it may take a moment to move off the place.
                const auto over = [&, place = place] {
                    const QPoint d = vxtest::FrameOnScreen(w).topLeft() - place.topLeft();
                    return std::abs(d.x()) < 3 && std::abs(d.y()) < 3;
                };
                if (name == w->objectName() && over() && !QTest::qWaitFor([&] { return !over(); }, 1000))
                    misfit_ << how + ": " + name + " \"" + w->windowTitle() +
                                   QString("\" opens again over the window standing at its place %1,%2")
                                       .arg(place.x()).arg(place.y());
            }
        }
        for (const auto& [name, place] : places)
            if (!seen.contains(name)) misfit_ << how + ": " + name + " does not open a second time";
        CloseNewWindows(before);
        blockers.clear();
        QCoreApplication::processEvents();
    }
    // Where window `w`, not modal, opens over the main window's menu bar
    // though the screen has room for it beside, above or below the bar; or,
    // changing the main view, hides more than a quarter of it beside the
    // main window at its built-in place.
    QStringList MenuBarProblems(const QWidget* w) const {
        const QString name = w->objectName() + " \"" + w->windowTitle() + "\"";
        const QRect area = w->screen()->availableGeometry();
        // The menu bar with the main window's title bar above it.
        const QRect menus(w_->menuBar()->mapToGlobal(QPoint(0, 0)), w_->menuBar()->size());
        const QRect bar = menus.adjusted(0, vxtest::FrameOnScreen(w_.get()).top() - menus.top(), 0, 0);
        const QRect frame = vxtest::FrameOnScreen(w);
        const bool room = bar.left() - area.left() >= frame.width() || area.right() - bar.right() >= frame.width() ||
                          bar.top() - area.top() >= frame.height() || area.bottom() - bar.bottom() >= frame.height() ||
                          (kLaidOutBelowTheBar.contains(w->objectName()) && area.height() >= 768);
        QStringList problems;
        if (frame.intersects(bar) && room)
            problems << name + QString(" opens over the main window's menu bar at %1,%2").arg(frame.x()).arg(frame.y());
        else if (frame.intersects(bar))
            qInfo().noquote() << name + QString(" opens over the main window's menu bar at %1,%2, %3 x %4: no room beside it")
                                            .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
        const QRect view(w_->View()->mapToGlobal(QPoint(0, 0)), w_->View()->size());
        const QRect hidden = frame.intersected(view);
        if (ChangesMainView(w->objectName().toStdString()) && vxtest::FrameOnScreen(w_.get()).topLeft() == QPoint(411, 106) &&
            !hidden.isEmpty() && 4LL * hidden.width() * hidden.height() > (long long)view.width() * view.height())
            problems << name + QString(" hides more than a quarter of the view at %1,%2").arg(frame.x()).arg(frame.y());
        return problems;
    }
    // Runs `open`, checks every window it shows (a modal one before it is
    // answered with Escape), then closes them. `more` runs on each new window
    // after its first check, for windows with states of their own.
    void Open(const QString& how, const std::function<void()>& open,
              const std::function<void(QWidget*)>& more = {}) {
        const QSet<QWidget*> before = VisibleWindows();
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (QPointer<QWidget> m = QApplication::activeModalWidget()) {
                Check(m, how);
                for (const QString& p : NameProblems(m)) misfit_ << how + ": " + p;
                for (const QString& p : EscapeProblems(m)) misfit_ << how + ": " + p;
                if (m) m->close();
            }
        });
        closer.start(100);
        open();
        QCoreApplication::processEvents();
        closer.stop();
        QList<QPair<QString, QRect>> places;
        for (QWidget* w : VisibleWindows())
            if (!before.contains(w) && w != w_.get()) {
                vxtest::WaitForFrame(w);
                Check(w, how);
                Settled(how, [&] {
                    QStringList problems = w->isModal() ? QStringList() : MenuBarProblems(w);
                    const QRect bar(w_->menuBar()->mapToGlobal(QPoint(0, 0)), w_->menuBar()->size());
                    if (const auto designed = DesignedPlace(w->objectName().toStdString());
                        designed && vxtest::FrameOnScreen(w).topLeft() != *designed &&
                        !ChangesMainView(w->objectName().toStdString()) &&
                        !QRect(*designed, vxtest::FrameOnScreen(w).size()).intersects(bar))
                        problems << QString("%1 opens at %2,%3, not at its designed place %4,%5")
                                        .arg(w->objectName()).arg(vxtest::FrameOnScreen(w).x())
                                        .arg(vxtest::FrameOnScreen(w).y()).arg(designed->x()).arg(designed->y());
                    return problems;
                });
                places << qMakePair(w->objectName(), vxtest::FrameOnScreen(w));
                if (more) more(w);
            }
        CheckKeys(how, before);
        CloseNewWindows(before);
        if (!places.isEmpty()) OpenOverBlockers(how, open, places);
    }
    // Tab and Escape in each window shown since `before` (a question that
    // leaving a box asks is answered with Escape).
    void CheckKeys(const QString& how, const QSet<QWidget*>& before) {
        QList<QPointer<QWidget>> shown;
        for (QWidget* w : VisibleWindows())
            if (!before.contains(w) && w != w_.get()) shown << w;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        });
        closer.start(100);
        for (const QPointer<QWidget>& w : shown) {
            if (!w || !w->isVisible()) continue;
            const QStringList heard =
                NameProblems(w) + SharedNameProblems(w) + RoleProblems(w, titled_) + BoxStateProblems(w);
            for (const QString& p : BarProblems(w) + heard) misfit_ << how + ": " + p;
            for (const QString& p : TabProblems(w)) misfit_ << how + ": " + p;
            for (const QString& p : EscapeProblems(w)) misfit_ << how + ": " + p;
        }
    }
    // The FMO panels: as they open, with the input options shown, and in
    // expert mode.
    void PanelStates(QWidget* w, const QString& how) {
        if (!w->objectName().startsWith("Form1") || !w->findChild<QCheckBox*>("CheckBox10")) return;
        for (const char* box : {"CheckBox1", "CheckBox10"}) {
            auto* c = w->findChild<QCheckBox*>(box);
            if (!c || !c->isEnabled()) continue;
            c->click();
            QCoreApplication::processEvents();
            QTest::qWait(20);
            Check(w, how + " after " + c->text().trimmed());
        }
    }
    // The windows that other windows open by a button: the route presets and
    // the steps editor of the Gaussian window, the GAMESS windows' preview.
    void Companions(QWidget* w, const QString& how) {
        const QMap<QString, QStringList> openers = {{"Form36", {"Button24", "Button25"}}, {"Form12", {"Button6"}}};
        for (const QString& name : openers.value(w->objectName()))
            if (auto* b = w->findChild<QAbstractButton*>(name); b && b->isEnabled())
                Open(how + " > " + b->text(), [b] { b->click(); });
    }
    void Report() {
        misfit_.removeDuplicates();
        // The failure message is cut short: each misfit on a line of its own too.
        for (const QString& m : misfit_) qWarning().noquote() << m;
        QVERIFY2(misfit_.isEmpty(), qPrintable("\n" + misfit_.join("\n")));
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(608, 586));
        misfit_.clear();
        titled_ = true;
        model_ = QString(VEXIL_TEST_DATA) + "/styles_two_waters.pdb";
        LoadModel();
        atoms_ = s_->Mol.MaxAtmNum;
        QCOMPARE(atoms_, 6);
    }
    void cleanup() { CloseMainWindow(); }

    void everyMenuItemsWindowOnWater() {
        QTest::keyClick(w_.get(), Qt::Key_Escape);
        QVERIFY2(w_->isVisible(), "Escape closed the main window");
        for (const QString& p : SharedNameProblems(w_.get())) misfit_ << "the main window: " + p;
        int opened = 0;
        for (const MenuRow& row : MenuTable()) {
            const QString name = row.Name;
            if (kNotOpened.contains(name) || w_->Menu(name) ||
                std::string_view(row.Flags).find('-') != std::string_view::npos)
                continue;  // left out, a submenu or a separator
            QAction* a = w_->Action(name);
            // An item an earlier one greyed (a drawing style, a window left
            // open) gets a fresh load of the model first.
            if (a && !a->isEnabled()) LoadModel();
            if (!a || !a->isEnabled() || !a->isVisible()) continue;
            if (s_->Mol.MaxAtmNum != atoms_) LoadModel();
            Open(name + " (" + row.Caption + ")", [&] { w_->ChooseMenuItem(name); }, [&](QWidget* w) {
                PanelStates(w, name);
                Companions(w, name);
            });
            ++opened;
            QVERIFY2(w_->isVisible(), qPrintable(name + " closed the main window"));
        }
        QVERIFY(opened > 100);
        Report();
    }

    void everyRegisteredFormOnWater() {
        titled_ = false;
        for (const std::string& form : Windows().Forms()) {
            const QString name = QString::fromStdString(form);
            if (s_->Mol.MaxAtmNum != atoms_) LoadModel();
            Open(name, [&] { Windows().FindForm(form)(*w_); }, [&](QWidget* w) { PanelStates(w, name); });
        }
        Report();
    }

    // A window whose item waits for data, opened with the data at hand:
    // "Isosurface Properties" with a density grid.
    void windowsThatWaitForData() {
        s_->Orbitals.CubeDensityLoaded = true;
        EnableAsWaitedFor(*s_, "IsosurfaceProperties1");
        Open("IsosurfaceProperties1", [&] { w_->ChooseMenuItem("IsosurfaceProperties1"); });
        Report();
    }

    // Windows driven into the states that grey their controls, not only
    // those they open in: each grey control says what it waits for, a grey
    // box's bar is grey with it for the same reason, and no click, key or
    // assistive tool moves a grey bar.
    void greyStatesSayWhy() {
        const auto look = [&](QWidget* w, const QString& how) {
            if (!w || !w->isVisible()) {
                misfit_ << how + ": the window does not show";
                return;
            }
            Check(w, how);
            for (const QString& p : vxtest::GreyBarProblems(w)) misfit_ << how + ": " + p;
        };
        const auto shown = [&](const char* form) {
            QCoreApplication::processEvents();
            return w_->findChild<QWidget*>(form, Qt::FindDirectChildrenOnly);
        };
        // "OpenGL Lights": the attenuation of a directional light, live once
        // its W is 1, grey again at 0.
        w_->ChooseMenuItem("OpenGL1");
        if (QWidget* lights = shown("Form152")) {
            look(lights, "OpenGL Lights");
            auto* w = lights->findChild<QScrollBar*>("ScrollBar4");  // light 0's W
            QVERIFY(w);
            w->setValue(1);
            const auto* attenuation = lights->findChild<QScrollBar*>("ScrollBar34");
            QVERIFY(attenuation && attenuation->isEnabled());
            w->setValue(0);
            look(lights, "OpenGL Lights, light 0 directional again");
            lights->close();
        } else look(nullptr, "OpenGL Lights");
        // "Lock View Point": the controller's bars and the main window's
        // grey, each saying why.
        w_->ChooseMenuItem("ViewController1");
        if (QWidget* controller = shown("Form84")) {
            vxtest::PressButton(controller, "CheckBox1");
            look(controller, "View Point Controller, locked");
            for (const QString& p : GreyReasonProblems(w_.get()) + vxtest::GreyBarProblems(w_.get()))
                misfit_ << "the main window, view point locked: " + p;
            vxtest::PressButton(controller, "CheckBox1");
            controller->close();
        } else look(nullptr, "View Point Controller");
        // The $VEC viewer with "Marbled surface" checked.
        Windows().FindForm("Form22")(*w_);
        if (QWidget* vec = shown("Form22")) {
            vxtest::PressButton(vec, "CheckBox1");
            look(vec, "$VEC viewer, Marbled surface");
            vec->close();
        } else look(nullptr, "$VEC viewer");
        // The TINKER input maker with no files chosen.
        Windows().FindForm("Form60")(*w_);
        look(shown("Form60"), "TINKER input maker");
        // The cube list while its "Load All" reads an empty file (looked at
        // as the message of the stop shows).
        struct Hooked : ScriptedPrompts {
            std::function<void()> OnMessage;
            void Message(std::string_view text) override {
                ScriptedPrompts::Message(text);
                if (OnMessage) OnMessage();
            }
        } prompts;
        s_->SetPrompts(&prompts);
        w_->ChooseMenuItem("LoadGaussianCubesforMOsinMultiFileMode1");
        if (QWidget* list = shown("Form85")) {
            const QString empty = dir_.filePath("empty.cube");
            QVERIFY(vxtest::WriteFile(empty, {}));
            vxtest::DropFiles(list, {empty});
            prompts.OnMessage = [&] {
                w_->MirrorWindows();
                look(list, "Gaussian Cube MO List, loading");
            };
            vxtest::PressButton(list, "Button1");
            QVERIFY(!prompts.messages.empty());
            list->close();
        } else look(nullptr, "Gaussian Cube MO List");
        s_->SetPrompts(nullptr);
        Report();
    }

    void fmoResultWindows() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder absent");
        model_ = QString::fromStdString(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.log").string());
        Open("FMO output", [&] { LoadModel(); }, [&](QWidget* w) {
            // "Stacked Column" greys the chart's term boxes and the levels
            // editor (shown by the 2D map's "Edit"), each saying why.
            auto* stacked = w->findChild<QCheckBox*>("CheckBox11");
            auto* mapBox = w->findChild<QCheckBox*>("CheckBox14");
            if (stacked && mapBox && w->objectName() == "Form110") {
                mapBox->click();
                QCoreApplication::processEvents();
                auto* map = w_->findChild<QWidget*>("Form118");
                if (auto* edit = map ? map->findChild<QPushButton*>("Button1") : nullptr) edit->click();
                QCoreApplication::processEvents();
                auto* editor = w_->findChild<QWidget*>("Form126");
                if (!editor || !editor->isVisible()) misfit_ << "FMO output: the levels editor does not show";
                stacked->click();
                QCoreApplication::processEvents();
                for (QWidget* v : {w, editor})
                    if (v && v->isVisible()) {
                        Check(v, "FMO output, Stacked Column");
                        for (const QString& p : vxtest::GreyBarProblems(v)) misfit_ << "FMO output, Stacked Column: " + p;
                    }
                stacked->click();
                if (editor) editor->close();
                mapBox->click();
                QCoreApplication::processEvents();
            }
            if (auto* map = w->findChild<QCheckBox*>("CheckBox14"); map && w->objectName() == "Form110")
                Open("2D Map", [&] { map->click(); }, [&](QWidget* m) {
                    if (auto* part = m->findChild<QCheckBox*>("CheckBox8"); part && m->objectName() == "Form118")
                        Open("2D Map > " + part->text(), [&] { part->click(); });
                });
        });
        Report();
    }
};

QTEST_MAIN(AllWindowsFit)
#include "AllWindowsFit.moc"
