#pragma once

// The picture control, drawn from a JPEG file or resource.

#include <QImage>
#include <QString>
#include <QWidget>

// A picture control: shows its image stretched to the whole widget. A layout
// names the picture by its `source`, a JPEG file or resource such as
// ":/stripes.jpg". On a screen of twice the density or more, a rendering of
// twice the size beside the source (":/logo@2x.jpg" for ":/logo.jpg") is shown
// in its place when there is one.
class Picture : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE setSource)

public:
    explicit Picture(QWidget *parent = nullptr);

    QString source() const { return source_; }
    // Loads the JPEG at `path` (an empty path clears the picture), and its @2x
    // rendering when the screen calls for it; throws AppError when either cannot
    // be read or decoded, and then shows what it showed before. Each path is
    // decoded once per process.
    void setSource(const QString &path);

    QImage picture() const { return picture_; }
    void setPicture(const QImage &image);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source_;
    QImage picture_;
    QImage sharper_; // the @2x rendering, when shown
};
