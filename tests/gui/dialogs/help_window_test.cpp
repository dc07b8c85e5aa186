// The help text in a view: the block it builds, its index, anchors and pictures, the how-to
// popups and the about box.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/help_text.h"
#include "gui/paint/help_links.h"
#include "render/pictures.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "gui/frame/view_test_support.h"

using viewtest::FrameTest;
using viewtest::logHas;

namespace {

// Each test gets a fresh store holding a single small file, attached to a view; openHelp then
// appends the help as a further block of that same store, and the tests compare the block's raw
// lines with what the view shows of them. Line numbers of a block run from firstLine up to, but
// not including, endLine. The help index, the picture table, the message ring and the busy flag
// are globals shared between tests, so a test sets or clears those it depends on.
class HelpWindow : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    helpIndex.reset();
    store.reset(new TextStore());
    ASSERT_EQ(store->addText(":snapfile zmt,1.0.7,lprefix=:file:,memory\n\n:file:\na.txt\nalpha\nbeta\n"),
              0);
    ASSERT_EQ(store->finish(), 0);
    view = addView();
    ASSERT_NE(view, nullptr);
    view->attachStore(store.get());
  }
  // The base tears down first, while the store still exists, because the view was given a bare
  // pointer to it.
  void TearDown() override {
    FrameTest::TearDown();
    store.reset();
    helpIndex.reset();
  }

  // Null until the help has been built. The block belongs to the store, so the pointer must not
  // outlive it.
  TextBlock *helpBlock() {
    for (int32_t i = 0; i < store->blockCount(); ++i)
      if (store->blockAt(i)->isHelpText) return store->blockAt(i);
    return nullptr;
  }
  // Indexes in the result count from the start of the block, not of the store. Trailing blanks are
  // cut so that whole lines can be compared.
  std::vector<std::string> blockLines(TextBlock *block) {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < block->lineCount; ++i) {
      std::string l = block->line(i);
      while (!l.empty() && l.back() == ' ') l.pop_back();
      lines.push_back(l);
    }
    return lines;
  }

  std::unique_ptr<TextStore> store;
  TextView *view = nullptr;
};

TEST_F(HelpWindow, BuildsOnceWithIndexAndLandsAtAnchors) {
  // A busy openHelp also returns 0, so only the missing block shows that it did nothing. The flag
  // must go back to 0 before the next call, which is expected to build.
  reloadBusy = 2;
  EXPECT_EQ(view->openHelp(nullptr), 0);
  reloadBusy = 0;
  EXPECT_EQ(helpBlock(), nullptr) << "nothing while busy";

  int32_t blocksBefore = store->blockCount();
  ASSERT_EQ(view->openHelp(nullptr), 0);
  TextBlock *block = helpBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(store->blockCount(), blocksBefore + 1);
  EXPECT_STREQ(block->fileName(), "// help");
  EXPECT_EQ(reloadBusy.load(), 0);
  EXPECT_EQ(busyView.load(), nullptr);
  EXPECT_EQ(store->lineCount(), block->endLine) << "the store was renumbered";
  EXPECT_EQ(view->pos.topLine, static_cast<uint32_t>(block->firstLine - 1));
  EXPECT_EQ(std::string(view->rowTextOf(2)).rfind("// help", 0), 0u) << view->rowTextOf(2);

  std::vector<std::string> lines = blockLines(block);
  std::set<std::string> present(lines.begin(), lines.end());
  EXPECT_EQ(lines[0], ":file:");
  EXPECT_EQ(lines[1], "// help");
  EXPECT_EQ(lines[2], "Brelvin View");
  // Every chapter and every heading has its index entry.
  int chapters = 0, headings = 0;
  for (const std::string &l : lines) {
    EXPECT_EQ(l.find("@("), std::string::npos) << "anchor marker left: " << l;
    EXPECT_NE(l.rfind("{index}", 0), 0u);
    if (l.rfind("Chapter ", 0) == 0) {
      // The head ends at the first run of three blanks: "Chapter 3   Files" gives "Chapter 3", and
      // the index must hold the line "   <<3/Chapter 3>>".
      std::string head = l.substr(0, l.find("   "));
      EXPECT_EQ(present.count("   <<" + head.substr(8) + "/" + head + ">>"), 1u) << head;
      chapters++;
    } else if (!l.empty() && l[0] == '[') {
      // For "[abc] more" the bracket closes at 4, so the label is the 3 characters "abc". The
      // index entry carries the whole heading line after the slash, since that is what the link
      // looks for.
      std::string label = l.substr(1, l.find(']') - 1);
      EXPECT_EQ(present.count("      <<" + label + "/" + l + ">>"), 1u) << l;
      headings++;
    }
  }
  EXPECT_EQ(chapters, 10);
  EXPECT_GT(headings, 50);

  // Each anchor's line shows with two text rows above it.
  struct Case {
    const char *anchor;
    const char *text;
  } cases[] = {{"1", "Welcome to the built-in help"},
               {"2", "is a viewer for reading and researching"},
               {"10", "To load a folder tree"}};
  for (const Case &c : cases) {
    // Without this, a message logged by an earlier call could be taken for one of this anchor.
    clearMessageRing();
    ASSERT_EQ(view->openHelp(c.anchor), 0);
    EXPECT_NE(std::string(store->line(static_cast<int32_t>(view->firstVisibleLine()) + 2)).find(c.text),
              std::string::npos)
        << c.anchor;
    EXPECT_FALSE(logHas("broken help link")) << c.anchor;
  }
  // Moves the view off the help, so that the next check can pass only if showAboutHelp scrolls
  // there itself.
  view->pos.topLine = 0;
  EXPECT_EQ(view->showAboutHelp(), 0);
  EXPECT_NE(std::string(store->line(static_cast<int32_t>(view->firstVisibleLine()) + 2)).find("is a viewer for reading"),
            std::string::npos);

  clearMessageRing();
  // An unknown anchor is no error to the caller: the call still returns 0, logs the name and lands
  // where a call without an anchor does.
  ASSERT_EQ(view->openHelp("nosuch"), 0);
  EXPECT_TRUE(logHas("broken help link: nosuch"));
  EXPECT_EQ(view->pos.topLine, static_cast<uint32_t>(block->firstLine - 1));

  EXPECT_EQ(store->blockCount(), blocksBefore + 1) << "no second help block";
  EXPECT_EQ(helpBlock(), block);
}

TEST_F(HelpWindow, PicturesAreDecodedAndNamedInTheTable) {
  ASSERT_EQ(view->openHelp(nullptr), 0);
  TextBlock *block = helpBlock();
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(pictureBitmap.created);
  EXPECT_EQ(pictureTable.count, 9);
  std::set<std::string> known;
  for (int i = 0; pictureTable.rows[i].data; ++i) known.insert(pictureTable.rows[i].name);
  std::set<std::string> used;
  for (const std::string &l : blockLines(block)) {
    if (l.rfind("{pic:", 0) != 0) continue;
    std::string name = l.substr(5, l.find('}') - 5);
    EXPECT_EQ(known.count(name), 1u) << name;
    used.insert(name);
  }
  // Equality works both ways: a picture no line refers to fails here, as does a name without a
  // picture.
  EXPECT_EQ(used, known) << "every picture is shown somewhere";
}

// Walks the help page by page as the view shows it: every link shows its text, coded as a link,
// and a click on that text leads to a line of the help; every picture line shows empty and
// places its picture beside it.
TEST_F(HelpWindow, LinksAreCodedAndPicturesPlaced) {
  ASSERT_EQ(view->openHelp(nullptr), 0);
  TextBlock *block = helpBlock();
  ASSERT_NE(block, nullptr);
  // With no sideways scroll a column on the screen equals an offset in the line, which the
  // attribute and click checks below rely on.
  view->pos.hOffset = 0;
  int32_t firstRow = view->headerRowCount() + 1, lastRow = view->rows - 3;
  ASSERT_GT(lastRow, firstRow + 10);
  auto trimmed = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };

  int links = 0, pageLinks = 0;
  for (int32_t top = block->firstLine - firstRow; top + firstRow < block->endLine;
       top += lastRow - firstRow + 1) {
    view->pos.topLine = static_cast<uint32_t>(top);
    view->fillScreen();
    for (int32_t row = firstRow; row <= lastRow && top + row < block->endLine; ++row) {
      int32_t line = top + row;
      std::string text = store->line(line);
      // Without an opening mark, close becomes npos as well, so the one test below covers both
      // marks.
      size_t open = text.find("<<"), close = open == std::string::npos ? open : text.find(">>", open);
      if (close == std::string::npos || text.find("{pic:") != std::string::npos) continue;
      std::string inner = text.substr(open + 2, close - open - 2);
      size_t slash = inner.find('/');
      std::string display = slash == std::string::npos ? inner : inner.substr(0, slash);
      // "<<3/Chapter 3>>" shows "3" and searches for "Chapter 3"; without a slash the same text
      // serves as both. Only the first slash splits, so the pattern may contain more.
      std::string pattern = slash == std::string::npos ? inner : inner.substr(slash + 1);
      std::string shown = text.substr(0, open) + display + text.substr(close + 2);
      EXPECT_EQ(trimmed(view->rowTextOf(row)), trimmed(shown)) << text;
      char code = pattern[0] == '[' ? 'L' : 'l';
      const char *attrs = view->rowAttrs[row];
      EXPECT_EQ(std::string(attrs + open, display.size()), std::string(display.size(), code)) << text;
      if (open > 0) {
        // The characters on both sides must not carry the link's code, or the link would look
        // longer than its text.
        EXPECT_NE(attrs[open - 1], code) << text;
      }
      EXPECT_NE(attrs[open + display.size()], code) << text;

      char out[4096];
      // Starts outside the help, so a call that leaves it unset fails the range checks below. The
      // click falls on the middle of the displayed text.
      int64_t target = -1;
      EXPECT_TRUE(decorateHelpLinks(view, line, text.c_str(), out, sizeof out, nullptr, 0,
                                    static_cast<int32_t>(open + display.size() / 2), &target))
          << "no line matches " << text;
      EXPECT_GE(target, block->firstLine) << text;
      EXPECT_LT(target, block->endLine) << text;
      links++;
      if (pattern[0] != '[') pageLinks++;
    }
  }
  EXPECT_GT(links, 150) << "the index alone links every heading";
  EXPECT_GT(pageLinks, 10) << "and every chapter";

  int pictures = 0;
  for (int32_t line = block->firstLine; line < block->endLine; ++line) {
    std::string text = store->line(line);
    if (text.rfind("{pic:", 0) != 0) continue;
    std::string name = text.substr(5, text.find('}') - 5);
    int index = -1;
    for (int i = 0; pictureTable.rows[i].data; ++i)
      if (name == pictureTable.rows[i].name) index = i;
    ASSERT_GE(index, 0) << name;
    // Any row inside the text area would do; the picture's expected top is worked out from this
    // one.
    const int32_t row = firstRow + 2;
    view->pos.topLine = static_cast<uint32_t>(line - row);
    view->fillScreen();
    EXPECT_EQ(trimmed(view->rowTextOf(row)), "") << name;
    const PlacedPicture *placed = nullptr;
    for (int32_t i = 0; i < view->pictureCount; ++i)
      if (view->placedPictures[i].picture == index) placed = &view->placedPictures[i];
    ASSERT_NE(placed, nullptr) << name << " is not placed";
    const PlacedPicture &p = *placed;
    EXPECT_EQ(p.top, view->textTop + row * view->lineHeight) << name;
    EXPECT_EQ(p.right - p.left, pictureTable.rows[index].width) << name;
    EXPECT_EQ(p.bottom - p.top, pictureTable.rows[index].height) << name;
    pictures++;
  }
  EXPECT_GE(pictures, 9);
}

TEST_F(HelpWindow, HowToAnswersTheMenuIdsOnly) {
  // The ids in the second list partly lie between answered ones, as 2057 does between 2056 and
  // 2059, so a plain range check would not pass.
  for (int32_t id : {2010, 2055, 2056, 2059, 2062, 2063, 2064, 2065, 2066, 2067, 2069, 2071, 2072,
                     2073, 2076, 2077, 2080, 2082, 2088, 2089, 2090, 2091, 2109, 2203, 2204, 2205})
    EXPECT_EQ(view->showHowTo(id), 1) << id;
  for (int32_t id : {2000, 2057, 2068, 2250, 2251, 2356}) EXPECT_EQ(view->showHowTo(id), 0) << id;
}

// Reads the open about box from inside its modal loop, then closes it with OK.
struct AboutSeen {
  // Kept in a global because a timer procedure receives no pointer of the caller's.
  std::string caption, title, text, button;
  bool found = false;
} aboutSeen;

BOOL CALLBACK findAbout(HWND window, LPARAM) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  // "#32770" is the window class of system dialogs; returning TRUE goes on to the thread's next
  // window.
  if (strcmp(name, "#32770") != 0) return TRUE;
  char buffer[512] = {};
  GetWindowTextA(window, buffer, sizeof buffer);
  aboutSeen.caption = buffer;
  GetDlgItemTextA(window, 2502, buffer, sizeof buffer);
  aboutSeen.title = buffer;
  GetDlgItemTextA(window, 2503, buffer, sizeof buffer);
  aboutSeen.text = buffer;
  GetDlgItemTextA(window, IDOK, buffer, sizeof buffer);
  aboutSeen.button = buffer;
  aboutSeen.found = true;
  // Posted, not sent, so that the box handles OK from its own loop after this callback has
  // returned.
  PostMessageA(window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

// Runs from the box's modal loop. A tick that finds no dialog leaves the timer going for another
// try.
void CALLBACK closeAbout(HWND, UINT, UINT_PTR id, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), findAbout, 0);
  if (aboutSeen.found) KillTimer(nullptr, id);
}

TEST_F(HelpWindow, AboutBoxShowsTitleAndDescription) {
  aboutSeen = AboutSeen();
  // Must be set before showAbout, which does not return until the box is closed.
  UINT_PTR timer = SetTimer(nullptr, 0, 50, closeAbout);
  ASSERT_NE(timer, 0u);
  EXPECT_EQ(view->showAbout(), 0);
  // Needed when no box was ever found; otherwise the timer is already gone and the call merely
  // fails.
  KillTimer(nullptr, timer);
  ASSERT_TRUE(aboutSeen.found);
  EXPECT_EQ(aboutSeen.caption, "About");
  EXPECT_EQ(aboutSeen.button, "OK");
  EXPECT_EQ(aboutSeen.title, kHelpProductTitle);
  EXPECT_EQ(aboutSeen.text, kAboutDescription);
}

}  // namespace
