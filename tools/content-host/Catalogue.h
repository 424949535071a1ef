#pragma once

#include <boost/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vitrina::contenthost {

// One content item (a video) as the content API describes it. Addresses that start with "/" are
// paths below the host's asset base; others are served as they stand.
struct CatalogueItem {
  std::string id;               // ctt_id, decimal text
  std::string label;            // ctt_label
  std::string updated;          // ctt_upd_date
  std::string campaignUpdated;  // cmp_upd_date
  std::string description;      // ctt_desc (a key the app does not read)
  std::vector<std::string> versions;  // v_url of each vod_version entry, in order
  std::vector<std::string> covers;    // ctt_cover_url, in order
};

// One category (rubric) with its items in the order the category shows them.
struct CatalogueCategory {
  std::string id;               // rub_id, decimal text
  std::string label;            // rub_label
  std::string order;            // rub_cmp_order, decimal text
  std::string campaignUpdated;  // cmp_upd_date
  std::string updated;          // rub_upd_date
  std::vector<std::string> items;  // ctt_id of each item
};

// The catalogue a content host serves: categories in list order, items shared between them.
// A plain value; ContentHost guards the one it serves.
class Catalogue {
 public:
  const std::vector<CatalogueCategory>& categories() const { return categories_; }
  const std::map<std::string, CatalogueItem>& items() const { return items_; }
  const CatalogueCategory* FindCategory(const std::string& id) const;
  const CatalogueItem* FindItem(const std::string& id) const;

  // Adds the category at the end of the list, or replaces the one with its id in place.
  // Its item ids must name items added with AddItem or PutItem.
  void PutCategory(CatalogueCategory category);
  // Removes the category; items no other category lists go with it. False when absent.
  bool RemoveCategory(const std::string& id);
  // Sets the category's rub_upd_date. False when absent.
  bool SetCategoryDate(const std::string& id, const std::string& dateText);
  // Moves the category's rub_upd_date forward (a date that does not parse becomes `by` after
  // 2024-01-01 00:00:00). False when absent.
  bool BumpCategoryDate(const std::string& id, std::chrono::seconds by = std::chrono::hours(1));

  // Adds or replaces the item record without listing it anywhere.
  void PutItem(CatalogueItem item);
  // Adds or replaces the item record and lists it in the category at `position` (the end when
  // out of range); an item the category lists already is moved. False when the category is absent.
  bool AddItem(const std::string& categoryId, CatalogueItem item, std::size_t position = SIZE_MAX);
  // Takes the item out of the category; the record goes when no category lists it any more.
  // False when the category does not list it.
  bool RemoveItem(const std::string& categoryId, const std::string& itemId);

  // The category list reply: {"data": {"data": [...]}, "code": 200, "error": 0}.
  boost::json::object RubricListReply() const;
  // The content list reply of one category, addresses prefixed with `assetBase`.
  // The category must exist.
  boost::json::object ContentListReply(const std::string& categoryId, const std::string& assetBase) const;

 private:
  std::vector<std::string> CategoriesListing(const std::string& itemId) const;
  void ForgetUnlisted(const std::vector<std::string>& itemIds);

  std::vector<CatalogueCategory> categories_;
  std::map<std::string, CatalogueItem> items_;
};

}  // namespace vitrina::contenthost
