#include "files/snapshot_loader.h"

LoadProgressHookFn loadProgressHook = nullptr;
