#pragma once

// Releases what the file-tool layer holds, in a fixed order, once at program end; nothing of the
// layer may be used afterwards.
void shutdownLibrary();

// Called by the viewer once after its first load; nothing to do yet.
void postLoadHook();
