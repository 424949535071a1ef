#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/Video.h"
#include "catalogue/VideoJson.h"

namespace vitrina {

// Turning content list items into records. Pure functions of their arguments: they run on any
// thread (the refresh runs them on a worker while the reply arrives).

// `text` as a 32-bit decimal integer. Throws std::invalid_argument naming `what`.
std::int32_t ParseDecimalId(const std::string& text, std::string_view what);

// The video of the item at `position` of category `rubricId`'s reply, with its one link
// (rubricId, position); none when the item has fewer than three versions (it is skipped, and its
// position stays counted). The video's date is the later of the item's two dates (a date that
// does not parse counts as the minimum date); its stream is the third version's; its picture the
// first cover containing "/grey/800x452/", else the first containing "/grey/", else the first.
// Throws std::invalid_argument for an id that is not a 32-bit integer and std::runtime_error for
// a kept item without covers.
std::optional<Video> MapContentItem(const VideoJson& item, std::int32_t rubricId, std::int32_t position);

}  // namespace vitrina
