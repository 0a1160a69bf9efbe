#pragma once

// The program's one error type, and the texts that more than one room gives it.

#include <QByteArray>
#include <QString>

#include <exception>

// The program's one error type: a failed conversion or file step. It ends the
// running handler and carries the message the player sees. runHandler
// (platform/handler.cpp), through which every handler runs, is the only place
// that catches it for good and shows it; a handler that catches one only adds to
// its message and throws it on (the Top 10's OK).
class AppError : public std::exception
{
public:
    explicit AppError(QString message)
        : message_(std::move(message)), utf8_(message_.toUtf8())
    {
    }

    const QString &message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// The message of a file that cannot be read: the path as the desktop writes it,
// and why.
QString cannotReadMessage(const QString &path, const QString &reason);

// Why a system call failed, in the player's language: the program's own words
// for the failures a player meets (a full disk, a file they may not write),
// the system's for the others.
QString systemReason(int error);

// The text ended as a sentence: 「。」 after Japanese, "." after any other
// character that sorts after "."; a text that already ends in a full stop, an
// exclamation or a question mark, or in a sign before "." (a bracket, a quote),
// stays as it is.
QString asSentence(const QString &text);
