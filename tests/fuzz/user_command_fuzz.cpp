// User command expansion: any template with any values. Where a program or the command
// interpreter gets the line, each argument of the template stays one argument with the values
// in it as they are, by the argument rules of the Windows C runtime: the line read by those
// rules gives the same arguments as the template read by them with every value taken as plain
// text. Input: a control byte (bits 0-1 quoting, bit 2 a quoted argument, bit 3 no clipboard),
// then the template and the values, separated by NUL bytes.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "marks/user_command_text.h"

namespace {

struct Values {
  std::string mouseWord, mouseLine, clip;
  bool haveClip = true;
};

int mouseText(void *context, int whole, char *out, int32_t size) {
  const Values *v = static_cast<const Values *>(context);
  const std::string &text = whole ? v->mouseLine : v->mouseWord;
  if (text == "-") return 1;  // the mouse is off the text
  snprintf(out, static_cast<size_t>(size), "%s", text.c_str());
  return 0;
}

char *clipText(void *context) {
  const Values *v = static_cast<const Values *>(context);
  if (!v->haveClip) return nullptr;
  char *copy = static_cast<char *>(malloc(v->clip.size() + 1));
  if (copy) memcpy(copy, v->clip.c_str(), v->clip.size() + 1);
  return copy;
}

// One character of a command line: part of the template (its syntax counts) or of a value. A
// value marks its place with a piece of no character, so that an empty one still makes its
// argument, and parts the template's characters around it.
struct Piece {
  char c;
  bool literal;
  bool mark = false;
};

// The arguments by the Windows C runtime's rules; literal characters never end an argument nor
// escape anything. newQuotes: inside quotes two quotes are one quote character and the quotes go
// on (the runtime since 2008); otherwise they end there. usedDouble tells whether that case came
// up, where the two rule sets part.
std::vector<std::string> arguments(const std::vector<Piece> &line, bool newQuotes,
                                   bool *usedDouble) {
  std::vector<std::string> args;
  std::string arg;
  bool inArg = false, quoted = false;
  for (size_t i = 0; i < line.size();) {
    const Piece &p = line[i];
    if (!p.literal && !quoted && (p.c == ' ' || p.c == '\t')) {
      if (inArg) args.push_back(arg);
      arg.clear();
      inArg = false;
      i++;
      continue;
    }
    inArg = true;
    if (p.literal) {
      if (!p.mark) arg += p.c;
      i++;
      continue;
    }
    if (p.c == '\\') {
      size_t n = 0;
      while (i < line.size() && !line[i].literal && line[i].c == '\\') {
        n++;
        i++;
      }
      if (i < line.size() && !line[i].literal && line[i].c == '"') {
        arg.append(n / 2, '\\');
        if (n % 2) {
          arg += '"';
          i++;
        }
        // an even run: the quote is read below
      } else {
        arg.append(n, '\\');
      }
      continue;
    }
    if (p.c == '"') {
      if (quoted && i + 1 < line.size() && !line[i + 1].literal && line[i + 1].c == '"') {
        if (usedDouble) *usedDouble = true;
        arg += '"';
        i += 2;
        if (!newQuotes) quoted = false;
        continue;
      }
      quoted = !quoted;
      i++;
      continue;
    }
    arg += p.c;
    i++;
  }
  if (inArg) args.push_back(arg);
  return args;
}

std::vector<Piece> syntax(const std::string &text) {
  std::vector<Piece> out;
  for (char c : text) out.push_back({c, false});
  return out;
}

// The variable names in the order the expansion tries them.
const char *const kNames[] = {"$$",         "$findmask", "$pathmask", "$relfile",  "$fnbase",
                              "$fnext",     "$curfile",  "$absfile",  "$linenum",  "$colnum",
                              "$colraw",    "$curpath",  "$abspath",  "$repsrc",   "$repdst",
                              "$mouseword", "$mouseline", "$clipline", "$strip(clipline)"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::quiet();
  if (size < 1 || size > 6000) return 0;
  const uint8_t control = data[0];
  std::vector<std::string> parts = fuzz::split(data + 1, size - 1, 10);
  const int quoting = control & 3;
  if (quoting == 3) return 0;
  const int flags = (control & 4) ? kCommandQuotedArgument : 0;

  Values values;
  values.mouseWord = parts[6];
  values.mouseLine = parts[7];
  values.clip = parts[8];
  values.haveClip = (control & 8) == 0;
  CommandVars vars;
  vars.findMask = parts[1].c_str();
  vars.pathMask = parts[2].c_str();
  vars.curFile = parts[3].c_str();
  vars.workFolder = parts[4].c_str();
  vars.replaceSource = parts[5].empty() ? nullptr : parts[5].c_str();
  vars.replaceTarget = parts[9].empty() ? nullptr : parts[9].c_str();
  vars.lineNumber = static_cast<int64_t>(size) - 100;
  vars.column = static_cast<int32_t>(control);
  vars.mouseText = mouseText;
  vars.clipText = clipText;
  vars.context = &values;

  const std::string &templateText = parts[0];
  static char out[kCommandBufferSize];
  char notice[200];
  int rc = expandUserCommand(templateText.c_str(), flags, vars, quoting, out, sizeof out, notice,
                             sizeof notice);
  FUZZ_CHECK(rc == 0 || rc == 5 || rc == 9);
  if (rc != 0) return 0;
  FUZZ_CHECK(strlen(out) < sizeof out - 9);
  if (quoting == QUOTE_PLAIN) return 0;

  // The template as pieces: its own characters, and each variable's value as plain text (what
  // the plain expansion of the variable alone gives).
  std::vector<Piece> reference;
  const char *p = templateText.c_str();
  bool quotedArgument = flags != 0;
  if (quotedArgument && *p == '"') p++;
  while (*p) {
    if (quotedArgument && p[0] == '\\' && p[1] == '"') {
      reference.push_back({'"', false});
      p += 2;
      continue;
    }
    if (quotedArgument && *p == '"') break;
    const char *name = nullptr;
    if (*p == '$')
      for (const char *n : kNames)
        if (strncmp(p, n, strlen(n)) == 0) {
          name = n;
          break;
        }
    if (!name) {
      reference.push_back({*p++, false});
      continue;
    }
    p += strlen(name);
    if (strcmp(name, "$$") == 0) {
      reference.push_back({'$', false});
      continue;
    }
    static char value[kCommandBufferSize];
    FUZZ_CHECK(expandUserCommand(name, 0, vars, QUOTE_PLAIN, value, sizeof value, notice,
                                 sizeof notice) == 0);
    reference.push_back({0, true, true});
    for (const char *v = value; *v; v++) reference.push_back({*v, true});
  }

  for (bool newQuotes : {true, false}) {
    bool ambiguous = false;
    std::vector<std::string> want = arguments(reference, newQuotes, &ambiguous);
    // A template that holds two quotes inside quotes reads differently by the two rule sets;
    // the expansion follows the newer one.
    if (ambiguous && !newQuotes) continue;
    std::vector<std::string> got = arguments(syntax(out), newQuotes, nullptr);
    if (got != want) {
      fprintf(stderr, "template <%s>\nline     <%s>\n", templateText.c_str(), out);
      for (const std::string &a : want) fprintf(stderr, "  want <%s>\n", a.c_str());
      for (const std::string &a : got) fprintf(stderr, "  got  <%s>\n", a.c_str());
    }
    FUZZ_CHECK(got == want);
  }
  return 0;
}
