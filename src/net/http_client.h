#pragma once

#include "base/key_map.h"

// Every address the http client was redirected to or listed, for the run.
extern KeyMap seenUrls;
