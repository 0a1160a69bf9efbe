#pragma once

// Text in CP932, the Japanese Windows encoding, in which the ranking file holds its
// names so that it moves between the two systems unchanged. Only codes that CP932
// writes back the same decode to characters: any bytes, decoded and encoded
// again, stay the same bytes.

#include <QByteArray>
#include <QString>

// A byte that is not CP932 text stands in decoded text as this character plus the byte.
constexpr char16_t Cp932ByteEscape = 0xF700;

// Never fails: a byte that starts no CP932 character, and both bytes of a code
// that CP932 writes another way, become escape characters.
QString textFromCp932(const QByteArray &bytes);

// The bytes of a text, or the index of its first character that would not read back.
struct Cp932Encoded
{
    QByteArray bytes;
    qsizetype badIndex = -1;
};
Cp932Encoded cp932FromText(const QString &text);

// The text with the characters that input methods type under other code points
// than CP932's (〜 − ‖ — ¢ £ ¬ ¥) turned into CP932's own (～ － ∥ ― ￠ ￡ ￢ ￥).
QString toCp932Forms(QString text);
