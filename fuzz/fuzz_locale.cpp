// The locale readings and writing on any text: no text makes them fail,
// a date before a time leaves the time as it reads alone, the one-pass
// reading of other locales' common shapes gives what the
// general reading gives, the reading through skeletons gives what the
// one-pass reading gives whatever came before, and every time a locale writes reads back as
// that time.
#include <ambrelon/convert.h>
#include <ambrelon/locale.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "date_prefix.h"
#include "fuzz_check.h"
#include "locale_data.h"
#include "locale_reading.h"
#include "locale_shape.h"
#include "shape_memo.h"

using namespace ambrelon;

namespace {

// Whether a pattern places a 12-hour hour: a day period outside its quotes.
// A few of CLDR's 12-hour patterns have none, and no reader can place them.
bool HasDayPeriod(std::string_view pattern) {
  bool quoted = false;
  for (char c : pattern) {
    if (c == '\'') quoted = !quoted;
    if (!quoted && (c == 'a' || c == 'b' || c == 'B')) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  const Locale locale = Locale::At((std::size_t(data[0]) << 8 | data[1]) % Locale::Count());
  const std::string_view text(reinterpret_cast<const char*>(data) + 6, size - 6);

  // Any text, read in the locale and with none: a time that reads back
  // from its plain rendering, a blank, or a refusal that names its reason.
  ReadOptions in_locale;
  in_locale.locale = locale;
  for (const ReadOptions& options : {ReadOptions{}, in_locale}) {
    const TimeReading read = ReadTime(text, options);
    if (read.time) {
      const TimeText plain = FormatTime(*read.time, {Clock::k24Hour, Fields::kHourMinuteSecond, false, 9});
      FUZZ_CHECK(ParseTime(plain.view()) == read.time);
    } else {
      FUZZ_CHECK(read.blank || read.why != Unreadable::kNotATime);
    }
  }

  // With dates, the locale's names too: a date found lies at the start of
  // the text, and the time after it is what the text there reads as.
  ReadOptions dated = in_locale;
  dated.dates = DatePolicy::kKeep;
  if (const TimeReading read = ReadTime(text, dated); read.time && !read.before_time.empty()) {
    FUZZ_CHECK(read.before_time.data() >= text.data() &&
               read.before_time.data() + read.before_time.size() <= text.data() + text.size());
    // The time ends where the date's text after it begins (ctime's year).
    const char* const time_end = read.after_time.empty() ? text.data() + text.size() : read.after_time.data();
    const char* const time_at = read.before_time.data() + read.before_time.size();
    const std::string_view after(time_at, std::size_t(time_end - time_at));
    const bool iso_t = read.before_time.back() == 'T' || read.before_time.back() == 't';
    std::string time_text(iso_t ? std::string_view(after.data() - 1, after.size() + 1) : after);
    // DB2's clock after its date has dots for colons.
    if (detail::ReadDatePrefix(std::string_view(read.before_time.data(), std::size_t(time_end - read.before_time.data())),
                               in_locale.locale)
            .dotted_clock) {
      time_text[2] = time_text[5] = ':';
    }
    // An hour alone after a date is read as --compact reads it alone;
    // milliseconds after a colon as --date reads them.
    ReadOptions alone = in_locale;
    alone.compact = ReadTime(time_text, in_locale).why == Unreadable::kBareNumber;
    if (!ReadTime(time_text, alone).time) alone.dates = DatePolicy::kKeep;
    FUZZ_CHECK(ReadTime(time_text, alone).time == read.time);
  }

  if (detail::PlainTime fast; detail::ReadAnyLocaleShape(text, fast)) {
    const TimeReading general = detail::ReadTimeInAnyLocale(text);
    FUZZ_CHECK(general.time == TimeOfDay::FromFields(int(fast.hour), int(fast.Minute()), int(fast.Second())));
  }

  // Through the skeletons of the inputs before, the text and the text with
  // its digits of any system changed: most often one skeleton.
  static ShapeMemo memo;
  std::string changed(text);
  for (char& c : changed) {
    const unsigned byte = static_cast<unsigned char>(c);
    if (byte - '0' <= 9) c = char('0' + (byte - '0' + data[5]) % 10);
    if (byte >= 0x80 && byte < 0xC0) c = char((byte & 0xF0) | ((byte + data[5]) & 0x0F));
  }
  for (const std::string_view either : {text, std::string_view(changed)}) {
    FUZZ_CHECK(detail::LocaleShapeMemo::Read(&memo, either).bits == detail::ReadAnyLocaleShape(either).bits);
  }

  // A time built from the input's bytes, written by the locale in each
  // clock, hour width and field count, reads back in the locale as that
  // time with the fields written.
  const std::optional<TimeOfDay> built = TimeOfDay::FromFields(data[2] % 24, data[3] % 60, data[4] % 60);
  for (int form = 0; form < 12 && built; ++form) {
    TimeFormat format{form < 6 ? Clock::k12Hour : Clock::k24Hour, Fields(form % 3 + 1), form % 6 < 3};
    format.locale = locale;
    const TimeText written = FormatTime(*built, format);
    FUZZ_CHECK(!written.empty() && written.size() < TimeText::kCapacity);
    const std::optional<TimeOfDay> back = ParseTime(written.view(), in_locale);
    const int fields = form % 3 + 1;
    if (fields == 1) continue;  // an hour alone may be read as digits
    const detail::LocaleTables& tables = detail::kLocaleTables;
    const std::string_view pattern = tables.Text(
        tables.locales[locale.index()].forms->patterns[detail::WrittenPattern(form < 6, form % 6 < 3, fields)]);
    if (form < 6 && !HasDayPeriod(pattern)) continue;
    const std::optional<TimeOfDay> shown = TimeOfDay::FromFields(built->hour(), built->minute(),
                                                                 fields == 3 ? built->second() : 0);
    FUZZ_CHECK(back == shown);
  }
  return 0;
}
