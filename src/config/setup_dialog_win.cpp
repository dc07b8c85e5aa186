#include "config/setup_dialog.h"

#include "view/text_view.h"

// The setup dialog is not built yet; nothing sets the window.
HWND setupDialog = nullptr;

bool isSetupOpen() { return setupDialog != nullptr; }

// The setup dialog is not built yet.
int TextView::openSetup() { return 9; }
int TextView::openSetupWorkspace() { return 9; }
