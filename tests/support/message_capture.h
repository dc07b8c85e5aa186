/*
 * Gathers what the library reports into one list by hanging record on messageHook. Creating a
 * capture empties the list and sets the hook, and its end sets the hook to null. A second capture
 * made meanwhile would empty the first one's list and unhook it when it goes, so only one may live
 * at a time.
 */
#pragma once
// Collects the errors, warnings and notes printed while it lives.
#include <string>
#include <vector>

#include "base/messages.h"

namespace testsupport {

struct Message {
  int type;
  std::string text;
  bool operator==(const Message &o) const { return type == o.type && text == o.text; }
};

class MessageCapture {
 public:
  MessageCapture() {
    messages().clear();
    messageHook = record;
  }
  ~MessageCapture() { messageHook = nullptr; }
  MessageCapture(const MessageCapture &) = delete;
  MessageCapture &operator=(const MessageCapture &) = delete;

  std::vector<Message> &all() const { return messages(); }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Message &m : messages()) out.push_back(m.text);
    return out;
  }
  // The texts, each followed by '|'.
  std::string joined() const {
    std::string out;
    for (const Message &m : messages()) out += m.text + "|";
    return out;
  }
  bool has(const std::string &part) const { return joined().find(part) != std::string::npos; }
  size_t count() const { return messages().size(); }
  void clear() { messages().clear(); }

 private:
  // The list is a function-local static, because the hook is a plain function without an object to
  // write to.
  static std::vector<Message> &messages() {
    static std::vector<Message> list;
    return list;
  }
  static int record(int type, const char *text) {
    messages().push_back({type, text});
    return 0;
  }
};

}  // namespace testsupport
