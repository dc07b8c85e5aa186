#pragma once
// The network side of Coi (declared with the class in files/coi.h): http and ftp opening,
// reading, closing and listing.
#include "files/coi.h"

// Both addresses are http with a '/' after the host, and their parts up to that '/' are equal:
// true with that part's length (the '/' included) in *length.
bool sameHostPrefix(const char *base, const char *link, int *length);
