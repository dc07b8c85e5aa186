#pragma once
#include <cstdint>

class ArchiveSubReader;

// Frees an archive reader held by an open state.
void destroyArchiveSubReader(ArchiveSubReader *reader);

// A DOS date (high 16 bits) and time as seconds since 1970; 0x7FFFFFFF when not convertible.
int32_t dosTimeToTime(uint32_t dosDateTime);
