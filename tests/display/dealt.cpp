// Prints the board that the program's first Start deals in this environment:
// the sixteen cell captions in row-major order on one line, the gap as "-".
// Under a frozen wall clock every Start takes the same seed, so the display
// tests learn the deal here and then play it on the real program.

#include "main.h"
#include "platform/application.h"
#include "platform/panel.h"

#include <cstdio>

int main(int argc, char **argv)
{
    Application app(argc, argv);
    TForm1 form;
    form.Button1Click();
    for (int i = 8; i <= 23; ++i) {
        const QString caption = form.cellAt(i)->text();
        std::printf("%s%s", i > 8 ? " " : "", caption.isEmpty() ? "-" : qPrintable(caption));
    }
    std::printf("\n");
    return 0;
}
