#pragma once

#include "base/key_map.h"

class Coi;

// Every address the http client was redirected to or listed, for the run.
extern KeyMap seenUrls;

// The http client of one connection.
class HttpClient {
 public:
  // HEAD (or GET) exchange for the address, storing what the response tells into the Coi;
  // 0 or 9.
  int open(const char *url, Coi *coi, const char *purpose);
};
