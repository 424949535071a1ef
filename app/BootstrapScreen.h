#pragma once

#include "platform/engine/Screen.h"

namespace vitrina {

// Builds the bootstrap screen: the elements that carry the app's single-instance services and
// survive screen reloads. Construction code only, in the manner of a layout file: it creates the
// elements and components and wires the references between them; the components' own creation
// and start steps do the rest.
void BuildBootstrapScreen(engine::Screen& screen);

}  // namespace vitrina
