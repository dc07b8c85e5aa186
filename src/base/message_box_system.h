#pragma once

// The system's own message box: Windows' in the product, a console stand-in in the host build.
int systemMessageBox(const char *text, const char *caption, unsigned flags, void *owner);
