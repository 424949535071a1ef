/*
 * Finds the loaded screen's ActionBar and remembers it through a weak reference.
 */
#include "navigation/ActionBar.h"

#include "platform/engine/Runtime.h"

namespace vitrina {

namespace {
engine::WeakRef<ActionBar> cached;
}  // namespace

ActionBar* ActionBar::Instance() {
  // An empty or destroyed cached entry falls through to a new search.
  if (ActionBar* bar = cached.Get(); bar != nullptr && !bar->IsDestroyed()) return bar;
  engine::Runtime* runtime = engine::Runtime::Current();
  ActionBar* bar = runtime != nullptr ? runtime->screen().FindObjectOfType<ActionBar>(true) : nullptr;
  cached = bar;
  return bar;
}

}  // namespace vitrina
