/*
 * Builds the catalogue store's element and the fixture around it, which registers the settings,
 * loads the screen and then fetches the store from BBDD::Instance().
 */
#include "support/CatalogueStore.h"

#include "catalogue/bootstrap/BBDD.h"
#include "platform/store/Database.h"
#include "support/StoredSettings.h"

namespace vitrina::testing {

engine::Element& AddCatalogueStore(engine::Screen& screen) {
  engine::Element& element = screen.CreateRoot("BBDD");
  element.AddComponent<SQLManager>();
  element.AddComponent<BBDD>();
  return element;
}

CatalogueTest::CatalogueTest() {
  UseStoredSettings(runtime, dir.path());
  runtime.screen().Load([](engine::Screen& screen) { AddCatalogueStore(screen); });
  store = BBDD::Instance();
}

std::int32_t CatalogueTest::Rows(const std::string& table) {
  // The table name is spliced in because an SQL parameter cannot stand for an identifier.
  return store->database().ExecuteScalar<std::int32_t>("select count(*) from \"" + table + "\"").value();
}

}  // namespace vitrina::testing
