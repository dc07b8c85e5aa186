#pragma once

// The network layer's part of the library's start: its shutdown steps.
void startNetLayer();
