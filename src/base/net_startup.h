#pragma once

// Starts the socket library on the first call only. A failure gives an error and 9 once; it is
// not retried, and later calls give 0.
int startSockets();
// Stops the socket library when startSockets started it; a later startSockets starts it again.
void stopSockets();

// The own address: ownAddress of the live settings when set, else the first address of the local
// host as dotted text ("" when it cannot be resolved). Unless *portDone is 1, ":port" is appended
// for a port other than 0 and *portDone becomes 1. The text is in a per-thread buffer.
const char *ownIpText(int *portDone, unsigned port, const char *unused);
