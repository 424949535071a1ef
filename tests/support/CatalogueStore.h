#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "catalogue/store/SQLManager.h"
#include "platform/engine/Runtime.h"
#include "support/TempDir.h"

namespace vitrina::testing {

// Adds the catalogue store's element, "BBDD" with an SQLManager and a BBDD, to the screen being
// built, as the app's screen construction does.
engine::Element& AddCatalogueStore(engine::Screen& screen);

// A runtime with stored settings and a data folder in a temporary folder, and a loaded screen
// that holds only the catalogue store's element.
class CatalogueTest : public ::testing::Test {
 protected:
  CatalogueTest();

  // The number of rows of a catalogue table.
  std::int32_t Rows(const std::string& table);

  TempDir dir;
  engine::Runtime runtime;
  SQLManager* store = nullptr;
};

}  // namespace vitrina::testing
