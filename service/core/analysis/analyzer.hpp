#pragma once
// Breaks a meeting's text into segments and proposes tasks. Offsets are code points from the start of the
// whole text, ranges half-open. Deterministic; the rule engine is linear in the text's length.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.hpp"
#include "domain/task_values.hpp"

namespace tessaly::analysis {

struct SegmentSpan {
  std::int64_t start_offset = 0;
  std::int64_t end_offset = 0;
  std::optional<std::string> speaker;
  std::optional<std::int64_t> start_ms;
};

struct TaskCandidate {
  std::string title;
  std::optional<std::string> description;
  std::optional<std::string> assignee_name;
  std::optional<Date> due_date;
  domain::DueGranularity due_granularity = domain::DueGranularity::unknown;
  bool due_is_limit = false;  // the day was said as a limit ("年底前", "by Friday"), not only named
  domain::TaskPriority priority = domain::TaskPriority::medium;
  double confidence = 0.5;
  std::int64_t evidence_start = 0;  // the supporting clause, in whole-text code points
  std::int64_t evidence_end = 0;
  std::string evidence_quote;  // the text of [evidence_start, evidence_end)
};

struct Analysis {
  std::vector<SegmentSpan> segments;  // in text order, seq = index + 1
  std::vector<TaskCandidate> tasks;   // in text order
};

class Analyzer {
 public:
  virtual ~Analyzer() = default;
  // text: valid UTF-8 (callers check). base_date: the day relative dates are resolved against.
  virtual Analysis analyze(std::string_view text, Date base_date) const = 0;
  // Tasks found in [start, end) of text (code points, already validated by the caller), with offsets still
  // relative to the whole text. Segment context (speaker of the turn holding start) is taken into account.
  virtual std::vector<TaskCandidate> analyze_range(std::string_view text, std::int64_t start, std::int64_t end,
                                                   Date base_date) const = 0;
};

std::unique_ptr<Analyzer> make_rule_analyzer();

}  // namespace tessaly::analysis
