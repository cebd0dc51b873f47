/*
 * Answers both questions by walking the audio backend's play log from its start; with no loop
 * logged, the name stays empty.
 */
#include "MenuTestSupport.h"

#include "platform/audio/NullAudioBackend.h"

namespace playtest {

int MenuTest::playsOf(const std::string& name) const {
  int n = 0;
  for (const auto& p : backend->audio()->plays()) n += p.name == name;
  return n;
}

std::string MenuTest::lastLoop() const {
  std::string name;
  for (const auto& p : backend->audio()->plays())
    if (p.loop) name = p.name;
  return name;
}

}  // namespace playtest
