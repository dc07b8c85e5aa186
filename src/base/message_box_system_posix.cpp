#include <cstdio>

#include "base/message_box.h"
#include "base/message_box_system.h"

// The host build has no screen: the box is printed and answered with its first, safe button.
int systemMessageBox(const char *text, const char *caption, unsigned flags, void *) {
  fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
  switch (flags & 0xf) {
    case BOX_YESNO: return ANSWER_NO;
    case BOX_OKCANCEL: case BOX_YESNOCANCEL: return ANSWER_CANCEL;
    default: return ANSWER_OK;
  }
}
