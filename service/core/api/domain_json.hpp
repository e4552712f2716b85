/*
 * Declares the converters from domain records to JSON objects, with a template that applies such a
 * converter along a vector. A record therefore has the same form alone and in a list.
 */
#pragma once
// The wire form of the domain's records, and the answers built from them.
#include <boost/json.hpp>
#include <vector>

#include "analysis/analyzer.hpp"
#include "domain/records.hpp"
#include "domain/stats.hpp"

namespace tessaly::api {

boost::json::object meeting_json(const domain::Meeting& m);
boost::json::object segment_json(const domain::Segment& s);
boost::json::object task_json(const domain::Task& t);
boost::json::object evidence_json(const domain::Evidence& e);
boost::json::object history_json(const domain::HistoryEntry& h);
boost::json::object candidate_json(const analysis::TaskCandidate& c);
boost::json::object stats_json(const domain::Stats& s);

// Keeps the order of items, and an empty vector gives {"items": []}, not null. The object is
// returned by value, so a caller can add keys beside the list, such as a total.
template <class T, class F>
boost::json::object item_list(const std::vector<T>& items, F&& to_json) {
  boost::json::array out;
  out.reserve(items.size());
  for (const auto& item : items) out.push_back(to_json(item));
  return boost::json::object{{"items", std::move(out)}};
}

}  // namespace tessaly::api
