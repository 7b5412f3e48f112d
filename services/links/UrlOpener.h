#pragma once
// Opens an outside web page: in the system's browser on the desktop, as a trace event "url"
// {url} headless. Only http and https addresses are opened; anything else is refused with an
// error line. Nothing goes through a shell. Main thread only.
#include <string>

namespace services {

class UrlOpener {
 public:
  // Set once at launch by the program. Headless is the default, so tests never open a browser.
  static void SetHeadless(bool on) { headless_ = on; }
  static bool headless() { return headless_; }

  // True when the address was handed on (traced or given to the browser).
  static bool OpenURL(const std::string& url);
  // http:// or https:// (either case) followed by a host, and no blanks or control characters.
  static bool IsWebAddress(const std::string& url);

 private:
  static inline bool headless_ = true;
};

}  // namespace services
