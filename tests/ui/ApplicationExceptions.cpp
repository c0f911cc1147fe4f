// An exception thrown by an event handler stops at the event loop's edge and
// reaches the exception handler; the program carries on.
#include <QEvent>
#include <QtTest>
#include <stdexcept>

#include "app/ui/VexilApplication.h"

namespace {

// Delivers QEvent::User to an object that throws on it, once directly and once through the event
// queue, and checks that AppException gets the same message both times.
class Thrower : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("Invalid floating point value");
        return QObject::event(e);
    }
};

}  // namespace

class ApplicationExceptions : public QObject {
    Q_OBJECT
private slots:
    void handlerReceivesTheMessage() {
        auto* app = static_cast<vx::VexilApplication*>(QCoreApplication::instance());
        QStringList seen;
        app->AppException = [&](const QString& m) { seen << m; };
        Thrower t;
        QEvent e(QEvent::User);
        // sendEvent returns normally with false, although the handler threw.
        QCOMPARE(QCoreApplication::sendEvent(&t, &e), false);
        QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(seen, QStringList({"Invalid floating point value", "Invalid floating point value"}));
        // The callback holds a reference to the local list, so it must go before the list does.
        app->AppException = nullptr;
    }
};

// The static_cast in the test needs a VexilApplication, which QTEST_MAIN would not create.
static int RunApplicationExceptionsTest(int argc, char** argv) {
    vx::VexilApplication app(argc, argv);
    ApplicationExceptions t;
    return QTest::qExec(&t, argc, argv);
}
VEXIL_UI_TEST_RUNNER(RunApplicationExceptionsTest)

#include "ApplicationExceptions.moc"
