#pragma once
#include <QApplication>
#include <functional>

namespace vx {

// The application object. An exception thrown by any event handler stops at
// the event loop's edge and goes to the exception handler (the main window
// shows or drops it by the ExceptionMessage setting); the program carries on.
class VexilApplication : public QApplication {
    Q_OBJECT
public:
    VexilApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;

    // Receives the message of every exception that reached the event loop.
    std::function<void(const QString&)> AppException;
};

}  // namespace vx
