#pragma once
// Events a meeting gives a date ("开庭定在12月3号", "运动会（11月3号）", "周五下午开家长会", "launch is still
// April 30th", "the pumps arrive on Monday") and public holidays with fixed dates, read once per meeting so
// that "开庭前一周", "国庆节前两天" or "two days before the pumps arrive" can be counted from them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/chars.hpp"
#include "common/date.hpp"

namespace tessaly::analysis {

struct Event {
  std::u32string key;  // lower-cased: Chinese characters, or Latin words whose last one is the head
  Date date;
  Span defined;  // the date phrase that dates it (empty for a holiday)
};

struct EventHit {
  const Event* event = nullptr;
  std::size_t start = 0;  // where the words naming it start
  std::size_t end = 0;    // where they end
  explicit operator bool() const { return event != nullptr; }
};

class EventCalendar {
 public:
  void add(Event e) { events_.push_back(std::move(e)); }
  bool empty() const { return events_.empty(); }
  const std::vector<Event>& all() const { return events_; }
  // The event named by the words that end at pos ("运动会|前两天", "launch |前三天"), not before from: the
  // longest shared ending of at least two Chinese characters, or a Latin key's words. The mention nearest
  // before pos wins a tie.
  EventHit named_before(std::u32string_view lower, std::size_t from, std::size_t pos) const;
  // The event whose Latin words start at pos ("beta" in "before the beta goes out"), ending by end.
  EventHit named_at(std::u32string_view lower, std::size_t pos, std::size_t end) const;
  // The event dated last before pos and at most `within` code points before it ("the pour is on Friday,
  // book the pump the day before").
  const Event* latest_before(std::size_t pos, std::size_t within) const;

 private:
  std::vector<Event> events_;
};

// The meeting's dated events and the holidays, in text order (holidays first).
EventCalendar build_event_calendar(std::u32string_view text, std::u32string_view lower, Date base);

}  // namespace tessaly::analysis
