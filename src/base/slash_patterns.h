#pragma once

// Decodes the backslash escapes of a parameter in place when slashPatterns is set: \\ \t \q (a
// double quote) \n \r and \x with two hex digits. The buffer is a text of *length bytes, not
// necessarily terminated; *length shrinks by the bytes removed. Other pairs stay unless
// slashPatterns is 2 or more. 0, or 9 after an error message.
int applySlashPatterns(char *buffer, int *length);
