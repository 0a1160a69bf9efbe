#pragma once

// The JPEG decoder of the pictures.

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes a JPEG picture into an RGB image; throws AppError with a message that
// says what is wrong when the bytes are not a whole, valid JPEG picture.
QImage decodeJpeg(const QByteArray &bytes);

// Reads a file or resource (":/stripes.jpg") and decodes it; a missing or
// unreadable file is an AppError too, naming the path.
QImage loadJpeg(const QString &path);
