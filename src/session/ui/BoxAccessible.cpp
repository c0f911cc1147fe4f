/*
 * Answers accessibility queries about one-line and multi-line text boxes by reading the live
 * widget on each call, so no text, caret or selection is stored here. Qt calls the factory with a
 * class name and an object and gets back an adapter for that kind of box. A shared template
 * handles interface lookup, the common state flags and the gate for partial edits, which all end
 * in the adapter's own Replace. The one-line adapter also hides masked text and puts new values
 * through the validator, while the multi-line one works through cursors on the document.
 */
#include "session/ui/BoxAccessible.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>
#include <algorithm>

namespace vx {

namespace {

// What both kinds of box share: the text interfaces, the read-only state
// and the refusal of writes. Every write is a replacement (`Replace`), which
// a grey or read-only box refuses.
template <class W>
class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit TextBoxAccessible(W* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    // The cast holds because the constructor accepts nothing but a W.
    W* Box() const { return static_cast<W*>(widget()); }

    // Whether a write may change the text: the box takes typing.
    bool TakesText() const { return Box()->isEnabled() && !Box()->isReadOnly(); }

    // The result travels as a bare void*, so each pointer is first cast to the exact base asked
    // for: with several bases, their addresses within the object differ.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        // A grey box that is not read-only still reports editable here; being disabled is a
        // separate flag that comes from the base state.
        if (Box()->isReadOnly()) st.readOnly = true;
        else st.editable = true;
        st.selectableText = true;
        return st;
    }
    // A box holds one selection at most, so adding one replaces whatever was selected.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    // An insertion replaces an empty range: insertText(3, "ab") becomes Replace(3, 3, "ab").
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        if (TakesText()) Replace(start, end, text);
    }

protected:
    // Puts `text` in place of the text from `start` to `end`.
    virtual void Replace(int start, int end, const QString& text) = 0;
};

class BoxAccessible : public TextBoxAccessible<QLineEdit> {
public:
    using TextBoxAccessible::TextBoxAccessible;

    // A masked box tells nothing of its text.
    bool Masked() const { return Box()->echoMode() != QLineEdit::Normal; }

    QString text(QAccessible::Text t) const override {
        QString s;
        if (t == QAccessible::Value) {
            // A password of five characters reads as five asterisks, while NoEcho leaves the value
            // empty, so that not even the length shows in it.
            if (!Masked()) s = Box()->text();
            else if (Box()->echoMode() != QLineEdit::NoEcho) s = QString(Box()->text().size(), QChar('*'));
        }
        if (s.isEmpty()) s = QAccessibleWidget::text(t);
        // The placeholder serves as the description only when the base class finds none.
        if (s.isEmpty() && t == QAccessible::Description) s = Box()->placeholderText();
        return s;
    }
    // A new value, refused by a grey or read-only box and by the box's
    // validator.
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
        if (!TakesText()) return;
        QString value = text;
        // Only Acceptable passes. An Intermediate value, such as "5" under an integer validator
        // for 10 to 99, is refused although a user could have it in the box while typing. The
        // validator takes the text by reference and may alter it, so it works on a copy, and that
        // copy is what gets set.
        if (const QValidator* v = Box()->validator()) {
            int at = 0;
            if (v->validate(value, at) != QValidator::Acceptable) return;
        }
        // This clears the undo history and leaves the caret at the end, also after a partial edit
        // that came through Replace.
        Box()->setText(value);
    }
    QAccessible::State state() const override {
        QAccessible::State st = TextBoxAccessible::state();
        if (Masked()) st.passwordEdit = true;
        return st;
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !Box()->hasSelectedText()) return;
        *start = Box()->selectionStart();
        *end = Box()->selectionEnd();
    }
    int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }
    void removeSelection(int index) override {
        if (index == 0) Box()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        // QLineEdit wants a length, not an end: 2 to 5 becomes setSelection(2, 3).
        if (index == 0) Box()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Box()->cursorPosition(); }
    void setCursorPosition(int position) override { Box()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        if (Masked()) return {};
        return Box()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(Box()->text().size()); }
    // Measured from the caret, which the box places (its rectangle centred
    // on the caret) after its margins and scrolling.
    QRect characterRect(int offset) const override {
        // The displayed text is measured, not the real one, so that a masked box is measured by
        // its mask characters.
        const QString shown = Box()->displayText();
        if (offset < 0 || offset >= shown.size()) return {};
        const QFontMetrics fm = Box()->fontMetrics();
        const QRect caret = Box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int c = Box()->cursorPosition();
        // Adds the width of the characters between caret and offset, or subtracts it when the
        // offset lies before the caret. With characters 8 pixels wide and the caret at 5, offset 7
        // lies 16 to the right and offset 2 lies 24 to the left.
        const int x = caret.x() + caret.width() / 2 +
                      (offset >= c ? fm.horizontalAdvance(shown.mid(c, offset - c))
                                   : -fm.horizontalAdvance(shown.mid(offset, c - offset)));
        return QRect(Box()->mapToGlobal(QPoint(x, caret.y())), QSize(fm.horizontalAdvance(shown[offset]), caret.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Box()->cursorPositionAt(Box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        // Visiting the end first and the start last leaves the caret at the start, which therefore
        // stays in view when the range is wider than the box.
        Box()->setCursorPosition(end);
        Box()->setCursorPosition(start);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        // Answered before the inherited search runs, since even the bounds of a word would tell
        // something of the hidden text.
        if (Masked()) return Hidden(start, end);
        return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (Masked()) return Hidden(start, end);
        return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (Masked()) return Hidden(start, end);
        return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
    }

protected:
    // A new value as a whole, so that the validator sees it.
    void Replace(int start, int end, const QString& text) override {
        // The edit is made on a copy: "abcd" with 1 to 3 replaced by "X" is offered as "aXd". If
        // the validator refuses it, the box keeps its old text entirely.
        setText(QAccessible::Value, Box()->text().replace(start, end - start, text));
    }

private:
    static QString Hidden(int* start, int* end) {
        *start = *end = -1;
        return {};
    }
};

// A multi-line box: its text, caret and selection through the box's own
// cursor.
class MemoAccessible : public TextBoxAccessible<QPlainTextEdit> {
public:
    using TextBoxAccessible::TextBoxAccessible;

    // A cursor of the text spanning `start` to `end`.
    QTextCursor Span(int start, int end) const {
        // This cursor is independent of the box's caret, which moves only if the result is handed
        // to setTextCursor. Both ends are clamped, so in a text of 10 characters a span of 4 to 99
        // becomes 4 to 10. The anchor sits at the start and the caret position at the end.
        QTextCursor c(Box()->document());
        c.setPosition(std::clamp(start, 0, characterCount()));
        c.setPosition(std::clamp(end, 0, characterCount()), QTextCursor::KeepAnchor);
        return c;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Box()->toPlainText();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
        // Replaces the whole document and its undo history, unlike Replace, which edits in place.
        if (TakesText()) Box()->setPlainText(text);
    }
    QAccessible::State state() const override {
        QAccessible::State st = TextBoxAccessible::state();
        st.multiLine = true;
        return st;
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        const QTextCursor c = Box()->textCursor();
        if (index != 0 || !c.hasSelection()) return;
        *start = c.selectionStart();
        *end = c.selectionEnd();
    }
    int selectionCount() const override { return Box()->textCursor().hasSelection() ? 1 : 0; }
    void removeSelection(int index) override {
        if (index != 0) return;
        // textCursor() returns a copy, so the change takes effect only once it is set back.
        QTextCursor c = Box()->textCursor();
        c.clearSelection();
        Box()->setTextCursor(c);
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) Box()->setTextCursor(Span(start, end));
    }
    int cursorPosition() const override { return Box()->textCursor().position(); }
    void setCursorPosition(int position) override { Box()->setTextCursor(Span(position, position)); }
    QString text(int start, int end) const override {
        // Qt marks paragraph breaks in selected text with a separator character of its own.
        // Swapping one character for one keeps the offsets valid.
        return Span(start, end).selectedText().replace(QChar(QChar::ParagraphSeparator), QChar('\n'));
    }
    int characterCount() const override {
        QTextCursor c(Box()->document());
        // The last caret position equals the number of characters, with each line break counted as
        // one: "ab" and "cd" on two lines give 5, and an empty box gives 0.
        c.movePosition(QTextCursor::End);
        return c.position();
    }
    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount()) return {};
        // The caret rectangle gives the left edge and the line height in viewport coordinates, so
        // the viewport, not the box, maps it to the screen.
        const QRect r = Box()->cursorRect(Span(offset, offset));
        const QString ch = text(offset, offset + 1);
        const int width = ch == "\n" ? 0 : Box()->fontMetrics().horizontalAdvance(ch);
        return QRect(Box()->viewport()->mapToGlobal(r.topLeft()), QSize(width, r.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Box()->cursorForPosition(Box()->viewport()->mapFromGlobal(point)).position();
    }
    // The caret goes to the end, then the start, each brought into view.
    void scrollToSubstring(int start, int end) override {
        setCursorPosition(end);
        setCursorPosition(start);
    }

protected:
    // Inserting over a selection removes it first, so an empty `text` simply deletes the span.
    void Replace(int start, int end, const QString& text) override { Span(start, end).insertText(text); }
};

// Qt tries an object's class name and then those of its base classes, so a subclass of either box
// arrives here under the base name too, unless an earlier name was answered. Returning null lets
// Qt go on looking.
QAccessibleInterface* BoxAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QLineEdit")) {
        auto* box = qobject_cast<QLineEdit*>(object);
        return box ? new BoxAccessible(box) : nullptr;
    }
    if (className == QLatin1String("QPlainTextEdit")) {
        auto* memo = qobject_cast<QPlainTextEdit*>(object);
        return memo ? new MemoAccessible(memo) : nullptr;
    }
    return nullptr;
}

}  // namespace

void InstallBoxAccessibility() {
    // The initialiser of a local static runs on the first call only; later calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(&BoxAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace vx
