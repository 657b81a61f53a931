// Opening a web address in the user's browser.  A test installs a handler that records it.
#pragma once

#include <functional>

#include "runtime/Strings.h"

void ShowURL(const String& url);
void SetShowURLHandler(std::function<void(const String&)> handler);
