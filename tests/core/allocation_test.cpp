// Converting allocates nothing once the converter is built: every
// operator new of this program is counted, and conversions with and
// without each reading option, under every locale and into every locale,
// must add none.
#include <gtest/gtest.h>

#include <ambrelon/convert.h>
#include <ambrelon/locale.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace ambrelon {
namespace {

// The allocations that work makes.
template <class Work>
long AllocationsOf(Work work) {
  allocations = 0;
  counting = true;
  work();
  counting = false;
  return allocations.load();
}

// Texts of every kind the readings tell apart: the common shapes, other
// locales' forms with their blanks and digits, dates, zones, fractions,
// compact digits, words no reading knows, bytes that are no UTF-8, and
// texts longer than any locale's.
std::vector<std::string> Texts() {
  std::vector<std::string> texts = {
      "8:05 pm", "20:05:07", "08:05:07.123456", "8:05:07 p. m.", "8:05:07\u00a0p.\u00a0m.", "8:05:07 p.m.",
      "12:00 noon", "midnight", "오후 8:05", "오후 8:05:07", "午後8:05", "٨:٠٥ م", "٨:٠٥ xyz",
      "٨:٠٥:٠٧ in a while", "२०:०५", "8:05 in the evening", "8:05 ip.", "8:05 em", "2nd", "13:05 am", "24:00:00",
      "8::30", "1:2:3:4", "8", "0830", "083000.25", "8h30", "8.30 pm", "T0830", "20:00Z", "8:05 PM +02:00",
      "2024-03-01 20:00", "2024-03-01T08:05:07Z", "3/1/2024 8:00 PM", "Fri, 1 Mar 2024 20:00", "1 марта 2024 8:05",
      "2024-03-01", "Jul  1 09:00:55", "[Sun Dec 04 04:47:44 2005]", "8:23 AM, Jul 9", "2024-03-01 01:30+02:00",
      "2024-02-30 8:00", "at 7:30 pm", "午前6時13分", "23:00 ET", "2024-12-31 24:00", "", "   ", "\t8:05 pm\r", "8:05 xyz", "8:05\xc0\xa0pm", "\xe5\x8d\x88 8:05"};
  texts.emplace_back(200, '8');
  texts.push_back(std::string(170, 'x').append(" 8:05"));
  return texts;
}

// A locale's own times, as it writes them on both clocks, appended.
void AddTimesOf(Locale locale, std::vector<std::string>& texts) {
  const TimeOfDay evening = *TimeOfDay::FromFields(20, 5, 7), noon = *TimeOfDay::FromFields(12, 0);
  for (const Clock clock : {Clock::k12Hour, Clock::k24Hour}) {
    TimeFormat format{clock, Fields::kHourMinuteSecond, true};
    format.locale = locale;
    texts.emplace_back(FormatTime(evening, format).view());
    format.fields = Fields::kHourMinute;
    texts.emplace_back(FormatTime(noon, format).view());
  }
}

// The reading options: the default, and each option changed alone.
std::vector<ReadOptions> EveryOption() {
  std::vector<ReadOptions> every(8);
  every[1].reading = Reading::kProgram;
  every[2].separator = ".";
  every[3].separator = "h";
  every[4].zones = ZonePolicy::kKeep;
  every[5].zones = ZonePolicy::kDrop;
  every[6].compact = true;
  every[7].dates = DatePolicy::kKeep;
  ReadOptions all;
  all.zones = ZonePolicy::kDrop;
  all.compact = true;
  all.dates = DatePolicy::kDrop;
  every.push_back(all);
  // Dates read for their meaning, in a given order, a year for those with
  // none, and moved to UTC.
  ReadOptions dated;
  dated.dates = DatePolicy::kIso;
  dated.date_order = DateOrder::kMonthDayYear;
  dated.year = 2024;
  every.push_back(dated);
  dated.zones = ZonePolicy::kUtc;
  every.push_back(dated);
  return every;
}

// The formats: each clock, field count, hour width and fraction.
std::vector<TimeFormat> EveryFormat() {
  std::vector<TimeFormat> every;
  for (const Clock clock : {Clock::k12Hour, Clock::k24Hour}) {
    for (const Fields fields : {Fields::kHour, Fields::kHourMinute, Fields::kHourMinuteSecond}) {
      for (const bool short_hour : {false, true}) {
        every.push_back({clock, fields, short_hour, 0});
        every.push_back({clock, fields, short_hour, 3});
      }
    }
  }
  return every;
}

// Each text through each way of converting, after the converter is built.
void ConvertAll(const TimeConverter& converter, const std::vector<std::string>& texts, ShapeMemo& memo,
                long& converted) {
  char out[TimeText::kCapacity];
  for (const std::string& text : texts) {
    converted += bool(converter.Convert(text));
    converted += converter.ConvertTo(out, sizeof out, text).status == ConvertStatus::kConverted;
    converted += converter.ConvertTo(out, sizeof out, text, memo).status == ConvertStatus::kConverted;
    converted += converter.ConvertTo(out, 4, text).status == ConvertStatus::kConverted;  // cut short
    converted += bool(ConvertTime(text, converter.format(), converter.options()));
    converted += ConvertTimeTo(out, sizeof out, text, converter.format(), converter.options()).status ==
                 ConvertStatus::kConverted;
    if (converter.pattern()) converted += bool(ConvertTime(text, *converter.pattern(), converter.options()));
  }
}

TEST(Allocations, NoneWhenConvertingWithAndWithoutEachOption) {
  std::vector<std::string> texts = Texts();
  for (const char* const tag : {"en", "ko", "ja", "es", "ar_EG", "fa", "bn", "zh_Hant_TW", "de", "sv"}) {
    AddTimesOf(*Locale::Find(tag), texts);
  }
  ShapeMemo memo;
  long converted = 0;
  for (const ReadOptions& options : EveryOption()) {
    for (const TimeFormat& format : EveryFormat()) {
      const TimeConverter converter(format, options);
      EXPECT_EQ(AllocationsOf([&] { ConvertAll(converter, texts, memo, converted); }), 0)
          << "separator " << options.separator << ", clock " << int(format.clock);
    }
    for (const char* const pattern : {"%H:%M", "%I:%M:%S %p", "at %-I.%M%p", "%T%z", "%a %e %B %Y %T"}) {
      const PatternReading read = ReadPattern(pattern);
      ASSERT_TRUE(read.pattern) << pattern;
      // A pattern that writes a date is for dates read for their meaning.
      if (read.pattern->WritesDate() && options.dates != DatePolicy::kIso) continue;
      const TimeConverter converter(*read.pattern, options);
      EXPECT_EQ(AllocationsOf([&] { ConvertAll(converter, texts, memo, converted); }), 0) << pattern;
    }
  }
  EXPECT_GT(converted, 0);
}

TEST(Allocations, NoneWhenReadingOrWritingInEachLocale) {
  ShapeMemo memo;
  long converted = 0;
  for (std::size_t i = 0; i < Locale::Count(); ++i) {
    const Locale locale = Locale::At(i);
    std::vector<std::string> texts = Texts();
    AddTimesOf(locale, texts);
    ReadOptions in_locale;
    in_locale.locale = locale;
    TimeFormat into_locale{Clock::k12Hour, Fields::kHourMinuteSecond, true};
    into_locale.locale = locale;
    const TimeConverter reading(TimeFormat{}, in_locale), writing(into_locale), both(into_locale, in_locale);
    for (const TimeConverter* converter : {&reading, &writing, &both}) {
      EXPECT_EQ(AllocationsOf([&] { ConvertAll(*converter, texts, memo, converted); }), 0) << locale.tag();
    }
  }
  EXPECT_GT(converted, 0);
}

}  // namespace
}  // namespace ambrelon
