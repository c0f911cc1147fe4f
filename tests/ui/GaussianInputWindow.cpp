// "Gaussian Input" on the screen: Calculations > "Gaussian" opens it filled
// from the loaded water (item disabled, every control inside the window),
// the route, charge and "Connectivity" edited there reach the job file saved
// through the dialog, "Save as *.gjf and Execute the Job" starts a fake
// Gaussian that writes its log beside the job, and "Close" or the close box
// enables the item again. "Reactant" stores the structure and marks its
// label; "Custom Route" and "Additional Keywords" open their companions,
// each button disabled while its window is open, a preset going to the
// editor while it is open and else to the route box.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

#include "UiTestSupport.h"
#include "inputs/ui/GaussianCompanionWindows.h"
#include "inputs/ui/GaussianInputWindow.h"

using namespace vx;

namespace {

const char* kWater =
    "HETATM    1  O   HOH     1       0.000   0.000   0.117  1.00  0.00           O\r\n"
    "HETATM    2  H1  HOH     1       0.000   0.757  -0.469  1.00  0.00           H\r\n"
    "HETATM    3  H2  HOH     1       0.000  -0.757  -0.469  1.00  0.00           H\r\n"
    "CONECT    1    2    3\r\nCONECT    2    1\r\nCONECT    3    1\r\n"
    "END\r\n";

}  // namespace

class GaussianInputWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QString water_;

    TForm36* Open() { return vxtest::WindowOpenedBy<TForm36>(*w_, "Gaussian1", "Form36"); }

    // The companion `W` opened by `button` of the Gaussian window.
    template <class W>
    W* Companion(TForm36* form, const char* button, const char* name) {
        QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
        auto* w = form->findChild<W*>(name);
        return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
    }
    static void AllInside(QWidget* window) {
        for (QWidget* c : window->findChildren<QWidget*>())
            if (c->isVisibleTo(window))
                QVERIFY2(window->rect().contains(QRect(c->mapTo(window, QPoint(0, 0)), c->size())),
                         qPrintable(window->objectName() + ": " + c->objectName()));
        QVERIFY(window->width() <= 1600 && window->height() <= 1200);
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(800, 600));
        water_ = dir_.filePath("water.pdb");
        QVERIFY(vxtest::WriteFile(water_, kWater));
        w_->CommandLineWakeUp(water_);
        QCOMPARE(s_->Mol.MaxAtmNum, 3);
    }
    void cleanup() { CloseMainWindow(); }

    void opensFilledSavesAndCloses() {
        s_->Set.Linux = true;  // the mode the program starts in on Linux
        s_->Set.Gaussian = dir_.filePath("elsewhere").toStdString();
        auto* form = Open();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Gaussian Input"));
        QVERIFY(!w_->Action("Gaussian1")->isEnabled());
        QCOMPARE(form->findChild<QPlainTextEdit*>("Memo1")->toPlainText(),
                 QString("%Chk=water\n%Mem=") + QString::fromStdString(s_->Set.Mem) + "\n%NProcShared=" +
                     QString::fromStdString(s_->Set.Nproc));
        QCOMPARE(form->findChild<QPlainTextEdit*>("Memo2")->toPlainText(), QString::fromStdString(s_->Set.CustomRoute1));
        const QString path = water_.size() > 40 ? water_.right(40) : water_;
        QCOMPARE(form->findChild<QPlainTextEdit*>("Memo3")->toPlainText(), "*** " + path + " ***");
        auto* charge = form->findChild<QComboBox*>("ComboBox1");
        QCOMPARE(charge->count(), 25);
        QCOMPARE(charge->currentText(), QString("0"));
        QCOMPARE(form->findChild<QComboBox*>("ComboBox2")->count(), 11);
        auto* save = form->findChild<QPushButton*>("Button1");
        QVERIFY(save->isEnabled());
        QVERIFY(form->findChild<QPushButton*>("Button3")->isEnabled());
        QVERIFY(form->findChild<QPushButton*>("Button20")->isEnabled());
        QCOMPARE(form->findChild<QLabel*>("Label28")->text(), QString("-----"));
        const QString outside = vxtest::ChildOutside(form, true);
        QVERIFY2(outside.isNull(), qPrintable(outside));
        QVERIFY(form->width() <= 1600 && form->height() <= 1200);

        form->findChild<QPlainTextEdit*>("Memo2")->setPlainText("#P HF/6-31G(d) Opt");
        charge->setEditText("1");
        QCOMPARE(s_->Outside.OniomChargeReal, std::string("1"));
        form->findChild<QComboBox*>("ComboBox2")->setCurrentIndex(1);
        QCOMPARE(s_->Outside.OniomMultReal, std::string("2"));
        QTest::mouseClick(form->findChild<QCheckBox*>("CheckBox1"), Qt::LeftButton);
        const QString job = dir_.filePath("water.gjf");
        s_->scripted().fileNames = {job.toStdString()};
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(form->Form.ExecuteOK);
        // The dialog starts in the molecule's folder and offers both kinds of
        // job file.
        QCOMPARE(QString::fromStdString(s_->scripted().dialogs.back()),
                 "Save As Gaussian job file (*.com)|" + QDir(dir_.path()).filePath("water"));
        const QString filter = QString::fromStdString(s_->scripted().filters.back());
        QVERIFY2(filter.contains("|*.gjf") && filter.contains("|*.com"), qPrintable(filter));
        QFile f(job);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("!*** Gaussian INPUT generated by Vexil 25.1.2.64 ***\r\n%Chk=water\r\n"));
        QVERIFY(bytes.contains("\r\n#P HF/6-31G(d) Opt\r\n\r\n"));
        const QByteArray oxygen = QString::asprintf("%3s%-5d%15.6f%15.6f%15.6f", "O", 1, 0.0, 0.0, 0.117).toLatin1();
        QVERIFY(bytes.contains("\r\n1    2\r\n" + oxygen + "\r\n"));
        QVERIFY(bytes.endsWith("\r\n    3     1  1.0\r\n\r\n"));
        QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));

        QPointer<TForm36> alive(form);
        QTest::mouseClick(form->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
        QVERIFY(w_->Action("Gaussian1")->isEnabled());
        QVERIFY(!s_->Outside.GaussianWindowOpen);
    }

    void saveAndExecuteRunsAFakeGaussianBesideTheJob() {
        // A fake g16 on PATH writes its log beside the job, as the real one does.
        const QString bin = dir_.filePath("bin");
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(vxtest::WriteFile(bin + "/g16", "#!/bin/sh\n[ -f \"$1.gjf\" ] && echo ' Normal termination' > \"$1.log\"\n"));
        QFile::setPermissions(bin + "/g16", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.toLocal8Bit() + ":" + oldPath);
        // Opened in the mode the program starts in on Linux.
        s_->Set.Linux = true;
        s_->Set.Gaussian = dir_.path().toStdString();
        s_->Set.GaussianBase = dir_.filePath("nowhere").toStdString();
        s_->Set.GaussianExeName = "g16";
        auto* form = Open();
        QVERIFY(form);
        auto* run = form->findChild<QPushButton*>("Button3");
        QVERIFY(run->isEnabled());
        s_->scripted().fileNames = {dir_.filePath("h2o.gjf").toStdString()};
        QTest::mouseClick(run, Qt::LeftButton);
        QCOMPARE(s_->log.Lines().back(), std::string("you can quit Vexil before the end of the calculation."));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir_.filePath("h2o.log")), 10000);
        qputenv("PATH", oldPath);
        form->close();
    }

    void reactantAndCompanionWindows() {
        auto* form = Open();
        QVERIFY(form);
        QTest::mouseClick(form->findChild<QPushButton*>("Button20"), Qt::LeftButton);
        QCOMPARE(form->findChild<QLabel*>("Label28")->text(), QString("OK"));
        // The title, a blank line, the charge line, three atoms, a blank line.
        QCOMPARE(s_->Outside.QstReactant.size(), size_t(7));

        auto* routes = form->findChild<QPushButton*>("Button24");
        auto* keywords = form->findChild<QPushButton*>("Button25");
        auto* presets = Companion<TForm58>(form, "Button24", "Form58");
        QVERIFY(presets);
        QCOMPARE(presets->windowTitle(), QString("User-defined Gaussian Route Sections"));
        QVERIFY(!routes->isEnabled());
        AllInside(presets);
        auto* editor = Companion<TForm59>(form, "Button25", "Form59");
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QString("Additional Keywords / Multi-Step Jobs Editor"));
        QVERIFY(!keywords->isEnabled());
        AllInside(editor);
        auto* memo = editor->findChild<QPlainTextEdit*>("Memo1");
        QCOMPARE(memo->toPlainText(), QString("\n--Link1--"));
        QVERIFY(!editor->findChild<QPushButton*>("Button5")->isEnabled());

        // With the editor open a preset goes to its end.
        auto* pm3 = presets->findChild<QRadioButton*>("Route6");
        QCOMPARE(pm3->text(), QString::fromStdString(s_->Set.CustomRoute6));
        QTest::mouseClick(pm3, Qt::LeftButton, {}, QPoint(6, pm3->height() / 2));
        QCOMPARE(memo->toPlainText(), "\n--Link1--\n" + pm3->text());
        QVERIFY(editor->findChild<QPushButton*>("Button5")->isEnabled());
        // Typed text reaches the steps through "Apply".
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, " Freq");
        QTest::mouseClick(editor->findChild<QPushButton*>("Button5"), Qt::LeftButton);
        QCOMPARE(s_->Outside.GaussianStepsList, (StringList{"", "--Link1--", s_->Set.CustomRoute6 + " Freq"}));

        QPointer<TForm59> editorAlive(editor);
        editor->close();
        QTRY_VERIFY(editorAlive.isNull());
        QVERIFY(keywords->isEnabled());
        // The editor closed, the preset replaces the route box.
        auto* first = presets->findChild<QRadioButton*>("Route1");
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(6, first->height() / 2));
        QCOMPARE(form->findChild<QPlainTextEdit*>("Memo2")->toPlainText(), QString::fromStdString(s_->Set.CustomRoute1));
        auto* checkpoint = presets->findChild<QPushButton*>("Button1");
        QTest::mouseClick(checkpoint, Qt::LeftButton);
        QCOMPARE(form->findChild<QPlainTextEdit*>("Memo2")->toPlainText(),
                 QString::fromStdString(s_->Set.CustomRoute1) + " Geom=Check Guess=Read");
        QVERIFY(!checkpoint->isEnabled());
        QPointer<TForm58> presetsAlive(presets);
        presets->close();
        QTRY_VERIFY(presetsAlive.isNull());
        QVERIFY(routes->isEnabled());

        // Both open again, then the Gaussian window closed: they go with it.
        presets = Companion<TForm58>(form, "Button24", "Form58");
        editor = Companion<TForm59>(form, "Button25", "Form59");
        QVERIFY(presets && editor);
        presetsAlive = presets;
        editorAlive = editor;
        QPointer<TForm36> alive(form);
        form->close();
        QTRY_VERIFY(alive.isNull() && presetsAlive.isNull() && editorAlive.isNull());
        QVERIFY(w_->Action("Gaussian1")->isEnabled());
    }

    void closeBoxEnablesTheItemAndDropsTheSteps() {
        auto* form = Open();
        QVERIFY(form);
        s_->Outside.GaussianStepsList = {"--Link1--"};
        QPointer<TForm36> alive(form);
        form->close();
        QTRY_VERIFY(alive.isNull());
        QVERIFY(w_->Action("Gaussian1")->isEnabled());
        QVERIFY(s_->Outside.GaussianStepsList.empty());
        // Opened again, it is filled afresh.
        form = Open();
        QVERIFY(form);
        QVERIFY(!w_->Action("Gaussian1")->isEnabled());
        form->close();
    }
};

QTEST_MAIN(GaussianInputWindow)
#include "GaussianInputWindow.moc"
