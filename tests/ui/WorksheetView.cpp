// The worksheet shows its text: after a plain start and after a start with a
// file, whatever the length of the lines written, its view stands at the
// first column with the latest line in sight, and the start's line about
// missing outside programs is short.
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/WorksheetWindow.h"

class WorksheetView : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    // Whether the worksheet shows its latest line from the first column.
    static QString ViewProblem(QPlainTextEdit* memo) {
        if (memo->horizontalScrollBar()->value() != 0)
            return "scrolled right by " + QString::number(memo->horizontalScrollBar()->value());
        const QTextBlock last = memo->document()->lastBlock();
        QTextCursor c(last);
        const QRect at = memo->cursorRect(c);
        if (!memo->viewport()->rect().contains(at)) return "the latest line \"" + last.text() + "\" is out of sight";
        if (memo->cursorForPosition(QPoint(2, at.center().y())).position() != last.position())
            return "the latest line does not start at the left edge";
        return {};
    }

private slots:
    void cleanup() { CloseMainWindow(); }

    void showsTheLatestLineFromTheFirstColumn_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("plain start") << QString();
        QTest::newRow("start with 1DRF") << QString::fromStdString(vxtest::SharedData("pdb/1DRF.pdb").string());
    }
    void showsTheLatestLineFromTheFirstColumn() {
        QFETCH(QString, file);
        if (!file.isEmpty() && !QFileInfo::exists(file)) QSKIP("pdb/1DRF.pdb is not in the shared data");
        QVERIFY(OpenMainWindow(608, 586));
        vx::TForm2* sheet = w_->Worksheet();
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        if (!file.isEmpty()) w_->CommandLineWakeUp(file);
        QCoreApplication::processEvents();
        QPlainTextEdit* memo = sheet->Memo1();
        QVERIFY(memo->document()->blockCount() > 1);
        QString problem = ViewProblem(memo);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The start names the missing programs and where to set them, with
        // no stray separator, in lines that each show whole in the
        // worksheet's opening width.
        const QStringList lines = sheet->Text().split('\n');
        const qsizetype at = lines.indexOf(QRegularExpression("^Outside programs not found:.*"));
        const qsizetype where = lines.indexOf("Set them in Preferences > External Programs.", at);
        QVERIFY(at >= 0 && where > at);
        const QString names = lines.mid(at, where - at).join(' ');
        QVERIFY2(names.contains("TINKER, MSMS, Firefly") && names.endsWith(".") && !names.contains(", ."),
                 qPrintable(names));
        const int room = memo->viewport()->width() - 2 * int(memo->document()->documentMargin());
        for (qsizetype k = at; k <= where; ++k)
            QVERIFY2(memo->fontMetrics().horizontalAdvance(lines[k]) <= room,
                     qPrintable(lines[k] + " is wider than the worksheet's " + QString::number(room) + " pixels"));

        // A line far wider than the worksheet, then a short one: the view
        // stays at the first column and follows the latest line.
        s_->log.Add(std::string(900, 'W'));
        s_->log.Add("the latest line");
        QCoreApplication::processEvents();
        problem = ViewProblem(memo);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(memo->document()->lastBlock().text(), QString("the latest line"));
    }
};

QTEST_MAIN(WorksheetView)
#include "WorksheetView.moc"
