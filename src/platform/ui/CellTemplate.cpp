/*
 * Makes list cells by running the stored build function on a new child element, then marks each
 * cell with the template it came from.
 */
#include "platform/ui/CellTemplate.h"

#include <cassert>

#include "platform/engine/Element.h"
#include "platform/engine/Screen.h"
#include "platform/ui/ListCell.h"

namespace vitrina::ui {

CellTemplate::CellTemplate(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}

ListCell& CellTemplate::Instantiate(engine::Element& parent) const {
  ListCell* cell = nullptr;
  // The lambda has to run before Build returns, because the cell pointer it fills is dereferenced
  // right after.
  parent.screen().Build([&] {
    engine::Element& element = parent.CreateChild(name_);
    cell = &build_(element);
    assert(&cell->element() == &element && "a cell template returns the ListCell it put on the new element");
    cell->template_ = this;
  });
  return *cell;
}

}  // namespace vitrina::ui
