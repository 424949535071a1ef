#include "util/LinkPressed.h"

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RichText.h"

namespace vitrina {

namespace {

// The camera that draws the canvas holding `element`: an enabled Camera on its root, else none.
const ui::Camera* RenderingCamera(engine::Element& element) {
  return element.Root().GetEnabledComponent<const ui::Camera>();
}

}  // namespace

void LinkPressed::Awake() {
  Component::Awake();
  myText = element().GetComponent<ui::RichText>();
  if (myText == nullptr) engine::Log::Error("LinkPressed on \"" + element().name() + "\": the element has no rich-text label.");
}

void LinkPressed::OnPointerClick(ui::PointerEvent& event) {
  if (myText == nullptr) return;
  const int link = myText->FindIntersectingLink(event.position, RenderingCamera(element()));
  if (link < 0) return;
  onLinkPressed.Raise(myText->links()[static_cast<std::size_t>(link)].id);
}

}  // namespace vitrina
