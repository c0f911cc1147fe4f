// "Location of Molekel" as the user meets it: with no Molekel where the
// settings say, Miscellaneous > "Invoke Molekel" opens the window (once,
// however often the item is chosen), "Browse" fills the path box from the
// open dialog, and "Close" leaves the item enabled.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "UiTestSupport.h"
#include "inputs/ui/MolekelLocationWindow.h"

using namespace vx;

class MolekelLocationWindowTest : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() {
        const QString pdb = dir_.filePath("water.pdb");
        QVERIFY(vxtest::WriteFile(pdb, "HETATM    1  O   HOH     1       0.000   0.000   0.000  1.00  0.00           O\r\n"
                                       "HETATM    2  H   HOH     1       0.960   0.000   0.000  1.00  0.00           H\r\n"
                                       "END\r\n"));
        QVERIFY(OpenMainWindow(700, 600));
        s_->Set.MolekelBase = dir_.filePath("nowhere").toStdString();
        w_->CommandLineWakeUp(pdb);
        QCOMPARE(s_->Mol.MaxAtmNum, 2);
    }
    void cleanup() { CloseMainWindow(); }

    void opensOnceBrowsesAndCloses() {
        auto* f = vxtest::WindowOpenedBy<TForm38>(*w_, "InvokeMolekel1", "Form38");
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("Location of Molekel"));
        QVERIFY(f->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(f->windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(f->minimumSize(), f->maximumSize());
        QCOMPARE(f->findChild<QLabel*>("Label1")->text(), QString("Set the absolute path for Molekel executable"));
        QVERIFY(!f->findChild<QPushButton*>("Button4")->isEnabled());
        for (QWidget* c : f->findChildren<QWidget*>())
            if (c->isVisible() && !c->objectName().isEmpty())
                QVERIFY2(f->rect().contains(c->mapTo(f, c->rect().bottomRight())), qPrintable(c->objectName()));

        // The item stays enabled; choosing it again brings the same window.
        QVERIFY(w_->Action("InvokeMolekel1")->isEnabled());
        w_->Action("InvokeMolekel1")->trigger();
        QCOMPARE(w_->findChildren<TForm38*>("Form38").size(), 1);

        const QString exe = dir_.filePath("molekel");
        s_->scripted().fileNames = {exe.toStdString()};
        QTest::mouseClick(f->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        QCOMPARE(f->findChild<QLineEdit*>("Edit1")->text(), exe);
        QCOMPARE(QString::fromStdString(s_->scripted().dialogs.back()), QString("Specify Molekel executable|"));

        QPointer<TForm38> alive(f);
        QTest::mouseClick(f->findChild<QPushButton*>("Button3"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
        QVERIFY(!s_->Outside.Form38);
        QVERIFY(w_->Action("InvokeMolekel1")->isEnabled());
    }
};

QTEST_MAIN(MolekelLocationWindowTest)
#include "MolekelLocationWindow.moc"
