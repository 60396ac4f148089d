// The library for Python: whole columns converted in C++ with the GIL
// released, the elements read before and the results built after.
//
//   import ambrelon._ambrelon as core
//   core.convert(["8:00 pm", None], {"format": "3M", "zone": "keep"}, ())
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <datetime.h>

#include <ambrelon/answer.h>
#include <ambrelon/convert.h>
#include <ambrelon/form.h>
#include <ambrelon/version.h>

#include "settings.h"
#include "text_memo.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace py = pybind11;

namespace {

using namespace ambrelon;

using faces::Errors;
enum class Kind : std::uint8_t { kText, kMissing, kOther };

// A str as UTF-8 for a message: lone surrogates, which UTF-8 cannot hold,
// shown escaped.
std::string MessageText(py::handle text) {
  const auto utf8 = py::reinterpret_steal<py::bytes>(PyUnicode_AsEncodedString(text.ptr(), "utf-8", "backslashreplace"));
  if (!utf8) throw py::error_already_set();
  return utf8;
}

// An object's repr, cut after 80 characters (not bytes, so that no
// character is cut in two) for a message.
std::string ReprOf(py::handle object) {
  py::str shown = py::repr(object);
  if (py::len(shown) <= 80) return MessageText(shown);
  shown = shown[py::slice(0, 80, 1)];
  return MessageText(shown) + "...";
}

// An option's text as UTF-8. A str with a lone surrogate is no text: the
// option cannot take it, as any other value it does not know.
std::string OptionText(const std::string& name, py::handle text) {
  Py_ssize_t length = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &length);
  if (utf8 != nullptr) return std::string(utf8, std::size_t(length));
  if (!PyErr_ExceptionMatches(PyExc_UnicodeEncodeError)) throw py::error_already_set();
  PyErr_Clear();
  throw py::value_error(name + " must be valid text, not " + ReprOf(text) + " (a lone surrogate)");
}

// An option's value as the shared layer reads it: a str as it is, a bool
// as true or false, an int in decimal; None leaves the default.
std::string WordOf(const std::string& name, py::handle value) {
  if (py::isinstance<py::str>(value)) return OptionText(name, value);
  const std::string type = MessageText(py::type::handle_of(value).attr("__name__"));
  // A format is an answer or a pattern, both texts: 3 may mean "3" or not.
  if (name == "format") throw py::type_error("format must be a str, not " + type);
  if (py::isinstance<py::bool_>(value)) return value.cast<bool>() ? "true" : "false";
  if (py::isinstance<py::int_>(value)) return OptionText(name, py::str(value));
  throw py::type_error(name + " must be a str, an int or a bool, not " + type);
}

// The options of a call, read and checked by the shared layer for a
// function of this use. The separator's text is kept here, since
// ReadOptions only views it.
struct Options {
  Options(py::dict given, faces::Use use) {
    for (auto [key, value] : given) {
      if (value.is_none()) continue;
      const std::string name = OptionText("an option's name", py::str(key));
      const std::string error = faces::SetOption(settings, name, WordOf(name, value));
      if (!error.empty()) throw py::value_error(error);
    }
    const std::string error = faces::Finish(settings, use, faces::Face::kPython);
    if (!error.empty()) throw py::value_error(error);
    read = settings.Read();
  }
  Options(const Options&) = delete;

  faces::Settings settings;
  ReadOptions read;
};

// The items of a sequence, held for the call: a one-dimensional object
// array is read in place, a list through a tuple taken of it at once, so
// that another thread that changes the list changes nothing here, and
// anything else through PySequence_Fast.
struct Items {
  explicit Items(py::handle values) {
    if (py::isinstance<py::array>(values)) {
      py::array array = py::reinterpret_borrow<py::array>(values);
      if (array.ndim() == 1 && array.dtype().kind() == 'O' && array.strides(0) == py::ssize_t(sizeof(PyObject*))) {
        holder = array;
        size = std::size_t(array.shape(0));
        items = static_cast<PyObject**>(const_cast<void*>(array.data()));
        return;
      }
    }
    PyObject* fast = PyList_Check(values.ptr()) ? PyList_AsTuple(values.ptr())
                                                : PySequence_Fast(values.ptr(), "values must be a sequence");
    if (fast == nullptr) throw py::error_already_set();
    holder = py::reinterpret_steal<py::object>(fast);
    size = std::size_t(PySequence_Fast_GET_SIZE(fast));
    items = PySequence_Fast_ITEMS(fast);
  }
  py::object holder;
  std::size_t size;
  PyObject** items;
};

// A str with lone surrogates stands for no UTF-8 text: a lone byte that
// the reading refuses as not UTF-8.
constexpr std::string_view kNotUtf8 = "\xff";

// Columns go through in blocks of this many elements, so that the buffers
// stay small and warm, whatever the column's length.
constexpr std::size_t kBlock = 1024;

// A block's elements with a reference of their own, taken while the GIL is
// held: another thread may replace an array's elements while this one
// reads their texts without it.
class HeldBlock {
 public:
  HeldBlock(const Items& items, std::size_t first, std::size_t count) : count_(count) {
    for (std::size_t i = 0; i < count; ++i) {
      elements_[i] = items.items[first + i];
      Py_INCREF(elements_[i]);
    }
  }
  ~HeldBlock() {
    for (std::size_t i = 0; i < count_; ++i) Py_DECREF(elements_[i]);
  }
  HeldBlock(const HeldBlock&) = delete;
  HeldBlock& operator=(const HeldBlock&) = delete;

  PyObject* operator[](std::size_t i) const { return elements_[i]; }

 private:
  PyObject* elements_[kBlock];
  std::size_t count_;
};

// One element as a text, read while the GIL is held: a str is a text;
// None, NaN and the given missing values are missing; anything else is no
// text. The view stays valid while the element lives.
Kind ReadElement(PyObject* item, py::handle missing, std::string_view& text) {
  // Most texts are ASCII, held in the object itself.
  if (PyUnicode_CheckExact(item) && PyUnicode_IS_COMPACT_ASCII(item)) {
    text = std::string_view(static_cast<const char*>(PyUnicode_DATA(item)), std::size_t(PyUnicode_GET_LENGTH(item)));
    return Kind::kText;
  }
  text = {};
  if (PyUnicode_Check(item)) {
    Py_ssize_t length = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(item, &length);
    if (utf8 == nullptr) {
      PyErr_Clear();  // lone surrogates: text, but no UTF-8, so no time
      text = kNotUtf8;
    } else {
      text = std::string_view(utf8, std::size_t(length));
    }
    return Kind::kText;
  }
  if (item == Py_None || (PyFloat_Check(item) && std::isnan(PyFloat_AS_DOUBLE(item)))) return Kind::kMissing;
  for (py::handle value : missing) {
    if (item == value.ptr()) return Kind::kMissing;
  }
  return Kind::kOther;
}

// ReadTime, but a text longer than any face reads is too long.
TimeReading ReadWithin(std::string_view text, const ReadOptions& read) {
  if (text.size() <= faces::kLongestText) return ReadTime(text, read);
  TimeReading too_long;
  too_long.why = Unreadable::kTooLong;
  return too_long;
}

// Where an element stands, as pandas says it: " at position 3, index
// label 'b'" (the label where the caller gives an index), nothing for a
// value converted alone.
struct Where {
  bool alone = false;
  py::object labels = py::none();

  std::string Of(std::size_t position) const {
    if (alone) return {};
    std::string where = " at position " + std::to_string(position);
    if (!labels.is_none()) {
      where += ", index label " + ReprOf(labels[py::int_(position)]);
    }
    return where;
  }
};

// The element is shown as its text, or by its repr where it has lone
// surrogates, which no UTF-8 text can show.
[[noreturn]] void RaiseUnreadable(PyObject* item, std::string_view text, const Where& where, std::size_t position,
                                  const ReadOptions& read, Unreadable why) {
  const std::string shown = text.data() == kNotUtf8.data() ? ReprOf(item) : faces::Quoted(text);
  throw py::value_error("unreadable time " + shown + where.Of(position) + " (" +
                        faces::Reason(text, read, why, faces::Face::kPython) + ")");
}

[[noreturn]] void RaiseNoText(PyObject* item, const Where& where, std::size_t position) {
  throw py::type_error("the element" + where.Of(position) + " is " + std::string(Describe(Unreadable::kNotText)) +
                       ": " + ReprOf(item));
}

// Converted strs remembered by their texts, in the memo every face shares,
// as pandas' to_datetime(cache=True) remembers dates. Its references are
// borrowed: it lives no longer than the array that holds them. A quarter
// as many slots as the column has texts, from 2^8 to 2^17 (4 MiB).
class TextCache {
 public:
  explicit TextCache(std::size_t texts) : memo_(std::clamp(int(std::bit_width(texts / 4)), 8, 17)) {}

  void Prefetch(const faces::TextKey& key) noexcept { memo_.Prefetch(key); }
  PyObject* Find(const faces::TextKey& key) noexcept {
    PyObject* const* known = Memo::Find(memo_.SlotFor(key), key);
    return known != nullptr ? *known : nullptr;
  }
  void Offer(const faces::TextKey& key, PyObject* made) noexcept {
    if (PyObject** const place = Memo::Claim(memo_.SlotFor(key), key)) *place = made;
  }

 private:
  using Memo = faces::TextMemo<PyObject*>;
  Memo memo_;
};

// Every element converted: an object array of str, None, or under
// "ignore" the element itself where it is no time.
py::array Convert(py::handle values, py::dict given, py::tuple missing, const Where& where) {
  const Options options(given, faces::Use::kText);
  const Errors errors = options.settings.errors;
  const Items items(values);
  const TimeConverter converter = options.settings.format.Converter(options.read);
  // NumPy fills a new object array with None.
  py::array converted(py::dtype("O"), std::vector<py::ssize_t>{py::ssize_t(items.size)});
  PyObject** const out = static_cast<PyObject**>(converted.mutable_data());
  const auto store = [out](std::size_t i, PyObject* value) {
    Py_XDECREF(out[i]);
    out[i] = value;
  };
  // Its texts are held by the array, which outlives it.
  TextCache cache(items.size);

  // Each block: elements read and remembered ones found, the rest
  // converted without the GIL, then their results made Python's.
  struct Result {
    ConvertStatus status;
    Unreadable why;
    std::uint8_t size;
  };
  Kind kinds[kBlock];
  std::string_view texts[kBlock];
  std::optional<faces::TextKey> keys[kBlock];
  PyObject* known[kBlock];
  Result results[kBlock];
  char rendered[kBlock][TimeText::kCapacity];
  for (std::size_t block = 0; block < items.size; block += kBlock) {
    const std::size_t count = std::min(kBlock, items.size - block);
    const HeldBlock held(items, block, count);
    // Slots, then the texts they hold, asked for a pass ahead of their use.
    for (std::size_t i = 0; i < count; ++i) {
      kinds[i] = ReadElement(held[i], missing, texts[i]);
      keys[i] = kinds[i] == Kind::kText && faces::TextKey::Fits(texts[i]) ? std::optional(faces::TextKey::Of(texts[i]))
                                                                          : std::nullopt;
      if (keys[i]) cache.Prefetch(*keys[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
      known[i] = keys[i] ? cache.Find(*keys[i]) : nullptr;
      if (known[i] != nullptr) __builtin_prefetch(known[i], 1);
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (known[i] == nullptr) continue;
      Py_INCREF(known[i]);
      store(block + i, known[i]);
    }
    {
      py::gil_scoped_release unlocked;
      for (std::size_t i = 0; i < count; ++i) {
        if (kinds[i] != Kind::kText || known[i] != nullptr) continue;
        if (texts[i].size() > faces::kLongestText) {
          results[i] = {ConvertStatus::kUnreadable, Unreadable::kTooLong, 0};
          continue;
        }
        const ConvertToResult r = converter.ConvertTo(rendered[i], TimeText::kCapacity, texts[i]);
        results[i] = {r.status, r.why, std::uint8_t(r.out - rendered[i])};
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (known[i] != nullptr) continue;
      PyObject* item = held[i];
      PyObject* value = Py_None;
      if (kinds[i] == Kind::kOther) {
        if (errors == Errors::kRaise) RaiseNoText(item, where, block + i);
        if (errors == Errors::kIgnore) value = item;
      } else if (kinds[i] == Kind::kText && results[i].status == ConvertStatus::kConverted) {
        const auto& key = keys[i];
        const std::string_view text(rendered[i], results[i].size);
        // A text already written as asked is given back as it is, and the
        // same text may have come before in this block.
        value = text == texts[i] && PyUnicode_CheckExact(item) ? item : key ? cache.Find(*key) : nullptr;
        if (value == nullptr) {
          PyObject* made = PyUnicode_DecodeUTF8(text.data(), Py_ssize_t(text.size()), "strict");
          if (made == nullptr) throw py::error_already_set();
          if (key) cache.Offer(*key, made);
          store(block + i, made);
          continue;
        }
      } else if (kinds[i] == Kind::kText && results[i].status == ConvertStatus::kUnreadable) {
        if (errors == Errors::kRaise) RaiseUnreadable(item, texts[i], where, block + i, options.read, results[i].why);
        if (errors == Errors::kIgnore) value = item;
      }
      Py_INCREF(value);
      store(block + i, value);
    }
  }
  return converted;
}

// Reads every element's text a block at a time, the texts without the GIL,
// then hands each element and its reading to use, with the GIL.
template <class Use>
void ReadEach(const Items& items, py::handle missing, const ReadOptions& read, Use use) {
  Kind kinds[kBlock];
  std::string_view texts[kBlock];
  TimeReading readings[kBlock];
  for (std::size_t block = 0; block < items.size; block += kBlock) {
    const std::size_t count = std::min(kBlock, items.size - block);
    const HeldBlock held(items, block, count);
    for (std::size_t i = 0; i < count; ++i) kinds[i] = ReadElement(held[i], missing, texts[i]);
    {
      py::gil_scoped_release unlocked;
      for (std::size_t i = 0; i < count; ++i) readings[i] = kinds[i] == Kind::kText ? ReadWithin(texts[i], read)
                                                                                    : TimeReading();
    }
    for (std::size_t i = 0; i < count; ++i) use(block + i, held[i], kinds[i], texts[i], readings[i]);
  }
}

// Nanoseconds since midnight for each element, or the smallest int64
// (NumPy's NaT) where there is no time.
py::array_t<std::int64_t> SinceMidnight(py::handle values, py::dict given, py::tuple missing, const Where& where) {
  const Options options(given, faces::Use::kValue);
  const Errors errors = options.settings.errors;
  const Items items(values);
  py::array_t<std::int64_t> nanoseconds(static_cast<py::ssize_t>(items.size));
  std::int64_t* const out = nanoseconds.mutable_data();
  ReadEach(items, missing, options.read,
           [&](std::size_t position, PyObject* item, Kind kind, std::string_view text, const TimeReading& read) {
             out[position] = read.time ? read.time->ToDuration().count() : std::numeric_limits<std::int64_t>::min();
             if (errors != Errors::kRaise) return;
             if (kind == Kind::kOther) RaiseNoText(item, where, position);
             if (kind == Kind::kText && !read.time && !read.blank) {
               RaiseUnreadable(item, text, where, position, options.read, read.why);
             }
           });
  return nanoseconds;
}

// The tzinfo of a zone, made once for each zone a call meets.
class ZoneInfos {
 public:
  PyObject* Of(const Zone& zone) {
    const int minutes = int(zone.Offset().count());
    const std::string name = zone.IsUtcZ() ? std::string("Z") : std::string(zone.Abbreviation());
    for (const auto& [offset, known_name, info] : made_) {
      if (offset == minutes && known_name == name) return info.ptr();
    }
    py::object info;
    if (name == "Z") {
      info = py::reinterpret_borrow<py::object>(PyDateTime_TimeZone_UTC);
    } else {
      const py::object delta = py::reinterpret_steal<py::object>(PyDelta_FromDSU(0, minutes * 60, 0));
      if (!delta) throw py::error_already_set();
      info = py::reinterpret_steal<py::object>(name.empty() ? PyTimeZone_FromOffset(delta.ptr())
                                                            : PyTimeZone_FromOffsetAndName(
                                                                  delta.ptr(), py::str(name).ptr()));
      if (!info) throw py::error_already_set();
    }
    made_.emplace_back(minutes, name, info);
    return info.ptr();
  }

 private:
  std::vector<std::tuple<int, std::string, py::object>> made_;
};

// datetime.time objects without a zone, made once for each time a call
// meets most often: a column repeats its times, and a time is immutable.
class MadeTimes {
 public:
  MadeTimes() = default;
  MadeTimes(const MadeTimes&) = delete;
  MadeTimes& operator=(const MadeTimes&) = delete;
  ~MadeTimes() {
    for (const Slot& slot : slots_) Py_XDECREF(slot.time);
  }

  // A new reference to the time, or null with Python's error set.
  PyObject* Of(const TimeOfDay& time) {
    const std::uint64_t microseconds = std::uint64_t(time.ToDuration().count() / 1000);
    Slot& slot = slots_[(microseconds * 0x9E3779B97F4A7C15u) >> (64 - kBits)];
    if (slot.time == nullptr || slot.microseconds != microseconds) {
      PyObject* made = PyDateTimeAPI->Time_FromTime(time.hour(), time.minute(), time.second(),
                                                    time.nanosecond() / 1000, Py_None, PyDateTimeAPI->TimeType);
      if (made == nullptr) return nullptr;
      Py_XDECREF(slot.time);
      slot = {microseconds, made};
    }
    Py_INCREF(slot.time);
    return slot.time;
  }

 private:
  static constexpr int kBits = 12;
  struct Slot {
    std::uint64_t microseconds = 0;
    PyObject* time = nullptr;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(std::size_t(1) << kBits);
};

// Each element as a datetime.time (microseconds, cut), with its zone as a
// tzinfo where it is kept; None where there is no time, or under "ignore"
// the element itself. 24:00, the end of the day, has no datetime.time.
py::array ToTime(py::handle values, py::dict given, py::tuple missing, const Where& where) {
  const Options options(given, faces::Use::kZoned);
  const Errors errors = options.settings.errors;
  const Items items(values);
  py::array times(py::dtype("O"), std::vector<py::ssize_t>{py::ssize_t(items.size)});
  PyObject** const out = static_cast<PyObject**>(times.mutable_data());
  ZoneInfos zones;
  MadeTimes made_times;
  ReadEach(items, missing, options.read,
           [&](std::size_t position, PyObject* item, Kind kind, std::string_view text, const TimeReading& read) {
             PyObject* value = Py_None;
             const std::optional<TimeOfDay>& time = read.time;
             if (kind == Kind::kOther) {
               if (errors == Errors::kRaise) RaiseNoText(item, where, position);
               if (errors == Errors::kIgnore) value = item;
             } else if (kind == Kind::kText && time && !time->IsEndOfDay()) {
               PyObject* made = !time->zone() ? made_times.Of(*time)
                                              : PyDateTimeAPI->Time_FromTime(
                                                    time->hour(), time->minute(), time->second(),
                                                    time->nanosecond() / 1000, zones.Of(*time->zone()),
                                                    PyDateTimeAPI->TimeType);
               if (made == nullptr) throw py::error_already_set();
               Py_XDECREF(out[position]);
               out[position] = made;
               return;
             } else if (kind == Kind::kText && time) {
               if (errors == Errors::kRaise) {
                 throw py::value_error("the time " + faces::Quoted(text) + where.Of(position) +
                                       " is the end of the day, which datetime.time cannot hold: see to_timedelta");
               }
               if (errors == Errors::kIgnore) value = item;
             } else if (kind == Kind::kText && !read.blank) {
               if (errors == Errors::kRaise) RaiseUnreadable(item, text, where, position, options.read, read.why);
               if (errors == Errors::kIgnore) value = item;
             }
             Py_INCREF(value);
             Py_XDECREF(out[position]);
             out[position] = value;
           });
  return times;
}

// Nanoseconds since midnight (NaT, the smallest int64, for none) written
// in a format, each with its offset from UTC in minutes where the format
// writes a zone: an object array of str and None, and where a value was
// not within a day.
py::tuple FormatSinceMidnight(py::array_t<std::int64_t, py::array::c_style | py::array::forcecast> nanoseconds,
                              py::object offsets, py::dict given) {
  const Options options(given, faces::Use::kText);
  const std::size_t size = std::size_t(nanoseconds.size());
  const std::int64_t* const in = nanoseconds.data();
  std::optional<py::array_t<std::int32_t, py::array::c_style | py::array::forcecast>> zones;
  if (!offsets.is_none()) zones = offsets.cast<py::array_t<std::int32_t, py::array::c_style | py::array::forcecast>>();
  py::array written(py::dtype("O"), std::vector<py::ssize_t>{py::ssize_t(size)});
  py::array_t<bool> outside(static_cast<py::ssize_t>(size));
  PyObject** const out = static_cast<PyObject**>(written.mutable_data());
  bool* const out_of_day = outside.mutable_data();
  const TimeConverter converter = options.settings.format.Converter(options.read);
  for (std::size_t i = 0; i < size; ++i) {
    out_of_day[i] = false;
    if (in[i] == std::numeric_limits<std::int64_t>::min()) continue;  // None already
    std::optional<TimeOfDay> time = TimeOfDay::FromDuration(std::chrono::nanoseconds(in[i]));
    if (!time) {
      out_of_day[i] = true;
      continue;
    }
    if (zones && zones->data()[i] != std::numeric_limits<std::int32_t>::min()) {
      *time = time->WithZone(Zone::FromOffset(std::chrono::minutes(zones->data()[i])));
    }
    char text[TimeText::kCapacity];
    const std::size_t length = converter.pattern() ? FormatTimeTo(text, sizeof text, *time, *converter.pattern()).size
                                                   : FormatTimeTo(text, sizeof text, *time, converter.format()).size;
    PyObject* made = PyUnicode_DecodeUTF8(text, Py_ssize_t(length), "strict");
    if (made == nullptr) throw py::error_already_set();
    Py_XDECREF(out[i]);
    out[i] = made;
  }
  return py::make_tuple(written, outside);
}

py::list Forms(py::handle values, py::dict given, py::tuple missing) {
  const Options options(given, faces::Use::kZoned);
  const Items items(values);
  py::list forms(items.size);
  for (std::size_t i = 0; i < items.size; ++i) {
    std::string_view text;
    const Kind kind = ReadElement(items.items[i], missing, text);
    const std::string form = kind == Kind::kMissing ? "missing"
                             : kind == Kind::kOther ? "unreadable: " + std::string(Describe(Unreadable::kNotText))
                                                    : TimeForm(text, options.read);
    forms[i] = py::str(form);
  }
  return forms;
}

}  // namespace

PYBIND11_MODULE(_ambrelon, m) {
  PyDateTime_IMPORT;
  if (PyDateTimeAPI == nullptr) throw py::error_already_set();
  m.doc() = "The Ambrelon library's conversions, for the ambrelon package.";
  m.attr("version") = kVersion;
  // Where elements stand: labels, the index of a Series, or None; alone
  // for a value converted by itself.
  const auto where = [](py::object labels, bool alone) { return Where{alone, std::move(labels)}; };
  m.def("convert", [where](py::handle values, py::dict options, py::tuple missing, py::object labels, bool alone) {
    return Convert(values, options, missing, where(labels, alone));
  }, py::arg("values"), py::arg("options"), py::arg("missing"), py::arg("labels") = py::none(), py::arg("alone") = false);
  m.def("since_midnight", [where](py::handle values, py::dict options, py::tuple missing, py::object labels) {
    return SinceMidnight(values, options, missing, where(labels, false));
  }, py::arg("values"), py::arg("options"), py::arg("missing"), py::arg("labels") = py::none());
  m.def("to_time", [where](py::handle values, py::dict options, py::tuple missing, py::object labels, bool alone) {
    return ToTime(values, options, missing, where(labels, alone));
  }, py::arg("values"), py::arg("options"), py::arg("missing"), py::arg("labels") = py::none(), py::arg("alone") = false);
  m.def("format_since_midnight", &FormatSinceMidnight, py::arg("nanoseconds"), py::arg("offsets"), py::arg("options"));
  m.def("forms", &Forms, py::arg("values"), py::arg("options"), py::arg("missing"));
  // The pieces of a message the package's own Python says, as these say them.
  m.def("where", [where](std::size_t position, py::object labels) { return where(labels, false).Of(position); },
        py::arg("position"), py::arg("labels") = py::none());
  m.def("shown", [](py::handle value) { return ReprOf(value); }, py::arg("value"));
}
