#pragma once

#include <span>

namespace vitrina {

// The bytes of the empty catalogue database (the three tables, no rows), made at build time from
// assets/catalogue-schema.sql. A fresh install's catalogue file is a copy of them.
std::span<const unsigned char> CatalogueImage();

}  // namespace vitrina
