// The 12-hour clock and the 24-hour clock, one to the other: 12 am is
// midnight, 12 pm noon, and pm adds 12 to the other hours.
//
//   Hour24(12, false)  // 0
//   Hour24(8, true)    // 20
//   Hour12(0)          // 12
#pragma once

namespace ambrelon::detail::text {

// The hour of the 24-hour clock of an hour of the 12-hour clock in the
// morning or in the evening. Precondition: hour12 is 0 to 12 (0 as a
// clock that counts from 0 writes 12).
constexpr int Hour24(int hour12, bool pm) {
  return pm ? (hour12 == 12 ? 12 : hour12 + 12) : (hour12 == 12 ? 0 : hour12);
}
constexpr unsigned Hour24(unsigned hour12, bool pm) {
  return pm ? (hour12 == 12 ? 12 : hour12 + 12) : (hour12 == 12 ? 0 : hour12);
}

// The hour of the 12-hour clock, 1 to 12, of an hour of the 24-hour clock.
constexpr int Hour12(int hour24) { return hour24 % 12 == 0 ? 12 : hour24 % 12; }

// The same from 0 to 11, as a clock that counts from 0 writes it.
constexpr int Hour11(int hour24) { return hour24 % 12; }

}  // namespace ambrelon::detail::text
