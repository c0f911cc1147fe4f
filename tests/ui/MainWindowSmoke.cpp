// The main window opens with its caption, the worksheet beside it, and a 3D
// view cleared to the background colour.
#include <QOpenGLWidget>
#include <QtTest>

#include "app/Session.h"
#include "app/ui/MainWindow.h"
#include "app/ui/WorksheetWindow.h"
#include "render/ui/MainView.h"

class MainWindowSmoke : public QObject {
    Q_OBJECT
private slots:
    void opensWithCaptionAndBackground() {
        QTemporaryDir dir;
        vx::Session s(dir.path().toStdString());
        s.Set.BG_Red = 1.0;
        s.Set.BG_Green = 0.0;
        s.Set.BG_Blue = 0.0;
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
