#include "search/find_dialog.h"

// The find dialog is not built yet; it is never open.
HWND findDialog = nullptr;
