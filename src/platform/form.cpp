#include "platform/form.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QScreen>
#include <QWidget>

void setLayoutFontsInPixels(QWidget *form)
{
    QList<QWidget *> widgets = form->findChildren<QWidget *>();
    widgets.prepend(form);
    for (QWidget *w : widgets) {
        if (!w->testAttribute(Qt::WA_SetFont))
            continue;
        QFont font = w->font();
        if (font.pointSizeF() <= 0)
            continue;
        font.setPixelSize(qRound(font.pointSizeF() * 96.0 / 72.0));
        w->setFont(font);
    }
}

void condenseToFit(QLabel *label)
{
    QFont font = label->font();
    const auto width = [&] { return QFontMetricsF(font).horizontalAdvance(label->text()); };
    const qreal room = label->contentsRect().width();
    if (width() <= room)
        return;
    int stretch = int(100 * room / width());
    do {
        font.setStretch(stretch--);
    } while (width() > room && stretch > 50);
    label->setFont(font);
}

namespace {

void centre(QWidget *window)
{
    if (const QScreen *screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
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
