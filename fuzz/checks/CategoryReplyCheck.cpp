/*
 * Parses and maps one input, takes the two expected exceptions as a pass, then compares each
 * category with its entry; an empty result means the contract held.
 */
#include "checks/CategoryReplyCheck.h"

#include <chrono>
#include <exception>
#include <stdexcept>
#include <vector>

#include "catalogue/wire/ContentMapping.h"
#include "catalogue/wire/RubricApiResponse.h"
#include "platform/net/JsonMapping.h"
#include "platform/store/DateTime.h"

namespace vitrina::fuzz {

std::string CategoryReplyCheck::Run(std::string_view input) {
  RubricApiResponse reply;
  std::vector<Rubric> rubrics;
  try {
    reply = net::FromJson<RubricApiResponse>(input);
    rubrics = MapRubrics(reply);
  } catch (const net::JsonMappingError&) {
    return "";
  } catch (const std::invalid_argument&) {
    return "";
  } catch (const std::exception& error) {
    // Has to stay the last handler: std::invalid_argument derives from std::exception and would be
    // reported here.
    return std::string("an unexpected failure: ") + error.what();
  }
  // An absent list counts as zero entries, so the loop never dereferences it.
  const std::size_t listed = reply.data.data ? reply.data.data->size() : 0;
  if (rubrics.size() != listed) return std::to_string(rubrics.size()) + " categories of " + std::to_string(listed) + " entries";
  for (std::size_t i = 0; i < listed; ++i) {
    const Rubric& rubric = rubrics[i];
    if (rubric.Label != (*reply.data.data)[i].rub_label) return "category " + std::to_string(i) + " lost its label";
    const std::string stored = store::FormatDateTime(rubric.UpdateDate);
    // Text that fails to parse compares unequal too. The floor goes towards the past: half a
    // second before the epoch must read back as -1 s, not 0.
    if (store::ParseDateTime(stored) != std::chrono::floor<std::chrono::seconds>(rubric.UpdateDate)) {
      return "the date of category " + std::to_string(i) + " does not read back from its stored text \"" + stored + "\"";
    }
  }
  return "";
}

}  // namespace vitrina::fuzz
