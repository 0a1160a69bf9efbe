#pragma once

// The ranking file's bytes: twenty scrambled values, name and time of ranks 1 to 10,
// each ended by CR LF, the names in CP932, and the size rule for both ways.

#include "rankfile/cp932.h"
#include "rules.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <optional>

// Byte k of the text (counted from 1) plus k, modulo 256; and the inverse.
QByteArray scrambleText(const QByteArray &text);
QByteArray unscrambleText(const QByteArray &text);

// A real ranking file is a few hundred bytes. No table is written whose file would
// be larger than this, and a file whose table could not be written back so is no
// ranking file: whatever is read can be saved again.
constexpr qsizetype RankFileSizeLimit = qsizetype(1024) * 1024;

// The twenty values held in ranking file bytes. Never fails: missing values are
// empty, and bytes that are not CP932 text come back as characters that store them.
RankTable rankValuesFromFileBytes(const QByteArray &bytes);

// The table that file bytes hold, or nothing when it is no ranking file: one whose
// table, written back, would be larger than RankFileSizeLimit.
std::optional<RankTable> rankTableFromFileBytes(const QByteArray &bytes);

// Whether bytes read from the start of a file hold all that reading uses: twenty
// lines, or the end-of-file byte 26. What follows is never read.
bool rankFileBytesComplete(const QByteArray &bytes);

// The ranking file bytes for a table; an empty name is stored as "Nothing". Throws
// AppError for a value that would not read back as written: a character CP932
// lacks, a scramble that holds a CR or an end-of-file byte, or a file longer than
// RankFileSizeLimit.
QByteArray rankFileBytesFromValues(const RankTable &table);

// The same bytes as the file's twenty lines, each with its CR LF.
QByteArrayList rankFileLinesFromValues(const RankTable &table);

// Whether rankFileBytesFromValues takes the table.
bool rankTableStorable(const RankTable &table);

// A byte that is not CP932 text stands in the table as this character plus the byte.
constexpr char16_t RankFileByteEscape = Cp932ByteEscape;
