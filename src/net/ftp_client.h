#pragma once
#include <cstdint>

// The ftp client of one connection.
class FtpClient {};

// Option -bulk: zft transfers in bulk. No ftp transfer uses it yet, so nothing is kept.
void setBulkMode(uint8_t on);
