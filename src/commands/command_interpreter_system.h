#pragma once

// The system's command interpreter: runs one line and gives its return code, -1 when the
// interpreter could not be started. command_interpreter_win.cpp is the product's (cmd.exe);
// command_interpreter_posix.cpp stands in for the host build with /bin/sh.
int systemRunLine(const char *line);
