// The worksheet shows its text: after a plain start and after a start with a
// file, whatever the length of the lines written, its view stands at the
// first column with the latest line in sight, and every line the start
// writes (the banner with any of its proverbs, the missing outside programs)
// shows whole in the text area inside the scroll bar at the opening width.
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/Banner.h"
#include "app/ui/WorksheetWindow.h"
#include "session/Session.h"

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
        // The text area: the memo's inside the vertical scroll bar, less the
        // document's margins.
        QScrollBar* bar = memo->verticalScrollBar();
        QVERIFY(bar->isVisible());
        const int room = bar->mapTo(memo, QPoint(0, 0)).x() - memo->viewport()->mapTo(memo, QPoint(0, 0)).x() -
                         2 * int(memo->document()->documentMargin());
        QVERIFY(room > 0 && room <= memo->viewport()->width());
        QStringList start = lines.mid(0, where + 1);
        for (int k = 0; k < vx::kProverbCount; ++k)
            for (const std::string& l : vx::BannerLines(s_->Set, k)) start << QString::fromStdString(l);
        QStringList cut;
        for (const QString& l : start)
            if (memo->fontMetrics().horizontalAdvance(l) > room)
                cut << "\"" + l + "\" (" + QString::number(memo->fontMetrics().horizontalAdvance(l)) + ")";
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable("wider than the worksheet's " + QString::number(room) + " pixels:\n" +
                                           cut.join("\n")));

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
