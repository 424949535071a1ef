/*
 * Picks a country's service descriptor from the document and returns a copy. "PL" gives data->PL,
 * while "pl" or "DE" falls through to FR.
 */
#include "account/ServicesResponse.h"

namespace vitrina {

std::optional<QuorService> ServicesResponse::GetCountryService(const std::optional<std::string>& country) const {
  if (!data) return std::nullopt;
  if (!country) return data->FR;
  if (*country == "PL") return data->PL;
  if (*country == "BR") return data->BR;
  if (*country == "MX") return data->MX;
  if (*country == "AR") return data->AR;
  if (*country == "ES") return data->ES;
  return data->FR;
}

}  // namespace vitrina
