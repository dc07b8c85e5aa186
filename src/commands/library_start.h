#pragma once

// The file commands' part of the library's start: their shutdown steps and their steps of the
// walk.
void startCommandLayer();

// The start of the whole file-tool library, once before anything else of it is used (the
// program's start-up, every test program): each layer fills in its shutdown steps and the hooks
// that the layers below read, also a layer that the program never uses otherwise.
void startLibrary();
