#pragma once

// The file layer's part of the library's start: its shutdown steps, and the mask characters that
// the message markup prints.
void startFileLayer();
