#pragma once

// Empties the global tables of the file commands (library shutdown).
void freeGlobalTables();
