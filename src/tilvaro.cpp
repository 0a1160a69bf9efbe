// The program's entry: start the application, make the main window, run.

#include "main.h"
#include "platform/application.h"
#include "platform/form.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace {

// The game's pixel layout and centring are made for X11: where an X server is
// there (Xwayland included) it is used; a Wayland desktop without one still runs it.
void choosePlatform()
{
    if (!qgetenv("QT_QPA_PLATFORM").isEmpty())
        return;
    if (!qgetenv("DISPLAY").isEmpty())
        qputenv("QT_QPA_PLATFORM", "xcb");
    else if (!qgetenv("WAYLAND_DISPLAY").isEmpty())
        qputenv("QT_QPA_PLATFORM", "wayland");
}

bool needsDisplayServer()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.isEmpty() || platform.startsWith("xcb") || platform.startsWith("wayland");
}

[[noreturn]] void noDisplay(const QByteArray &why)
{
    std::fprintf(stderr, "tilvaro: %s\n", why.constData());
    std::fflush(stderr);
    std::_Exit(1);
}

// While the application object starts, the toolkit's messages wait here: when it
// cannot reach the display it would print several lines and abort with a core
// dump; the player gets one line naming the display instead.
QList<QByteArray> &startMessages()
{
    static QList<QByteArray> messages;
    return messages;
}

void startMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        const QByteArray display = platform.startsWith("wayland") ? qgetenv("WAYLAND_DISPLAY")
                                                                  : qgetenv("DISPLAY");
        noDisplay("cannot open the display '" + display + "'");
    }
    startMessages() << message.toLocal8Bit();
}

} // namespace

int main(int argc, char **argv)
{
    choosePlatform();
    if (needsDisplayServer() && qgetenv("DISPLAY").isEmpty() && qgetenv("WAYLAND_DISPLAY").isEmpty())
        noDisplay("no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set");

    // Through shared memory, every repaint of the window ends in a completion event
    // that wakes the toolkit's X thread and then the main one: ten times a second
    // more while the clock runs. The window is small enough to go through the wire.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");

    qInstallMessageHandler(startMessageHandler);
    Application app(argc, argv);
    qInstallMessageHandler(nullptr);
    for (const QByteArray &message : std::as_const(startMessages()))
        std::fprintf(stderr, "%s\n", message.constData());
    startMessages().clear();

    TForm1 form;
    Form1 = &form;
    showCentred(&form);
    const int code = Application::exec();
    Form1 = nullptr;
    return code;
}
