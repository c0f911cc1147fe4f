// "Delete Alternate Location in PDB" on the screen: opened from FMO > "PDB
// Utilities" (the item disabled while it is open), its explanation, one run
// through the file dialogs that writes "_D.pdb" beside the input, the window
// closed afterwards with the item enabled again.
#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "prep/ui/AlternateLocationsWindow.h"
#include "common/FileText.h"
#include "session/Session.h"

using namespace vx;

class AlternateLocationsWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void oneRunWritesTheFileAndCloses() {
        const QString input = dir_.filePath("alt.pdb");
        QVERIFY(vxtest::WriteFile(input,
                                  "ATOM     18  CD1ATYR A 327      16.886  14.518  -8.371\n"
                                  "ATOM     19  CD1BTYR A 327      14.840  15.316  -5.413\n"
                                  "CONECT   18   19\n"));
        const char* item = "DeleteAlternateLocationAtomVariantinPDB1";
        auto* form = vxtest::WindowOpenedBy<TForm115>(*w_, item, "Form115");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Delete Alternate Location in PDB"));
        QVERIFY(!w_->Action(item)->isEnabled());
        QVERIFY(form->findChild<QLabel*>("Label3")->text().contains("ATOM     19  CD1BTYR A 327"));
        const QString outside = vxtest::ChildOutside(form, false);
        QVERIFY2(outside.isNull(), qPrintable(outside));
        const std::string output = dir_.filePath("alt_D.pdb").toStdString();
        s_->scripted().fileNames = {input.toStdString(), output};
        QPointer<TForm115> alive(form);
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
        QVERIFY(w_->Action(item)->isEnabled());
        QCOMPARE(s_->log.Lines().back(), std::string("1 alternate location has been deleted."));
        StringList written;
        QVERIFY(LoadLines(output, written));
        QCOMPARE(written, (StringList{"ATOM     18  CD1 TYR A 327      16.886  14.518  -8.371"}));
    }
};

QTEST_MAIN(AlternateLocationsWindow)
#include "AlternateLocationsWindow.moc"
