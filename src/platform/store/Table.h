#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>

namespace vitrina::store {

// One column of a record's table: the column name and the member it maps to. The member's type
// decides how the value is stored: std::int32_t as an integer, std::string as text, DateTime as
// text in the store's form.
template <typename Record, typename Member>
struct Column {
  constexpr Column(const char* columnName, Member Record::*recordMember, bool isPrimaryKey = false)
      : name(columnName), member(recordMember), primaryKey(isPrimaryKey) {}

  const char* name;
  Member Record::*member;
  bool primaryKey;
};

// The column that is the table's primary key.
template <typename Record, typename Member>
constexpr Column<Record, Member> PrimaryKey(const char* name, Member Record::*member) {
  return Column<Record, Member>(name, member, true);
}

// A record declares its table once by specialising Table, and stays a plain struct:
//
//   template <>
//   struct store::Table<Rubric> {
//     static constexpr const char* name = "Rubric";
//     static constexpr auto columns = std::make_tuple(store::PrimaryKey("Id", &Rubric::Id),
//                                                     store::Column("Label", &Rubric::Label));
//     static constexpr std::array<const char*, 0> ignored{};  // optional
//   };
//
// `columns` lists the columns in property order, which is the column order of an insert; at most
// one of them is the primary key. `ignored` names members that are never read from or written to
// a column; a name may not be both a column and ignored. The names are the declaration's own
// literals, never outside input, since they go into statement texts.
template <typename Record>
struct Table;

template <typename Record>
concept Mapped = requires {
  { Table<Record>::name } -> std::convertible_to<const char*>;
  Table<Record>::columns;
};

namespace detail {

constexpr bool SameName(const char* a, const char* b) { return std::string_view(a) == std::string_view(b); }

template <typename Record>
constexpr std::size_t PrimaryKeyCount() {
  return std::apply([](const auto&... column) { return (std::size_t{0} + ... + (column.primaryKey ? 1 : 0)); },
                    Table<Record>::columns);
}

template <typename Record>
constexpr bool IgnoredNamesAreNotColumns() {
  if constexpr (requires { Table<Record>::ignored; }) {
    for (const char* ignored : Table<Record>::ignored) {
      const bool clash = std::apply([&](const auto&... column) { return (false || ... || SameName(column.name, ignored)); },
                                    Table<Record>::columns);
      if (clash) return false;
    }
  }
  return true;
}

}  // namespace detail

// What the mapping layer derives from a declaration.
template <Mapped Record>
struct TableInfo {
  static_assert(detail::PrimaryKeyCount<Record>() <= 1, "a table has at most one primary key");
  static_assert(detail::IgnoredNamesAreNotColumns<Record>(), "an ignored member is also declared as a column");

  static constexpr std::size_t columnCount = std::tuple_size_v<std::decay_t<decltype(Table<Record>::columns)>>;
  static constexpr bool hasPrimaryKey = detail::PrimaryKeyCount<Record>() == 1;

  // Calls fn(column) for each column in declaration order.
  template <typename Fn>
  static constexpr void ForEachColumn(Fn&& fn) {
    std::apply([&](const auto&... column) { (fn(column), ...); }, Table<Record>::columns);
  }

  static std::string QuotedName(const char* name) { return std::string("\"") + name + "\""; }

  static std::string PrimaryKeyName() {
    static_assert(hasPrimaryKey, "the record's table declares no primary key");
    std::string key;
    ForEachColumn([&](const auto& column) {
      if (column.primaryKey) key = column.name;
    });
    return key;
  }

  // "insert {3} into \"{0}\"({1}) values ({2})": {0} the table, {1} the quoted column names
  // joined by ",", {2} one "?" per column joined by ",", {3} the conflict clause.
  static std::string InsertSql(std::string_view conflict) {
    std::string names;
    std::string marks;
    ForEachColumn([&](const auto& column) {
      if (!names.empty()) {
        names += ",";
        marks += ",";
      }
      names += QuotedName(column.name);
      marks += "?";
    });
    return "insert " + std::string(conflict) + " into " + QuotedName(Table<Record>::name) + "(" + names + ") values (" +
           marks + ")";
  }

  static std::string GetByKeySql() {
    return "select * from " + QuotedName(Table<Record>::name) + " where " + QuotedName(PrimaryKeyName().c_str()) + " = ?";
  }

  static std::string DeleteByKeySql() {
    return "delete from " + QuotedName(Table<Record>::name) + " where " + QuotedName(PrimaryKeyName().c_str()) + " = ?";
  }
};

}  // namespace vitrina::store
