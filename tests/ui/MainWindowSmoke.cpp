// The main window opens with its caption, the worksheet beside it, and a 3D
// view cleared to the background colour that Vexil.ini sets.
#include <QOpenGLWidget>
#include <QtTest>

#include "session/Session.h"
#include "app/ui/MainWindow.h"
#include "app/ui/WorksheetWindow.h"
#include "render/ui/MainView.h"

class MainWindowSmoke : public QObject {
    Q_OBJECT
private slots:
    void opensWithCaptionAndBackground() {
        QTemporaryDir dir;
        // A Vexil.ini in the program folder sets the background.
        QFile ini(dir.filePath("Vexil.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[BackgroundColor]\r\nBG_Red=1\r\nBG_Green=0\r\nBG_Blue=0\r\n");
        ini.close();
        vx::Session s(dir.path().toStdString());
        vx::TMainForm w(s, nullptr, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("Vexil 25.1.2.64"));
        QCOMPARE(w.Worksheet()->windowTitle(), QString("Vexil's Worksheet"));
        const QImage img = w.View()->grabFramebuffer();
        QVERIFY(!img.isNull());
        const QColor c = img.pixelColor(img.width() / 2, img.height() / 2);
        QCOMPARE(c.red(), 255);
        QCOMPARE(c.green(), 0);
        QCOMPARE(c.blue(), 0);
    }
};

QTEST_MAIN(MainWindowSmoke)
#include "MainWindowSmoke.moc"
