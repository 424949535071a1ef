#pragma once

#include "ScreenParts.h"

namespace vitrina {

// The refresh's cover "Cover": a thin banner along the bottom of the main menu's page
// (parts.mainPage, built first), never taking taps. Left in parts.cover.
void BuildCover(ScreenParts& parts);

// Whether the store holds a catalogue, asked after a failed refresh (rolled back by then): one
// rubric is enough, and a store that cannot be read now counts as holding what it held.
bool CatalogueStored();

}  // namespace vitrina
