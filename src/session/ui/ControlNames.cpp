#include "session/ui/ControlNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocumentFragment>
#include <algorithm>

namespace vx {

namespace {

// The text box of a list or a spin box belongs to it.
bool IsPartOfControl(const QWidget* w) {
    const QWidget* p = w->parentWidget();
    return p && (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p));
}

// A control that takes a value (a box, list, view or bar), as opposed to a
// label, a button or a group.
bool TakesValue(const QWidget* w) {
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
        qobject_cast<const QGroupBox*>(w) || IsPartOfControl(w))
        return false;
    return w->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractSlider*>(w);
}

QString LabelText(const QLabel* l) {
    QString t = l->text();
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t)))
        t = QTextDocumentFragment::fromHtml(t).toPlainText();
    return t.simplified();
}

// A shown label whose text says something: a "/" or a number names nothing.
QLabel* NamingLabel(QWidget* w) {
    auto* l = qobject_cast<QLabel*>(w);
    if (!l || l->isHidden()) return nullptr;
    const QString t = LabelText(l);
    return std::any_of(t.begin(), t.end(), [](QChar ch) { return ch.isLetter(); }) ? l : nullptr;
}

// The labels an item of a layout shows: a label, or every label of a widget
// or layout that holds only labels (a caption of two lines); none for
// anything else.
QList<QLabel*> CaptionOf(QLayoutItem* item) {
    QList<QWidget*> shown;
    if (QWidget* w = item ? item->widget() : nullptr) {
        if (w->isHidden()) return {};
        if (auto* l = qobject_cast<QLabel*>(w)) return NamingLabel(l) ? QList<QLabel*>{l} : QList<QLabel*>{};
        if (w->metaObject() != &QWidget::staticMetaObject) return {};
        shown = w->findChildren<QWidget*>();
    } else if (QLayout* lay = item ? item->layout() : nullptr) {
        for (int i = 0; i < lay->count(); ++i) {
            QLayoutItem* it = lay->itemAt(i);
            if (it->widget()) shown << it->widget() << it->widget()->findChildren<QWidget*>();
            else if (it->layout() && !it->layout()->isEmpty()) return {};
        }
    }
    QList<QLabel*> labels;
    for (QWidget* w : shown) {
        if (w->metaObject() == &QWidget::staticMetaObject) continue;
        auto* l = qobject_cast<QLabel*>(w);
        if (!l) return {};
        if (NamingLabel(l)) labels << l;
    }
    return labels;
}

// The layout in the tree of `root` that holds `item` (a widget or a layout)
// as one of its own items, and the item's index there.
QLayout* Holding(QLayout* root, const QObject* item, int& index) {
    if (!root) return nullptr;
    for (int i = 0; i < root->count(); ++i) {
        QLayoutItem* it = root->itemAt(i);
        if (it->widget() == item || it->layout() == item) {
            index = i;
            return root;
        }
        if (QLayout* found = Holding(it->layout(), item, index)) return found;
    }
    return nullptr;
}

// Whether `item` of a line stands between a control and a label further
// on, so that the label names something else: anything but a gap or a bar
// (which shares the name of the box beside it).
bool Stands(QLayoutItem* item) {
    if (!item || item->spacerItem()) return false;
    QWidget* w = item->widget();
    return !w || !qobject_cast<QAbstractSlider*>(w);
}

// The labels of a line that end with item `last` of it (`at(k)` the k-th
// item): "PDB2" and "(Water)" side by side name the box after them.
template <class At>
QList<QLabel*> RunOfLabels(const At& at, int last) {
    QList<QLabel*> run;
    const QLayoutItem* previous = nullptr;  // an item over several columns comes once
    for (int k = last; k >= 0; --k) {
        QLayoutItem* item = at(k);
        if (item == previous) continue;
        previous = item;
        const QList<QLabel*> l = CaptionOf(item);
        if (l.isEmpty()) break;
        run = l + run;
    }
    return run;
}

// The labels beside item `index` of `lay`, looked for in `lay` alone.
QList<QLabel*> LabelsInLayout(QLayout* lay, int index) {
    if (auto* grid = qobject_cast<QGridLayout*>(lay)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        for (int k = column - 1; k >= 0; --k) {
            QLayoutItem* it = grid->itemAtPosition(row, k);
            if (!CaptionOf(it).isEmpty()) {
                // Labels side by side, each in a column of its own (one over
                // several columns heads something else).
                return RunOfLabels(
                    [&](int j) {
                        QLayoutItem* at = grid->itemAtPosition(row, j);
                        int r = 0, c = 0, rs = 0, cs = 0;
                        if (at && at != it) grid->getItemPosition(grid->indexOf(at), &r, &c, &rs, &cs);
                        return cs > 1 ? nullptr : at;
                    },
                    k);
            }
            if (Stands(it)) break;
        }
        return row > 0 ? CaptionOf(grid->itemAtPosition(row - 1, column)) : QList<QLabel*>{};
    }
    if (auto* form = qobject_cast<QFormLayout*>(lay)) {
        int row = 0;
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        form->getItemPosition(index, &row, &role);
        return role == QFormLayout::FieldRole ? CaptionOf(form->itemAt(row, QFormLayout::LabelRole)) : QList<QLabel*>{};
    }
    auto* box = qobject_cast<QBoxLayout*>(lay);
    if (!box) return {};
    const bool across = box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft;
    for (int k = index - 1; k >= 0; --k) {
        QLayoutItem* it = box->itemAt(k);
        if (!CaptionOf(it).isEmpty())
            return across ? RunOfLabels([&](int j) { return box->itemAt(j); }, k) : CaptionOf(it);
        if (across ? Stands(it) : !it->spacerItem()) return {};
    }
    return {};
}

// A control that takes a value of its own: a bar shares the name of the box
// it stands beside.
bool OtherControl(const QWidget* w) { return TakesValue(w) && !qobject_cast<const QAbstractSlider*>(w); }

// Whether a control that takes a value stands in `lay` outside its item
// `skip`.
bool HoldsAnotherControl(QLayout* lay, int skip) {
    for (int i = 0; i < lay->count(); ++i) {
        if (i == skip) continue;
        QLayoutItem* it = lay->itemAt(i);
        if (QWidget* w = it->widget()) {
            if (OtherControl(w)) return true;
            const QList<QWidget*> inside = w->findChildren<QWidget*>();
            if (std::any_of(inside.begin(), inside.end(), OtherControl)) return true;
        } else if (QLayout* sub = it->layout()) {
            if (HoldsAnotherControl(sub, -1)) return true;
        }
    }
    return false;
}

bool HasOwnName(const QWidget* c) {
    if (!c->accessibleName().isEmpty()) return true;
    if (auto* b = qobject_cast<const QAbstractButton*>(c)) {
        QString t = b->text();
        if (!t.remove('&').trimmed().isEmpty()) return true;
    }
    if (const QWidget* p = c->parentWidget())
        for (const QLabel* l : p->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->buddy() == c) return true;
    return false;
}

// A list as the accessibility interface sees it: its name, never its value,
// as its name; its text as its value; its drop-down and text box as children.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }

    int childCount() const override { return Box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(Box()->view());
        if (index == 1 && Box()->lineEdit()) return QAccessible::queryAccessibleInterface(Box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        if (!c) return -1;
        if (c->object() == Box()->view()) return 0;
        if (Box()->lineEdit() && c->object() == Box()->lineEdit()) return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QLineEdit* edit = Box()->lineEdit();
        if (edit && QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y)) return child(1);
        return nullptr;
    }
    // Its text box has the keyboard while the list has it.
    QAccessibleInterface* focusChild() const override { return Box()->lineEdit() ? child(1) : nullptr; }

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Value: return Box()->lineEdit() ? Box()->lineEdit()->text() : Box()->currentText();
            case QAccessible::Accelerator: return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
            default: return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) return;
        if (Box()->view()->isVisible()) Box()->hidePopup();
        else Box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* ListAccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QComboBox")) return nullptr;
    auto* box = qobject_cast<QComboBox*>(object);
    return box ? new ListAccessible(box) : nullptr;
}

// Whether a control of `c`'s parent other than a bar stands in `c`'s line
// between x = `from` and `to`.
bool Between(const QWidget* c, int from, int to) {
    const int y = c->geometry().center().y();
    for (const QWidget* o : c->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = o->geometry();
        if (o == c || o->isHidden() || qobject_cast<const QLabel*>(o) || qobject_cast<const QAbstractSlider*>(o))
            continue;
        if (g.top() <= y && y <= g.bottom() && g.left() >= from && g.right() <= to) return true;
    }
    return false;
}

// For a control placed by its coordinates: the label of the same parent to
// its left in its line (the nearest), else, for a box beside a bar, the
// bar's label, else the label just above it.
QLabel* LabelPlacedBeside(const QWidget* c) {
    constexpr int kSlack = 4, kAbove = 30;
    const QRect at = c->geometry();
    const auto inLine = [&](const QRect& g) { return g.top() <= at.center().y() && at.center().y() <= g.bottom(); };
    QLabel* left = nullptr;
    QLabel* above = nullptr;
    for (QLabel* l : c->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!NamingLabel(l)) continue;
        const QRect g = l->geometry();
        if (inLine(g) && g.right() <= at.left() + kSlack && !Between(c, g.right(), at.left())) {
            if (!left || g.right() > left->geometry().right()) left = l;
        } else if (g.bottom() <= at.top() + kSlack && g.bottom() >= at.top() - kAbove && g.left() < at.right() &&
                   g.right() > at.left()) {
            if (!above || g.bottom() > above->geometry().bottom()) above = l;
        }
    }
    if (left) return left;
    const QWidget* bar = nullptr;
    if (!qobject_cast<const QAbstractSlider*>(c))
        for (const QWidget* o : c->parentWidget()->findChildren<QAbstractSlider*>(Qt::FindDirectChildrenOnly)) {
            const QRect g = o->geometry();
            if (!o->isHidden() && inLine(g) && g.right() <= at.left() + kSlack && !Between(c, g.right(), at.left()) &&
                (!bar || g.right() > bar->geometry().right()))
                bar = o;
        }
    QLabel* barLabel = bar ? LabelPlacedBeside(bar) : nullptr;
    return barLabel ? barLabel : above;
}

// The caption of the check box or radio button just before `c` in its line
// (a box whose use it turns on); empty for none.
QString ChoiceBefore(const QWidget* c) {
    int index = -1;
    QLayout* lay = c->parentWidget() ? Holding(c->parentWidget()->layout(), c, index) : nullptr;
    QLayoutItem* before = nullptr;
    if (auto* grid = qobject_cast<QGridLayout*>(lay)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        if (column > 0) before = grid->itemAtPosition(row, column - 1);
    } else if (auto* box = qobject_cast<QBoxLayout*>(lay); box && index > 0) {
        const bool across = box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft;
        if (across) before = box->itemAt(index - 1);
    }
    auto* b = before ? qobject_cast<QAbstractButton*>(before->widget()) : nullptr;
    if (!b || !b->isCheckable() || b->isHidden()) return {};
    QString t = b->text();
    return t.remove('&').simplified();
}

}  // namespace

QList<QLabel*> LabelsBeside(const QWidget* c) {
    const QWidget* holder = c->parentWidget();
    const QWidget* placed = c;  // the widget whose place is looked at
    int index = -1;
    QLayout* lay = holder ? Holding(holder->layout(), c, index) : nullptr;
    while (lay) {
        if (QList<QLabel*> l = LabelsInLayout(lay, index); !l.isEmpty()) return l;
        if (HoldsAnotherControl(lay, index)) return {};
        if (qobject_cast<QLayout*>(lay->parent())) {
            // A layout inside another of the same widget.
            const QLayout* inner = lay;
            lay = Holding(holder->layout(), inner, index);
            continue;
        }
        // The whole layout of `holder`: look beside that widget.
        if (holder->isWindow() || qobject_cast<const QGroupBox*>(holder) || !holder->parentWidget()) return {};
        placed = holder;
        holder = holder->parentWidget();
        lay = Holding(holder->layout(), placed, index);
    }
    if (!holder) return {};
    QLabel* l = LabelPlacedBeside(placed);
    return l ? QList<QLabel*>{l} : QList<QLabel*>{};
}

bool NameAfterLabel(QWidget* c) {
    if (HasOwnName(c)) return true;
    const QList<QLabel*> labels = LabelsBeside(c);
    if (labels.isEmpty()) {
        const QString choice = TakesValue(c) ? ChoiceBefore(c) : QString();
        // The box is told apart from the choice that names it.
        if (!choice.isEmpty()) c->setAccessibleName(choice + " value");
        return !choice.isEmpty();
    }
    QLabel* l = labels.front();
    const QString text = l->text();
    const bool plain =
        l->textFormat() == Qt::PlainText || (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(text));
    // A list or table reads its accessible name only, never a buddy.
    if (labels.size() == 1 && !l->buddy() && l->parentWidget() == c->parentWidget() && plain && !text.contains('&') &&
        !text.contains('\n') && !qobject_cast<QAbstractItemView*>(c)) {
        l->setBuddy(c);
        return true;
    }
    QStringList texts;
    for (const QLabel* k : labels) texts << LabelText(k);
    c->setAccessibleName(texts.join(' '));
    return true;
}

ControlNamer::ControlNamer(QObject* mainWindow) : QObject(mainWindow) {
    static const bool installed = [] {
        QAccessible::installFactory(&ListAccessibleFactory);
        return true;
    }();
    (void)installed;
    qApp->installEventFilter(this);
}

bool ControlNamer::eventFilter(QObject* o, QEvent* e) {
    // Each control is shown, after it has its place in a layout, before a
    // screen reader can reach it.
    if (e->type() == QEvent::Show && o->isWidgetType()) {
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() && (TakesValue(w) || qobject_cast<QAbstractButton*>(w))) NameAfterLabel(w);
    }
    return false;
}

}  // namespace vx
