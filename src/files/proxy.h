#pragma once
#include <cstdint>

// The http proxy: host (at most 89 characters; empty: none) and port, and whether one was
// chosen (sysinit then leaves it alone).
extern char proxyHost[90];
extern int proxyPort;
extern uint8_t proxySet;

int setProxy(const char *host, int port);
