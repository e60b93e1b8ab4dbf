#pragma once
// Single-byte Windows code pages of RTF text: \'hh characters and raw 8-bit
// bytes are decoded through the code page of the document (\ansicpg) or of
// the current font (\fcharset).
#include <QChar>
#include <QString>

namespace Rtf {

// The character of one byte in a code page. 1252 is built in; other
// single-byte code pages are taken from the C library's converters once;
// an unknown code page reads as 1252.
char16_t DecodeByte(int codePage, unsigned char byte);

// The code-page byte of a character in 1252, or -1 when 1252 has none.
int EncodeCp1252(char16_t ch);

// The code page that a font's \fcharset stands for (0 when it means "the
// document's code page").
int CodePageOfCharset(int charset);

} // namespace Rtf
