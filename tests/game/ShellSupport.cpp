#include "ShellSupport.h"

#include "app/Defines.h"
#include "platform/store/Store.h"
#include "plugins/SharedObjectSaver.h"
#include "support/GameStatics.h"

namespace shelltest {

void ShellTest::SetUp() {
  testsupport::resetGameStatics();
  services::ServiceOutlet::setCurrent(&outlet);
  platform::Store::setFolder(saves.str());
  Defines::DATA_DIR = data.str();
  // The shell's tests read what it runs off the development screen (--dev).
  Main::DEV_SCREEN = true;
}

void ShellTest::TearDown() {
  testsupport::resetGameStatics();
  platform::Store::setFolder("");
}

bool reloadProgress(std::unique_ptr<SharedObjectSaver>& saver, std::string& err) {
  saver.reset();
  saver = std::make_unique<SharedObjectSaver>();
  testing::internal::CaptureStderr();
  bool found = saver->loadData();
  err = testing::internal::GetCapturedStderr();
  return found;
}

}  // namespace shelltest
