/*
 * Expects the call to fail with 9 and a message on this host.
 */
#include <gtest/gtest.h>

#include "commands/clipboard_text.h"
#include "support/message_capture.h"

TEST(ClipboardText, TheHostBuildHasNone) {
  testsupport::MessageCapture messages;
  EXPECT_EQ(putClipboardText("x"), 9);
  EXPECT_TRUE(messages.has("clipboard #1"));
}
