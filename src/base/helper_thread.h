#pragma once

// Starts fn(argument) on a new thread of its own, which nobody joins: the helper learns of its
// work and of its end through what argument points at. False when no thread could be made
// (nothing is thrown).
bool startHelperThread(void (*fn)(void *), void *argument);
