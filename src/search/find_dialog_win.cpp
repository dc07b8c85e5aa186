#include "search/find_dialog.h"

#include "view/text_view.h"

// The find dialog is not built yet; it is never open.
HWND findDialog = nullptr;

// The find, highlight and remark dialogs are not built yet: they count as cancelled.
void TextView::openFindDialog(int) {}
bool TextView::showHighlightDialog() { return true; }
bool TextView::showRemarkDialog(int) { return true; }
