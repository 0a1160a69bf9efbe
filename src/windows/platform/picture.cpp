// The picture control, drawn from a JPEG file or resource.

#include "platform/picture.h"

#include "platform/jpeg.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>

namespace {
// The dialogs that show pictures are made anew each time they open.
QImage decodedJpeg(const QString &path)
{
    static QHash<QString, QImage> decoded;
    auto it = decoded.constFind(path);
    if (it == decoded.cend())
        it = decoded.insert(path, loadJpeg(path));
    return *it;
}

// ":/logo.jpg" -> ":/logo@2x.jpg"
QString doubleSizePath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    const qsizetype stem = suffix.isEmpty() ? path.size() : path.size() - suffix.size() - 1;
    return path.left(stem) + QStringLiteral("@2x") + path.mid(stem);
}
} // namespace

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
    const QImage image = decodedJpeg(path);
    QImage sharper;
    const QString sharperPath = doubleSizePath(path);
    if (devicePixelRatioF() >= 2 && QFile::exists(sharperPath))
        sharper = decodedJpeg(sharperPath);
    source_ = path;
    setPicture(image);
    sharper_ = sharper;
}

void Picture::setPicture(const QImage &image)
{
    picture_ = image;
    sharper_ = QImage();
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
    // The rectangle is in logical pixels; on a dense screen it covers twice as
    // many device pixels, which the @2x rendering fills one to one.
    const QImage &image = sharper_.isNull() || devicePixelRatioF() < 2 ? picture_ : sharper_;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), image);
}
