/*
 * Qt asks its installed factories for an interface when an assistive tool reaches an object, and
 * the factory here answers for actions that a menu or menu bar shows. The interface it returns is
 * bound to a pair, the action and the widget that shows it. Names, states and geometry are read
 * from that pair at the time of the call, so there is no copy to refresh when the action changes.
 * Both pointers turn null when their object is destroyed, which isValid reports; role, text and
 * state count on a pair that is still alive.
 */
#pragma once
// Menu items as the accessibility interface sees them: the usual name,
// state, place and press of an item, with its status tip as the
// description, so a screen reader says why a grey item is grey.
// InstallMenuItemAccessibility gives every action of a menu or the menu bar
// such an interface (once a process).
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStyle>

namespace vx {

namespace menu_item_accessible {

// The caption without its mnemonic marks ("&&" stays one "&").
inline QString PlainCaption(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // For a double mark the index moves on to the second one, which is then copied; a single
        // mark is skipped, also at the end of the caption. "Cut && &Paste" becomes "Cut & Paste".
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') ++i;
            else continue;
        }
        out += caption[i];
    }
    return out;
}

// Two base classes: one describes the item, the other lets a client press it or open its submenu.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QWidget* owner, QAction* action) : owner_(owner), action_(action) {}

    bool isValid() const override { return owner_ && action_; }
    QObject* object() const override { return action_; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_.data()); }
    // A submenu counts as the single child of its item, so 0 is the one valid child index.
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && childCount() == 1 ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        // Compares the objects behind the interfaces, not the interface pointers, so another
        // interface for the same submenu still matches.
        return c && childCount() == 1 && c->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* c = child(0);
        // The point and the child's rectangle are both in screen coordinates, so no mapping is
        // needed here.
        return c && c->rect().contains(x, y) ? c : nullptr;
    }
    QAccessible::Role role() const override {
        return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name: return PlainCaption(action_->text());
            case QAccessible::Description: return action_->statusTip();
            case QAccessible::Accelerator: return action_->shortcut().toString(QKeySequence::NativeText);
            default: return {};
        }
    }
    // The texts belong to the action, so a client cannot change them.
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        // actionGeometry is relative to the widget, while accessibility clients expect screen
        // coordinates, hence the shift by the widget's corner. An item at (40, 0) in a bar whose
        // corner is at (100, 200) is reported at (140, 200). An owner of another kind gives an
        // empty rectangle.
        QRect r;
        QPoint origin;
        if (auto* bar = qobject_cast<QMenuBar*>(owner_.data())) {
            r = bar->actionGeometry(action_);
            origin = bar->mapToGlobal(QPoint(0, 0));
        } else if (auto* menu = qobject_cast<QMenu*>(owner_.data())) {
            r = menu->actionGeometry(action_);
            origin = menu->mapToGlobal(QPoint(0, 0));
        }
        return r.translated(origin);
    }
    QAccessible::State state() const override {
        QAccessible::State st;
        if (!owner_->isVisible() || !action_->isVisible()) st.invisible = true;
        // Bars and menus have no common base that offers activeAction, so both types are tried.
        // The highlighted item is reported as focused.
        const QAction* active = nullptr;
        if (auto* bar = qobject_cast<QMenuBar*>(owner_.data())) active = bar->activeAction();
        else if (auto* menu = qobject_cast<QMenu*>(owner_.data())) active = menu->activeAction();
        if (active == action_) st.focused = true;
        if (owner_->style()->styleHint(QStyle::SH_Menu_MouseTracking)) st.hotTracked = true;
        // A separator is reported as disabled whatever its own enabled flag says.
        if (action_->isSeparator() || !action_->isEnabled()) st.disabled = true;
        if (action_->isCheckable()) st.checkable = true;
        if (action_->isChecked()) st.checked = true;
        return st;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast has to be explicit: the action interface is the second base and lies at another
        // address than the start of the object, and a void pointer loses the type that would
        // correct it.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        if (!action_ || action_->isSeparator()) return {};
        // An item offers one action: opening for an item with a submenu, pressing for the rest.
        return {action_->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override {
        if (!action_->isEnabled()) return;
        if (name == pressAction()) return action_->trigger();
        if (name != showMenuAction() || !action_->menu()) return;
        // Asking for the menu again while it is open closes it, so the action works as a toggle.
        if (action_->menu()->isVisible()) return action_->menu()->hide();
        // The submenu is opened through its owner, by making the item the current one, so that the
        // highlight and the open menu agree.
        if (auto* bar = qobject_cast<QMenuBar*>(owner_.data())) bar->setActiveAction(action_);
        else if (auto* menu = qobject_cast<QMenu*>(owner_.data())) menu->setActiveAction(action_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Guarded pointers, because a client may keep the interface after the menu or the action is
    // gone.
    QPointer<QWidget> owner_;
    QPointer<QAction> action_;
};

}  // namespace menu_item_accessible

inline QAccessibleInterface* MenuItemAccessibleFactory(const QString& className, QObject* object) {
    // Qt asks with the class name of the object and then with those of its base classes, so types
    // derived from QAction arrive here too. Null leaves the object to other factories.
    if (className != QLatin1String("QAction")) return nullptr;
    auto* action = qobject_cast<QAction*>(object);
    if (!action) return nullptr;
    // The menu or menu bar that shows the action.
    for (QObject* o : action->associatedObjects()) {
        // Other widgets that carry the action, such as tool bars, are passed over. An action found
        // in several menus is bound to the first one listed.
        auto* w = qobject_cast<QWidget*>(o);
        if ((qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o)) && w->actions().contains(action))
            return new menu_item_accessible::MenuItemAccessible(w, action);
    }
    return nullptr;
}

inline void InstallMenuItemAccessibility() {
    // A static in an inline function is one object for the whole program, so calls from several
    // sources still run the initialiser once and the factory is not installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(&MenuItemAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace vx
