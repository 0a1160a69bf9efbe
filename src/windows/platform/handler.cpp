// The one place that runs an event handler and reports its error.

#include "platform/handler.h"

#include "platform/application.h"
#include "base/error.h"

#include <QCoreApplication>

#include <exception>

void runHandler(const std::function<void()> &handler) noexcept
{
    try {
        handler();
    } catch (const AppError &error) {
        Application::showException(error.message());
    } catch (const std::exception &error) {
        Application::showException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        Application::showException(QCoreApplication::translate("Error", "An unknown error occurred"));
    }
}
