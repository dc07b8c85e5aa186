#pragma once

// Joins the parts "<base>.partNN" (numbered from 1, all with the width of the first part's
// number) into the output (default: the base name), or with testOnly only reads them; with an
// expected MD5 the joined data is verified against it. 0, 5 when the user declines to overwrite
// the output, 9 on an error.
int joinParts(const char *firstPart, const char *outName, int testOnly, const char *expectedMd5);
