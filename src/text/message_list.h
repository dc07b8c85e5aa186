#pragma once
#include <memory>

#include "base/printf_format.h"
#include "base/tables.h"

// The texts a long operation (a bookmark import, for example) collects for the "last error
// details" box; separate from the log ring.
struct MessageList {
  StringTable texts;
};

// Created by the first collected message.
extern std::unique_ptr<MessageList> messageList;

// Appends the formatted text to the list and logs it as "[blue] %s"; 0, or 9 when the list
// cannot be made.
int collectMessage(const char *format, ...) ZMT_PRINTF(1, 2);
// The same without logging.
int collectMessageQuiet(const char *format, ...) ZMT_PRINTF(1, 2);

// Shows the collected texts (up to about 100,000 characters) in a box.
void showLastErrorDetails();

// Empties the list before a new collecting operation.
void clearCollectedMessages();
// Deletes the list (shutdown).
void freeCollectedMessages();
