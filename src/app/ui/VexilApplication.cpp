/*
 * Wraps event delivery so that an exception from a handler reaches the AppException callback as
 * text instead of leaving the event loop.
 */
#include "app/ui/VexilApplication.h"

#include <exception>

namespace vx {

bool VexilApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (AppException) AppException(QString::fromUtf8(e.what()));
    } catch (...) {
        if (AppException) AppException(QStringLiteral("Unknown error"));
    }
    return false;
}

}  // namespace vx
