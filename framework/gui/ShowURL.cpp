/*
 * When a handler is set, addresses go only to it. Otherwise QDesktopServices opens them.
 */
#include "gui/ShowURL.h"

#include <QDesktopServices>
#include <QUrl>

#include "gui/detail/Convert.h"

namespace {
std::function<void(const String&)> g_showURL;
}  // namespace

void SetShowURLHandler(std::function<void(const String&)> handler) {
  g_showURL = std::move(handler);
}

void ShowURL(const String& url) {
  if (g_showURL) {
    g_showURL(url);
    return;
  }
  QDesktopServices::openUrl(QUrl(fw::Q(url)));
}
