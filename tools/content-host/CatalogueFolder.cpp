/*
 * Turns a folder of JSON reply files into a Catalogue and back. Load parses the category list,
 * then the content file of each category that has one, checking the shape of what it reads through
 * a ReplyReader bound to that file; the first mismatch throws, so no partly filled catalogue is
 * returned. Save writes what the catalogue's own reply builders return, under the same file names.
 */
#include "content-host/CatalogueFolder.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vitrina::contenthost {

namespace {

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream text;
  // An empty file comes back as an empty string, which Parse then rejects as invalid JSON.
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Writing to a stream that failed to open leaves it failed, so this check also catches a file
  // that could not be opened.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Reads one reply file's field by field, naming the file and the key in every failure.
class ReplyReader {
 public:
  explicit ReplyReader(std::filesystem::path file) : file_(std::move(file)) {}

  // Returns a reference into `reply`, so the caller must keep the parsed value alive while it
  // walks the list, as Load does with a named local.
  const boost::json::array& List(const boost::json::value& reply) {
    const auto* object = reply.if_object();
    const boost::json::value* data = object ? object->if_contains("data") : nullptr;
    const boost::json::value* list = data && data->is_object() ? data->as_object().if_contains("data") : nullptr;
    if (list == nullptr || !list->is_array()) Fail("data.data", "an array");
    return list->as_array();
  }

  const boost::json::object& Object(const boost::json::value& value, const std::string& key) {
    if (!value.is_object()) Fail(key, "an object");
    return value.as_object();
  }

  // A missing key gives an empty string, but a value of another type, null included, throws:
  // "rub_id": 59281 without quotes is refused.
  std::string Text(const boost::json::object& object, const std::string& key) {
    const boost::json::value* value = object.if_contains(key);
    if (value == nullptr) return {};
    if (!value->is_string()) Fail(key, "a string");
    return std::string(value->as_string());
  }

  // With `inner`, each entry must be an object and its `inner` text is taken. An entry without
  // that key still adds an empty string, so positions hold: [{"v_url": "a"}, {}] gives "a" and "".
  std::vector<std::string> Texts(const boost::json::object& object, const std::string& key,
                                 const std::string& inner = std::string()) {
    std::vector<std::string> texts;
    const boost::json::value* value = object.if_contains(key);
    if (value == nullptr) return texts;
    if (!value->is_array()) Fail(key, "an array");
    for (const boost::json::value& entry : value->as_array()) {
      if (inner.empty()) {
        if (!entry.is_string()) Fail(key, "an array of strings");
        texts.emplace_back(entry.as_string());
      } else {
        texts.push_back(Text(Object(entry, key), inner));
      }
    }
    return texts;
  }

  boost::json::value Parse() {
    boost::json::error_code error;
    boost::json::value value = boost::json::parse(ReadText(file_), error);
    if (error) throw std::runtime_error(file_.string() + ": not valid JSON: " + error.message());
    return value;
  }

 private:
  // Never returns, so callers can use the checked value right after the call without an else
  // branch.
  [[noreturn]] void Fail(const std::string& key, const std::string& expected) const {
    throw std::runtime_error(file_.string() + ": key \"" + key + "\" must be " + expected);
  }

  std::filesystem::path file_;
};

}  // namespace

Catalogue CatalogueFolder::Load(const std::filesystem::path& folder) {
  Catalogue catalogue;
  ReplyReader rubrics(folder / "rubrics.json");
  const boost::json::value rubric_reply = rubrics.Parse();
  for (const boost::json::value& entry : rubrics.List(rubric_reply)) {
    const boost::json::object& fields = rubrics.Object(entry, "data.data[]");
    CatalogueCategory category;
    category.id = rubrics.Text(fields, "rub_id");
    category.label = rubrics.Text(fields, "rub_label");
    category.order = rubrics.Text(fields, "rub_cmp_order");
    category.campaignUpdated = rubrics.Text(fields, "cmp_upd_date");
    category.updated = rubrics.Text(fields, "rub_upd_date");
    // The category goes in before its items because AddItem refuses a category it cannot find. It
    // is copied, not moved, as its id is still needed below.
    catalogue.PutCategory(category);

    const std::filesystem::path content_file = folder / ("content-" + category.id + ".json");
    if (!std::filesystem::exists(content_file)) continue;
    ReplyReader content(content_file);
    const boost::json::value content_reply = content.Parse();
    for (const boost::json::value& item_entry : content.List(content_reply)) {
      const boost::json::object& item_fields = content.Object(item_entry, "data.data[]");
      CatalogueItem item;
      item.id = content.Text(item_fields, "ctt_id");
      item.label = content.Text(item_fields, "ctt_label");
      item.description = content.Text(item_fields, "ctt_desc");
      item.updated = content.Text(item_fields, "ctt_upd_date");
      item.campaignUpdated = content.Text(item_fields, "cmp_upd_date");
      item.versions = content.Texts(item_fields, "vod_version", "v_url");
      item.covers = content.Texts(item_fields, "ctt_cover_url");
      // Without a position the item goes to the end, which keeps the file's order. An id already
      // met in another category's file replaces that record, so the last file read decides its
      // fields.
      catalogue.AddItem(category.id, std::move(item));
    }
  }
  return catalogue;
}

// Content files of categories no longer in the catalogue stay in the folder, but Load opens only
// those whose ids rubrics.json lists. A write that throws leaves the files before it already
// replaced.
void CatalogueFolder::Save(const Catalogue& catalogue, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  WriteText(folder / "rubrics.json", boost::json::serialize(catalogue.RubricListReply()));
  for (const CatalogueCategory& category : catalogue.categories()) {
    WriteText(folder / ("content-" + category.id + ".json"),
              boost::json::serialize(catalogue.ContentListReply(category.id, std::string())));
  }
}

}  // namespace vitrina::contenthost
