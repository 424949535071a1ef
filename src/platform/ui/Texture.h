#pragma once

namespace vitrina::ui {

// A picture the renderer can draw, as a picture widget holds it. Its pixels and their owner are
// the business of the picture loading that makes it; the widget only shares it.
struct Texture {
  int width = 0;
  int height = 0;
};

}  // namespace vitrina::ui
