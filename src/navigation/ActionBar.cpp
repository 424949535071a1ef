/*
 * Serves the screen's ActionBar from one file-wide cache that every Instance() call shares.
 */
#include "navigation/ActionBar.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/SingleInstance.h"

namespace vitrina {

namespace {
engine::SingleInstance<ActionBar> cached;
}  // namespace

ActionBar* ActionBar::Instance() { return cached.GetOrFindAny(); }

}  // namespace vitrina
