#pragma once

// Releases what the file-tool layer holds, once at program end; nothing of the layer may be used
// afterwards. The steps belong to the layers above this one, each of which fills in its own at
// the library's start (startLibrary), so that this layer depends on none of them.
enum ShutdownStep : int {
  SHUTDOWN_COMMAND_TABLES,   // the file commands' global tables
  SHUTDOWN_FILE_SET,         // the global file set
  SHUTDOWN_NET_ADDRESSES,    // the addresses the http client has met
  SHUTDOWN_CACHES,           // the memory cache and the cached connections
  SHUTDOWN_PARAMETER_TEXTS,  // the last parameter text's tokens and the option texts
  SHUTDOWN_COMMAND_CHAIN,    // the command chain and the text filter's line buffers
  SHUTDOWN_CREATED_FOLDERS,  // the list of created folders, with a warning when it is not empty
  SHUTDOWN_UNBUFFERED_READ,  // the pages of the unbuffered reader (this layer's own step)
  SHUTDOWN_SOCKETS,          // the socket library
  SHUTDOWN_STEP_COUNT
};
using ShutdownStepFn = void (*)();

// Sets the function of one step; null leaves the step out.
void setShutdownStep(ShutdownStep step, ShutdownStepFn fn);
ShutdownStepFn shutdownStep(ShutdownStep step);

// Runs the steps in the order of ShutdownStep.
void shutdownLibrary();

// Called by the viewer once after its first load; nothing to do yet.
void postLoadHook();
