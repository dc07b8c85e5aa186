#include "search/find_dialog.h"

#include "view/text_view.h"

// The find dialog is not built yet: nothing opens it, so only closing is needed.
HWND findDialog = nullptr;
int32_t findDialogView = -1;

void closeFindDialog() {
  if (findDialog && IsWindow(findDialog)) DestroyWindow(findDialog);
  findDialog = nullptr;
  findDialogView = -1;
}

// Nothing to tidy up before a view closes.
void TextView::onBeforeClose() {}

// The find, highlight and remark dialogs are not built yet: they count as cancelled.
void TextView::openFindDialog(int) {}
bool TextView::showHighlightDialog() { return true; }
bool TextView::showRemarkDialog(int) { return true; }
