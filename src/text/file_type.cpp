// The syntax family of a file, from its name and its first line.
#include "text/file_type.h"

#include <cstring>

namespace {

bool startsWithNoCase(const char *text, const char *prefix) {
  // Only the text is folded, so the prefix must be given in lower case. A text shorter than the
  // prefix fails at its terminator.
  for (; *prefix; text++, prefix++)
    if (lowerAscii(static_cast<unsigned char>(*text)) != static_cast<unsigned char>(*prefix))
      return false;
  return true;
}

struct FamilyList {
  const char *extensions;
  uint8_t family;
};

// Each extension is closed by a blank and looked up together with its dot and blank, so ".c " does
// not match inside ".cpp ". A new entry needs that blank too, the last one included.
const FamilyList familyLists[] = {
    {".h .hpp .hxx .c .cpp .cc .cxx .c++ .m .mm ", kFamilyC},
    {".jav .java .jsp ", kFamilyJava},
    {".sql ", kFamilySql},
    {".css ", kFamilyCss},
    {".js .htm .html .shtml ", kFamilyScript},
};

}  // namespace

// The name decides first, and the first line counts only when the name gave 0. Family and bits
// combine: "a.jsp" gives 2 | 64 = 66.
uint8_t detectFileType(const char *fileName, const char *firstLine) {
  uint8_t result = 0;
  if (fileName) {
    const char *dot = strrchr(fileName, '.');
    if (dot) {
      char extension[44];
      int n = 0;
      extension[n++] = '.';
      // Stops at 40 characters including the dot, which leaves room for the blank and the
      // terminator.
      for (const char *s = dot + 1; n < 40 && isKeywordChar(static_cast<unsigned char>(*s)); s++)
        extension[n++] = static_cast<char>(lowerAscii(static_cast<unsigned char>(*s)));
      extension[n++] = ' ';
      extension[n] = '\0';
      for (const FamilyList &list : familyLists)
        if (strstr(list.extensions, extension)) result = list.family;
      if (strstr(".xml ", extension)) result |= kXmlBit;
      if (strstr(".htm .html .xml .dtd .php .shtml .jsp ", extension)) result |= kMarkupBit;
    }
    if (strncmp(fileName, "// help", 7) == 0) result = kFamilyHelp;
  }
  if (result || !firstLine) return result;
  if (strncmp(firstLine, "<?xml ", 6) == 0) return kXmlBit | kMarkupBit;
  if (startsWithNoCase(firstLine, "<!doctype html") || startsWithNoCase(firstLine, "<html"))
    return kMarkupBit;
  return 0;
}
