#pragma once
// Reads the task candidates out of one segment (or the part of it inside a selected range): sentences,
// clauses and units, then the rules of task_rules.hpp, owners.hpp, due_dates.hpp and titles.hpp.
#include <vector>

#include "analysis/analyzer.hpp"
#include "analysis/clauses.hpp"
#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

class Extractor {
 public:
  Extractor(const Doc& doc, const Segmentation& seg, Date base, std::vector<TaskCandidate>& out);
  // Appends the tasks of b found in range (a part of b's body), in text order.
  void block(const Block& b, Span range);

 private:
  void unit(const Block& b, const Unit& u, bool item_owner_applies);

  const Doc& doc_;
  const Segmentation& seg_;
  Date base_;
  std::vector<TaskCandidate>& out_;
};

}  // namespace tessaly::analysis
