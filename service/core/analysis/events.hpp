#pragma once
// Events a meeting gives a date ("开庭定在12月3号", "运动会（11月3号）", "周五下午开家长会", "launch is still
// April 30th", "the pumps arrive on Monday") and public holidays with fixed dates, read once per meeting so
// that "开庭前一周", "国庆节前两天" or "two days before the pumps arrive" can be counted from them.
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/chars.hpp"
#include "common/date.hpp"

namespace tessaly::analysis {

struct Event {
  std::u32string key;  // lower-cased: Chinese characters, or Latin words whose last one is the head
  Date date;
  Span defined;            // the date phrase that dates it (empty for a holiday)
  bool announced = false;  // said as the event's day ("定在", "（11月3号）", "is on"), not only beside it
  Date last{};             // the last day of an event over several ("春节放假2月15日至2月23日"), if given
  // The day "…后三天", "…后第一个工作日" count from: when it is over.
  Date end_day() const { return last.ok() ? last : date; }
};

struct EventHit {
  const Event* event = nullptr;
  std::size_t start = 0;  // where the words naming it start
  std::size_t end = 0;    // where they end
  explicit operator bool() const { return event != nullptr; }
};

class EventCalendar {
 public:
  // Holidays first, then the meeting's events in text order.
  void add(Event e);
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
  // The event a single character before pos stands for ("考前一周" after "期中考试是4月15号"): one the meeting dates
  // whose name ends in a word that starts with lower[pos - 1], the one dated nearest before pos first.
  EventHit abbreviated_before(std::u32string_view lower, std::size_t pos) const;
  // Whether the date phrase at s is the day of an event ("开标定在3月27号"), not a day to be due on.
  bool dates_event(Span s) const;

 private:
  struct Key {
    std::u32string key;
    std::vector<std::size_t> events;  // in text order
  };
  // An event the meeting dates whose name holds the words ending at q ("开展" in "青瓷特展就要开展了").
  EventHit named_inside(std::u32string_view lower, std::size_t from, std::size_t q, std::size_t pos) const;
  // The mention of key nearest before pos, else its first.
  const Event* nearest(const Key& k, std::size_t pos) const;
  std::vector<Event> events_;
  std::vector<std::size_t> mentions_;   // the events the meeting dates, in text order
  std::vector<std::size_t> announced_;  // those said as the event's day
  std::vector<Key> keys_;
  std::unordered_map<std::u32string, std::size_t> key_index_;
  // Keys by their last character (what a name ending at a position must end with) and, for Latin keys, by
  // the first character of the key and of its head word: each lookup reads only the keys that may match.
  std::unordered_map<char32_t, std::vector<std::size_t>> by_last_;
  std::bitset<0x10000> last_chars_;  // by_last_'s keys in the BMP: most positions are turned away here
  std::unordered_map<char32_t, std::vector<std::size_t>> by_first_;
};

// The meeting's dated events and the holidays, in text order (holidays first).
EventCalendar build_event_calendar(std::u32string_view text, std::u32string_view lower, Date base);

}  // namespace tessaly::analysis
