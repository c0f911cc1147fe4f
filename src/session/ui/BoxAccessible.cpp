#include "session/ui/BoxAccessible.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

namespace vx {

namespace {

class BoxAccessible : public QAccessibleWidget,
                      public QAccessibleTextInterface,
                      public QAccessibleEditableTextInterface {
public:
    explicit BoxAccessible(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    QLineEdit* Box() const { return static_cast<QLineEdit*>(widget()); }

    // Whether a write may change the text: the box takes typing.
    bool TakesText() const { return Box()->isEnabled() && !Box()->isReadOnly(); }

    // A masked box tells nothing of its text.
    bool Masked() const { return Box()->echoMode() != QLineEdit::Normal; }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        QString s;
        if (t == QAccessible::Value) {
            if (!Masked()) s = Box()->text();
            else if (Box()->echoMode() != QLineEdit::NoEcho) s = QString(Box()->text().size(), QChar('*'));
        }
        if (s.isEmpty()) s = QAccessibleWidget::text(t);
        if (s.isEmpty() && t == QAccessible::Description) s = Box()->placeholderText();
        return s;
    }

    // A new value, refused by a grey or read-only box and by the box's
    // validator.
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
        if (!TakesText()) return;
        QString value = text;
        if (const QValidator* v = Box()->validator()) {
            int at = 0;
            if (v->validate(value, at) != QValidator::Acceptable) return;
        }
        Box()->setText(value);
    }

    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        if (Box()->isReadOnly()) st.readOnly = true;
        else st.editable = true;
        if (Masked()) st.passwordEdit = true;
        st.selectableText = true;
        return st;
    }

    // ---- reading: the text, caret and selection -------------------------------
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !Box()->hasSelectedText()) return;
        *start = Box()->selectionStart();
        *end = Box()->selectionEnd();
    }
    int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) Box()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) Box()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Box()->cursorPosition(); }
    void setCursorPosition(int position) override { Box()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        if (Masked()) return {};
        return Box()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(Box()->text().size()); }
    // Measured from the caret, which the box places.
    QRect characterRect(int offset) const override {
        const QString shown = Box()->displayText();
        if (offset < 0 || offset >= shown.size()) return {};
        const QFontMetrics fm = Box()->fontMetrics();
        const QRect caret = Box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int c = Box()->cursorPosition();
        const int x = caret.x() + (offset >= c ? fm.horizontalAdvance(shown.mid(c, offset - c))
                                               : -fm.horizontalAdvance(shown.mid(offset, c - offset)));
        return QRect(Box()->mapToGlobal(QPoint(x, caret.y())), QSize(fm.horizontalAdvance(shown[offset]), caret.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Box()->cursorPositionAt(Box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        Box()->setCursorPosition(end);
        Box()->setCursorPosition(start);
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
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

    // ---- writing: each a new value, refused as setText refuses ------------------
    void deleteText(int start, int end) override {
        setText(QAccessible::Value, Box()->text().remove(start, end - start));
    }
    void insertText(int offset, const QString& text) override {
        setText(QAccessible::Value, Box()->text().insert(offset, text));
    }
    void replaceText(int start, int end, const QString& text) override {
        setText(QAccessible::Value, Box()->text().replace(start, end - start, text));
    }

private:
    static QString Hidden(int* start, int* end) {
        *start = *end = -1;
        return {};
    }
};

QAccessibleInterface* BoxAccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QLineEdit")) return nullptr;
    auto* box = qobject_cast<QLineEdit*>(object);
    return box ? new BoxAccessible(box) : nullptr;
}

}  // namespace

void InstallBoxAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&BoxAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace vx
