#include "content-host/CatalogueGenerator.h"

#include <algorithm>
#include <array>
#include <random>
#include <string_view>
#include <utility>

#include <boost/json.hpp>

#include "content-host/DateText.h"

namespace vitrina::contenthost {

namespace {

struct CategorySeed {
  std::string_view id;
  std::string_view label;
};

constexpr std::array<CategorySeed, 9> kCategories = {{
    {"59281", "Películas"},
    {"59251", "Series"},
    {"59233", "Cocina"},
    {"59227", "Música"},
    {"59219", "Deportes"},
    {"59302", "Infantil"},
    {"59269", "Humor"},
    {"59215", "Noticias"},
    {"59288", "Documentales"},
}};

// A title's opening words, with the gender and number that the words after them agree with.
enum class Agreement { MasculineSingular, FeminineSingular, MasculinePlural, FemininePlural };
struct Opening {
  std::string_view words;
  Agreement agreement;
};
constexpr std::array<Opening, 12> kOpenings = {{
    {"El viaje", Agreement::MasculineSingular},
    {"La noche", Agreement::FeminineSingular},
    {"Los secretos", Agreement::MasculinePlural},
    {"La ciudad", Agreement::FeminineSingular},
    {"El último verano", Agreement::MasculineSingular},
    {"Historias", Agreement::FemininePlural},
    {"El regreso", Agreement::MasculineSingular},
    {"La receta", Agreement::FeminineSingular},
    {"El partido", Agreement::MasculineSingular},
    {"Canciones", Agreement::FemininePlural},
    {"La huella", Agreement::FeminineSingular},
    {"Crónicas", Agreement::FemininePlural},
}};
// A title's closing words in the four forms of Agreement's order; a phrase that does not
// inflect has the same text in all four.
using Ending = std::array<std::string_view, 4>;
constexpr Ending Invariant(std::string_view words) { return {words, words, words, words}; }
constexpr std::array<Ending, 12> kEndings = {{
    Invariant("de Madrid"), Invariant("del mar"), Invariant("en la montaña"), Invariant("sin fin"),
    Invariant("de medianoche"), {"perdido", "perdida", "perdidos", "perdidas"}, Invariant("al amanecer"),
    Invariant("de la abuela"), Invariant("en directo"), {"olvidado", "olvidada", "olvidados", "olvidadas"},
    Invariant("del barrio"), Invariant("de invierno"),
}};
constexpr std::array<std::string_view, 6> kDescriptions = {
    "Un relato inolvidable.", "Entrevista exclusiva.", "Lo mejor de la semana.",
    "Capítulo especial.", "Resumen y mejores momentos.", "Estreno en la plataforma."};

class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  // A number in [0, bound): plain modulo, so the sequence is the same with every standard library.
  std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(engine_() % bound); }

 private:
  std::mt19937 engine_;
};

std::vector<std::string> Covers(const std::string& id, std::uint32_t kind) {
  const std::string file = id + ".jpg";
  switch (kind) {
    case 0: return {"/covers/color/1280x720/" + file, "/covers/grey/800x452/" + file, "/covers/grey/400x226/" + file};
    case 1: return {"/covers/grey/800x452/" + file};
    case 2: return {"/covers/color/640x360/" + file, "/covers/grey/400x226/" + file};
    default: return {"/covers/color/800x452/" + file};
  }
}

// `keepsMp4`: the third stream version, the one the app plays, is an MP4; otherwise it is the
// on-demand HLS playlist. Either way the item lists the same four versions, so replies keep their size.
CatalogueItem MakeItem(Random& random, const std::string& id, std::chrono::sys_seconds campaign, bool keepsMp4) {
  CatalogueItem item;
  item.id = id;
  const Opening& opening = kOpenings[random.Below(kOpenings.size())];
  const Ending& ending = kEndings[random.Below(kEndings.size())];
  item.label = std::string(opening.words) + " " + std::string(ending[static_cast<std::size_t>(opening.agreement)]);
  if (random.Below(3) == 0) item.label += " (capítulo " + std::to_string(1 + random.Below(24)) + ")";
  item.description = std::string(kDescriptions[random.Below(kDescriptions.size())]);
  // About half the items changed after the campaign date, the others before it.
  const auto offset = std::chrono::seconds(static_cast<long long>(random.Below(90 * 24 * 3600)));
  item.updated = FormatDateText(random.Below(2) == 0 ? campaign + offset : campaign - offset);
  item.campaignUpdated = FormatDateText(campaign);
  const std::string stream = "/streams/" + id;
  item.versions = {stream + "/low.mp4", stream + "/sd.mp4", stream + "/hls/index.m3u8", stream + "/hd.mp4"};
  if (keepsMp4) std::swap(item.versions[2], item.versions[3]);
  item.covers = Covers(id, random.Below(4));
  return item;
}

}  // namespace

Catalogue CatalogueGenerator::Generate(std::uint32_t seed, int videosPerCategory) {
  Random random(seed);
  Catalogue catalogue;
  const std::chrono::sys_seconds campaign = std::chrono::sys_days(std::chrono::year(2024) / 3 / 1) + std::chrono::hours(10);
  std::uint32_t next_id = 1480000 + random.Below(20000);
  std::string previous_first;  // an item of the previous category, to share

  for (std::size_t index = 0; index < kCategories.size(); ++index) {
    CatalogueCategory category;
    category.id = std::string(kCategories[index].id);
    category.label = std::string(kCategories[index].label);
    category.order = std::to_string(index + 1);
    category.campaignUpdated = FormatDateText(campaign);
    category.updated =
        FormatDateText(campaign + std::chrono::seconds(static_cast<long long>(random.Below(60 * 24 * 3600))));

    // Items are recorded first and the category listing them is put once, at the end: listing
    // them one by one would search the category's list at every item.
    std::string first;
    category.items.reserve(static_cast<std::size_t>(std::max(videosPerCategory, 0)));
    for (int n = 0; n < videosPerCategory; ++n) {
      // The second item of each category after the first is one the previous category lists too.
      if (n == 1 && !previous_first.empty()) {
        category.items.push_back(previous_first);
        continue;
      }
      next_id += 1 + random.Below(400);
      const std::string id = std::to_string(next_id);
      // Items at even positions play an MP4, which has a time bar; the others play HLS.
      catalogue.PutItem(MakeItem(random, id, campaign, n % 2 == 0));
      category.items.push_back(id);
      if (first.empty()) first = id;
    }
    catalogue.PutCategory(std::move(category));
    previous_first = first;
  }
  return catalogue;
}

void CatalogueGenerator::AddTinyItems(Catalogue& catalogue, const std::string& categoryId, std::size_t bytes) {
  // Each item's text in the reply, with its separating comma: the keys the host writes for every
  // item, its id, and the one category that lists it.
  CatalogueItem probe;
  probe.id = "10000000";
  const std::size_t itemBytes =
      boost::json::serialize(boost::json::value{{"ctt_id", probe.id}, {"ctt_label", ""}, {"ctt_desc", ""},
                                                {"ctt_upd_date", ""}, {"cmp_upd_date", ""},
                                                {"ctt_rub", boost::json::array{boost::json::value(categoryId)}},
                                                {"vod_version", boost::json::array()}, {"ctt_cover_url", boost::json::array()}})
          .size() +
      1;
  const std::size_t count = (bytes + itemBytes - 1) / itemBytes;
  // Listed in one go: adding them one at a time would search the category's list each time.
  CatalogueCategory category = *catalogue.FindCategory(categoryId);
  for (std::size_t i = 0; i < count; ++i) {
    CatalogueItem item;
    item.id = std::to_string(10000000 + i);
    category.items.push_back(item.id);
    catalogue.PutItem(std::move(item));
  }
  catalogue.PutCategory(std::move(category));
}

}  // namespace vitrina::contenthost
