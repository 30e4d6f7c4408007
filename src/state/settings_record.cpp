/*
 * Defines the header's record; the empty braces zero it before start-up.
 */
#include "state/settings_record.h"

SettingsRecord Settings{};
