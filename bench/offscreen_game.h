#pragma once

// What the in-process benchmarks share: their options, and the game's main window
// on the offscreen platform, made as the program makes it.

#include "main.h"
#include "platform/application.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

struct IntOption
{
    const char *name; // "--seconds"
    int *value;
};

// Reads "--name N" pairs into the options' values; on anything else prints the
// usage line and returns false.
inline bool readIntOptions(int argc, char **argv, std::initializer_list<IntOption> options, const char *usage)
{
    for (int i = 1; i < argc; ++i) {
        const IntOption *found = nullptr;
        for (const IntOption &option : options)
            if (!std::strcmp(argv[i], option.name) && i + 1 < argc)
                found = &option;
        if (!found) {
            std::fprintf(stderr, "usage: %s\n", usage);
            return false;
        }
        *found->value = std::stoi(argv[++i]);
    }
    return true;
}

// The application and the main window offscreen.
class OffscreenGame
{
public:
    OffscreenGame(int &argc, char **argv) : app(offscreen(argc), argv) {}
    OffscreenGame(const OffscreenGame &) = delete;
    OffscreenGame &operator=(const OffscreenGame &) = delete;

    Application app;
    TForm1 form;

private:
    // Chosen before the application starts, which is when the platform is read.
    static int &offscreen(int &argc)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};
