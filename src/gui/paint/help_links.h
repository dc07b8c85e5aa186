#pragma once
#include <cstdint>

class TextView;

// Resolves the markup of a help line: a picture marker ("{pic:name}") shows the line up to it
// and places the picture at the view's right edge; a link ("<<text/pattern>>") shows its text,
// coded in attrs when given. With target given and the mouse column on the link's text, the
// target becomes the line that the pattern finds in the next line's file (1 for a web link).
// False when the line has nothing to resolve or its markup does not fit the output.
bool decorateHelpLinks(TextView *view, int32_t line, const char *text, char *out, int32_t size,
                       char *attrs = nullptr, int32_t attrWidth = 0, int32_t mouseColumn = -1,
                       int64_t *target = nullptr);
