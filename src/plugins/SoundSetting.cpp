/*
 * Carries the mute state between the sound manager's master volume and a one-key record in the
 * store. The volume itself is the state, so nothing is cached here.
 */
#include "plugins/SoundSetting.h"

#include "platform/audio/SoundManager.h"
#include "platform/store/Store.h"

#include <nlohmann/json.hpp>

#include <iostream>

void SoundSetting::load() {
  const nlohmann::json record = platform::Store::read(SLOT);
  // On a record that is not an object, find() gives end(), so that case returns quietly too.
  auto muted = record.find("muted");
  if (muted == record.end()) return;
  if (!muted->is_boolean()) {
    std::cerr << "settings: " << platform::Store::pathOf(SLOT)
              << ": \"muted\" is not true or false; sound stays on\n";
    return;
  }
  if (muted->get<bool>()) platform::SoundManager::instance().setMasterVolume(0);
}

bool SoundSetting::save() {
  // The negated test also counts a negative or NaN volume as muted.
  const bool muted = !(platform::SoundManager::instance().masterVolume() > 0);
  return platform::Store::write(SLOT, nlohmann::json{{"muted", muted}});
}
