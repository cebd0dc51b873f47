#include "ShellSupport.h"

#include "Defines.h"
#include "platform/audio/SoundManager.h"
#include "platform/store/Store.h"
#include "services/AdvertisingIdReader.h"
#include "services/AttributionTracker.h"
#include "services/DebugConsole.h"
#include "services/GameAnalytics.h"
#include "services/Settings.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace shelltest {

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto p = std::filesystem::temp_directory_path() / ("wickfen-shell-" + std::to_string(rd()));
    if (std::filesystem::create_directory(p)) {
      _path = p;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

namespace {

void put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

void writeWav(const std::filesystem::path& path) {
  const uint32_t rate = 22050, frames = rate / 50, dataBytes = frames * 2;
  std::string out = "RIFF";
  put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 1, 2);  // mono
  put(out, rate, 4);
  put(out, rate * 2, 4);
  put(out, 2, 2);
  put(out, 16, 2);
  out += "data";
  put(out, dataBytes, 4);
  out.append(dataBytes, '\0');
  writeText(path, out);
}

void writeText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!f) throw std::runtime_error("cannot write " + path.string());
}

namespace {

void resetStatics() {
  services::Settings::setCurrent(services::Settings());
  services::GameAnalytics::instance().reset();
  services::AttributionTracker::instance().reset();
  services::DebugConsole::instance().reset();
  services::AdvertisingIdReader::setInstance(nullptr);
  services::ServiceOutlet::setCurrent(nullptr);
  platform::SoundManager::instance().reset();
  Defines::CURRENTWORLD = Defines::CURRENTLEVEL = 0;
  Defines::GAME_SCALE_RATIO_X = Defines::GAME_SCALE_RATIO_Y = 1;
  Defines::DATA_DIR.clear();
}

}  // namespace

void ShellTest::SetUp() {
  resetStatics();
  services::ServiceOutlet::setCurrent(&outlet);
  platform::Store::setFolder(saves.str());
  Defines::DATA_DIR = data.str();
}

void ShellTest::TearDown() {
  resetStatics();
  platform::Store::setFolder("");
}

}  // namespace shelltest
