#pragma once

// Frees the line buffers of the text filter command (library shutdown).
void freeFilterBuffers();
