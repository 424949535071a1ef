#pragma once

#include <functional>
#include <string>

namespace vitrina::engine {
class Element;
}

namespace vitrina::ui {

class ListCell;

// How a recycling list view makes a new cell of one kind: `build` fills a fresh element (adds the
// cell's components and children, sets its references) and returns the ListCell component it put
// on that element. The list view recycles cells per template, so a template must outlive the list
// views that use it (the screen construction keeps it). UI thread only.
class CellTemplate {
 public:
  using Build = std::function<ListCell&(engine::Element& cell)>;

  // `name` is the name new cell elements get until the data source renames them.
  CellTemplate(std::string name, Build build);
  CellTemplate(const CellTemplate&) = delete;
  CellTemplate& operator=(const CellTemplate&) = delete;

  // Makes a new cell under `parent`, inside a Screen::Build scope so its components come up
  // together once built. Returns its ListCell.
  ListCell& Instantiate(engine::Element& parent) const;

 private:
  std::string name_;
  Build build_;
};

}  // namespace vitrina::ui
