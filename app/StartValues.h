// Writing the launch values of the settings table (app/SettingsKeys.h). The start-up
// scene writes the rows it owns at every launch, the splash the promotion rows; the
// rows nobody resets keep what the previous launch stored.
#pragma once

#include "app/SettingsKeys.h"

namespace app {

// Writes the start value of every key whose launch value belongs to `writer`.
void writeStartValues(keys::ResetBy writer);

// Hands the settings store the table of keys: what the file holds beyond it is not
// the game's and is dropped when the file is read.
void handKeysToTheStore();

}  // namespace app
