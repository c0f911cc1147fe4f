// Message boxes, questions and the distance-check window open centred on the
// screen that holds the main window, placed by the program itself (the tests
// run under a bare X server, where nothing else would place them); the first
// start in a fresh program folder shows no box.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "UiTestSupport.h"
#include "app/AppFolder.h"
#include "session/Session.h"
#include "app/ui/ApplicationForms.h"
#include "app/ui/ConfirmationDialogs.h"
#include "app/ui/MainWindow.h"
#include "model/ui/DistanceWarningWindow.h"

using namespace vx;

namespace {

// Opens the program's prompts and windows and compares the centre of each frame with that of the
// available area of the main window's screen. A modal prompt holds up the code that raised it, so
// a repeating timer started first finds the active box, notes its text and frame and dismisses it,
// upon which that code goes on. The distance-check window does not go through the timer: its test
// finds it as a child of the main window and measures it while it is open.
struct SeenBox {
    QString text;
    QRect frame;
};

// Closes every modal box that opens while `run` runs and reports what each
// one said and where it stood.
QList<SeenBox> BoxesWhile(const std::function<void()>& run) {
    QList<SeenBox> seen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible()) return;
        SeenBox b{{}, box->frameGeometry()};
        if (auto* m = qobject_cast<QMessageBox*>(box)) b.text = m->text();
        if (auto* d = qobject_cast<TOKBottomDlg*>(box)) b.text = d->Label1->text();
        seen << b;
        // Closing the box is what lets the call in `run` return. A message box is answered No;
        // other dialogs are rejected.
        if (auto* m = qobject_cast<QMessageBox*>(box)) m->done(QMessageBox::No);
        else if (auto* d = qobject_cast<QDialog*>(box)) d->reject();
    });
    poll.start();
    run();
    return seen;
}

// QRect::center() rounds to whole pixels, hence the tolerance of one. In an area 801 wide from 0
// the centre is 400, while a frame 300 wide placed at 250 spans 250 to 549 and has its centre at
// 399.
bool CentredOnScreenOf(const QRect& frame, const QWidget* mainWindow) {
    const QRect area = mainWindow->screen()->availableGeometry();
    return std::abs(frame.center().x() - area.center().x()) <= 1 &&
           std::abs(frame.center().y() - area.center().y()) <= 1;
}

}  // namespace

class CentredWindows : public QObject {
    Q_OBJECT
private slots:
    void firstStartIsQuietAndALaterMissingFileIsReported() {
        QTemporaryDir app;
        InstallShippedFiles(VEXIL_SOURCE_DATA, app.path().toStdString());
        {
            Session s(app.path().toStdString());
            const QList<SeenBox> boxes = BoxesWhile([&] { TMainForm w(s); });
            QVERIFY(boxes.isEmpty());
        }
        // The removal must succeed, so the file was there after the first start, whose session has
        // ended with its block.
        QVERIFY(QFile::remove(app.filePath("Vexil.ini")));
        // Installing again must not bring the file back, or the box expected below would not come.
        InstallShippedFiles(VEXIL_SOURCE_DATA, app.path().toStdString());
        Session s(app.path().toStdString());
        std::unique_ptr<TMainForm> w;
        const QList<SeenBox> boxes = BoxesWhile([&] { w = std::make_unique<TMainForm>(s); });
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QString("Vexil.ini does not exist. Thus, internal default settings are applied."));
        QVERIFY(CentredOnScreenOf(boxes[0].frame, w.get()));
    }

    void messagesAndQuestionsAreCentred() {
        QTemporaryDir app;
        InstallShippedFiles(VEXIL_SOURCE_DATA, app.path().toStdString());
        Session s(app.path().toStdString());
        TMainForm w(s);
        w.setGeometry(40, 30, 500, 400);  // well away from the centre
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Pairs each expected text with the call that shows it. The third text is not passed in
        // its call: the poller reads it from the dialog's Label1.
        const std::pair<QString, std::function<void()>> prompts[] = {
            {"A message.", [&] { s.prompt().Message("A message."); }},
            {"Overwrite?", [&] { s.prompt().Ask("Overwrite?"); }},
            {"How do you treat existing hydrogens?", [&] { s.prompt().Confirm("TOKBottomDlg3", ""); }},
            {"Unexpected", [&] { w.AppException("Unexpected"); }},
        };
        for (const auto& [text, ask] : prompts) {
            const QList<SeenBox> boxes = BoxesWhile(ask);
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0].text, text);
            QVERIFY2(CentredOnScreenOf(boxes[0].frame, &w), qPrintable(text));
        }
    }

    void distanceCheckWindowIsCentred() {
        QTemporaryDir dir;
        const QString pdb = dir.filePath("close.pdb");
        // The two oxygens are 0.1 Angstrom apart along X, and loading them opens the
        // distance-check window.
        QVERIFY(vxtest::WriteFile(pdb,
                                  "HETATM    1  O   HOH     1       0.000   0.000   0.000  1.00  0.00           O\r\n"
                                  "HETATM    2  O   HOH     2       0.100   0.000   0.000  1.00  0.00           O\r\n"
                                  "END\r\n"));
        Session s(dir.path().toStdString());
        TMainForm w(s, nullptr, false);
        CreateApplicationForms(w);
        // The main window's own centre is near (1150, 900), which tells centring on the screen
        // from centring on the window.
        w.setGeometry(900, 700, 500, 400);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.CommandLineWakeUp(pdb);
        auto* form = w.findChild<TForm123*>("Form123");
        QVERIFY(form && form->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(CentredOnScreenOf(form->frameGeometry(), &w));
    }
};

QTEST_MAIN(CentredWindows)
#include "CentredWindows.moc"
