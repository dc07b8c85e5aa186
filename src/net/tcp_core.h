#pragma once

// Stops the socket layer when the network layer started it.
void sysCleanup();
