/*
 * Fills one screen from the top down with sample widgets, all sized in a unit derived from the
 * screen's shorter side. A running position y moves down past each row as it is added, and the
 * list at the end takes the height that is left. The widgets react through callbacks that write to
 * neighbouring labels. The list pulls its rows from a data source that lives on the same element,
 * and the source refills a recycled cell for whichever row is asked for.
 */
#include "GalleryScreen.h"

#include <stb_dxt.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorRect.h"
#include "platform/ui/Picture.h"
#include "platform/ui/CellTemplate.h"
#include "platform/ui/ListCell.h"
#include "platform/ui/ListDataSource.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Spinner.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextureUploader.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace vitrina {

namespace {

using engine::Color;
using engine::Element;
using engine::Rect;

constexpr Color kBackground{0.08f, 0.09f, 0.12f, 1};
constexpr Color kPanel{0.16f, 0.18f, 0.24f, 1};
constexpr Color kAccent{0.2f, 0.55f, 0.95f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Positions from the top left of the screen, in pixels, as a person reads the gallery.
struct Page {
  Element& root;
  float height;
  Element& Add(Element& parent, const std::string& name, float x, float top, float w, float h) {
    Element& e = parent.CreateChild(name);
    // The root's height comes from the page itself; for another parent it is read from the
    // parent's rect, so a parent must have its size before children are added to it.
    const float parentHeight = &parent == &root ? height : parent.rect().height;
    // Rects count y upwards from the parent's bottom edge, so the top-down position is flipped
    // here: in a parent 640 high, top 12 and height 28 give y = 640 - 12 - 28 = 600.
    e.SetRect({x, parentHeight - top - h, w, h});
    return e;
  }
};

ui::Text& Label(Element& e, const std::string& text, float size, Color color = kWhite,
                ui::TextLayoutOptions layout = {}) {
  ui::Text& label = e.AddComponent<ui::Text>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetLayout(layout);
  return label;
}

constexpr ui::TextLayoutOptions kCentred{ui::HorizontalAlignment::Center, ui::VerticalAlignment::Middle, false, true};

// A 64x64 picture: a hue sweep across, fading to transparent downwards.
std::vector<std::uint8_t> SweepPixels() {
  std::vector<std::uint8_t> pixels(64 * 64 * 4);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* p = &pixels[static_cast<std::size_t>(y * 64 + x) * 4];
      // The factors keep each channel within a byte for 0..63: at x = 63 red is 255 - 252 = 3,
      // green 252 and blue 128 + 126 = 254. Alpha loses 2 a row and is 129 at y = 63.
      p[0] = static_cast<std::uint8_t>(255 - x * 4);
      p[1] = static_cast<std::uint8_t>(x * 4);
      p[2] = static_cast<std::uint8_t>(128 + x * 2);
      p[3] = static_cast<std::uint8_t>(255 - y * 2);
    }
  }
  return pixels;
}

// A 64x32 BC1 picture: a board of eight colours, compressed as the picture loader does.
std::vector<std::uint8_t> BoardBlocks() {
  const std::array<std::array<std::uint8_t, 3>, 8> colours{{{230, 60, 60}, {250, 170, 40}, {240, 230, 60}, {70, 200, 90},
                                                            {60, 190, 220}, {60, 90, 220}, {150, 80, 210}, {240, 240, 240}}};
  std::vector<std::uint8_t> blocks;
  // BC1 stores 4x4 pixel blocks, row by row, so 64x32 pixels are 16 blocks across and 8 down.
  for (int by = 0; by < 8; ++by) {
    for (int bx = 0; bx < 16; ++bx) {
      // A colour covers 4x4 blocks, which is 16x16 pixels, giving four squares across and two
      // down. Block bx = 5, by = 6 gives 5 / 4 + 6 / 4 * 4 = 1 + 4 = 5, the sixth colour.
      const auto& c = colours[static_cast<std::size_t>((bx / 4 + by / 4 * 4) % 8)];
      std::array<std::uint8_t, 64> pixels;
      for (int i = 0; i < 16; ++i) {
        pixels[i * 4] = c[0];
        pixels[i * 4 + 1] = c[1];
        pixels[i * 4 + 2] = c[2];
        pixels[i * 4 + 3] = 255;
      }
      std::array<std::uint8_t, 8> block;
      // The zero asks for a block without alpha, which takes 8 bytes; the 128 blocks make 1024
      // bytes in all. The input is RGBA even so, which is why the loop above fills a fourth byte.
      stb_compress_dxt_block(block.data(), pixels.data(), 0, STB_DXT_HIGHQUAL);
      blocks.insert(blocks.end(), block.begin(), block.end());
    }
  }
  return blocks;
}

// A row of the gallery's list: a background and its number.
class GalleryRow : public ui::ListCell {
 public:
  ui::Text* label = nullptr;
};

// The gallery list's data source: 10 000 numbered rows of one height, made from one template.
class GalleryRows : public engine::Component, public ui::ListDataSource {
 public:
  static constexpr int kRows = 10000;
  // These sizes are read when the list asks for a row or makes a cell, so they must be set before
  // the source is handed to the list.
  float rowHeight = 80;
  float fontSize = 32;
  float inset = 24;

  int NumberOfCells(ui::RecyclingListView&) override { return kRows; }
  float CellSize(ui::RecyclingListView&, int) override { return rowHeight; }
  ui::ListCell& CellFor(ui::RecyclingListView& list, int dataIndex) override {
    // The cast holds because the template below makes its cells as GalleryRow and nothing else.
    auto& row = static_cast<GalleryRow&>(list.GetCell(template_));
    // A recycled cell still carries its previous row's name, colour and text, so all three are
    // written on every call. A new property that varies by row must be set here too, not in the
    // template.
    row.element().SetName("Row " + std::to_string(dataIndex));
    // The stripe follows the data index and not the cell, so a row keeps its shade however the
    // cells are reused.
    row.element().GetComponent<ui::ColorRect>()->SetColor(dataIndex % 2 == 0 ? Color{0.2f, 0.23f, 0.3f, 1}
                                                                                : Color{0.18f, 0.2f, 0.27f, 1});
    // Shown numbers start at 1 while element names start at 0: "Row 0" reads "Fila 1".
    row.label->SetText("Fila " + std::to_string(dataIndex + 1));
    return row;
  }

 private:
  // Runs when a new cell is made and sets up what its rows share. It captures this, so the
  // template must not be used after the component is gone. The label starts empty because CellFor
  // fills it.
  ui::CellTemplate template_{"Row", [this](Element& cell) -> ui::ListCell& {
                               cell.AddComponent<ui::ColorRect>();
                               GalleryRow& row = cell.AddComponent<GalleryRow>();
                               Element& text = cell.CreateChild("Label");
                               text.Stretch({inset, 0, inset, 0});
                               row.label = &Label(text, "", fontSize, kWhite,
                                                  {ui::HorizontalAlignment::Left, ui::VerticalAlignment::Middle, false, true});
                               return row;
                             }};
};

}  // namespace

void BuildGalleryScreen(engine::Screen& screen) {
  const engine::ScreenSettings& settings = screen.runtime().screenSettings();
  const float w = static_cast<float>(settings.width);
  const float h = static_cast<float>(settings.height);
  // On a screen 1080 pixels wide and 1920 high a unit is 1080 / 360 = 3 pixels; turning the screen
  // leaves it the same.
  const float u = std::min(w, h) / 360;  // a layout unit
  Element& root = screen.CreateRoot("Gallery");
  root.SetRect({0, 0, w, h});
  root.AddComponent<ui::ColorRect>().SetColor(kBackground);
  Page page{root, h};
  const float m = 12 * u;       // margin
  const float col = w - 2 * m;  // column width
  float y = m;

  Label(page.Add(root, "Title", m, y, col, 28 * u), "Galería de widgets", 20 * u, kWhite, kCentred);
  y += 32 * u;
  Label(page.Add(root, "Accents", m, y, col, 20 * u), "Canción: ¿Qué pasó? ¡Añádela! á é í ó ú ñ Á É Í Ó Ú Ñ ü", 11 * u,
        {0.85f, 0.9f, 1, 1});
  y += 22 * u;
  Label(page.Add(root, "Ellipsis", m, y, col, 16 * u),
        "Un título muy largo que no cabe en una sola línea y termina con puntos suspensivos", 11 * u, {1, 0.85f, 0.5f, 1},
        {ui::HorizontalAlignment::Left, ui::VerticalAlignment::Top, false, true});
  y += 22 * u;

  // A button and the count of its taps.
  Element& button = page.Add(root, "Button", m, y, 150 * u, 36 * u);
  button.AddComponent<ui::ColorRect>().SetColor(kAccent);
  ui::Button& tap = button.AddComponent<ui::Button>();
  // Added to the button and not to the root, so its position counts from the button's own top left
  // corner.
  Label(page.Add(button, "Label", 0, 0, 150 * u, 36 * u), "Pulsar", 14 * u, kWhite, kCentred);
  ui::Text& taps = Label(page.Add(root, "Taps", m + 160 * u, y, col - 160 * u, 36 * u), "Sin pulsar", 12 * u, kWhite,
                         {ui::HorizontalAlignment::Left, ui::VerticalAlignment::Middle, false, true});
  // The counter must outlive this function, so the callback shares ownership of it. The pointer
  // also lets the callback change the number without being declared mutable.
  auto count = std::make_shared<int>(0);
  tap.onClick.Subscribe([&taps, count] { ++*count;
    taps.SetText("Pulsado " + std::to_string(*count) + (*count == 1 ? " vez" : " veces")); });
  y += 46 * u;

  // Three toggles, one of them on.
  Element& toggles = page.Add(root, "Toggles", m, y, col, 32 * u);
  ui::ToggleGroup& group = toggles.AddComponent<ui::ToggleGroup>();
  // Three toggles and two gaps of 8 units fill the column: with u = 1 and a 336 wide column, each
  // is (336 - 16) / 3, about 106.7.
  const float tw = (col - 2 * 8 * u) / 3;
  const char* names[] = {"Lista", "Carrusel", "Directo"};
  for (int i = 0; i < 3; ++i) {
    Element& e = page.Add(toggles, std::string("Toggle ") + names[i], static_cast<float>(i) * (tw + 8 * u), 0, tw, 32 * u);
    e.AddComponent<ui::ColorRect>().SetColor(kWhite);
    ui::Toggle& toggle = e.AddComponent<ui::Toggle>();
    toggle.normalColor = kPanel;
    toggle.onColor = {0.15f, 0.6f, 0.35f, 1};
    toggle.pressedColor = {0.3f, 0.34f, 0.42f, 1};
    // Joins the group before its state is set, so the group already knows the toggle when the
    // first one is switched on.
    toggle.SetGroup(&group);
    toggle.SetIsOn(i == 0);
    Label(page.Add(e, "Label", 0, 0, tw, 32 * u), names[i], 12 * u, kWhite, kCentred);
  }
  y += 42 * u;

  // A slider and its value.
  ui::Slider& slider = page.Add(root, "Slider", m, y, col - 60 * u, 20 * u).AddComponent<ui::Slider>();
  ui::Text& value = Label(page.Add(root, "SliderValue", w - m - 50 * u, y, 50 * u, 20 * u), "40 %", 12 * u, kWhite,
                          {ui::HorizontalAlignment::Right, ui::VerticalAlignment::Middle, false, true});
  // Rounds to the nearest percent, where a plain cast would cut off: 0.996 reads 100 % and not 99
  // %. The label is created with "40 %", so it agrees with the value set below whether or not
  // setting it raises the event.
  slider.onValueChanged.Subscribe([&value](float v) { value.SetText(std::to_string(static_cast<int>(std::lround(v * 100))) + " %"); });
  slider.SetValue(0.4f);
  y += 30 * u;

  // Text input fields: an empty one showing its placeholder, and a password field.
  const float fw = (col - 8 * u) / 2;
  Element& field = page.Add(root, "Input", m, y, fw, 30 * u);
  field.AddComponent<ui::ColorRect>().SetColor({0.95f, 0.95f, 0.97f, 1});
  field.AddComponent<ui::TextInput>().SetPlaceholder("Escribe aquí");
  Element& secret = page.Add(root, "Password", m + fw + 8 * u, y, fw, 30 * u);
  secret.AddComponent<ui::ColorRect>().SetColor({0.95f, 0.95f, 0.97f, 1});
  ui::TextInput& password = secret.AddComponent<ui::TextInput>();
  password.SetPassword(true);
  password.SetText("contraseña");
  y += 40 * u;

  // Pictures: RGBA stretched, RGBA kept to its aspect, BC1.
  const float pw = (col - 2 * 8 * u) / 3;
  Element& rgba = page.Add(root, "Picture RGBA", m, y, pw, 60 * u);
  Element& aspect = page.Add(root, "Picture RGBA aspect", m + pw + 8 * u, y, pw, 60 * u);
  Element& bc1 = page.Add(root, "Picture BC1", m + 2 * (pw + 8 * u), y, pw, 60 * u);
  aspect.AddComponent<ui::ColorRect>().SetColor(kPanel);
  // Without the service no picture component is added; the three elements still hold their places,
  // so the rows below do not move.
  if (auto* uploader = screen.runtime().Service<ui::TextureUploader>()) {
    std::string error;
    // One texture serves two pictures, so the stretched and the aspect-kept one differ only in how
    // they are drawn.
    const auto sweep = uploader->UploadRgba8(64, 64, SweepPixels(), error);
    const auto board = uploader->UploadBc1(64, 32, BoardBlocks(), error);
    // A failure is logged and the screen is still finished, with a null texture for the picture
    // that failed. Both uploads write to the same error string.
    if (!sweep || !board) engine::Log::Error("Gallery: a picture cannot be made: " + error);
    rgba.AddComponent<ui::Picture>().SetTexture(sweep);
    ui::Picture& kept = aspect.AddComponent<ui::Picture>();
    kept.SetTexture(sweep);
    // With u = 1 the frame is about 106.7 by 60, so the square picture is drawn 60 by 60 and the
    // panel colour shows beside it.
    kept.SetPreserveAspect(true);
    bc1.AddComponent<ui::Picture>().SetTexture(board);
  }
  y += 70 * u;

  // Rich text with links, and the spinner.
  ui::RichText& rich = page.Add(root, "Links", m, y, col - 50 * u, 34 * u).AddComponent<ui::RichText>();
  rich.SetFontSize(11 * u);
  // One link id is quoted and the other is not, so both spellings of the tag are exercised.
  rich.SetText("Lee los <link=\"terms\">términos</link> y la <link=info>información</link> del servicio.");
  ui::Spinner& spinner = page.Add(root, "Spinner", w - m - 34 * u, y, 34 * u, 34 * u).AddComponent<ui::Spinner>();
  spinner.color = kAccent;
  y += 44 * u;

  // The recycling list view of numbered rows, in a masked viewport.
  Element& view = page.Add(root, "List", m, y, col, h - y - m);
  view.AddComponent<ui::ColorRect>().SetColor(kPanel);
  view.AddComponent<ui::RectMask>();
  ui::RecyclingListView& list = view.AddComponent<ui::RecyclingListView>();
  list.SetSpacing(2 * u);
  GalleryRows& rows = view.AddComponent<GalleryRows>();
  rows.rowHeight = 28 * u;
  rows.fontSize = 11 * u;
  rows.inset = 8 * u;
  // Comes last, once the row height, font size and inset are scaled; a list given its source
  // earlier could lay out rows with the unscaled defaults.
  list.SetDataSource(&rows);
}

}  // namespace vitrina
