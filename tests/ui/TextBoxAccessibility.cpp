// What a screen reader gets of a text box, one-line or multi-line: a live
// box says editable, gives its text, caret and selection, and takes an
// assistive tool's writes (a whole value, text inserted, replaced, deleted);
// a read-only box says read-only only; a grey or read-only box refuses every
// write and keeps its text.
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

#include "UiTestSupport.h"

// Puts a QLineEdit and a QPlainTextEdit through the same steps by way of their QAccessible
// interfaces and compares what those report with the text in the widget itself. Each test builds
// its own Boxes on top of the main window that init() opens. The first test follows reads and
// writes on live boxes; the second makes the boxes grey, then read-only, and expects each group of
// writes to leave the text alone.
class TextBoxAccessibility : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    // A window of the main window holding one line box and one multi-line box.
    struct Boxes {
        // Must stay the first member: the boxes below take its address as their parent while they
        // are being built. It owns both, so the plain pointers need no delete. Boxes lives on the
        // test's stack and is gone before cleanup() closes the main window.
        QWidget window;
        QLineEdit* line = new QLineEdit("water", &window);
        QPlainTextEdit* memo = new QPlainTextEdit("first\nsecond", &window);
        explicit Boxes(QWidget* main) {
            // Qt::Tool keeps this a window of its own in spite of the parent. setParent() hides a
            // widget, so show() has to come after it.
            window.setParent(main, Qt::Tool);
            auto* column = new QVBoxLayout(&window);
            column->addWidget(line);
            column->addWidget(memo);
            window.show();
        }
    };
    static QString Text(QWidget* w) {
        // Whatever is not a QLineEdit is taken for a QPlainTextEdit without a check, so callers
        // may pass nothing else.
        if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text();
        return static_cast<QPlainTextEdit*>(w)->toPlainText();
    }

private slots:
    void init() { QVERIFY(OpenMainWindow(600, 500)); }
    void cleanup() { CloseMainWindow(); }

    void aLiveBoxReadsAndTakesWrites() {
        Boxes b(w_.get());
        QVERIFY(QTest::qWaitForWindowExposed(&b.window));
        for (QWidget* box : {static_cast<QWidget*>(b.line), static_cast<QWidget*>(b.memo)}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
            const QString name = box->metaObject()->className();
            QVERIFY2(a->state().editable && !a->state().readOnly, qPrintable(name));
            QAccessibleTextInterface* text = a->textInterface();
            QAccessibleEditableTextInterface* edit = a->editableTextInterface();
            QVERIFY2(text && edit, qPrintable(name));
            const QString start = Text(box);
            QCOMPARE(a->text(QAccessible::Value), start);
            // A line break counts as one character: "first\nsecond" has 12.
            QCOMPARE(text->characterCount(), int(start.size()));
            // The interface takes an end offset that is not included, mid() takes a length. Both
            // give "ate" for "water".
            QCOMPARE(text->text(1, 4), start.mid(1, 3));
            text->setSelection(0, 1, 3);
            int from = 0, to = 0;
            text->selection(0, &from, &to);
            QCOMPARE(QPair(from, to), QPair(1, 3));
            QCOMPARE(text->selectionCount(), 1);
            text->setCursorPosition(2);
            QCOMPARE(text->cursorPosition(), 2);
            const QRect third = text->characterRect(2);
            QVERIFY(!third.isEmpty());
            // One pixel inside the left edge is nearest to the caret place before the character,
            // so the answer is 2 and not 3.
            QCOMPARE(text->offsetAtPoint(QPoint(third.left() + 1, third.center().y())), 2);

            // With "water" the steps give "Awater", "BCater" and "ater".
            edit->insertText(0, "A");
            QCOMPARE(Text(box), "A" + start);
            edit->replaceText(0, 2, "BC");
            QCOMPARE(Text(box), "BC" + start.mid(1));
            edit->deleteText(0, 2);
            QCOMPARE(Text(box), start.mid(1));
            a->setText(QAccessible::Value, "ice");
            QCOMPARE(Text(box), QString("ice"));
        }
    }

    void greyAndReadOnlyBoxesRefuseEveryWrite() {
        Boxes b(w_.get());
        QVERIFY(QTest::qWaitForWindowExposed(&b.window));
        // Both are std::function because the list in the loop below needs pairs of one type, and
        // two lambdas would have two.
        const std::function<void(QWidget*)> makeGrey = [](QWidget* w) { w->setEnabled(false); };
        const std::function<void(QWidget*)> makeReadOnly = [](QWidget* w) {
            if (auto* l = qobject_cast<QLineEdit*>(w)) l->setReadOnly(true);
            else static_cast<QPlainTextEdit*>(w)->setReadOnly(true);
        };
        // Grey has to come first: setEnabled(true) undoes it, but nothing here takes the read-only
        // state back.
        for (const auto& [how, make] : {std::pair{"grey", makeGrey}, std::pair{"read-only", makeReadOnly}}) {
            for (QWidget* box : {static_cast<QWidget*>(b.line), static_cast<QWidget*>(b.memo)}) {
                box->setEnabled(true);
                make(box);
                const QString what = QString(how) + " " + box->metaObject()->className();
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
                // Skipped in the grey round, where the box is disabled.
                if (box->isEnabled()) QVERIFY2(a->state().readOnly && !a->state().editable, qPrintable(what));
                const QString shown = Text(box);
                a->setText(QAccessible::Value, "ice");
                a->editableTextInterface()->insertText(0, "A");
                a->editableTextInterface()->replaceText(0, 2, "BC");
                a->editableTextInterface()->deleteText(0, 2);
                // One comparison covers the four writes. Had they all been taken, the box would
                // have gone through "ice", "Aice" and "BCce" to "ce".
                QVERIFY2(Text(box) == shown, qPrintable(what));
                QCOMPARE(a->text(QAccessible::Value), shown);
            }
        }
    }
};

QTEST_MAIN(TextBoxAccessibility)
#include "TextBoxAccessibility.moc"
