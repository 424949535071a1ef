/*
 * Flattens the element tree into a list of entries with screen rectangles, and writes that list as
 * JSON. Collect starts a Walk at each root, and Visit appends an element before going into its
 * children, handing the mask clip and the opacity product down the recursion. ToJson runs Collect
 * and then asks the components on each entry's element for their state. Entries hold plain
 * pointers to the elements, so a list must be used before the tree changes.
 */
#include "platform/ui/ScreenDump.h"

#include <algorithm>
#include <cmath>

#include <boost/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toggle.h"

namespace vitrina::ui {

namespace {

// Rectangles that do not meet give a size of 0 rather than a negative one: spans 0 to 10 and 20 to
// 30 give x 20 and width 0. Visit's test for visibility relies on this.
engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Made anew for each root because the camera is the root's, while `out` is shared, so the roots'
// entries follow one another in one list.
struct Walk {
  const Camera* camera;
  float screenHeight;
  std::vector<ScreenDump::Entry>& out;

  // The element's canvas bounds as screen pixels with the origin at the top left.
  engine::Rect ToScript(const engine::Rect& canvas) const {
    const engine::Vec2 low = Camera::CanvasToScreen(camera, {canvas.x, canvas.y});
    const engine::Vec2 high = Camera::CanvasToScreen(camera, {canvas.x + canvas.width, canvas.y + canvas.height});
    // The y axis turns over, so the upper corner gives the top: on a screen 1000 high, corners at
    // y 100 and 300 give a top of 700 and a height of 200.
    return {low.x, screenHeight - high.y, high.x - low.x, high.y - low.y};
  }

  // `clip` is a copy, so narrowing it reaches this element's children but not its siblings. An
  // inactive or destroyed element ends the walk for its whole subtree.
  void Visit(const engine::Element& e, const std::string& parentPath, engine::Rect clip, float parentOpacity) {
    if (!e.activeSelf() || e.IsDestroyed()) return;
    ScreenDump::Entry entry;
    entry.element = &e;
    entry.path = parentPath.empty() ? e.name() : parentPath + "/" + e.name();
    entry.rect = ToScript(e.ScreenRect());
    entry.shown = Intersect(entry.rect, clip);
    // Opacities multiply down the tree: 0.5 inside 0.5 gives 0.25, and a 0 hides all that lies
    // below it.
    const float opacity = parentOpacity * e.opacity();
    entry.visible = opacity > 0 && entry.shown.width > 0 && entry.shown.height > 0;
    // Invisible elements are listed too; callers test `visible` themselves.
    out.push_back(entry);
    // Done after `shown` is set, so a mask cuts what lies under it and not its own entry.
    if (e.GetEnabledComponent<const RectMask>() != nullptr) clip = Intersect(clip, entry.rect);
    const std::string path = entry.path;
    for (std::size_t i = 0; i < e.childCount(); ++i) Visit(e.child(i), path, clip, opacity);
  }
};

// To `decimals` places, and as an integer when whole (120, not 1.2E2).
boost::json::value Number(float value, int decimals = 2) {
  const double factor = std::pow(10.0, decimals);
  const double rounded = std::round(static_cast<double>(value) * factor) / factor;
  // The bound keeps the cast within the range of a 64-bit integer. A value such as -0.001 rounds
  // to negative zero and comes out here as a plain 0.
  if (rounded == std::floor(rounded) && std::abs(rounded) < 1e15) return static_cast<std::int64_t>(rounded);
  return rounded;
}

boost::json::array RectJson(const engine::Rect& r) { return {Number(r.x), Number(r.y), Number(r.width), Number(r.height)}; }

std::string Bullets(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so a two-byte letter
    // gives one bullet, not two.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) out += TextInput::kPasswordBullet;
  }
  return out;
}

// True when a tap at the centre of the entry's shown part reaches its element: the topmost
// element there is it or lies under it.
bool Reachable(const engine::Screen& screen, float screenHeight, const ScreenDump::Entry& entry) {
  const engine::Vec2 centre = entry.shown.Center();
  // The entry's y runs down and the raycast's runs up, hence the flip. Climbing the parents lets a
  // button count as reached when the tap lands on the label inside it.
  for (const engine::Element* hit = Raycaster::Raycast(screen, {centre.x, screenHeight - centre.y}); hit != nullptr;
       hit = hit->parent()) {
    if (hit == entry.element) return true;
  }
  return false;
}

boost::json::object EntryJson(const ScreenDump::Entry& entry, const engine::Screen& screen, float screenHeight) {
  const engine::Element& e = *entry.element;
  boost::json::object o;
  o["path"] = entry.path;
  o["rect"] = RectJson(entry.rect);
  o["shown"] = RectJson(entry.shown);
  o["visible"] = entry.visible;
  boost::json::array components;
  for (const auto& component : e.components()) {
    if (!component->IsDestroyed()) components.emplace_back(component->typeName());
  }
  o["components"] = std::move(components);
  // Only the first of the three kinds found supplies "text". The font size is scaled by the drawn
  // height over the element's own: size 20 in an element 50 high, drawn 100 high, gives 40. A
  // height of 0 leaves the key out and avoids the division.
  if (const Text* text = e.GetComponent<Text>()) {
    o["text"] = text->text();
    // In screen pixels, as the rectangle.
    if (const float h = e.rect().height; h > 0) o["font_size"] = Number(text->fontSize() * entry.rect.height / h);
  } else if (const RichText* rich = e.GetComponent<RichText>()) {
    o["text"] = rich->visibleText();
  } else if (const TextInput* input = e.GetComponent<TextInput>()) {
    o["text"] = input->password() ? Bullets(input->text()) : input->text();
  }
  if (const Toggle* toggle = e.GetComponent<Toggle>()) o["on"] = toggle->isOn();
  // An entry that is not visible gets no "reachable" key at all, and the raycast is made only for
  // a control that is interactable.
  if (const Selectable* control = e.GetComponent<Selectable>(); control != nullptr && entry.visible) {
    o["reachable"] = control->IsInteractable() && Reachable(screen, screenHeight, entry);
  }
  if (const Picture* picture = e.GetComponent<Picture>(); picture != nullptr && !picture->address().empty()) {
    o["picture"] = picture->address();
    o["picture_shown"] = picture->pictureShown();
  }
  if (const anim::Animator* animator = e.GetComponent<anim::Animator>(); animator != nullptr && animator->controller()) {
    boost::json::object params;
    // Parameters of other kinds are passed over; "params" is written even when none remain.
    for (const anim::Controller::Parameter& p : animator->controller()->parameters()) {
      if (p.kind == anim::Controller::ParameterKind::Bool) params[p.name] = animator->GetBool(p.name);
      if (p.kind == anim::Controller::ParameterKind::Int) params[p.name] = animator->GetInteger(p.name);
    }
    o["params"] = std::move(params);
  }
  if (const ScrollView* scroll = e.GetComponent<ScrollView>()) {
    const engine::Vec2 position = scroll->normalizedPosition();
    // With 2 places, a scroll range of 10000 units could be told only in steps of 100 units; 6
    // places bring that to 0.01.
    o["scroll"] = boost::json::array{Number(position.x, 6), Number(position.y, 6)};  // fine enough for long lists
  }
  return o;
}

}  // namespace

std::vector<ScreenDump::Entry> ScreenDump::Collect(engine::Runtime& runtime) {
  const engine::ScreenSettings& settings = runtime.screenSettings();
  const auto width = static_cast<float>(settings.width);
  const auto height = static_cast<float>(settings.height);
  std::vector<Entry> out;
  engine::Screen& screen = runtime.screen();
  for (std::size_t i = 0; i < screen.rootCount(); ++i) {
    const engine::Element& root = screen.root(i);
    // Each root starts with the whole screen as its clip and an opacity of 1. The empty parent
    // path keeps a slash from leading the root's own path.
    Walk walk{root.GetEnabledComponent<const Camera>(), height, out};
    walk.Visit(root, "", {0, 0, width, height}, 1);
  }
  return out;
}

std::string ScreenDump::ToJson(engine::Runtime& runtime) {
  boost::json::object dump;
  // Frames that have ended: inside a frame (the script driver's place) the current one has not.
  dump["frame"] = runtime.time().frameCount() - (runtime.InFrame() ? 1 : 0);
  dump["screen"] = boost::json::array{runtime.screenSettings().width, runtime.screenSettings().height};
  boost::json::array elements;
  const auto height = static_cast<float>(runtime.screenSettings().height);
  for (const Entry& entry : Collect(runtime)) elements.push_back(EntryJson(entry, runtime.screen(), height));
  dump["elements"] = std::move(elements);
  return boost::json::serialize(dump);
}

}  // namespace vitrina::ui
