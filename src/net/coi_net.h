#pragma once
// The network side of Coi (declared with the class in files/coi.h): http and ftp opening,
// reading, closing and listing.
#include "files/coi.h"
