// The reload scan over the loaded texts, and wrapping through the same entry.
#include "reload_test_support.h"

#include "base/file_system.h"
#include "gui/frame/gui_seams.h"
#include "text/text_block.h"

using viewtest::logHas;

namespace {

class ReloadScan : public reloadtest::ReloadTest {};

TEST_F(ReloadScan, AChangedFileIsReloadedAndTheOtherViewKeepsItsTopLine) {
  TextView *first = viewTable[0];
  TextView *second = viewTable[1];
  TextBlock *fifth = blockOf(4);
  ASSERT_NE(fifth, nullptr);
  second->pos.topLine = static_cast<uint32_t>(fifth->firstLine + 9);
  const std::string topText = trimmed(mainText.line(static_cast<int32_t>(second->pos.topLine)));
  ASSERT_EQ(topText, "line 8 of e.txt");

  // b.txt grows by 20 lines and c.txt shrinks by 10: the blocks before the fifth change size.
  rewrite(1, reloadtest::numberedLines("b.txt", 1, kLines + 20));
  rewrite(2, reloadtest::numberedLines("c.txt", 1, kLines - 10));
  EXPECT_EQ(first->reloadChanged(1, nullptr, nullptr, 0, 0), 2);
  EXPECT_TRUE(logHas("[info] :reloading:"));
  EXPECT_TRUE(logHas("[info] 2 files reloaded."));
  EXPECT_EQ(reloadBusy, 0);

  EXPECT_EQ(bodyOf(blockOf(1)).size(), static_cast<size_t>(kLines + 20));
  EXPECT_EQ(bodyOf(blockOf(1)).back(), "line 50 of b.txt");
  EXPECT_EQ(bodyOf(blockOf(2)).size(), static_cast<size_t>(kLines - 10));
  EXPECT_EQ(second->pos.topLine, static_cast<uint32_t>(blockOf(4)->firstLine + 9));
  EXPECT_EQ(trimmed(mainText.line(static_cast<int32_t>(second->pos.topLine))), topText);
  EXPECT_EQ(blockOf(1)->mtime, 1600000000);

  // Nothing changed since: nothing is reloaded. The files are counted, not the blocks (the
  // header block is none).
  clearMessageRing();
  EXPECT_EQ(first->reloadChanged(1, nullptr, nullptr, 0, 0), 0);
  EXPECT_TRUE(logHas("none of 6 files changed."));
}

// A loaded file that was deleted is named by the reload and keeps its text, by F5 and by the
// reload of the one file.
TEST_F(ReloadScan, ADeletedFileIsNamedAndKeepsItsText) {
  ASSERT_EQ(fsRemoveFile(paths[2].c_str()), 0);
  EXPECT_EQ(viewTable[0]->reloadChanged(1, nullptr, nullptr, 0, 0), 0);
  EXPECT_TRUE(logHas("1 files no longer exist"));
  EXPECT_TRUE(logHas(("[note] no longer exists: " + std::string(blockOf(2)->fileName())).c_str()));
  EXPECT_FALSE(logHas("files changed."));
  EXPECT_EQ(bodyOf(blockOf(2)).size(), static_cast<size_t>(kLines));

  clearMessageRing();
  EXPECT_EQ(viewTable[0]->reloadChanged(1, blockOf(2)->fileName(), nullptr, 0, 0), 0);
  EXPECT_TRUE(logHas("1 files no longer exist"));
  EXPECT_EQ(bodyOf(blockOf(2)).size(), static_cast<size_t>(kLines));

  // Beside a changed file the reload still names the gone one.
  clearMessageRing();
  rewrite(3, reloadtest::numberedLines("d.txt", 1, 4));
  EXPECT_EQ(viewTable[0]->reloadChanged(1, nullptr, nullptr, 0, 0), 1);
  EXPECT_TRUE(logHas("[info] 1 files reloaded."));
  EXPECT_TRUE(logHas("1 files no longer exist"));
}

// In Linux mode the current file comes with slashes; CONTROL+L finds its block all the same.
TEST_F(ReloadScan, ControlLReloadsTheCurrentFileInLinuxMode) {
  ASSERT_TRUE(configFile.linuxMode);
  TextView *view = viewTable[0];
  view->setCurFile(blockOf(1)->fileName());
  rewrite(1, reloadtest::numberedLines("b.txt", 1, 7));
  keyStateHook = [](int key) -> SHORT { return key == VK_CONTROL ? static_cast<SHORT>(0x8000) : 0; };
  SendMessageA(view->window, WM_KEYDOWN, 'L', 0);
  SendMessageA(view->window, WM_CHAR, 'L' - '@', 0);
  SendMessageA(view->window, WM_KEYUP, 'L', 0);
  keyStateHook = nullptr;
  EXPECT_FALSE(logHas("unknown filename, cannot reload"));
  EXPECT_EQ(bodyOf(blockOf(1)).size(), 7u);
}

TEST_F(ReloadScan, TheAutoReloadMaskSelectsTheTexts) {
  struct Case {
    const char *mask;
    const char *message;
    int reloaded;
  } cases[] = {
      {"\\nowhere\\", "no filenames match the auto reload limit mask.", 0},
      {"", "mask match=1 skip=5", 1},  // the tree's folder and "a": a.txt alone
  };
  settingsStore.setFlag(SET_LIMITAUTORELOAD, 1);
  rewrite(0, reloadtest::numberedLines("a.txt", 1, 5));
  rewrite(3, reloadtest::numberedLines("d.txt", 1, 5));
  for (const Case &c : cases) {
    clearMessageRing();
    std::string mask = c.mask[0] ? std::string(c.mask) : paths[0].substr(0, paths[0].size() - 4);
    settingsStore.setString(SET_AUTORELOADMASK, ("\"" + mask + "\"").c_str());
    EXPECT_EQ(viewTable[0]->reloadChanged(2, nullptr, nullptr, 0, 0), c.reloaded) << mask;
    EXPECT_TRUE(logHas(c.message)) << mask;
  }
  EXPECT_EQ(bodyOf(blockOf(0)).size(), 5u);
  EXPECT_EQ(bodyOf(blockOf(3)).size(), static_cast<size_t>(kLines)) << "outside the mask";
  // A manual reload does not look at the mask.
  EXPECT_EQ(viewTable[0]->reloadChanged(1, nullptr, nullptr, 0, 0), 1);
  EXPECT_EQ(bodyOf(blockOf(3)).size(), 5u);
}

TEST_F(ReloadScan, LargeFilesWaitForTheReloadWithLargeFiles) {
  settingsStore.setFlag(SET_RELOADDELAYONSIZE, 1);
  settingsStore.setString(SET_RELOADDELAYSIZEMB, "1");
  // 2.5 MB of lines, and a small change beside it.
  std::string big;
  while (big.size() < 2500000) big += "a line of some length to make the file large enough\n";
  rewrite(1, big);
  rewrite(4, reloadtest::numberedLines("e.txt", 1, 3));
  TextView *view = viewTable[0];
  EXPECT_EQ(view->reloadChanged(2, nullptr, nullptr, 0, 0), 1);
  EXPECT_TRUE(logHas(("[blue] skip by reloaddelayonsize: " + std::string(blockOf(1)->fileName())).c_str()));
  EXPECT_TRUE(logHas("[note] 1 files (2 mb) skipped by reloaddelayonsize."));
  EXPECT_TRUE(logHas("[blue] click on rlarge to load them as well."));
  EXPECT_TRUE(logHas("1 file reloads skipped by size (2 mb)"));
  EXPECT_EQ(view->skippedFiles, 1);
  EXPECT_EQ(view->skippedMegabytes, 2);
  EXPECT_EQ(bodyOf(blockOf(1)).size(), static_cast<size_t>(kLines));
  EXPECT_EQ(bodyOf(blockOf(4)).size(), 3u);

  clearMessageRing();
  EXPECT_EQ(view->reloadChanged(6, nullptr, nullptr, 0, 0), 1);
  EXPECT_TRUE(logHas("[info] 1 files reloaded."));
  EXPECT_GT(bodyOf(blockOf(1)).size(), 40000u);
  EXPECT_EQ(view->skippedFiles, 0);
}

TEST_F(ReloadScan, TheScanStopsAtItsTimeLimit) {
  configFile.reloadScanMaxTime = 15000;
  // Every reading of the clock is 4 s later: the limit passes while the blocks are looked at.
  useFakeClock(1000000, 4000);
  rewrite(5, reloadtest::numberedLines("f.txt", 1, 3));
  EXPECT_EQ(viewTable[0]->reloadChanged(2, nullptr, nullptr, 0, 0), 0);
  EXPECT_TRUE(logHas("[blue] reload scan maxtime reached (15)"));
  EXPECT_TRUE(logHas("scan stopped, system possibly overloaded."));
  EXPECT_EQ(bodyOf(blockOf(5)).size(), static_cast<size_t>(kLines)) << "not reached";

  // Without the limit the whole store is looked at.
  clearMessageRing();
  EXPECT_EQ(viewTable[0]->reloadChanged(1, nullptr, nullptr, 0, 0), 1);
  EXPECT_FALSE(logHas("maxtime reached"));
  EXPECT_EQ(bodyOf(blockOf(5)).size(), 3u);
}

TEST_F(ReloadScan, WrapTwiceGivesNoWrap) {
  rewrite(0, "word " + std::string(60, 'x') + " " + std::string(300, 'y') + "\n" +
                 std::string(30, 'z') + " tail words of the line that go on past the width\n");
  TextView *view = viewTable[0];
  view->reloadChanged(1, nullptr, nullptr, 0, 0);
  TextBlock *a = blockOf(0);
  const size_t unwrapped = bodyOf(a).size();
  view->setCurFile(a->fileName());
  // The width once the view has been drawn, as it is for both wraps: the first drawing
  // measures the font, and it may come before or after the first wrap.
  view->redraw();
  const int32_t width = view->wrapWidth();
  ASSERT_GT(width, 20);
  ASSERT_LT(width, 300);

  // The file under the mouse follows the display's one pointer, which other test programs
  // move: the file to wrap is named again before each wrap.
  view->setCurFile(a->fileName());
  EXPECT_EQ(view->reloadNamed(0), 0);
  EXPECT_TRUE(logHas(("wrap at " + std::to_string(width)).c_str()));
  EXPECT_EQ(a->wrapWidth, width);
  EXPECT_GT(bodyOf(a).size(), unwrapped);
  EXPECT_EQ(reloadBusy, 0);

  view->setCurFile(a->fileName());
  EXPECT_EQ(view->reloadNamed(0), 0);
  EXPECT_TRUE(logHas("no wrap"));
  EXPECT_EQ(a->wrapWidth, 0);
  EXPECT_EQ(bodyOf(a).size(), unwrapped);

  view->setCurFile(a->fileName());
  EXPECT_EQ(view->reloadNamed(1), 0);
  EXPECT_TRUE(logHas(("stream wrap at " + std::to_string(width)).c_str()));
  EXPECT_EQ(a->streamWrap, 1);

  // Without a file under the mouse there is nothing to wrap.
  view->setCurFile("");
  EXPECT_EQ(view->reloadNamed(0), 1);
}

TEST_F(ReloadScan, TextsThatCannotBeWrapped) {
  TextView *view = viewTable[0];
  struct Case {
    const char *kind;
    const char *status;
  } cases[] = {
      {"help", "cannot wrap this text"},
      {"colour", "cannot wrap this text"},
      {"editor", "text opened by editor(s) cannot be wrapped."},
  };
  for (const Case &c : cases) {
    TextBlock *b = blockOf(2);
    EditorBuffer *editor = nullptr;
    if (std::string(c.kind) == "help") {
      b->setFileName("// help");
      b->isHelpText = 1;
    } else if (std::string(c.kind) == "colour") {
      b->colourText = 1;
    } else {
      editor = new EditorBuffer();
      b->attachEditor(editor);
    }
    view->setCurFile(b->fileName());
    clearMessageRing();
    EXPECT_EQ(view->reloadNamed(0), 0) << c.kind;
    EXPECT_TRUE(logHas(c.status)) << c.kind;
    EXPECT_NE(b->wrapWidth, view->wrapWidth()) << c.kind;
    EXPECT_EQ(bodyOf(b).size(), static_cast<size_t>(kLines)) << c.kind;
    EXPECT_FALSE(logHas("none of")) << c.kind;
    b->isHelpText = 0;
    b->colourText = 0;
    if (editor) {
      b->detachEditor(editor);
      b->editorBuffer = nullptr;
    }
    b->setFileName(paths[2].c_str());
  }
}

}  // namespace
