#pragma once
// Shared by the level tests: fixture files, and a scratch data folder that stands in for
// Defines::DATA_DIR while a test runs.
#include "app/Defines.h"
#include "levels/WorldData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace leveltest {

inline std::string fixturePath(const std::string& name) {
  return std::string(WICKFEN_TEST_DIR) + "/fixtures/" + name;
}

inline std::string fixture(const std::string& name) {
  std::ifstream in(fixturePath(name), std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A fresh, empty <tmp>/<test name>/ as Defines::DATA_DIR, with its levels/ folder; the
// previous data folder, level position and catalogue come back afterwards.
class DataDirTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("wickfen-levels-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "levels");
    _savedDir = Defines::DATA_DIR;
    _savedWorld = Defines::CURRENTWORLD;
    _savedLevel = Defines::CURRENTLEVEL;
    Defines::DATA_DIR = dir.string();
    WorldData::reload();
  }
  void TearDown() override {
    Defines::DATA_DIR = _savedDir;
    Defines::CURRENTWORLD = _savedWorld;
    Defines::CURRENTLEVEL = _savedLevel;
    WorldData::reload();
    std::filesystem::remove_all(dir);
  }

  void writeLevel(const std::string& name, const std::string& text) {
    writeFile(dir / "levels" / (name + ".json"), text);
  }

  std::filesystem::path dir;

 private:
  std::string _savedDir;
  int _savedWorld = 0, _savedLevel = 0;
};

}  // namespace leveltest
