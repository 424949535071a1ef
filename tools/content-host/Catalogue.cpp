/*
 * Keeps an ordered list of categories, each naming its items by id, beside one store of items that
 * categories share. Edits that take ids out of a category finish with ForgetUnlisted, which drops
 * the items no category names any longer. The two reply methods build JSON from this state and
 * change nothing.
 */
#include "content-host/Catalogue.h"

#include <algorithm>

#include "content-host/DateText.h"

namespace vitrina::contenthost {

namespace {

// A stored "/img/1.jpg" gets the base put in front, so the base should not end in a slash.
// Anything else, an empty string included, is returned unchanged.
std::string Address(const std::string& stored, const std::string& base) {
  return stored.starts_with('/') ? base + stored : stored;
}

// The list sits two levels down, under "data" inside "data", beside the fixed success code.
boost::json::object Reply(boost::json::array list) {
  boost::json::object data;
  data["data"] = std::move(list);
  boost::json::object reply;
  reply["data"] = std::move(data);
  reply["code"] = 200;
  reply["error"] = 0;
  return reply;
}

}  // namespace

const CatalogueCategory* Catalogue::FindCategory(const std::string& id) const {
  for (const CatalogueCategory& category : categories_) {
    if (category.id == id) return &category;
  }
  return nullptr;
}

const CatalogueItem* Catalogue::FindItem(const std::string& id) const {
  const auto it = items_.find(id);
  return it == items_.end() ? nullptr : &it->second;
}

// A category with a known id is replaced in place and keeps its position; a new one goes to the
// end.
void Catalogue::PutCategory(CatalogueCategory category) {
  for (CatalogueCategory& existing : categories_) {
    if (existing.id == category.id) {
      // Copied before the assignment overwrites it. With old items a, b and new items b, c, both a
      // and b are checked afterwards: b is still listed, and a goes unless another category names
      // it.
      const std::vector<std::string> old_items = existing.items;
      existing = std::move(category);
      ForgetUnlisted(old_items);
      return;
    }
  }
  categories_.push_back(std::move(category));
}

bool Catalogue::RemoveCategory(const std::string& id) {
  const auto it = std::find_if(categories_.begin(), categories_.end(), [&](const auto& c) { return c.id == id; });
  if (it == categories_.end()) return false;
  // The copy is needed because erase invalidates the iterator. Forgetting comes after the erase,
  // or the removed category would still count as listing its items.
  const std::vector<std::string> old_items = it->items;
  categories_.erase(it);
  ForgetUnlisted(old_items);
  return true;
}

// The text is stored as given, without being parsed.
bool Catalogue::SetCategoryDate(const std::string& id, const std::string& dateText) {
  for (CatalogueCategory& category : categories_) {
    if (category.id != id) continue;
    category.updated = dateText;
    return true;
  }
  return false;
}

// A date that cannot be parsed counts as midnight on 1 January 2024, so bumping it by 60 seconds
// gives one minute past. A negative step moves the date back.
bool Catalogue::BumpCategoryDate(const std::string& id, std::chrono::seconds by) {
  const CatalogueCategory* category = FindCategory(id);
  if (category == nullptr) return false;
  const auto fallback = std::chrono::sys_days(std::chrono::year(2024) / 1 / 1);
  const std::chrono::sys_seconds from = ParseDateText(category->updated).value_or(fallback);
  return SetCategoryDate(id, FormatDateText(from + by));
}

// Replaces an item with the same id for every category that lists it. The id is copied first
// because the item is moved from. An item put here without being listed stays until its id is
// passed to ForgetUnlisted.
void Catalogue::PutItem(CatalogueItem item) {
  const std::string id = item.id;
  items_[id] = std::move(item);
}

bool Catalogue::AddItem(const std::string& categoryId, CatalogueItem item, std::size_t position) {
  const auto it = std::find_if(categories_.begin(), categories_.end(), [&](const auto& c) { return c.id == categoryId; });
  // Checked before the item is stored, so an unknown category leaves the catalogue unchanged.
  if (it == categories_.end()) return false;
  const std::string id = item.id;
  PutItem(std::move(item));
  // An item already listed is moved, not doubled, and the position counts without it: a put at 1
  // in a, b, c gives b, a, c. A position past the end is cut to the end.
  std::erase(it->items, id);
  it->items.insert(it->items.begin() + static_cast<std::ptrdiff_t>(std::min(position, it->items.size())), id);
  return true;
}

bool Catalogue::RemoveItem(const std::string& categoryId, const std::string& itemId) {
  const auto it = std::find_if(categories_.begin(), categories_.end(), [&](const auto& c) { return c.id == categoryId; });
  // Also false when the category exists but does not list the item. The item itself survives if
  // another category still names it.
  if (it == categories_.end() || std::erase(it->items, itemId) == 0) return false;
  ForgetUnlisted({itemId});
  return true;
}

std::vector<std::string> Catalogue::CategoriesListing(const std::string& itemId) const {
  std::vector<std::string> listing;
  for (const CatalogueCategory& category : categories_) {
    if (std::find(category.items.begin(), category.items.end(), itemId) != category.items.end()) {
      listing.push_back(category.id);
    }
  }
  return listing;
}

// Must run after the lists have changed, since it judges by what they name now. A repeated id does
// no harm.
void Catalogue::ForgetUnlisted(const std::vector<std::string>& itemIds) {
  for (const std::string& id : itemIds) {
    if (CategoriesListing(id).empty()) items_.erase(id);
  }
}

boost::json::object Catalogue::RubricListReply() const {
  boost::json::array list;
  for (const CatalogueCategory& category : categories_) {
    boost::json::object entry;
    entry["rub_id"] = category.id;
    entry["rub_label"] = category.label;
    entry["rub_cmp_order"] = category.order;
    entry["cmp_upd_date"] = category.campaignUpdated;
    entry["rub_upd_date"] = category.updated;
    // Sent as a string. It counts the listed ids, including those with no stored item, which
    // ContentListReply leaves out.
    entry["rub_ctt_count"] = std::to_string(category.items.size());
    list.push_back(std::move(entry));
  }
  return Reply(std::move(list));
}

boost::json::object Catalogue::ContentListReply(const std::string& categoryId, const std::string& assetBase) const {
  boost::json::array list;
  const CatalogueCategory* category = FindCategory(categoryId);
  // The categories listing each item of this one, in list order, gathered in one pass.
  std::map<std::string, std::vector<std::string>> listing;
  // Creating the keys first limits the pass below to this category's items. If category 1 lists a,
  // b and category 2 lists b, c, then a gets [1], b gets [1, 2] and c is ignored.
  for (const std::string& id : category->items) listing[id];
  for (const CatalogueCategory& other : categories_) {
    for (const std::string& id : other.items) {
      if (const auto it = listing.find(id); it != listing.end()) it->second.push_back(other.id);
    }
  }
  for (const std::string& id : category->items) {
    const CatalogueItem* item = FindItem(id);
    // An id may be listed before its item has been put; it is then left out of the reply.
    if (item == nullptr) continue;
    boost::json::object entry;
    entry["ctt_id"] = item->id;
    entry["ctt_label"] = item->label;
    entry["ctt_desc"] = item->description;
    entry["ctt_upd_date"] = item->updated;
    entry["cmp_upd_date"] = item->campaignUpdated;
    boost::json::array rubs;
    for (const std::string& rub : listing[id]) rubs.emplace_back(rub);
    entry["ctt_rub"] = std::move(rubs);
    boost::json::array versions;
    // Versions are wrapped in objects with a "v_url", while covers below are plain strings.
    for (const std::string& version : item->versions) {
      boost::json::object v;
      v["v_url"] = Address(version, assetBase);
      versions.push_back(std::move(v));
    }
    entry["vod_version"] = std::move(versions);
    boost::json::array covers;
    for (const std::string& cover : item->covers) covers.emplace_back(Address(cover, assetBase));
    entry["ctt_cover_url"] = std::move(covers);
    list.push_back(std::move(entry));
  }
  return Reply(std::move(list));
}

}  // namespace vitrina::contenthost
