#pragma once
#include <cstdint>
#include <cstdio>

// The md5gento list being written (opened by the command's front end) and whether its names
// are root-relative.
extern FILE *md5gentoOutput;
extern uint8_t md5gentoRootRelative;
// Lines passed over after each checked line of a list check (0: every file).
extern int32_t md5CheckSkip;

// Verifies every file of a digest list (the text is cut into lines in place). 0 all verified,
// bit 0 a mismatch, bit 1 an unreadable file; 9 after a line in the wrong format.
int md5CheckList(char *listText, const char *baseFolder);
