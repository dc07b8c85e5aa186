#include "base/tool_settings.h"

ToolSettings toolSettings;
ToolSettings toolSettingsCopy;
