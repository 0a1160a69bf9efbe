// The program's entry: start the application, make the main window, run.

#include "main.h"
#include "platform/application.h"

#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Without a display the toolkit would abort with a core dump; say what is missing instead.
static bool displayAvailable()
{
    const auto set = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value;
    };
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    const bool needsServer = !platform || !*platform || std::strncmp(platform, "xcb", 3) == 0
                          || std::strncmp(platform, "wayland", 7) == 0;
    return !needsServer || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

int main(int argc, char **argv)
{
    if (!displayAvailable()) {
        std::fputs("tilvaro: no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
                   stderr);
        return 1;
    }

    Application app(argc, argv);
    TForm1 form;
    Form1 = &form;
    if (const QScreen *screen = form.screen()) {
        QRect frame = form.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        form.move(frame.topLeft());
    }
    form.show();
    const int code = app.exec();
    Form1 = nullptr;
    return code;
}
