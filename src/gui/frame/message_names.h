#pragma once
#include <windows.h>

struct MessageName {
  UINT id;
  const char *name;
};
// 194 entries and an empty one.
extern const MessageName messageNames[];

// "?" when the table has no such message.
const char *messageNameOf(UINT id);
// 0 when the table has no such name.
UINT messageIdOf(const char *name);
