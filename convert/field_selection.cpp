/*
 * Parses a list such as "2,5-7,name" into field choices, and turns those into a table, indexed by
 * field number, of which fields are chosen and which a record must have. The constructor enters
 * numbers and ranges. Names have no number until ChooseNames finds them in a header, so it must
 * run before fields chosen by name count. Both fill the table through Choose.
 */
#include "field_selection.h"

#include <algorithm>

#include "messages.h"
#include "records.h"

namespace ambrelon_convert {

namespace {

using ambrelon::faces::Quoted;

// A field number of up to six digits, from 1; 0 when it is none.
std::size_t FieldNumber(std::string_view digits) {
  // The length limit keeps the sum below from overflowing and bounds the table that Choose grows.
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return 0;
  }
  std::size_t number = 0;
  for (const char digit : digits) number = number * 10 + std::size_t(digit - '0');
  return number;
}

}  // namespace

std::string ParseFieldList(std::string_view list, std::vector<FieldChoice>& fields) {
  // Running while start equals the size gives an empty list, or the end of "2,", one last empty
  // item, which is refused.
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view item = TrimBlanks(list.substr(start, comma - start));
    start = comma + 1;
    const std::size_t dash = item.find('-');
    // Only digits and dashes make a number or range: "2a" is a name, and a header name such as
    // "2024" cannot be chosen by name.
    const bool numeric = !item.empty() && item.find_first_not_of("0123456789-") == std::string_view::npos;
    if (item.empty()) return "invalid field \"\" in " + Quoted(list) + "; fields are numbered from 1";
    if (!numeric) {
      fields.push_back(FieldChoice{std::string(item), 0});
      continue;
    }
    if (dash == std::string_view::npos) {
      const std::size_t number = FieldNumber(item);
      if (number == 0) return "invalid field " + Quoted(item) + " in " + Quoted(list) + "; fields are numbered from 1";
      fields.push_back(FieldChoice{{}, number});
      continue;
    }
    // Split at the first dash, so "1-2-3" leaves "2-3" as its end, which FieldNumber refuses.
    const std::string_view from = item.substr(0, dash), to = item.substr(dash + 1);
    const std::size_t first = from.empty() ? 1 : FieldNumber(from);
    const std::size_t last = to.empty() ? FieldChoice::kToTheEnd : FieldNumber(to);
    if (first == 0 || last == 0 || (from.empty() && to.empty())) {
      return "invalid range " + Quoted(item) + " in " + Quoted(list) + "; fields are numbered from 1";
    }
    if (last < first) return "decreasing range " + Quoted(item) + " in " + Quoted(list);
    fields.push_back(FieldChoice{{}, first, last});
  }
  return {};
}

FieldSelection::FieldSelection(const std::vector<FieldChoice>& choices) {
  for (const FieldChoice& field : choices) {
    if (field.number == 0) continue;
    // A range needs its first field; a record may end before the rest.
    Choose(field.number, kRequired);
    if (field.last == FieldChoice::kToTheEnd) {
      open_from_ = open_from_ == 0 ? field.number : std::min(open_from_, field.number);
    } else {
      for (std::size_t number = field.number + 1; number <= field.last; ++number) Choose(number, kIfPresent);
    }
  }
  // A range to the last field holds the numbered fields past its first
  // too ("5,3-": 4).
  for (std::size_t number = open_from_; open_from_ != 0 && number < table_.size(); ++number) Choose(number, kIfPresent);
}

const FieldChoice* FieldSelection::ChooseNames(const std::vector<FieldChoice>& choices,
                                               const std::vector<std::string>& names) {
  for (const FieldChoice& wanted : choices) {
    if (wanted.number != 0) continue;
    const auto found = std::find(names.begin(), names.end(), wanted.name);
    // The result points into choices, which must outlive it.
    if (found == names.end()) return &wanted;
    Choose(std::size_t(found - names.begin()) + 1, kRequired);
  }
  return nullptr;
}

void FieldSelection::Choose(std::size_t number, How how) {
  if (table_.size() <= number) table_.resize(number + 1, kNot);
  // Overlapping choices keep the greater How, so their order in the list does not matter.
  table_[number] = std::max(table_[number], how);
}

// An open range counts only as far as the table reaches: "3-" alone gives 1.
std::size_t FieldSelection::Count() const {
  return std::size_t(std::count_if(table_.begin(), table_.end(), [](How how) { return how != kNot; }));
}

std::string FieldSelection::Missing(std::size_t fields) const {
  std::string missing;
  for (std::size_t n = fields + 1; n < table_.size(); ++n) {
    // With "2-4", a record of one field lacks "2", and one of two fields lacks nothing.
    if (table_[n] == kRequired) missing.append(missing.empty() ? "" : ", ").append(std::to_string(n));
  }
  return missing;
}

}  // namespace ambrelon_convert
