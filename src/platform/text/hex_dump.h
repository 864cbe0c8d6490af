#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform {

// A hex dump of the bytes, one line per 16 bytes, the lines ended by CR LF:
// the offset as eight hex digits, two blanks, the bytes as two-digit hex
// numbers separated by blanks (a short last line padded so its characters
// line up), two blanks, then the same bytes as characters: CP932 where they
// decode to a character that shows (a double-byte character stands for its
// two bytes, in the full width of two columns), "." for any other byte and
// for the lead byte of a pair the line's end cuts.
//   00000000  41 42 82 A0 0D 0A                                ABあ..
QString HexDump(QByteArrayView bytes);

}  // namespace platform
