// The settings operations: the two default schemes and the settings file.
#pragma once

#include "issue_facts/issue_files.h"
#include "state/settings_record.h"

// The settings file: 266 bytes, the colour table then the four bytes.
inline constexpr std::string_view SettingsFile = issue::kSettingsFile;

void BuildDefaultScheme();
bool LoadSettings();
bool SaveSettings();
