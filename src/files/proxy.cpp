#include "files/proxy.h"

#include <cstdio>

char proxyHost[90] = {0};
// -1 until sysinit has run: an http connect refuses then.
int proxyPort = -1;
uint8_t proxySet = 0;

int setProxy(const char *host, int port) {
  snprintf(proxyHost, sizeof proxyHost, "%s", host ? host : "");
  proxyPort = port;
  proxySet = 1;
  return 0;
}
