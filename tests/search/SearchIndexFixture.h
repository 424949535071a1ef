#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/bootstrap/BBDD.h"
#include "catalogue/store/Video.h"
#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "search/SearchIndex.h"
#include "support/CatalogueStore.h"
#include "support/StoredSettings.h"
#include "support/TempDir.h"

namespace vitrina::testing {

// A runtime with a catalogue store and a SearchIndex in a temporary data folder, and the means to
// wait for the index's upkeep and answers through the frame loop.
class SearchIndexTest : public ::testing::Test {
 protected:
  SearchIndexTest() {
    UseStoredSettings(runtime, dir.path());
    runtime.screen().Load([this](engine::Screen& screen) {
      AddCatalogueStore(screen);
      index = &screen.CreateRoot("SearchIndex").AddComponent<SearchIndex>();
    });
    store = BBDD::Instance();
    index->onUpkeepEnded.Subscribe([this](bool upToDate) { lastUpkeep = upToDate; });
  }

  // Steps frames, waiting for the workers' completions in between, until `done` holds; fails the
  // test after two minutes, which no upkeep of these catalogues takes even on a loaded machine.
  template <typename Done>
  void StepUntil(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done()) {
      ASSERT_LT(std::chrono::steady_clock::now(), until) << "timed out";
      runtime.mainThread().WaitForPost(std::chrono::milliseconds(20));
      runtime.Step();
    }
  }

  // Saves videos into the catalogue in one transaction, as a refresh does.
  void Save(const std::vector<Video>& videos) {
    store->BeginTransaction();
    for (const Video& video : videos) store->InsertOrUpdate(video);
    store->Commit();
  }

  // Runs one upkeep to its end; returns whether it left the index up to date.
  bool Upkeep() {
    lastUpkeep.reset();
    index->RequestUpkeep();
    StepUntil([this] { return lastUpkeep.has_value(); });
    return lastUpkeep.value_or(false);
  }

  // The ids the index answers for `text`, in order, and whether it had more.
  std::vector<std::int32_t> Find(const std::string& text, bool* more = nullptr) {
    std::optional<SearchResult> answer;
    index->Find(text, [&answer](const SearchResult& result) { answer = result; });
    StepUntil([&answer] { return answer.has_value(); });
    std::vector<std::int32_t> ids;
    if (!answer) return ids;
    for (const auto& video : answer->videos) ids.push_back(video->Id);
    if (more != nullptr) *more = answer->more;
    return ids;
  }

  TempDir dir;
  engine::Runtime runtime;
  SQLManager* store = nullptr;
  SearchIndex* index = nullptr;
  std::optional<bool> lastUpkeep;
};

}  // namespace vitrina::testing
