// "PDB ATOM Record Name Field Converter" on the screen: opened from FMO >
// "PDB Utilities" (the item disabled while it is open), version down by
// default, one version-up run through the file dialogs that writes "_C.pdb"
// beside the input, the window closed afterwards with the item enabled again.
#include <QAbstractButton>
#include <QGroupBox>
#include <QRadioButton>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "prep/ui/AtomNameConverterWindow.h"
#include "common/FileText.h"
#include "session/Session.h"

using namespace vx;

class AtomNameConverterWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void oneRunWritesTheFileAndCloses() {
        const QString input = dir_.filePath("names.pdb");
        QVERIFY(vxtest::WriteFile(input, "ATOM     24 1HB  TYR A   2      -5.189  -0.788  -1.616\n"));
        const char* item = "RepairWrongAtomNameField";
        auto* form = vxtest::WindowOpenedBy<TForm116>(*w_, item, "Form116");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("PDB ATOM Record Name Field Converter"));
        QVERIFY(!w_->Action(item)->isEnabled());
        QCOMPARE(form->findChild<QGroupBox*>("RadioGroup1")->title(), QString(" How to Convert Name Field "));
        auto* down = form->findChild<QRadioButton*>("RadioGroup1Item0");
        auto* up = form->findChild<QRadioButton*>("RadioGroup1Item1");
        QCOMPARE(down->text(), QString("Ver.3 ---> Ver.2  (version down)"));
        QVERIFY(down->isChecked() && !up->isChecked());
        const QString outside = vxtest::ChildOutside(form, false);
        QVERIFY2(outside.isNull(), qPrintable(outside));
        up->click();
        QCOMPARE(form->Form.RadioGroup1ItemIndex, 1);
        const std::string output = dir_.filePath("names_C.pdb").toStdString();
        s_->scripted().fileNames = {input.toStdString(), output};
        QPointer<TForm116> alive(form);
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
        QVERIFY(w_->Action(item)->isEnabled());
        QCOMPARE(s_->log.Lines().back(), std::string("Done."));
        StringList written;
        QVERIFY(LoadLines(output, written));
        QCOMPARE(written, (StringList{"ATOM     24  HB2 TYR A   2      -5.189  -0.788  -1.616"}));
    }
};

QTEST_MAIN(AtomNameConverterWindow)
#include "AtomNameConverterWindow.moc"
