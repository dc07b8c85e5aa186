/*
 * Provides the fixture for tests that need the global file set and settings in a known state.
 * SetUp resets them and installs two hooks, which collect messages and exit codes in static lists;
 * TearDown removes the hooks and resets again. In between, a test calls parse() and reads the
 * global tables back as plain vectors.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/messages.h"
#include "base/process_exit.h"
#include "base/tables.h"
#include "base/tool_settings.h"
#include "files/command_chain.h"
#include "files/coi.h"
#include "files/coi_table.h"
#include "files/file_set.h"
#include "files/file_set_parms.h"
#include "files/file_status.h"
#include "files/general_options.h"
#include "files/selection_trace.h"

namespace fstest {

struct Message {
  int type;
  std::string text;
};

// Every test starts from an empty file set and fresh settings, and sees the messages and the
// process exits that the parser asks for.
class FileSetTest : public testing::Test {
 protected:
  // The lists are static and outlive a test, so they are emptied here. The hooks are installed
  // last, after the reset is complete.
  void SetUp() override {
    restore();
    messages().clear();
    exits().clear();
    messageHook = capture;
    exitHook = recordExit;
  }
  // The hooks go first, so nothing the reset reports is recorded.
  void TearDown() override {
    messageHook = nullptr;
    exitHook = nullptr;
    restore();
  }

  // Puts the globals back to their starting values, and may be called repeatedly within a test.
  // Recorded messages, exit codes and hooks are left alone. A global that parsing changes has to
  // be reset here too, or its value leaks into the next case.
  static void restore() {
    resetFileSet();
    freeFlatParmTokens();
    freeOptionTexts();
    toolSettings = ToolSettings();
    toolSettingsCopy = ToolSettings();
    generalOptions = GeneralOptions();
    optionExitRequested = false;
    maskNotChar = '!';
    runChar = '$';
    selfTestMode = 0;
    coiTrace = 0;
    strictOrderWording = 0;
    selectionTrace = 0;
    patternWords.reset();
    extraBinaryExtensions.reset();
    commandChain.release();
    commandChain.clear();
  }

  // Returns the parser's code: 0 on success, 9 for the rejected texts in the tests. With the
  // default flags, a -dir without -file ends up with the file mask "*".
  int parse(const std::string &text, int flags = PARMS_COMPLETE_MASKS) {
    return processFlatDirParms(nullptr, text.c_str(), flags);
  }

  static std::vector<std::string> roots() {
    std::vector<std::string> out;
    for (int32_t i = 0; fileSet.RootDirs.isStringAt(0, i); i++)
      out.push_back(fileSet.RootDirs.getStringAt(0, i));
    return out;
  }
  // Row 0 holds the root names and row 2 their layer numbers in the same columns, so the names set
  // the end of the loop.
  static std::vector<int32_t> rootLayers() {
    std::vector<int32_t> out;
    for (int32_t i = 0; fileSet.RootDirs.isStringAt(0, i); i++)
      out.push_back(fileSet.RootDirs.getLongAt(2, i, __LINE__));
    return out;
  }
  static std::vector<std::string> masks(RowArray &array, int32_t layer) {
    std::vector<std::string> out;
    // A missing layer yields an empty list, which a caller cannot tell from a layer without masks.
    if (!array.hasRow(layer)) return out;
    for (int32_t j = 0; array.isStringAt(layer, j); j++) out.push_back(array.getStringAt(layer, j));
    return out;
  }
  static std::vector<std::string> fileMasks(int32_t layer) { return masks(fileSet.FileMasks, layer); }
  static std::vector<std::string> dirMasks(int32_t layer) { return masks(fileSet.DirMasks, layer); }
  static std::vector<std::string> flistNames() {
    std::vector<std::string> out;
    for (int32_t i = 0; i < flist.size(); i++) out.push_back(flist.get(i, __LINE__)->name());
    return out;
  }

  // The list sits in a static function because the hooks have no fixture object to store into.
  static std::vector<Message> &messages() {
    static std::vector<Message> list;
    return list;
  }
  static std::vector<int> &exits() {
    static std::vector<int> list;
    return list;
  }
  // The texts of one message type (MSG_ERROR, MSG_WARNING, MSG_NOTE), in order.
  static std::vector<std::string> texts(int type) {
    std::vector<std::string> out;
    for (const Message &m : messages())
      if (m.type == type) out.push_back(m.text);
    return out;
  }
  static std::vector<std::string> errors() { return texts(MSG_ERROR); }

 private:
  // Static, so that it can serve as a plain function pointer. The text is copied into a string and
  // stays valid after the call.
  static int capture(int type, const char *text) {
    messages().push_back({type, text});
    return 0;
  }
  static void recordExit(int code) { exits().push_back(code); }
};

using Strings = std::vector<std::string>;

}  // namespace fstest
