#pragma once

// Sets the priority of the calling thread: -2 lowest, -1 below normal, 0 normal, 1 above normal,
// 2 highest (the Windows thread priority values).
void setPriority(int priority);
