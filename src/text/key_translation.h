#pragma once
#include <cstdint>

struct tagMSG;

// Set when a user key command of the configuration uses a numeric keypad key.
extern uint8_t numericKeypadFlag;

// Translates a keyboard message, except the keypad digits while user key commands use them
// (their key-down and key-up must reach the view untranslated). Returns the translation's
// result, 0 when skipped. The host build has no window messages: there it gives 0.
int filterTranslateMessage(const tagMSG *message);
