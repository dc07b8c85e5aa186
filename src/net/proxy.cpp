/*
 * Holds one process-wide proxy setting, which each setProxy call overwrites, a null host becoming
 * empty text.
 */
#include "net/proxy.h"

#include <cstdio>

char proxyHost[90] = {0};
int proxyPort = 0;
uint8_t proxySet = 0;

int setProxy(const char *host, int port) {
  snprintf(proxyHost, sizeof proxyHost, "%s", host ? host : "");
  proxyPort = port;
  proxySet = 1;
  return 0;
}
