// Fields split at blanks: "9:05 pm" is two fields, or more where blanks
// run together, and the word after a time decides what the time is. A
// day period joins it; a lone a or p, which may be a word of its own,
// stays text, and makes a time it could turn (an hour of 1 to 12)
// unreadable.
//
//   FieldCursor cursor("bob 9:05  pm logout", RecordSyntax{' ', false});
//   // after the field "9:05":
//   const TimeAndWord time = JoinWordAfter(cursor, field, "9:05", options, joined);
//   // time.content "9:05 pm", time.raw "9:05  pm", time.fields 2; cursor past "pm"
#pragma once

#include <ambrelon/time.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "records.h"

namespace ambrelon_convert {

struct TimeAndWord {
  std::string_view content;  // the time, with its word after a blank when the word joins or refuses it
  std::string_view raw;      // as it stands in the record, up to the end of a word that joins
  std::size_t fields = 0;    // the fields past the time's that a joining word took, empty ones included
  bool refused = false;      // a lone letter made it unreadable
};

// The time of field, read from content, and the word after it, the next
// field that is not empty, which cursor stands before: moved past it
// when it joins. A content joined is held in joined.
TimeAndWord JoinWordAfter(FieldCursor& cursor, const Field& field, std::string_view content,
                          const ambrelon::ReadOptions& options, std::string& joined);

// With ReadOptions::dates, the time and the date fields just before it
// in before (the record's text since what was written), and ctime's
// year, the next field, after it where year_after allows, when the
// reading takes them as the time's date: cursor moved past the year; the
// content joined held in joined. The time as it was when they are none.
//   "Jul  1 09:00:55 host", the time "09:00:55": "Jul  1 09:00:55"
//   "[Sun Dec 04 04:47:44 2005] x", the time "04:47:44": "[Sun Dec 04 04:47:44 2005]"
TimeAndWord JoinDateAround(FieldCursor& cursor, std::string_view before, const TimeAndWord& time,
                           const ambrelon::ReadOptions& options, bool year_after, std::string& joined);

// A , ; ] or ) that ends an unquoted field, which the time leaves in
// place: "04:30:30," reads as "04:30:30". The field as it was when none.
Field WithoutTrailingMark(const Field& field);

}  // namespace ambrelon_convert
