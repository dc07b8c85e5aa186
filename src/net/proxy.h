#pragma once
#include <cstdint>

// The http proxy: host (at most 89 characters) and port, and whether one is set.
extern char proxyHost[90];
extern int proxyPort;
extern uint8_t proxySet;

int setProxy(const char *host, int port);
