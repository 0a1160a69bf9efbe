#pragma once

#include "platform/application.h"

#include <QTest>

// Runs a test class inside the program's own application object, so that the
// error report, the fonts and the colours are those the player gets.
#define TILVARO_TEST_MAIN(TestClass)                                              \
    int main(int argc, char **argv)                                               \
    {                                                                             \
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty()           \
                                       ? QByteArray("offscreen")                  \
                                       : qgetenv("QT_QPA_PLATFORM"));             \
        Application app(argc, argv);                                              \
        TestClass test;                                                           \
        return QTest::qExec(&test, argc, argv);                                   \
    }
