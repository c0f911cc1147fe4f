// The placer keeps every window wholly on the screen's available area: a
// place kept from a larger screen (or written by hand) is pulled onto it, a
// window larger than the area shrinks to it, and a shown window that grows
// past an edge (a check box showing more controls) moves back onto it.
#include <QCheckBox>
#include <QScreen>
#include <QtTest>
#include <memory>

#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "app/ui/WindowOpeners.h"
#include "session/Session.h"

using namespace vx;

namespace {

QWidget* ShownWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name) return w;
    return nullptr;
}

}  // namespace

class WindowPlacement : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QRect Area() const { return w_->screen()->availableGeometry(); }

private slots:
    void init() { QVERIFY(OpenMainWindow(608, 586)); }
    void cleanup() { CloseMainWindow(); }

    void keptPlaceAndSizeFitTheArea_data() {
        // The place and size a window asks for, as offsets from the area's
        // bottom-right corner where negative (-1 is the last pixel).
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("past the right and bottom edges") << QPoint(-50, -40) << QSize(400, 300) << false;
        QTest::newRow("above and left of the screen") << QPoint(-5000, -5000) << QSize(400, 300) << false;
        QTest::newRow("larger than the screen") << QPoint(100, 100) << QSize(5000, 4000) << false;
        QTest::newRow("fixed, larger than the screen") << QPoint(100, 100) << QSize(5000, 300) << true;
    }
    void keptPlaceAndSizeFitTheArea() {
        QFETCH(QPoint, place);
        QFETCH(QSize, size);
        QFETCH(bool, fixed);
        const QRect area = Area();
        const QPoint at(place.x() == -5000 ? area.left() - 300 : place.x() < 0 ? area.right() + place.x() : place.x(),
                        place.y() == -5000 ? area.top() - 200 : place.y() < 0 ? area.bottom() + place.y() : place.y());
        auto win = std::make_unique<QWidget>(nullptr, Qt::Window);
        win->setObjectName("Stored");
        if (fixed) win->setFixedSize(size);
        else win->resize(size);
        win->move(at);  // as a window placing itself from its settings does
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        QTRY_VERIFY2(area.contains(win->frameGeometry()),
                     qPrintable(QString("%1,%2 %3x%4").arg(win->x()).arg(win->y()).arg(win->width()).arg(win->height())));
        if (size.width() <= area.width() && size.height() <= area.height()) QCOMPARE(win->size(), size);
    }

    void aShownWindowThatGrowsStaysOnTheArea() {
        const QRect area = Area();
        auto win = std::make_unique<QWidget>(nullptr, Qt::Window);
        win->resize(300, 200);
        win->move(area.right() - 320, area.top() + 40);
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        QTRY_VERIFY(area.contains(win->frameGeometry()));
        win->setFixedWidth(area.width() - 20);  // as a window widened by a check box
        QTRY_VERIFY2(area.contains(win->frameGeometry()), qPrintable(QString::number(win->x())));
        QCOMPARE(win->width(), area.width() - 20);
    }

    // The FMO 5.5 panel, its place kept in WinPos.ini beyond the screen's
    // bottom-right corner, opens on the screen and stays there with its input
    // options shown.
    void storedPanelPlaceFitsTheArea() {
        const QRect area = Area();
        s_->Set.F156_L = area.right() - 100;
        s_->Set.F156_T = area.bottom() - 50;
        Windows().FindForm("Form156")(*w_);
        QWidget* panel = ShownWindow("Form156");
        QVERIFY(panel);
        QTRY_VERIFY(area.contains(panel->frameGeometry()));
        auto* options = panel->findChild<QCheckBox*>("CheckBox1");
        QVERIFY(options);
        QTest::keyClick(options, Qt::Key_Space);
        QVERIFY(options->isChecked());
        QTRY_VERIFY2(area.contains(panel->frameGeometry()),
                     qPrintable(QString("%1,%2 %3x%4").arg(panel->x()).arg(panel->y()).arg(panel->width()).arg(panel->height())));
        panel->close();
    }
};

QTEST_MAIN(WindowPlacement)
#include "WindowPlacement.moc"
