#pragma once

// Probes of outside tools that the copy and archive commands call. Each runs the tool with its
// output redirected into the temporary file tempName and reads it back.

// 0 when xcopy's help mentions the option text, 1 when not (or its output cannot be read), 9
// without xcopy.exe, else xcopy's return code.
int xcopyLacksOption(const char *tempName, const char *option);

// 0 when the zip (above 2.30) or unzip (above 5.51) found in PATH is new enough; 9 or the
// tool's return code otherwise.
int checkZipVersion(const char *tempName);
int checkUnzipVersion(const char *tempName);
