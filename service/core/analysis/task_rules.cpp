#include "analysis/task_rules.hpp"

#include <algorithm>

#include "analysis/words.hpp"

namespace tessaly::analysis {

CueScan scan_cues(const Doc& doc, Span s) {
  CueScan scan;
  bool first = true;
  for (std::size_t i = s.start; i < s.end;) {
    const LexHit h = words::action_cues().match_at(doc.lower, i);
    if (!h || i + h.length > s.end) {
      ++i;
      continue;
    }
    if (first && h.tag != 0) scan.first_cue = i, first = false;
    switch (h.tag) {
      case words::kStrongVerb:
        scan.strong_verb = true;
        break;
      case words::kWeakVerb:
        scan.weak_verb = true;
        break;
      case words::kRequest:
        scan.request = true;
        break;
      case words::kMarker:
        scan.marker = true;
        break;
      default:
        break;
    }
    i += h.length;
  }
  return scan;
}

bool is_question(const Doc& doc, Span sentence) {
  Span s = trim(doc.text, sentence);
  if (s.empty()) return false;
  const char32_t last = doc.text[s.end - 1];
  if (last == U'？' || last == '?') return true;
  while (s.end > s.start && is_punct(doc.text[s.end - 1])) --s.end;
  if (s.empty()) return false;
  const char32_t tail = doc.text[s.end - 1];
  if (tail == U'吗' || tail == U'么' || tail == U'嘛') return true;
  return starts_with_at(doc.text, s.start, U"是否") || starts_with_at(doc.text, s.start, U"要不要") ||
         starts_with_at(doc.text, s.start, U"能不能") || starts_with_at(doc.text, s.start, U"是不是");
}

bool is_opinion_or_hypothetical(const Doc& doc, Span s) {
  for (std::size_t i = s.start; i < s.end; ++i) {
    const LexHit h = words::blockers().match_at(doc.lower, i);
    if (h && (h.tag == words::kOpinion || h.tag == words::kHypothetical)) return true;
  }
  return false;
}

bool is_done_or_cancelled(const Doc& doc, Span s) {
  const bool future = static_cast<bool>(words::future_markers().find(doc.lower, s));
  for (std::size_t i = s.start; i < s.end; ++i) {
    const LexHit h = words::blockers().match_at(doc.lower, i);
    if (h && i + h.length <= s.end) {
      if (h.tag == words::kCancelled) return true;
      if (h.tag == words::kDone) {
        const char32_t c = doc.text[i];
        const bool reported = doc.text[i + h.length - 1] == U'了' || is_latin(c);
        // 而已, 不得已: not "already"
        if (c == U'已' && h.length == 1 && i > 0 && (doc.text[i - 1] == U'而' || doc.text[i - 1] == U'得')) continue;
        if (!reported || !future) return true;
      }
    }
    // A verb of work directly followed by 了 ("提交了报告") reports, unless a word of the future says otherwise.
    const LexHit v = words::action_cues().match_at(doc.lower, i);
    if (v && (v.tag == words::kStrongVerb || v.tag == words::kWeakVerb) && !future) {
      // "写完了", "弄好了": a result before 了 reports as well.
      std::size_t after = i + v.length;
      if (after + 1 < s.end && std::u32string_view(U"完好掉齐").find(doc.text[after]) != std::u32string_view::npos) {
        ++after;
      }
      if (after < s.end && doc.text[after] == U'了') return true;
    }
  }
  return false;
}

bool is_hedged(const Doc& doc, Span s) { return static_cast<bool>(words::hedges().find(doc.lower, s)); }

PriorityFind find_priority(const Doc& doc, Span s) {
  PriorityFind found;
  bool high = false;
  bool low = false;
  for (std::size_t i = s.start; i < s.end;) {
    const LexHit h = words::priorities().match_at(doc.lower, i);
    if (!h || i + h.length > s.end) {
      ++i;
      continue;
    }
    (h.tag == words::kHigh ? high : low) = true;
    found.words.push_back(Span{i, i + h.length});
    i += h.length;
  }
  // Urgency wins when both are said ("不急，但周五前务必给到").
  found.priority = high ? "high" : low ? "low" : "medium";
  return found;
}

double confidence(const ScoreInputs& in) {
  double score = 0.30;
  if (in.strong_verb)
    score += 0.25;
  else if (in.weak_verb)
    score += 0.15;
  if (in.marker) score += 0.25;
  if (in.commitment)
    score += 0.15;
  else if (in.request)
    score += 0.10;
  if (in.named_owner) score += 0.15;
  if (in.due_granularity == "day")
    score += 0.15;
  else if (in.due_granularity == "week" || in.due_granularity == "month")
    score += 0.10;
  score = std::min(score, 0.95);
  if (in.hedged) score = std::min(score * 0.6, 0.45);
  return static_cast<double>(static_cast<int>(score * 100 + 0.5)) / 100;
}

}  // namespace tessaly::analysis
