// The fields -k chooses, parsed once from their list as cut parses its
// own, then made, for each file, a table by number that its header's names
// complete: what a record's walk asks of a field is one load.
//
//   std::vector<FieldChoice> choices;
//   ParseFieldList("2-3,Start", choices);    // empty: no error
//   FieldSelection chosen(choices);           // 2 (required), 3 (if present)
//   chosen.ChooseNames(choices, {"Id", "Start"});  // null: 2 is Start too
//   chosen.Chosen(3);                         // true
//   chosen.Missing(1);                        // "2": what a one-field record lacks
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ambrelon_convert {

// A field to convert: by number from 1, or by the name a header gives it;
// or the fields of a range of numbers, of which a record must have the
// first ("2-4", "3-", "-2").
struct FieldChoice {
  std::string name;
  std::size_t number = 0;  // 0 for a name
  std::size_t last = number;

  static constexpr std::size_t kToTheEnd = std::size_t(-1);

  bool operator==(const FieldChoice&) const = default;
};

// "2,5", "2-4,7", "3-", "-2" or "Start,End", as cut takes field lists:
// fields by number from 1 (up to six digits), ranges of them, or names,
// each item with the blanks around it ignored. Appends the list's choices
// to fields; an error message, or empty.
std::string ParseFieldList(std::string_view list, std::vector<FieldChoice>& fields);

class FieldSelection {
 public:
  // How a field is chosen: kRequired when named alone or first of a
  // range, which a record without it is reported for; kIfPresent for the
  // rest of a range.
  enum How : unsigned char { kNot = 0, kIfPresent = 1, kRequired = 2 };

  FieldSelection() = default;
  // The numbered choices; names wait for a header.
  explicit FieldSelection(const std::vector<FieldChoice>& choices);

  // The named choices, found among a header's names as given (case and
  // all): the first not found, or null when all are.
  const FieldChoice* ChooseNames(const std::vector<FieldChoice>& choices, const std::vector<std::string>& names);

  bool Chosen(std::size_t number) const {
    return number < table_.size() ? table_[number] != kNot : open_from_ != 0 && number >= open_from_;
  }
  // Whether a field numbered past number may be chosen.
  bool ChosenAfter(std::size_t number) const { return open_from_ != 0 || number + 1 < table_.size(); }
  // Whether a range runs to the last field ("3-").
  bool ToTheEnd() const { return open_from_ != 0; }
  // The fields chosen, with none to the end.
  std::size_t Count() const;
  // The table by number from 0 (never chosen), up to the last numbered.
  const How* Table() const { return table_.data(); }
  std::size_t Numbers() const { return table_.size(); }

  // The required fields a record of fields fields lacks, "2, 7"; empty
  // when it lacks none.
  std::string Missing(std::size_t fields) const;

 private:
  void Choose(std::size_t number, How how);

  std::vector<How> table_;
  std::size_t open_from_ = 0;  // of a range to the last field, its first; else 0
};

}  // namespace ambrelon_convert
