// The program's entry: start the application, make the main window, run.

#include "main.h"
#include "platform/application.h"
#include "platform/centring.h"
#include "platform/startup.h"

#include <QFile>

int main(int argc, char **argv)
{
    useUtf8Characters();
    Q_INIT_RESOURCE(qtconf);
    const QString folder = executableFolder(argc > 0 ? QFile::decodeName(argv[0]) : QString());
    prepareToolkitStart(folder);
    Application app(argc, argv, folder);
    finishToolkitStart(folder);

    TForm1 form;
    showCentred(&form);
    return Application::exec();
}
