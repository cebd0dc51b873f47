/*
 * Keeps the load as a flat list of tasks, each a file name for messages and a closure that throws
 * on a fault. The constructors only queue the work, and step runs it from the front in slices of
 * time. The whole progress is one index, which moves past a task only after that task returned
 * normally. A non-empty error text ends the run, so later calls to step do nothing.
 */
#include "app/GameDataLoad.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "platform/DataFile.h"
#include "platform/backend/SvgSize.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace {

// An SVG larger than this is no picture of the game's.
constexpr std::size_t kMaxPictureBytes = std::size_t{16} << 20;

// Each message starts with the same file name the task carries, so step finds it there and adds no
// second prefix.
void checkPicture(const std::string& name) {
  const std::string file = ResourceData::entryFile(name);
  std::string text;
  const platform::FileFault fault = platform::readDataFile(file, kMaxPictureBytes, text);
  if (fault.kind == platform::FileFault::Kind::Missing)
    throw std::runtime_error(file + ": the picture " + name + " is missing");
  if (fault) throw std::runtime_error(file + ": the picture " + name + " " + fault.what);
  if (!platform::readSvgSize(text))
    throw std::runtime_error(file + ": the picture " + name +
                             " is not an SVG picture with a width and height");
}

}  // namespace

const std::vector<std::string>& GameDataLoad::shippedPictures() {
  static const std::vector<std::string> names{
#include "ShippedArt.inc"
  };
  return names;
}

const std::vector<std::string>& GameDataLoad::firstScreenPictures() {
  static const std::vector<std::string> names{
      "LogoOrvane", "menuLogo", "menuBackgroundFHD", "Mute2On", "Mute2Off", "FHDBlackSquare",
  };
  return names;
}

GameDataLoad::GameDataLoad() {
  const auto& shipped = shippedPictures();
  auto ships = [&](const std::string& n) {
    return std::find(shipped.begin(), shipped.end(), n) != shipped.end();
  };
  for (const std::string& name : shipped) {
    // A shipped name without a catalogue entry is passed over and does not fail the load.
    if (!ResourceData::isEntry(name)) continue;
    // The name is captured by value because the closure runs long after this loop has ended.
    _tasks.push_back({ResourceData::entryFile(name), [name] { checkPicture(name); }});
  }
  for (const std::string& name : firstScreenPictures()) {
    // A picture outside the shipped list was not checked by the loop above, so it is not
    // rasterized either.
    if (!ships(name) || !ResourceData::isEntry(name)) continue;
    _tasks.push_back({ResourceData::entryFile(name), [name] { ResourceData::getBitmapData(name); }});
  }
  for (const ResourceData::Triple& t : ResourceData::triples()) {
    std::string accessor = t.accessor;
    _tasks.push_back(
        {ResourceData::entryFile(t.skeletonData), [accessor] { ResourceData::figureFactory(accessor); }});
  }
  std::vector<std::string> soundFiles;
  for (const Defines::SoundEntry& s : Defines::SOUNDS) soundFiles.push_back(s.name);
  // Both lists are taken from their second entry on, so each must hold at least one entry.
  soundFiles.insert(soundFiles.end(), Defines::LEVEL_MUSIC.begin() + 1, Defines::LEVEL_MUSIC.end());
  soundFiles.insert(soundFiles.end(), Defines::FLOWER_CHIMES.begin() + 1, Defines::FLOWER_CHIMES.end());
  soundFiles.push_back(Defines::FLOWER_COUNT);
  for (const std::string& name : soundFiles) {
    _tasks.push_back({"audio/" + name + ".wav", [name] {
                        if (ResourceData::soundFile(name).empty())
                          throw std::runtime_error("audio/" + name + ".wav: the sound " + name +
                                                   " is missing");
                      }});
  }
  _tasks.push_back({ResourceData::entryFile("CreditsText"), [] { ResourceData::CreditsText(); }});
}

GameDataLoad::GameDataLoad(std::vector<Task> tasks) : _tasks(std::move(tasks)) {}

void GameDataLoad::step(double budgetMs) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  while (!done() && !failed()) {
    const Task& task = _tasks[_next];
    try {
      task.run();
    } catch (const std::exception& e) {
      _error = e.what();
      // A task "a.svg" that throws "bad size" gives "a.svg: bad size". The prefix also makes an
      // empty exception text count as a failure for a named task.
      if (_error.find(task.what) == std::string::npos) _error = task.what + ": " + _error;
      return;
    }
    ++_next;
    // The time is looked at only after a task, so a slice can overrun: with a budget of 8 ms and
    // tasks of 5 ms, two run and the slice takes 10 ms.
    const double spent = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (spent >= budgetMs) return;
  }
}

double GameDataLoad::fraction() const {
  // The casts avoid integer division: 3 of 4 tasks give 0.75, not 0.
  return _tasks.empty() ? 1.0 : static_cast<double>(_next) / static_cast<double>(_tasks.size());
}
