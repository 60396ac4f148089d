#include "profile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace ambrelon_convert {

namespace {

// Past this many forms, the rest are counted as one, so that memory stays
// bounded whatever the input.
constexpr std::size_t kMaxForms = 1000;
constexpr std::string_view kOtherForms = "(other forms)";

}  // namespace

void Profile::Add(std::string_view text, std::size_t line) { Count(ambrelon::DescribeForm(text, options_), line); }

void Profile::AddUnreadable(ambrelon::Unreadable why, std::size_t line) {
  Count("unreadable: " + std::string(ambrelon::Describe(why)), line);
}

void Profile::Count(std::string form, std::size_t line) {
  auto found = forms_.find(form);
  if (found == forms_.end()) {
    if (forms_.size() >= kMaxForms) form = kOtherForms;
    found = forms_.emplace(std::move(form), Seen{0, line, total_}).first;
  }
  ++found->second.count;
  ++total_;
}

void Profile::Print(Output& output) const {
  std::vector<std::pair<std::string_view, Seen>> rows(forms_.begin(), forms_.end());
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.second.count != b.second.count ? a.second.count > b.second.count : a.second.order < b.second.order;
  });
  std::size_t width = 4;
  for (const auto& row : rows) width = std::max(width, row.first.size());
  std::string text = "form" + std::string(width - 4, ' ') + "       count   share  first line\n";
  for (const auto& [form, seen] : rows) {
    char numbers[80];
    std::snprintf(numbers, sizeof numbers, "  %10zu  %5.1f%%  %zu\n", seen.count,
                  100.0 * double(seen.count) / double(total_), seen.first_line);
    text.append(form).append(width - form.size(), ' ').append(numbers);
  }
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
