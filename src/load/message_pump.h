#pragma once

// The thread's window messages, for the loops that keep the windows alive while they work. The
// host build has no windows: there these do nothing.

// Takes every queued message (peek, get, translate, dispatch) until the queue is empty.
void drainMessageQueue();
// drainMessageQueue, unless a loader worker runs: the hooks then never pump from the worker.
void processPendingMessages();
// Whether ESCAPE is held down right now.
bool isEscapeHeld();
