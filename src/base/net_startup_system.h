#pragma once

// The system's socket calls: Winsock in the product, the POSIX ones in the host build.
bool systemSocketStartup();
void systemSocketCleanup();
// The first IPv4 address of the local host as dotted text; false when it cannot be resolved.
bool systemLocalAddress(char *out, int size);
