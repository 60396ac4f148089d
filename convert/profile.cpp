/*
 * Tallies texts by the form they are written in and prints the tallies as a table. Each added text
 * or refusal raises one form's count and the shared total, from which the shares are worked out; a
 * text with a date shape also adds to that shape's refusals by order. Printing sorts views of the
 * two maps and changes neither. The end of a run closes the converter's output before the table is
 * written.
 */
#include "profile.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace ambrelon_convert {

namespace {

// Past this many forms, the rest are counted as one, so that memory stays
// bounded whatever the input.
constexpr std::size_t kMaxForms = 1000;
constexpr std::string_view kOtherForms = "(other forms)";
constexpr std::string_view kOtherDateShapes = "(other date shapes)";

// The orders as a profile names them, in the order it lists them.
struct OrderName {
  ambrelon::DateOrder order;
  std::string_view name;
};
constexpr OrderName kOrderNames[] = {{ambrelon::DateOrder::kDayMonthYear, "day first"},
                                     {ambrelon::DateOrder::kMonthDayYear, "month first"},
                                     {ambrelon::DateOrder::kYearMonthDay, "year first"}};

// The mask bit for an order, as in the orders and refusing masks: an order of value 2 gives 4.
constexpr unsigned Bit(ambrelon::DateOrder order) { return 1u << unsigned(order); }

}  // namespace

void Profile::Add(std::string_view text, std::size_t line) {
  ambrelon::FormAndDateOrders described = ambrelon::DescribeFormAndDateOrders(text, options_);
  Count(std::move(described.form), line);
  if (!described.date_shape.empty()) CountOrders(std::move(described.date_shape), described.orders, described.refusing);
}

void Profile::AddUnreadable(ambrelon::Unreadable why, std::size_t line) {
  Count("unreadable: " + std::string(ambrelon::Describe(why)), line);
}

void Profile::Count(std::string form, std::size_t line) {
  auto found = forms_.find(form);
  if (found == forms_.end()) {
    // The 1001st distinct form is renamed here, and emplace then finds or makes the shared entry,
    // so the map holds at most 1001. That entry keeps the first line of the first form it took in.
    if (forms_.size() >= kMaxForms) form = kOtherForms;
    // The total before this text serves as the order: it grows with each count, so no two entries
    // share one.
    found = forms_.emplace(std::move(form), Seen{0, line, total_}).first;
  }
  ++found->second.count;
  ++total_;
}

void Profile::CountOrders(std::string shape, unsigned orders, unsigned refusing) {
  auto found = date_shapes_.find(shape);
  if (found == date_shapes_.end()) {
    if (date_shapes_.size() >= kMaxForms) shape = kOtherDateShapes;
    found = date_shapes_.emplace(std::move(shape), Refused{{}, 0, date_shapes_.size()}).first;
  }
  Refused& refused = found->second;
  refused.orders |= orders;
  // Adds 1 for an order that refuses this text and 0 for one that doesn't.
  for (const OrderName& name : kOrderNames) refused.by[unsigned(name.order)] += (refusing & Bit(name.order)) != 0;
}

// A line for each date shape, in the order they came.
void Profile::PrintOrders(std::string& text) const {
  // The rows point into the map, which must not change while they are in use.
  std::vector<std::pair<std::string_view, const Refused*>> rows;
  for (const auto& [shape, refused] : date_shapes_) rows.emplace_back(shape, &refused);
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second->order < b.second->order; });
  if (!rows.empty()) text.push_back('\n');
  for (const auto& [shape, refused] : rows) {
    text.append(shape).append(":");
    const char* joint = " ";
    for (const OrderName& name : kOrderNames) {
      if ((refused->orders & Bit(name.order)) == 0) continue;
      const std::size_t refusals = refused->by[unsigned(name.order)];
      text.append(joint).append(name.name).append(" refuses ").append(std::to_string(refusals));
      joint = ", ";
    }
    text.push_back('\n');
  }
}

void Profile::Print(Output& output) const {
  std::vector<std::pair<std::string_view, Seen>> rows(forms_.begin(), forms_.end());
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    // Largest count first; equal counts go by which form came first, so the result is fully
    // determined.
    return a.second.count != b.second.count ? a.second.count > b.second.count : a.second.order < b.second.order;
  });
  // The length of "form", so width - 4 below can't wrap around.
  std::size_t width = 4;
  for (const auto& row : rows) width = std::max(width, row.first.size());
  std::string text = "form" + std::string(width - 4, ' ') + "       count   share  first line\n";
  for (const auto& [form, seen] : rows) {
    char numbers[80];
    // The total is zero only when there are no rows, so this never divides by zero. The field
    // widths match the heading's spacing.
    std::snprintf(numbers, sizeof numbers, "  %10zu  %5.1f%%  %zu\n", seen.count,
                  100.0 * double(seen.count) / double(total_), seen.first_line);
    text.append(form).append(width - form.size(), ' ').append(numbers);
  }
  PrintOrders(text);
  output.Append(text);
}

int EndRun(Output& output, const Profile* profile, Diagnostics& diagnostics) {
  output.Close();
  if (profile != nullptr) {
    Output table;
    profile->Print(table);
    table.Close();
  }
  return diagnostics.Finish();
}

}  // namespace ambrelon_convert
