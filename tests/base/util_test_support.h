#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/messages.h"
#include "support/message_capture.h"
#include "support/temp_file.h"

namespace utiltest {

using testsupport::MessageCapture;
using testsupport::TempFile;
using testsupport::uniqueTempPath;

}  // namespace utiltest
