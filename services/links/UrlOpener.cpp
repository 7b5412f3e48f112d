/*
 * Checks an address by its form alone, then traces it or hands it to the browser, depending on the
 * headless flag. The check runs first in both modes, so headless runs refuse the same addresses.
 */
#include "services/links/UrlOpener.h"

#include <cctype>

#include "engine/platform/Window.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace services {
namespace {
// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}
}  // namespace

bool UrlOpener::IsWebAddress(const std::string& url) {
  size_t hostStart = 0;
  if (StartsWithNoCase(url, "https://")) {
    hostStart = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    hostStart = 7;
  } else {
    return false;
  }
  if (url.size() <= hostStart || url[hostStart] == '/') return false;
  for (char c : url) {
    // Unsigned, so that bytes above 127 do not turn negative and count as control characters.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool UrlOpener::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    engine::Log::Error("Refused to open the address '" + url + "': only http and https pages are opened");
    return false;
  }
  if (headless_) {
    engine::TraceEvent("url").Str("url", url).Send();
    return true;
  }
  if (!engine::OpenUrlInBrowser(url)) {
    engine::Log::Error("The browser could not open " + url);
    return false;
  }
  // Traced only after the browser took the address, so a failure leaves an error line and no
  // event.
  engine::TraceEvent("url").Str("url", url).Send();
  return true;
}

}  // namespace services
