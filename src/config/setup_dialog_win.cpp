#include "config/setup_dialog.h"

// The setup dialog is not built yet; nothing sets the window.
HWND setupDialog = nullptr;

bool isSetupOpen() { return setupDialog != nullptr; }
