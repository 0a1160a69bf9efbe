#pragma once

// The one place that runs an event handler and reports its error.

#include <QObject>

#include <functional>
#include <type_traits>

// Runs one of the program's event handlers. An error that the handler throws ends
// that handler only: it is shown in the general error report right here, before
// it could travel through the toolkit's own code, and the event loop goes on.
// This is the one place where the program catches errors.
void runHandler(const std::function<void()> &handler) noexcept;

// Connects a signal to a handler that runs through runHandler. The handler is a
// member function of `receiver` taking no arguments, or any callable.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection connectHandler(Sender *sender, Signal signal, Receiver *receiver, Handler handler)
{
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        return QObject::connect(sender, signal, receiver,
                                [receiver, handler] { runHandler([=] { (receiver->*handler)(); }); });
    } else {
        return QObject::connect(sender, signal, receiver,
                                [handler = std::move(handler)] { runHandler(handler); });
    }
}
