#include "session/ui/WindowKeys.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "session/ui/ScreenPlacement.h"

namespace vx {

namespace {

// A button's caption as compared: no accelerator marks, one space between
// words, lower case.
QString Caption(const QAbstractButton* b) {
    QString t = b->text();
    t.remove('&');
    return t.simplified().toLower();
}

// The list or table whose cell `w` edits; null when `w` is no cell's editor.
QAbstractItemView* EditedView(const QWidget* w) {
    const QWidget* viewport = w->parentWidget();
    auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    return view && view->viewport() == viewport ? view : nullptr;
}

// Tab in a cell's editor keeps the typed text and moves on past the table,
// as Tab does from the table itself (which would otherwise go round its
// cells without end).
void LeaveTable(QAbstractItemView* view, QWidget* editor, const QKeyEvent* k) {
    if (QAbstractItemDelegate* d = view->itemDelegateForIndex(view->currentIndex())) {
        emit d->commitData(editor);
        emit d->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    QKeyEvent tab(QEvent::KeyPress, k->key(), k->modifiers());
    QCoreApplication::sendEvent(view, &tab);
}

}  // namespace

WindowKeys::WindowKeys(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow) {
    qApp->installEventFilter(this);
}

QAbstractButton* WindowKeys::EscapeButton(const QWidget* w) {
    QAbstractButton* close = nullptr;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (b->window() != w || b->isCheckable() || !b->isVisible() || !b->isEnabled()) continue;
        const QString c = Caption(b);
        if (c == "cancel") return b;
        if (!close && (c == "close" || c.startsWith("close "))) close = b;
    }
    return qobject_cast<const QDialog*>(w) ? nullptr : close;
}

bool WindowKeys::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Polish) {
        // Polished once before it first shows, whenever it was made.
        if (auto* p = qobject_cast<QPlainTextEdit*>(o)) p->setTabChangesFocus(true);
        else if (auto* t = qobject_cast<QTextEdit*>(o)) t->setTabChangesFocus(true);
        else if (auto* v = qobject_cast<QAbstractItemView*>(o)) v->setTabKeyNavigation(false);
        return false;
    }
    if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(k->modifiers() & ~Qt::ShiftModifier)) {
        auto* editor = static_cast<QWidget*>(o);
        if (QAbstractItemView* view = EditedView(editor)) {
            LeaveTable(view, editor, k);
            return true;
        }
        return false;
    }
    if (k->key() != Qt::Key_Escape || k->modifiers() != Qt::NoModifier) return false;
    // A key press travels from the focused control up to its window while
    // no control takes it: seen at the window itself, Escape is the window's.
    auto* w = static_cast<QWidget*>(o);
    if (w == main_ || !IsProgramWindow(w) || qobject_cast<QMessageBox*>(w)) return false;
    if (QAbstractButton* b = EscapeButton(w)) {
        b->click();
        return true;
    }
    if (qobject_cast<QDialog*>(w)) return false;
    w->close();
    return true;
}

}  // namespace vx
