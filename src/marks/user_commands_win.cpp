// User commands: one-line scripts with $-variables that act on a view, and the runner that
// starts outside programs for them.
#include <direct.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/clock.h"
#include "base/message_box.h"
#include "base/text_utils.h"
#include "base/user_break.h"
#include "commands/command_interpreter.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "marks/clip_record.h"
#include "marks/jumps.h"
#include "marks/user_command_text.h"
#include "marks/user_commands.h"
#include "search/find_replace.h"
#include "text/app_log.h"
#include "text/message_pump.h"
#include "text/text_store.h"
#include "view/program_start.h"
#include "view/text_view.h"
#include "view/view_messages.h"

// runCommand sets this to 1 before its wait loop and back to 0 after it. The loop handles window
// messages, so code run from them can see the 1.
uint8_t userCommandWaiting = 0;

// Reports the key as not handled in every case; the only effect is the reset of the tap state.
bool TextView::runUserKey(const char *, int) {
  // CONTROL with a named key is no tap of the double-CONTROL gesture.
  if (ctrlDown) {
    tapTick = 0;
    tapX = tapY = -1;
  }
  return false;
}

void logText(const char *text) { logMessage("%s", text ? text : ""); }

namespace {

bool startsWith(const char *text, const char *prefix) {
  return strncmp(text, prefix, strlen(prefix)) == 0;
}

void explainFailedStart(const char *line) {
  const char *path = getenv("PATH");
  std::string text(line);
  text += "\n\n";
  // The quote hint is of use only when the line contains a quote, so it is left out otherwise.
  if (strchr(line, '"'))
    text += "Make sure that application name and parameters are not within the same \"\" quotes.\n";
  text += "If the executable is an absolute filename, it cannot be found.\nIf the executable is a "
          "relative filename, make sure that it exists in a directory\nlisted in the PATH, or "
          "in the Brelvin View start directory.\n\nPATH=";
  text += path ? path : "";
  showMessageBox(text.c_str(), "cannot run this command:", BOX_OK | BOX_ICONERROR);
}

// What the expansion asks of the view while a command runs.
struct CommandSource {
  TextView *view;
  int action;
  // May be null. Set to 1 when the marked range is left on screen for the timer, otherwise not
  // touched.
  char *outMark;
};

// The word or line under the mouse; it flashes for a while, except in the mark commands.
int mouseTextFor(void *context, int whole, char *out, int32_t size) {
  auto *source = static_cast<CommandSource *>(context);
  TextView *v = source->view;
  int got = v->markRange(whole, 0);
  if (got != 0) return got;
  const char *text = v->markedText;
  // In prefix mode a whole line can start with the file prefix. It is cut off together with the
  // blanks and TABs behind it, but only when the text really begins with it.
  if (whole && v->prefixMode && v->nameOnPrefixLine) {
    const char *prefix = v->filePrefix();
    size_t n = prefix ? strlen(prefix) : 0;
    if (n && strncmp(text, prefix, n) == 0) {
      text += n;
      while (*text == ' ' || *text == '\t') ++text;
    }
  }
  copyBounded(out, text, size);
  bool mark = source->action != 10 && source->action != 11;
  // With a show time of 0, or in actions 10 and 11, the range is cleared at once instead of by the
  // timer.
  if (mark && configFile.wordShowTime != 0) {
    v->armMarkedRangeTimer();
    if (source->outMark) *source->outMark = 1;
  } else {
    v->clearMarkedRange();
  }
  return 0;
}

char *clipTextFor(void *) {
  uint8_t none = 0;
  int64_t length = 0;
  return clipRecord.lastText(&none, &length, 0);
}

// The current file as commands see it: the workspace path stands in for none, one trailing
// blank goes, and in Linux mode the path takes slashes.
void prepareCurrentFile(TextView *view, char *out, int32_t size) {
  const char *file = view->curFile;
  if (!file[0] && settingsStore.hasWorkspacePath()) file = settingsStore.workspacePath();
  // The path is held to 260 bytes even when out is larger, as it is in runUserCommand.
  copyBounded(out, file, size < 260 ? size : 260);
  size_t n = strlen(out);
  if (n > 0 && out[n - 1] == ' ') out[n - 1] = 0;
  if (configFile.linuxMode)
    for (char *p = out; *p; ++p)
      if (*p == '\\') *p = '/';
}

// Target 0 is the view itself, 1 and 2 fall back to the first and last view of the table, and 3 to
// 7 mean view numbers 1 to 5, so 3 asks for viewByNumber(1). A null result makes runUserCommand
// stop with 9.
TextView *commandTarget(TextView *view, int target) {
  if (target == 0) return view;
  if (target == 1) return view->rview() ? view->rview() : (viewCount > 0 ? viewTable[0] : nullptr);
  if (target == 2)
    return view->lview() ? view->lview() : (viewCount > 0 ? viewTable[viewCount - 1] : nullptr);
  if (target >= 3 && target <= 7) return TextView::viewByNumber(target - 2);
  return nullptr;
}

void refreshHighlights(TextView *view) {
  if (TextView::usesLocalHighlights()) view->refresh();
  else TextView::refreshAllViews(0);
}

}  // namespace

// False means that there was no command line or that the start failed. A program that ends with an
// error, or a wait that was broken off, still gives true. The exit code stays -1 unless wait was
// set, the program ended and its code could be read.
bool runCommand(TextView *view, const char *commandLine, int32_t *outExitCode, int wait,
                int quiet) {
  if (outExitCode) *outExitCode = -1;
  if (!commandLine) return false;
  const char *line = commandLine;
  int show = SW_SHOWNORMAL;
  // The blank belongs to the prefix and keeps the two options apart: "-minimized x" does not match
  // "-min ". What follows is the real command line, so "-min notepad" starts "notepad".
  if (startsWith(line, "-min ")) {
    line += 5;
    show = SW_SHOWMINNOACTIVE;
  } else if (startsWith(line, "-minimized ")) {
    line += 11;
    show = SW_SHOWMINNOACTIVE;
  }
  HANDLE process = nullptr;
  if (!startProcess(line, show, &process)) {
    if (!quiet) explainFailedStart(line);
    return false;
  }
  // A start can succeed without giving a process handle; then there is nothing to wait for or to
  // close.
  if (!process) return true;
  if (wait) {
    userCommandWaiting = 1;
    if (view) view->userCommandRunning = 1;
    int64_t start = currentTick();
    bool told = false;
    DWORD state = WAIT_TIMEOUT;
    // Waiting in slices of 250 ms lets the windows react and userBreak be noticed. When userBreak
    // is already set, no wait takes place and state keeps its starting value, which leads to the
    // log line below.
    while (!userBreak && (state = WaitForSingleObject(process, 250)) == WAIT_TIMEOUT) {
      processPendingMessages();
      if (!told && currentTick() - start > 2000) {
        told = true;
        if (view)
          view->showStatusf("waiting for %.20s%s", line, strlen(line) > 20 ? "..." : "");
      }
    }
    if (state == WAIT_OBJECT_0) {
      DWORD code = 0;
      if (GetExitCodeProcess(process, &code) && outExitCode)
        *outExitCode = static_cast<int32_t>(code);
    } else if (userBreak) {
      logMessage("[error] wait for user command stopped");
    }
    userCommandWaiting = 0;
    if (view) view->userCommandRunning = 0;
  }
  // This gives up the handle only; a program that was not waited for, or whose wait was stopped,
  // runs on.
  CloseHandle(process);
  return true;
}

// The variables take their values from this view, while the action runs on the view that target
// picks. Returns 0 when done, 5 when a variable had no value and 9 on other failures.
int TextView::runUserCommand(const char *text, int action, int target, char *outMark, int flags,
                             const char *rest) {
  commandBuffer[0] = 0;
  char file[4097];
  prepareCurrentFile(this, file, sizeof file);
  char folder[4097];
  // The limit of 4085 leaves room for the backslash added below: "C:\work" becomes "C:\work\",
  // while "C:\" stays. If the call fails, the folder is empty and gets no backslash.
  if (!_getcwd(folder, 4085)) folder[0] = 0;
  size_t n = strlen(folder);
  if (n > 0 && folder[n - 1] != '\\' && n + 1 < sizeof folder) {
    folder[n] = '\\';
    folder[n + 1] = 0;
  }
  CommandSource source{this, action, outMark};
  CommandVars vars;
  vars.findMask = pos.findMask;
  vars.pathMask = pos.pathMask;
  vars.curFile = file;
  vars.workFolder = folder;
  vars.lineNumber = static_cast<int64_t>(lastMouseBlockLine) - 1;
  vars.column = lastMouseColumn;
  vars.replaceSource = findReplaceRequest.hasSource() ? findReplaceRequest.source : nullptr;
  vars.replaceTarget = findReplaceRequest.hasTarget() ? findReplaceRequest.target : nullptr;
  vars.mouseText = mouseTextFor;
  vars.clipText = clipTextFor;
  vars.context = &source;
  // Actions 2 and 3 start a program with the text and 6 gives it to runCommandLine, so the
  // inserted values must be quoted to suit; the other actions take the text as it is.
  int quoting = action == 2 || action == 3 ? QUOTE_PROGRAM
                : action == 6              ? QUOTE_INTERPRETER
                                           : QUOTE_PLAIN;
  char notice[100];
  int expanded = expandUserCommand(text, flags, vars, quoting, commandBuffer, sizeof commandBuffer,
                                   notice, sizeof notice);
  if (expanded == 5) {
    showStatus(notice, 1, 0);
    return 5;
  }
  if (expanded != 0) return 9;

  if (target > 0 && viewCount > 1) unmaximizeAllViews(this);
  TextView *t = commandTarget(this, target);
  if (!t) {
    logMessage("[error] no target window available to execute command.");
    return 9;
  }
  // Shows the target without activating it, so the focus stays where it is; action 8 is the one
  // that activates the view.
  if (t->window) ShowWindow(t->window, SW_SHOWNOACTIVATE);

  char *command = commandBuffer;
  int32_t exitCode = -1;
  switch (action) {
    case 0: t->setFindMask(command, 0); break;
    case 1: t->setPathMask(command, 0); break;
    case 2:
    case 3:
      // Only action 3 waits, so for action 2 exitCode stays -1 and is left out of the log line at
      // the end.
      if (!runCommand(t, command, &exitCode, action == 3, 0)) return 9;
      break;
    case 4: showMessageBox(command, "info", BOX_OK); break;
    case 5: t->showBlueStatus(command, 1, 0); break;
    case 6: exitCode = runCommandLine(command); break;
    case 7: {
      char *cursor = command;
      char *param = nullptr;
      if (!splitCommandParam(&cursor, "reload", &param, nullptr)) return 9;
      t->reloadChanged(1, param, nullptr, 0, 0);
      break;
    }
    case 8:
      processPendingMessages();
      t->activate(0);
      break;
    case 9:
      if (clipRecord.copyText(command) != 0) {
        logError(2, "failed to write to clipboard");
        return 9;
      }
      break;
    case 10:
    case 11: {
      char colour[26], expression[kCommandBufferSize];
      int parsed = parseMarkCommand(command, colour, sizeof colour, expression, sizeof expression);
      if (parsed == 9) return 9;
      // A colour without an expression ends the command as a success, with no highlight changed.
      if (parsed == 1) return 0;
      t->toggleWordHighlight(expression, colour, action == 11, 0);
      refreshHighlights(t);
      break;
    }
    case 12: {
      // Taking the last entry each time keeps the indexes of the others valid.
      StringTable *list = t->highlightList();
      while (list && list->numberOfEntries() > 0) list->removeEntry(list->numberOfEntries() - 1);
      refreshHighlights(t);
      break;
    }
    case 17:
      // Only the exact text "on" switches the filter on; any other text, an empty one included,
      // switches it off. Nothing happens when the view is already in the wanted state.
      if (strcmp(command, "on") == 0) {
        if (t->filterMode != VIEW_FILTERED) t->toggleFilter(VIEW_FILTERED, 0, 8105);
      } else if (t->filterMode != VIEW_NORMAL) {
        t->leaveFilter(0);
      }
      break;
    case 18: {
      TextStore *st = t->store ? t->store : &mainText;
      TextBlock *block = findTargetFile(st, t, command, 0, 0);
      if (!block) {
        t->showStatusf("no matching file: \"%s\"", command);
        return 9;
      }
      int64_t top;
      if (rest && strstr(rest, "-bottom")) {
        top = static_cast<int64_t>(block->firstLine) + block->lineCount - 1 - t->rows + 5;
        if (top < block->firstLine) top = block->firstLine;
      } else {
        top = t->topLineForFocus(block->firstLine);
      }
      t->pos.topLine = t->clampLine(top);
      t->refresh();
      break;
    }
    case 21: t->setLinkPathFormat(command); break;
    case 22: {
      // atoi gives 0 for text without a leading number, so such text sets the shift to 0.
      int shift = atoi(command);
      if (shift < 0 || shift > 4096) {
        logError(2, "wrong shift value: %d (%s)", shift, command);
        return 9;
      }
      if (t->pos.hOffset != shift) {
        t->pos.hOffset = shift;
        t->refresh();
      }
      break;
    }
    case 50: {
      char *cursor = command;
      char *param = nullptr, *options = nullptr;
      if (!splitCommandParam(&cursor, "monitor", &param, &options)) return 9;
      // The options are parsed into a copy that starts with the configured values, so a wrong
      // option leaves configFile unchanged.
      MonitorOptions monitor;
      monitor.delay = configFile.fileMonDelay;
      monitor.maxWait = configFile.fileMonWait;
      copyBounded(monitor.show, configFile.fileMonOptions, sizeof monitor.show);
      if (parseMonitorOptions(options, &monitor) != 0) return 9;
      configFile.fileMonDelay = monitor.delay;
      configFile.fileMonWait = monitor.maxWait;
      // The deep option can only be switched on here; leaving it out does not switch it off.
      if (monitor.deep) configFile.fileMonDeep = 1;
      copyBounded(configFile.fileMonOptions, monitor.show, sizeof configFile.fileMonOptions);
      // The monitor starts with a delay of at least 300, but the settings and the status line keep
      // the given value: 100 is stored as 100 and run as 300.
      t->startMonitor(param, monitor.delay > 300 ? monitor.delay : 300);
      t->holdStatus(monitor.maxWait);
      t->showStatusf("monitor: %s (%d,%d)", param, static_cast<int>(monitor.delay),
                     static_cast<int>(monitor.maxWait));
      break;
    }
    default:
      // Numbers from 2000 on go to the view's onCommand; other unlisted numbers do nothing and
      // still return 0.
      if (action >= 2000) t->onCommand(action, 0, 0);
      break;
  }
  if (action == 3 || action == 6)
    logMessage("[blue] %.80s%s [%ld] ", command, strlen(command) > 40 ? "..." : "",
               static_cast<long>(exitCode));
  else if (action == 2)
    logMessage("[blue] %.80s%s ", command, strlen(command) > 40 ? "..." : "");
  return 0;
}

// Builds a command with variables from the editor setting and runs it as action 2, so the editor
// is not waited for. A missing value, 5 from runUserCommand, also comes back as 9.
int TextView::openInEditor() {
  if (!mouseOnFileText()) {
    showStatus("cannot edit this text.", 1, 0);
    return 9;
  }
  const char *setting = settingsStore.getString(SET_RUNEDITOR);
  if (!setting || !setting[0]) setting = "notepad \"$absfile\"";
  // Skipped when the setting passes the line number itself or SHIFT is held down, which leaves the
  // clipboard as it was.
  if (!strstr(setting, "$linenum") && !shiftDown && markRange(1, 1) == 0) {
    // The line goes to the clipboard, so that it can be searched in the editor.
    const char *text = markedText;
    if (prefixMode && nameOnPrefixLine) {
      const char *prefix = filePrefix();
      size_t n = prefix ? strlen(prefix) : 0;
      if (n && strncmp(text, prefix, n) == 0) text += n;
    }
    if (configFile.wordShowTime != 0) armMarkedRangeTimer();
    else clearMarkedRange();
    clipRecord.copyText(text);
  }
  char command[1014];
  // A setting with a '$' is taken as the complete command. Otherwise the file variable is added in
  // quotes: "notepad" becomes notepad "$absfile", or "$curfile" when the flag is set.
  if (strchr(setting, '$'))
    copyBounded(command, setting, sizeof command);
  else
    snprintf(command, sizeof command, "%s \"%s\"", setting,
             settingsStore.getFlag(SET_EDITOR_CURFILE) ? "$curfile" : "$absfile");
  return runUserCommand(command, 2, 0) == 0 ? 0 : 9;
}
