// Field mode's fast way: a run of records whose chosen fields hold plain
// times, or none where a record ends before them, converted and written
// whole into the output's room. The run stops at any other record, which
// the general way then reads and reports: one with an unreadable time, a
// chosen field it lacks, quotes that are not simple, or more than the
// room left.
//
//   OutputRun out(output);
//   const FieldRunEnd run = ConvertFieldRun<false>(begin, end, syntax, selection, memo, out);
//   out.Commit();
//   output.Append({run.copied, run.stop - run.copied});  // run.stop: the general way's first record
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "always_inline.h"
#include "byte_masks.h"
#include "conversion_memo.h"
#include "field_selection.h"
#include "output.h"
#include "padded_run.h"
#include "records.h"

namespace ambrelon_convert {

// Copies [from, to) of a PaddedRun to out in steps of 16 bytes, which the
// run's padding and the room given allow; the end of the copy.
AMBRELON_CONVERT_ALWAYS_INLINE char* CopyInSteps(char* out, const char* from, const char* to) {
  const std::size_t size = std::size_t(to - from);
  std::memcpy(out, from, 16);  // most pieces are short
  for (std::size_t done = 16; done < size; done += 16) std::memcpy(out + done, from + done, 16);
  return out + size;
}

// The stops a record's scan ends a field at (LFs and, in CSV, quotes)
// among the 16 bytes at at, and the delimiters before the first of them.
struct FieldMasks {
  const char* at;
  std::uint32_t delimiters, stops;

  AMBRELON_CONVERT_ALWAYS_INLINE static FieldMasks At(const StopsAndCounted& scan, const char* at) {
    const ByteMasks masks = scan.Masks16(at);
    return {at, masks.first != 0 ? masks.second & ((masks.first & -masks.first) - 1) : masks.second, masks.first};
  }
};

// The first stop at or past from: a run ends in an LF.
AMBRELON_CONVERT_ALWAYS_INLINE const char* NextStop(const StopsAndCounted& scan, const char* from) {
  std::uint32_t stops;
  for (; (stops = scan.Masks16(from).first) == 0; from += 16) {
  }
  return from + std::countr_zero(stops);
}

// Where a run stopped: at the first record the general way must take, or
// the run's end; the input is written out up to copied, and what follows
// up to stop is for the caller to append. Of the records converted, the
// times that were not missing.
struct FieldRunEnd {
  const char* stop;
  const char* copied;
  std::size_t records, converted;
};

// Text before a converted field and a record's end are written in this
// room at least; a record that needs more goes the general way.
inline constexpr std::size_t kRecordRoom = std::size_t(1) << 14;

// Converts the records of the padded run of lines [begin, end) into out,
// up to the first the general way must take, telling the memo of their
// texts. The selection has no range to the last field, and a time
// written never needs quotes. With kOneChosen, one field is chosen, the
// last of those numbered.
// Every way out of the loop over a record's fields sets its line end, which
// GCC cannot always see where this is taken in: no store is spent on it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
template <bool kOneChosen>
AMBRELON_CONVERT_ALWAYS_INLINE FieldRunEnd ConvertFieldRun(const char* begin, const char* end, RecordSyntax syntax,
                                                           const FieldSelection& selection, ConversionMemo& memo,
                                                           OutputRun& out) {
  // What the loop reads is held in locals, which the bytes it writes cannot
  // change.
  const char delimiter = syntax.delimiter;
  const StopsAndCounted scan('\n', syntax.csv ? '"' : '\n', delimiter);  // in CSV, a quote stops a scan too
  const FieldSelection::How* const table = selection.Table();
  const std::size_t numbers = selection.Numbers();  // the last chosen one, and 1
  const std::size_t chosen = kOneChosen ? 1 : selection.Count();
  memo.RunFrom(0);
  std::size_t records = 0, missing = 0;
  // Missing times are few: counted as they come, and those of a record
  // left to the general way, which counts its own, taken back.
  const char* missing_record = nullptr;  // the record of the last one
  std::size_t missing_before = 0;        // the count before that record's first
  // Records are written in the run's room, each after the one before; the
  // one that would outgrow it ends the run, and the general way makes more.
  char* at = out.Room(kRecordRoom);
  // Where the text before a field and its time must end.
  const std::uintptr_t fits = std::uintptr_t(out.Limit()) - 16 - ambrelon::TimeText::kCapacity;
  const char* copied = begin;
  const char* record = begin;
  while (record < end) {
    // What is written of the record counts once all of it has gone well.
    const char* const record_copied = copied;
    // The field [from, to), written after the text not yet copied; false
    // when the record must go the general way.
    const auto convert = [&](const char* from, const char* to) {
      if (std::uintptr_t(at) + std::size_t(from - copied) > fits) return false;
      const MemoResult result = memo.ConvertPaddedOnce(CopyInSteps(at, copied, from),
                                                       std::string_view(from, std::size_t(to - from)), records * chosen);
      if (result.status != ambrelon::ConvertStatus::kConverted) [[unlikely]] {
        if (result.status == ambrelon::ConvertStatus::kUnreadable) return false;
        if (missing_record != record) {
          missing_record = record;
          missing_before = missing;
        }
        ++missing;
      }
      at = result.end;
      copied = to;
      return true;
    };
    // The fields in turn, each ended by a delimiter, the record's end or,
    // in CSV, its closing quote.
    const char* field = record;
    std::size_t number = 1;
    FieldMasks masks = FieldMasks::At(scan, record);
    const char* newline;  // the record's LF; null when it goes the general way
    for (;;) {
      const char* content = field;  // the field without its quotes
      const char* field_end;        // and its end
      const char* next = nullptr;   // where the next field starts, if one does
      if (masks.delimiters != 0) {
        field_end = masks.at + std::countr_zero(masks.delimiters);
        masks.delimiters &= masks.delimiters - 1;
        next = field_end + 1;
      } else if (masks.stops == 0) {
        masks = FieldMasks::At(scan, masks.at + 16);
        continue;
      } else if (const char* const stop = masks.at + std::countr_zero(masks.stops); *stop == '\n') {
        newline = stop;
        field_end = newline - (newline[-1] == '\r');  // the byte before a run is no CR
      } else {
        // A quote, simple when it opens its field and closes it before a
        // delimiter or the record's end, with no LF or quote between.
        const char* const closing = stop == field ? NextStop(scan, stop + 1) : stop;
        const char after = closing[1];
        if (closing == stop || *closing != '"' ||
            (after != delimiter && after != '\n' && !(after == '\r' && closing[2] == '\n'))) {
          newline = nullptr;
          break;
        }
        content = field + 1;
        field_end = closing;
        if (after == delimiter) {
          next = closing + 2;
          masks = FieldMasks::At(scan, next);
        } else {
          newline = closing + 1 + (after == '\r');
        }
      }
      if (number + 1 == numbers && next != nullptr) {
        // The last chosen field: after it only the record's end is looked
        // for, unless a quote comes first. Found before the field is
        // converted, so that little is kept across the conversion.
        if (const char* const stop = NextStop(scan, next); *stop == '\n') {
          newline = convert(content, field_end) ? stop : nullptr;
          break;
        }
      }
      if ((kOneChosen ? number + 1 == numbers : number < numbers && table[number] != FieldSelection::kNot) &&
          !convert(content, field_end)) {
        newline = nullptr;
        break;
      }
      if (next == nullptr) {
        // A chosen field past the record's last is missing, which the
        // general way reports.
        if (number + 1 < numbers) newline = nullptr;
        break;
      }
      field = next;
      ++number;
    }
    if (newline == nullptr) {
      if (missing_record == record) missing = missing_before;
      copied = record_copied;
      break;
    }
    out.Advance(at);
    ++records;
    record = newline + 1;
  }
  memo.Passed(records * chosen);
  return {record, copied, records, records * chosen - missing};
}
#pragma GCC diagnostic pop

}  // namespace ambrelon_convert
