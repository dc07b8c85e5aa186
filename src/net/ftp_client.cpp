#include "net/ftp_client.h"

void setBulkMode(uint8_t) {}
