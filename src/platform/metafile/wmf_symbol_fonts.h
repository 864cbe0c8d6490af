#pragma once

#include <QByteArrayView>

namespace platform::wmf {

// The fonts whose byte codes stand for symbols rather than letters. A face
// of these names means its own characters whatever character set the font
// record gives: writers put the default or ANSI set there as often as the
// symbol set.
enum class SymbolFont { kNone, kSymbol, kWingdings, kWingdings2, kWingdings3, kWebdings, kMtExtra };

// The symbol font a face name (as the file spells it) stands for, if any.
SymbolFont SymbolFontOf(QByteArrayView face);

// The Unicode character a byte draws in that font; 0 where it draws none.
char32_t SymbolFontCharacter(SymbolFont font, quint8 byte);

}  // namespace platform::wmf
