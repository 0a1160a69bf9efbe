// The toolkit's floor for `make bench`: a plain Qt Widgets window of the game's
// size that holds one label, started the way any Qt program starts, with nothing
// of the game's own.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(244, 279); // the game's client area
    window.setWindowTitle(QStringLiteral("Bare window"));
    QLabel label(QStringLiteral("0:00:00:0"), &window);
    label.move(46, 10);
    window.show();
    return QApplication::exec();
}
