#pragma once
// Reads the task candidates out of one segment (or the part of it inside a selected range): sentences,
// clauses and units, then the rules of task_rules.hpp, owners.hpp, due_dates.hpp and titles.hpp.
#include <optional>
#include <string>
#include <vector>

#include "analysis/analyzer.hpp"
#include "analysis/clauses.hpp"
#include "analysis/segmenter.hpp"
#include "analysis/task_features.hpp"

namespace tessaly::analysis {

// A candidate with what the later passes (turns.hpp, the roster) need to know about it.
struct Found {
  TaskCandidate task;
  std::size_t block = 0;                // index into the segmentation's blocks
  std::optional<std::u32string> owner;  // as the text names it, before the roster reads it
  bool asked = false;                   // asked of someone other than the speaker
  bool open = false;                    // asked of nobody named ("你…", or no one): the one who answers takes it
  bool raises = false;                  // no work said, only a matter raised ("杭总 三号墩的材料还差一半")
  bool taken_on = false;                // the speaker takes on part of a turn asked of someone else
};

// A question that asks for a volunteer ("哪位来跟进？", "Who can take this?"), kept for the answer after it.
// A question put to nobody by name ("周五前能拿到签字版吗？", "can you patch the nodes by Oct 20?"), likewise.
struct OpenAsk {
  std::size_t block = 0;
  Span sentence;
  bool volunteer = true;  // false: a request to whoever answers
};

// A candidate as the model saw it, kept or not (for the training tool).
struct CandidateTrace {
  Span evidence;
  TaskFeatures features;
  double probability = 0;
};

class Extractor {
 public:
  Extractor(const Doc& doc, const Segmentation& seg, Date base, std::vector<Found>& out, std::vector<OpenAsk>& asks);
  // Appends the tasks of block index bi found in range (a part of its body), in text order.
  void block(std::size_t bi, Span range);
  // Records every candidate with its features, kept or not.
  void trace_into(std::vector<CandidateTrace>* trace) { trace_ = trace; }
  // Turns from `until` on are not read (the end of a re-parsed range): the range is the text.
  void read_until(std::size_t until) { until_ = until; }

 private:
  struct SentenceFacts {
    bool question = false;
    bool opinion = false;
    bool standing_rule = false;
    bool flow_nearby = false;
    bool first_unit = false;
    bool low_key = false;  // a low-key condition ("if anyone has time") kept the sentence
  };
  void unit(std::size_t bi, const Unit& u, bool item_owner_applies, const SentenceFacts& sentence,
            bool by_columns = false);
  // A to-do table's row, read by its columns (table_columns.hpp): one candidate.
  void table_row(std::size_t bi);

  const Doc& doc_;
  const Segmentation& seg_;
  Date base_;
  std::vector<Found>& out_;
  std::vector<OpenAsk>& asks_;
  std::vector<CandidateTrace>* trace_ = nullptr;
  std::size_t until_ = static_cast<std::size_t>(-1);
};

// The quote of a unit: without surrounding white space, marks and a set-off "好的，" / "OK, ".
Span evidence_span(const Doc& doc, Span s);

}  // namespace tessaly::analysis
