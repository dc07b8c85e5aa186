#pragma once
#include <cstdint>

// Line flag byte: bits 0..3 the syntax family, bit 5 an XML file, bit 6 a markup file, bit 7 the
// line begins inside a block comment.
constexpr uint8_t kFamilyC = 1;
constexpr uint8_t kFamilyJava = 2;
constexpr uint8_t kFamilySql = 3;
constexpr uint8_t kFamilyCss = 4;
constexpr uint8_t kFamilyScript = 5;
constexpr uint8_t kFamilyHelp = 8;
constexpr uint8_t kXmlBit = 32;
constexpr uint8_t kMarkupBit = 64;
constexpr uint8_t kInCommentBit = 128;

// An ASCII letter or digit or the underscore; bytes of 128 and above are no word characters.
inline bool isKeywordChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A..Z to a..z; every other byte stays, since no code page is considered here.
inline unsigned char lowerAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

// The syntax family of a file from its name and its first content line (null when there is
// none); 0 when nothing is recognised. The text store ORs it into every line of the file.
uint8_t detectFileType(const char *fileName, const char *firstLine);
