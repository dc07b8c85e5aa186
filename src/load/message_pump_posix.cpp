/*
 * Does nothing and reports ESCAPE as never held, for builds without windows.
 */
#include "load/message_pump.h"

void drainMessageQueue() {}
void processPendingMessages() {}
bool isEscapeHeld() { return false; }
