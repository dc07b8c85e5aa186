// Help lines: links in their colours, the target of a click, placed pictures.
#include <string>

#include "gui/paint/help_links.h"
#include "render/pictures.h"
#include "gui/paint/compose_test_support.h"

using composetest::ComposeTest;
using composetest::snapshot;

namespace {

// Lines of the help block: 3 the first help line.
const char *const kHelp =
    "see <<here/Chapter*Filtered Views>>.\n"
    "go <<there/[keys]*>> now\n"
    "Filtered Views in a Chapter\n"
    "Chapter 4: Other Views\n"
    "Chapter 5: Filtered Views\n"
    "[keys] all of them";

class HelpTest : public ComposeTest {
 protected:
  // The snapshot puts three lines before the help text, its own line, the prefix and the file
  // name, so counting from 0 the first help line is 3 and shows in row 2.
  TextView *loadHelp(const std::string &lines, int32_t rows = 20) {
    loadPictures();
    TextView *v = load(snapshot({{"// help", lines}}), rows);
    v->pos.topLine = 1;  // row r shows line r + 1
    return v;
  }
};

}  // namespace

TEST_F(HelpTest, LinksShowTheirTextInLinkColours) {
  TextView *v = loadHelp(kHelp);
  v->fillScreen();
  ASSERT_EQ(row(2), "see here.");
  EXPECT_EQ(codes(2, 9), "    llll ");
  ASSERT_EQ(row(3), "go there now");
  EXPECT_EQ(codes(3, 12), "   LLLLL    ") << "a bracketed target";
  // Five cells go, "see " and the h, so the link codes have to shift together with the text.
  v->pos.hOffset = 5;
  v->fillScreen();
  EXPECT_EQ(row(2), "ere.");
  EXPECT_EQ(codes(2, 4), "lll ");
}

TEST_F(HelpTest, AClickOnALinkFindsItsTarget) {
  TextView *v = loadHelp(kHelp);
  char out[4096];
  int64_t target = -1;
  const char *text = v->lineText(3);
  EXPECT_TRUE(decorateHelpLinks(v, 3, text, out, sizeof out, nullptr, 0, 5, &target));
  EXPECT_STREQ(v->lineText(static_cast<int32_t>(target)), "Chapter 5: Filtered Views ");
  target = -1;
  // The result is true because the link was decorated; whether it was hit shows only in the
  // target, hence the reset to -1.
  EXPECT_TRUE(decorateHelpLinks(v, 3, text, out, sizeof out, nullptr, 0, 1, &target));
  EXPECT_EQ(target, -1) << "the click is beside the link";
  EXPECT_TRUE(decorateHelpLinks(v, 4, v->lineText(4), out, sizeof out, nullptr, 0, 4, &target));
  EXPECT_STREQ(v->lineText(static_cast<int32_t>(target)), "[keys] all of them ");
  EXPECT_FALSE(decorateHelpLinks(v, 5, v->lineText(5), out, sizeof out, nullptr, 0, 0, &target))
      << "no markup";
  EXPECT_FALSE(decorateHelpLinks(v, 3, "x <<nowhere/Nothing*>> y", out, sizeof out, nullptr, 0, 3,
                                 &target))
      << "no line matches";
}

TEST_F(HelpTest, PicturesArePlacedOnceAndOnlyWhenTheyFit) {
  TextView *v = loadHelp("intro\n{pic:basekeys}\n{pic:basekeys}\n{pic:nosuch}\nend");
  v->innerWidth = 2000;
  v->fillScreen();
  EXPECT_EQ(row(3), "");
  EXPECT_EQ(row(4), "");
  ASSERT_EQ(v->pictureCount, 1);
  const PlacedPicture &p = v->placedPictures[0];
  EXPECT_STREQ(pictureTable.rows[p.picture].name, "basekeys");
  EXPECT_EQ(p.right - p.left, pictureTable.rows[p.picture].width);
  EXPECT_EQ(p.left, 2000 - (pictureTable.rows[p.picture].width + 40));
  EXPECT_EQ(p.top, v->textTop + 3 * v->lineHeight);
  EXPECT_TRUE(logged("no such pic: nosuch"));

  // This leaves 99 pixels beside the picture and its margin. The width is read through p before
  // fillScreen places pictures anew.
  v->innerWidth = pictureTable.rows[p.picture].width + 40 + 99;
  v->fillScreen();
  EXPECT_EQ(v->pictureCount, 0) << "a view too narrow";

  v->innerWidth = 2000;
  v->pictureCount = kMaxPlacedPictures;
  char out[4096];
  // Called directly, as fillScreen would count the pictures afresh and lose the full list.
  EXPECT_TRUE(decorateHelpLinks(v, 4, "{pic:logo}", out, sizeof out));
  EXPECT_EQ(v->pictureCount, kMaxPlacedPictures) << "no eleventh picture";
}
