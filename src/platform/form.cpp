#include "platform/form.h"

#include <QFontMetricsF>
#include <QLabel>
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
