// The settings operations: the two default schemes and the settings file.
#pragma once

#include "state/settings_record.h"

// The settings file: 266 bytes, the colour table then the four bytes.
inline constexpr const char* SettingsFile = "REVO6.CFG";

void BuildDefaultScheme();
bool LoadSettings();
bool SaveSettings();
