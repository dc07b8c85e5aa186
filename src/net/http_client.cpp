#include "net/http_client.h"

KeyMap seenUrls;
