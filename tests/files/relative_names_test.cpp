/*
 * Checks how a file name is cut down to the part below a root folder, with the root passed in or,
 * for the second function, with the global file set emptied first. A name that does not lie below
 * the root comes back whole.
 */
#include "files/relative_names.h"

#include <gtest/gtest.h>

#include <string>

#include "files/file_set.h"
#include "support/message_capture.h"

using testsupport::MessageCapture;

TEST(RelativeNames, BelowTheRoot) {
  const struct { const char *root, *name, *rest; } cases[] = {
      {"c:\\data\\", "c:\\data\\sub\\a.txt", "sub\\a.txt"},
      {"c:\\data", "c:\\data\\a.txt", "a.txt"},
      {".", "sub\\a.txt", "sub\\a.txt"},
      {"", "a.txt", "a.txt"},
      {"http://host/dir", "http://host/dir/a", "http://host/dir/a"},
      {"c:\\data", "c:\\data", ""},
      {"c:", "c:a.txt", "a.txt"},
      {"ftp://host/dir/", "ftp://host/dir/a.txt", "a.txt"},
      {"ftp://host/dir", "ftp://host/dir/a.txt", "a.txt"},
  };
  for (const auto &c : cases) EXPECT_STREQ(relativeToRoot(c.root, c.name), c.rest) << c.root;
}

// Sharing a text prefix is not enough: c:\data is the start of c:\database\x, but the next
// character is b and not a separator, so the name stays whole and a second, differently worded
// message is sent.
TEST(RelativeNames, OutsideTheRootIsWarnedAbout) {
  MessageCapture messages;
  EXPECT_STREQ(relativeToRoot("c:\\data", "d:\\other"), "d:\\other");
  EXPECT_STREQ(relativeToRoot("c:\\data", "c:\\database\\x"), "c:\\database\\x");
  EXPECT_EQ(messages.texts(),
            (std::vector<std::string>{"d:\\other not relative to c:\\data (1)",
                                      "c:\\database\\x not relative to \"c:\\data\" (2) b"}));
}

TEST(RelativeNames, WithoutAnyRootTheNameStays) {
  fileSet.clear();
  MessageCapture messages;
  EXPECT_STREQ(relativeToCurrentRoot("a\\b.txt", nullptr), "a\\b.txt");
  EXPECT_STREQ(relativeToCurrentRoot("r\\b.txt", "r"), "b.txt");
  EXPECT_EQ(messages.count(), 0u);
}
