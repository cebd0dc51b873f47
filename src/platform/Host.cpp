#include "platform/Host.h"

#include <cstring>

namespace platform {

namespace {

// Answers before a backend installs its host: the timer stands still and nothing happens.
class QuietHost : public Host {
 public:
  uint64_t timerMs() const override { return 0; }
  bool openURL(const std::string&) override { return false; }
  void exitApplication() override { _exit = true; }
  bool exitRequested() const override { return _exit; }
  void showPointer(bool) override {}

 private:
  bool _exit = false;
};

QuietHost quietHost;
Host* currentHost = &quietHost;

}  // namespace

Host& Host::current() { return *currentHost; }

void Host::setCurrent(Host* h) { currentHost = h ? h : &quietHost; }

bool isWebAddress(const std::string& url) {
  for (const char* scheme : {"http://", "https://"}) {
    std::string s(scheme);
    if (url.size() > s.size() && url.compare(0, s.size(), s) == 0) {
      // Nothing a shell or a quoted argument would read as more than an address: the system's
      // URL opener may hand the address to one.
      for (char ch : url)
        if (static_cast<unsigned char>(ch) < 0x21 || ch == 0x7f || std::strchr("\"'`\\;$", ch)) return false;
      return true;
    }
  }
  return false;
}

}  // namespace platform
