#pragma once

#include "ScreenParts.h"
#include "platform/engine/Screen.h"

namespace vitrina {

// The search page, an area of the navigation activity that slides in over the main menu: the
// field `SearchField`, the count `SearchCount`, the message `SearchMessage` and the results
// `Result 0`, `Result 1`, ... (video cells that open the player as the main menu's do). It is
// opened by the action bar's `SearchButton` and by the drawer row "Buscar"; back closes it. Also
// makes the search index (element "SearchIndex"), brought up to date after every refresh. Must be
// built after the action bar, the drawer and the other areas.
void BuildSearchScreen(engine::Screen& screen, ScreenParts& parts);

class SearchIndex;

// The search index alone, on a root element "SearchIndex" of `screen`, as the app wires it: its
// upkeep waits while a refresh writes and is asked for at the end of every refresh.
SearchIndex& BuildSearchIndex(engine::Screen& screen);

}  // namespace vitrina
