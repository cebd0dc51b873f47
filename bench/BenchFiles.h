#pragma once
// Files the benchmarks make: text files, and stand-in figures for a data folder whose figures
// are not drawn yet.
#include "app/Defines.h"
#include "app/ResourceData.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace benchfiles {

namespace fs = std::filesystem;
using nlohmann::json;

inline void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A level of the largest shipped size, laid out as the designers do: planets left to right.
// `count` planets 330 apart from x 264 in three heights and four sizes, turning both ways, the
// rabbit on planet 4.
inline json planetRow(int count) {
  json planets = json::array();
  for (int i = 0; i < count; ++i) {
    json p = {{"x", 264 + 330 * i},
              {"y", 200 + (i % 3) * 90 - 60},
              {"diameter", 160 - (i % 4) * 20},
              {"rotateSpeed", i % 2 ? -45 : 30},
              {"index", i}};
    if (i == 4) p["rabbit"] = 35;
    planets.push_back(p);
  }
  return planets;
}

inline std::string generatedLevel() {
  json planets = planetRow(10), coins = json::array();
  for (int i = 0; i < 28; ++i) coins.push_back({{"x", 380 + 110.5 * i}, {"y", 20 + (i % 5) * 18.25}});
  json level = {{"planets", planets},
                {"coins", coins},
                {"apples", {{{"x", 900}, {"y", 60}}, {{"x", 1900}, {"y", 40}}, {{"x", 2900}, {"y", 80}}}},
                {"bats", {{{"x", 1200}, {"y", 100}}, {{"x", 2200}, {"y", 120}}}},
                {"wolfs", {{{"planet", 3}, {"rotation", 120}}}},
                {"spiders", {{{"x", 1500}, {"y", -200}, {"distance", 200}, {"delay", 1}, {"duration", 3}}}},
                {"wasps", {{{"x", 2500}, {"y", 90}, {"activationRange", 120}}}}};
  return level.dump(4);
}

// Stand-in figures with every armature and animation the game asks for, for a data folder
// whose figures are not drawn yet.
inline void writeStandInFigures(const fs::path& dir) {
  const std::string saved = Defines::DATA_DIR;
  Defines::DATA_DIR = dir.string();
  for (const auto& t : ResourceData::triples()) {
    writeFile(ResourceData::entryFile(t.atlas),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><rect width=\"16\" "
              "height=\"16\" fill=\"#c04040\"/></svg>");
    json atlas = {{"format", "wickfen-atlas"},
                  {"version", 1},
                  {"name", t.accessor},
                  {"width", 16},
                  {"height", 16},
                  {"regions", {{{"name", "part"}, {"x", 0}, {"y", 0}, {"width", 16}, {"height", 16}}}}};
    writeFile(ResourceData::entryFile(t.textureData), atlas.dump());
    json armatures = json::array();
    for (const auto& use : ResourceData::figureUses()) {
      if (std::string(use.accessor) != t.accessor) continue;
      json anims = json::array();
      for (const char* a : use.animations)
        anims.push_back({{"name", a},
                         {"duration", 0.5},
                         {"playTimes", 0},
                         {"bones",
                          {{{"bone", "root"},
                            {"keys", {{{"time", 0}, {"rotation", 0}}, {{"time", 0.5}, {"rotation", 5}}}}}}}});
      armatures.push_back(
          {{"name", use.armature},
           {"bones", {{{"name", "root"}}}},
           {"slots",
            {{{"name", "part"}, {"bone", "root"}, {"region", "part"}, {"pivotX", 8}, {"pivotY", 8}}}},
           {"animations", anims}});
    }
    json skeleton = {
        {"format", "wickfen-skeleton"}, {"version", 1}, {"name", t.accessor}, {"armatures", armatures}};
    writeFile(ResourceData::entryFile(t.skeletonData), skeleton.dump());
  }
  Defines::DATA_DIR = saved;
}

}  // namespace benchfiles
