// "UTChem Input" as the user meets it: in the Linux mode, water loaded,
// Calculations > "UTChem" opens the window filled with the title, scratch
// folder and nproc and disables the item; "Save As UTChem Input" through the
// open dialog shows the job path and enables "Execute the Job"; closing the
// window enables the item again. A list set through the accessibility
// interface (a screen reader, a speech tool) reaches the written input.
#include <QAccessibleEditableTextInterface>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "UiTestSupport.h"
#include "inputs/ui/UTChemWindow.h"

using namespace vx;

class UTChemWindowTest : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() {
        const QString xyz = dir_.filePath("water.xyz");
        QVERIFY(vxtest::WriteFile(xyz, "3\nwater\nO 0 0 0\nH 0.957 0 0\nH -0.24 0.926 0\n"));
        QVERIFY(OpenMainWindow(700, 600));
        s_->Set.Linux = true;
        s_->Set.SCRATCH = dir_.filePath("scratch").toStdString();
        s_->Set.NPROC = "4";
        w_->CommandLineWakeUp(xyz);
        QCOMPARE(s_->Mol.MaxAtmNum, 3);
    }
    void cleanup() { CloseMainWindow(); }

    void opensSavesAndCloses() {
        auto* f = vxtest::WindowOpenedBy<TForm54>(*w_, "UTChem1", "Form54");
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("UTChem Input"));
        QVERIFY(!w_->Action("UTChem1")->isEnabled());
        QCOMPARE(f->findChild<QLineEdit*>("Edit1")->text(),
                 "*** " + QString::fromStdString(s_->Load.CurrentFileName).right(40));
        QCOMPARE(f->findChild<QLineEdit*>("Edit2")->text(), dir_.filePath("scratch"));
        QCOMPARE(f->findChild<QLineEdit*>("Edit3")->text(), QString("4"));
        QCOMPARE(f->findChild<QComboBox*>("ComboBox2")->count(), 223);
        QCOMPARE(f->findChild<QComboBox*>("ComboBox2")->currentText(), QString("6-31g"));
        QCOMPARE(f->minimumSize(), f->maximumSize());
        for (QWidget* c : f->findChildren<QWidget*>())
            if (c->isVisible() && !c->objectName().isEmpty())
                QVERIFY2(f->rect().contains(QRect(c->mapTo(f, QPoint(0, 0)), c->size())), qPrintable(c->objectName()));
        QVERIFY(!f->findChild<QPushButton*>("Button1")->isEnabled());

        const QString w = dir_.filePath("w.ut");
        s_->scripted().fileNames = {w.toStdString()};
        QTest::mouseClick(f->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QVERIFY(QString::fromStdString(s_->scripted().dialogs.back()).startsWith("Save As UTChem input file|"));
        QCOMPARE(f->findChild<QLineEdit*>("Edit6")->text(), w);
        QCOMPARE(f->findChild<QLineEdit*>("Edit2")->text(), dir_.filePath("w"));
        QVERIFY(f->findChild<QPushButton*>("Button1")->isEnabled());
        QVERIFY(QFile::exists(w));
        QVERIFY(QFile::exists(dir_.filePath("scratch/Vexil.sh")));

        QPointer<TForm54> alive(f);
        QVERIFY(f->close());
        QTRY_VERIFY(alive.isNull());
        QVERIFY(w_->Action("UTChem1")->isEnabled());
    }

    void listsSetThroughAccessibilityReachTheInput() {
        auto* f = vxtest::WindowOpenedBy<TForm54>(*w_, "UTChem1", "Form54");
        QVERIFY(f);
        QAccessibleInterface* charge = vxtest::ListTextBox(f->findChild<QComboBox*>("ComboBox4"));
        QVERIFY(charge);
        charge->editableTextInterface()->replaceText(0, charge->textInterface()->characterCount(), "-2");
        QAccessibleInterface* mult = vxtest::ListTextBox(f->findChild<QComboBox*>("ComboBox5"));
        QVERIFY(mult);
        mult->setText(QAccessible::Value, "3");
        QCOMPARE(f->findChild<QComboBox*>("ComboBox4")->currentText(), QString("-2"));

        const QString w = dir_.filePath("a.ut");
        s_->scripted().fileNames = {w.toStdString()};
        QTest::mouseClick(f->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QFile written(w);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString input = QString::fromLatin1(written.readAll());
        QVERIFY2(input.contains("\ncharge = -2\n") && input.contains("\nmult = 3\n"), qPrintable(input));
    }
};

QTEST_MAIN(UTChemWindowTest)
#include "UTChemWindow.moc"
