// A window centred on its screen, frame included.

#include "platform/centring.h"

#include <QEvent>
#include <QPoint>
#include <QScreen>
#include <QWidget>

void centreFrameOn(QWidget *window, const QPoint &point)
{
    QRect frame = window->frameGeometry();
    frame.moveCenter(point);
    window->move(frame.topLeft());
}

namespace {

void centre(QWidget *window)
{
    if (const QScreen *screen = window->screen())
        centreFrameOn(window, screen->availableGeometry().center());
}

// Centres the window again when its frame first shows up, then goes away.
class CentreOnceFramed : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if (!done_ && (event->type() == QEvent::Move || event->type() == QEvent::Show)
            && window->frameGeometry().size() != window->size()) {
            done_ = true;
            centre(window);
            deleteLater();
        }
        return false;
    }

private:
    bool done_ = false;
};

} // namespace

void showCentred(QWidget *window)
{
    centre(window);
    window->installEventFilter(new CentreOnceFramed(window));
    window->show();
}
