// The library for Python: whole columns converted in C++ with the GIL
// released, the elements read before and the results built after.
//
//   import ambrelon._ambrelon as core
//   core.convert(["8:00 pm", None], {"format": "3M", "zone": "keep"}, ())
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <ambrelon/answer.h>
#include <ambrelon/convert.h>
#include <ambrelon/form.h>
#include <ambrelon/version.h>

#include "settings.h"
#include "text_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace py = pybind11;

namespace {

using namespace ambrelon;

using faces::Errors;
enum class Kind : std::uint8_t { kText, kMissing, kOther };

// An option's value as the shared layer reads it: a str as it is, a bool
// as true or false, an int in decimal; None leaves the default.
std::string WordOf(const std::string& name, py::handle value) {
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  if (py::isinstance<py::bool_>(value)) return value.cast<bool>() ? "true" : "false";
  if (py::isinstance<py::int_>(value)) return py::str(value).cast<std::string>();
  throw py::type_error(name + " must be a str, an int or a bool, not " +
                       py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>());
}

// The options of a call, read and checked by the shared layer for a
// function of this use. The separator's text is kept here, since
// ReadOptions only views it.
struct Options {
  Options(py::dict given, faces::Use use) {
    for (auto [key, value] : given) {
      if (value.is_none()) continue;
      const std::string name = py::str(key);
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

// Columns go through in blocks of this many elements, so that the buffers
// stay small and warm, whatever the column's length.
constexpr std::size_t kBlock = 1024;

// The items of a sequence, held for the call: a one-dimensional object
// array is read in place, anything else through a list.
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
    PyObject* fast = PySequence_Fast(values.ptr(), "values must be a sequence");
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

[[noreturn]] void RaiseUnreadable(std::string_view text, std::size_t index, const ReadOptions& read, Unreadable why) {
  throw py::value_error("unreadable time " + faces::Quoted(text) + " at index " +
                        std::to_string(index) + " (" + faces::Reason(text, read, why, faces::Face::kPython) + ")");
}

[[noreturn]] void RaiseNoText(PyObject* item, std::size_t index) {
  throw py::type_error("element " + std::to_string(index) + " is " + std::string(Describe(Unreadable::kNotText)) +
                       ": " + std::string(py::str(py::repr(item))));
}

// Every element converted: an object array of str, None, or under
// "ignore" the element itself where it is no time.
py::array Convert(py::handle values, py::dict given, py::tuple missing) {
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
  ambrelon_python::TextCache cache(items.size);

  // Each block: elements read and remembered ones found, the rest
  // converted without the GIL, then their results made Python's.
  struct Result {
    ConvertStatus status;
    Unreadable why;
    std::uint8_t size;
  };
  Kind kinds[kBlock];
  std::string_view texts[kBlock];
  std::optional<ambrelon_python::TextKey> keys[kBlock];
  PyObject* known[kBlock];
  Result results[kBlock];
  char rendered[kBlock][TimeText::kCapacity];
  for (std::size_t block = 0; block < items.size; block += kBlock) {
    const std::size_t count = std::min(kBlock, items.size - block);
    // Slots, then the texts they hold, asked for a pass ahead of their use.
    for (std::size_t i = 0; i < count; ++i) {
      kinds[i] = ReadElement(items.items[block + i], missing, texts[i]);
      keys[i] = kinds[i] == Kind::kText ? ambrelon_python::TextKey::Of(texts[i]) : std::nullopt;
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
      PyObject* item = items.items[block + i];
      PyObject* value = Py_None;
      if (kinds[i] == Kind::kOther) {
        if (errors == Errors::kRaise) RaiseNoText(item, block + i);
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
        if (errors == Errors::kRaise) RaiseUnreadable(texts[i], block + i, options.read, results[i].why);
        if (errors == Errors::kIgnore) value = item;
      }
      Py_INCREF(value);
      store(block + i, value);
    }
  }
  return converted;
}

// Nanoseconds since midnight for each element, or the smallest int64
// (NumPy's NaT) where there is no time.
py::array_t<std::int64_t> SinceMidnight(py::handle values, py::dict given, py::tuple missing) {
  const Options options(given, faces::Use::kValue);
  const Errors errors = options.settings.errors;
  const Items items(values);
  py::array_t<std::int64_t> nanoseconds(static_cast<py::ssize_t>(items.size));
  std::int64_t* const out = nanoseconds.mutable_data();
  Kind kinds[kBlock];
  std::string_view texts[kBlock];
  TimeReading readings[kBlock];
  for (std::size_t block = 0; block < items.size; block += kBlock) {
    const std::size_t count = std::min(kBlock, items.size - block);
    for (std::size_t i = 0; i < count; ++i) kinds[i] = ReadElement(items.items[block + i], missing, texts[i]);
    {
      py::gil_scoped_release unlocked;
      for (std::size_t i = 0; i < count; ++i) {
        out[block + i] = std::numeric_limits<std::int64_t>::min();
        if (kinds[i] != Kind::kText) continue;
        readings[i] = ReadWithin(texts[i], options.read);
        if (readings[i].time) out[block + i] = readings[i].time->ToDuration().count();
      }
    }
    if (errors != Errors::kRaise) continue;
    for (std::size_t i = 0; i < count; ++i) {
      if (kinds[i] == Kind::kOther) RaiseNoText(items.items[block + i], block + i);
      if (kinds[i] == Kind::kText && !readings[i].time && !readings[i].blank) {
        RaiseUnreadable(texts[i], block + i, options.read, readings[i].why);
      }
    }
  }
  return nanoseconds;
}

// One text read: None, or (hour, minute, second, nanosecond, zone) where
// zone is None or (offset in minutes, name: "Z", an abbreviation, or "").
py::object ReadOne(py::handle value, py::dict given, py::tuple missing) {
  const Options options(given, faces::Use::kZoned);
  const Errors errors = options.settings.errors;
  std::string_view text;
  const Kind kind = ReadElement(value.ptr(), missing, text);
  if (kind == Kind::kMissing) return py::none();
  if (kind == Kind::kOther) {
    if (errors == Errors::kRaise) RaiseNoText(value.ptr(), 0);
    return errors == Errors::kIgnore ? py::reinterpret_borrow<py::object>(value) : py::none();
  }
  const TimeReading read = ReadWithin(text, options.read);
  if (!read.time) {
    if (read.blank) return py::none();
    if (errors == Errors::kRaise) RaiseUnreadable(text, 0, options.read, read.why);
    return errors == Errors::kIgnore ? py::reinterpret_borrow<py::object>(value) : py::none();
  }
  const TimeOfDay& t = *read.time;
  py::object zone_tuple = py::none();
  if (const std::optional<Zone> z = t.zone()) {
    const std::string name = z->IsUtcZ() ? "Z" : std::string(z->Abbreviation());
    zone_tuple = py::make_tuple(int(z->Offset().count()), name);
  }
  return py::make_tuple(t.hour(), t.minute(), t.second(), t.nanosecond(), zone_tuple);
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
  m.doc() = "The Ambrelon library's conversions, for the ambrelon package.";
  m.attr("version") = kVersion;
  m.def("convert", &Convert, py::arg("values"), py::arg("options"), py::arg("missing"));
  m.def("since_midnight", &SinceMidnight, py::arg("values"), py::arg("options"), py::arg("missing"));
  m.def("read_one", &ReadOne, py::arg("value"), py::arg("options"), py::arg("missing"));
  m.def("forms", &Forms, py::arg("values"), py::arg("options"), py::arg("missing"));
}
