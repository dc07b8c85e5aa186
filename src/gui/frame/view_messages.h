#pragma once
#include <cstdint>

#include "base/key_map.h"

class TextView;

// Input state shared by all views, refreshed by the view message handler.
extern uint8_t shiftDown;
extern uint8_t ctrlDown;
extern uint8_t altDown;
// The ALT held now served a click or a drag: its release belongs to that gesture and does not
// open the menu bar.
extern uint8_t altGestureMade;
extern uint8_t leftButtonDown;
extern uint8_t rightButtonDown;
extern uint8_t middleButtonDown;
extern int32_t lastKeyDown;
extern TextView *lastMouseView;
// Set while a clipboard change notice is being handled.
extern int32_t clipChainBusy;
// View (as a number key) to the count of its messages being handled.
extern KeyMap viewNesting;

// Counts one more message of the view being handled for as long as it lives.
class MessageNestingScope {
 public:
  explicit MessageNestingScope(TextView *view);
  ~MessageNestingScope();
  MessageNestingScope(const MessageNestingScope &) = delete;
  MessageNestingScope &operator=(const MessageNestingScope &) = delete;

 private:
  int64_t key;
};

// Reads SHIFT, CONTROL and ALT into the shared flags (CONTROL counts as up while ALT is held).
void takeModifierSnapshot();
// The word under the mouse while ALT is held (highlighted in every view once hoverWordShown is
// set) and the one before it.
extern char mouseWord[500];
extern char previousMouseWord[500];
