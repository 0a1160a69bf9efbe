/*
 * Paints an image stretched over the whole widget, whatever its proportions, and offers the
 * image's own size to layouts.
 */
#include "platform/picture.h"

#include "platform/jpeg.h"

#include <QHash>
#include <QPainter>

Picture::Picture(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Picture::setSource(const QString &path)
{
    if (path.isEmpty()) {
        source_.clear();
        setPicture(QImage());
        return;
    }
    // The dialogs that show pictures are made anew each time they open.
    static QHash<QString, QImage> decoded;
    // Keyed by path alone and never emptied: a file that changes on disk keeps showing as first
    // decoded.
    auto it = decoded.constFind(path);
    if (it == decoded.cend())
        it = decoded.insert(path, loadJpeg(path));
    source_ = path;
    setPicture(*it);
}

void Picture::setPicture(const QImage &image)
{
    picture_ = image;
    // The size hint follows the picture, so layouts must ask again.
    updateGeometry();
    update();
}

QSize Picture::sizeHint() const
{
    return picture_.isNull() ? QWidget::sizeHint() : picture_.size();
}

void Picture::paintEvent(QPaintEvent *)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), picture_);
}
