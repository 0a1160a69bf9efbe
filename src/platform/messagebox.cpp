/*
 * Reports an error in a modal box, or through an installed handler that replaces the box
 * altogether.
 */
#include "platform/messagebox.h"

#include "platform/windowframe.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MessageBoxHandler &handler()
{
    static MessageBoxHandler current;
    return current;
}
} // namespace

void showErrorBox(const QString &title, const QString &text)
{
    if (handler()) {
        handler()(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok,
                    nullptr); // centred on the screen
    if (programDrawsFrames())
        drawOwnFrame(&box);
    box.exec();
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler next)
{
    // The caller gets the former handler back to reinstate later; an empty `next` brings the box
    // back.
    return std::exchange(handler(), std::move(next));
}
