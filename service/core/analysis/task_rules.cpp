#include "analysis/task_rules.hpp"

#include <algorithm>
#include <optional>

#include "analysis/mixed_script.hpp"
#include "analysis/owners.hpp"
#include "analysis/spoken_verbs.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {

namespace {

// Spoken transcripts put pauses inside phrases ("我 觉得", "已经 发 出来 了", "先 不 列为"): the word rules read
// such a span with the pauses between Chinese characters taken out.
std::optional<Doc> without_pauses(const Doc& doc, Span s) {
  // Most spans hold no pause: find that out before copying anything.
  bool pause = false;
  for (std::size_t i = s.start + 1; i < s.end && !pause; ++i) {
    if (!is_space(doc.text[i]) || !is_han(doc.text[i - 1])) continue;
    std::size_t next = i;
    while (next < s.end && is_space(doc.text[next])) ++next;
    pause = next < s.end && is_han(doc.text[next]);
    i = next - 1;
  }
  if (!pause) return std::nullopt;
  std::u32string out;
  bool any = false;
  for (std::size_t i = s.start; i < s.end; ++i) {
    const char32_t c = doc.text[i];
    if (is_space(c) && !out.empty() && is_han(out.back())) {
      std::size_t next = i;
      while (next < s.end && is_space(doc.text[next])) ++next;
      if (next < s.end && is_han(doc.text[next])) {
        any = true;
        i = next - 1;
        continue;
      }
    }
    out.push_back(c);
  }
  if (!any) return std::nullopt;
  return make_doc(std::move(out));
}

}  // namespace

CueScan scan_cues(const Doc& doc, Span s) {
  CueScan scan;
  bool first = true;
  const Lexicon& cues = words::action_cues();
  for (std::size_t i = s.start; i < s.end;) {
    LexHit h = cues.match_at(doc.lower, i);
    if (!h) h = LexHit{verb_before_once_length(doc.lower, i), words::kWeakVerb};  // "sync 一下", "对一下"
    if (!h || i + h.length > s.end) {
      if (const std::size_t spoken = h ? 0 : spoken_verb_at(doc, i, s.end)) {
        if (first) scan.first_cue = i, first = false;
        scan.weak_verb = true;
        i += spoken;
        continue;
      }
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

bool asks_named_person(const Doc& doc, Span sentence, const NameBook& names) {
  const OwnerFind s = subject_at(doc, sentence.start, sentence.end, names);
  if (s.kind != OwnerKind::kPerson) return false;
  if (s.vocative) return true;
  // "@吕婷 周二前能发我吗"
  return s.name.start > sentence.start && (doc.text[s.name.start - 1] == '@' || doc.text[s.name.start - 1] == U'＠');
}

bool asks_for_work(const Doc& doc, Span sentence) {
  // clang-format off
  static const Lexicon modal{
      {U"能", 1}, {U"可以", 1}, {U"能不能", 1}, {U"能否", 1}, {U"方便", 1}, {U"can you", 1}, {U"could you", 1},
      {U"would you", 1}, {U"can someone", 1}, {U"能帮", 1},
  };
  // clang-format on
  const CueScan cues = scan_cues(doc, sentence);
  return (cues.strong_verb || cues.weak_verb) && modal.find(doc.lower, sentence);
}

bool asks_volunteer(const Doc& doc, Span sentence) {
  // clang-format off
  static const Lexicon who{
      {U"谁来", 1}, {U"谁 来", 1}, {U"谁负责", 1}, {U"谁能", 1}, {U"谁可以", 1}, {U"谁有空", 1}, {U"谁去", 1},
      {U"哪位", 1}, {U"哪个同学", 1}, {U"有没有人", 1}, {U"哪位同事", 1}, {U"who can", 1}, {U"who will", 1},
      {U"who wants", 1}, {U"who's taking", 1}, {U"who is taking", 1}, {U"anyone want", 1}, {U"any volunteers", 1},
      {U"who could", 1}, {U"who'll", 1}, {U"anyone can", 1}, {U"anyone able", 1}, {U"who's picking up", 1},
      {U"who is picking up", 1}, {U"who's handling", 1}, {U"who is handling", 1}, {U"who's covering", 1},
      {U"who is covering", 1},
  };
  // clang-format on
  return static_cast<bool>(who.find(doc.lower, sentence));
}

bool is_standing_rule(const Doc& doc, Span sentence) {
  // "From April, all claims …": a rule from a month on.
  if (starts_with_at(doc.lower, sentence.start, U"from ")) {
    static const Lexicon months{{U"january", 1},  {U"february", 1}, {U"march", 1},  {U"april", 1},     {U"may", 1},
                                {U"june", 1},     {U"july", 1},     {U"august", 1}, {U"september", 1}, {U"october", 1},
                                {U"november", 1}, {U"december", 1}, {U"now on", 1}, {U"monday", 1},    {U"today", 1}};
    if (months.match_at(doc.lower, sentence.start + 5)) return true;
  }
  const Lexicon& blockers = words::blockers();
  for (std::size_t i = sentence.start; i < sentence.end; ++i) {
    if (const LexHit h = blockers.match_at(doc.lower, i); h && (h.tag == words::kRule || h.tag == words::kNoAction)) {
      return true;
    }
    // "从下月起…": a rule from a day on.
    if (doc.text[i] == U'从') {
      for (std::size_t j = i + 2; j < sentence.end && j <= i + 8; ++j) {
        if (doc.text[j] == U'起' && !(j + 1 < sentence.end && doc.text[j + 1] == U'来')) return true;
        if (is_punct(doc.text[j])) break;
      }
    }
  }
  return false;
}

static bool opinion_or_rule(const Doc& doc, Span sentence) {
  if (starts_with_at(doc.lower, sentence.start, U"from ") && is_standing_rule(doc, sentence)) return true;
  const Lexicon& blockers = words::blockers();
  for (std::size_t i = sentence.start; i < sentence.end; ++i) {
    const LexHit h = blockers.match_at(doc.lower, i);
    if (h && h.tag == 0) {
      i += h.length - 1;
      continue;
    }
    if (h && (h.tag == words::kOpinion || h.tag == words::kHypothetical || h.tag == words::kRule ||
              h.tag == words::kNoAction)) {
      return true;
    }
    if (doc.text[i] == U'从' || doc.text[i] == U'自') {  // "从下月起…", "自7月1日起…": a rule from a day on
      for (std::size_t j = i + 2; j < sentence.end && j <= i + 8; ++j) {
        if (doc.text[j] == U'起' && !(j + 1 < sentence.end && doc.text[j + 1] == U'来')) return true;
        // "从五月开始 所有 travel 都要…": from a day on, for everyone
        if (starts_with_at(doc.text, j, U"开始") && words::universal_words().find(doc.lower, sentence)) return true;
        if (is_punct(doc.text[j])) break;
      }
    }
  }
  return false;
}

static bool opinion_or_hypothetical(const Doc& doc, Span s) {
  const Lexicon& blockers = words::blockers();
  for (std::size_t i = s.start; i < s.end; ++i) {
    const LexHit h = blockers.match_at(doc.lower, i);
    if (h && h.tag == 0) {
      i += h.length - 1;
      continue;
    }
    if (h && (h.tag == words::kOpinion || h.tag == words::kHypothetical)) return true;
  }
  return false;
}

namespace {

// A word of the future in s; "会议", "例会" hold 会 but say nothing of it.
bool says_future(const Doc& doc, Span s) {
  const Lexicon& markers = words::future_markers();
  for (std::size_t i = s.start; i < s.end;) {
    const LexHit h = markers.match_at(doc.lower, i);
    if (h && h.tag != 0 && i + h.length <= s.end) return true;
    i += h ? h.length : 1;
  }
  return false;
}

bool done_or_cancelled(const Doc& doc, Span s) {
  const bool future = says_future(doc, s);
  const Lexicon& blockers = words::blockers();
  const Lexicon& cues = words::action_cues();
  for (std::size_t i = s.start; i < s.end; ++i) {
    const LexHit h = blockers.match_at(doc.lower, i);
    if (h && h.tag == 0) {  // "时间待定", "if you get a chance": words that hold a blocker but are none
      i += h.length - 1;
      continue;
    }
    if (h && i + h.length <= s.end) {
      if (h.tag == words::kCancelled || h.tag == words::kRule || h.tag == words::kNoAction) return true;
      if (h.tag == words::kStatus && !future) return true;
      if (h.tag == words::kDone) {
        const char32_t c = doc.text[i];
        const bool reported = doc.text[i + h.length - 1] == U'了' || is_latin(c);
        // 而已, 不得已: not "already"
        if (c == U'已' && h.length == 1 && i > 0 && (doc.text[i - 1] == U'而' || doc.text[i - 1] == U'得')) continue;
        if (!reported || !future) return true;
      }
    }
    // A verb of work only reports when no word of the future is said: then it is not looked up at all.
    const LexHit v = future ? LexHit{} : cues.match_at(doc.lower, i);
    const bool work = v && (v.tag == words::kStrongVerb || v.tag == words::kWeakVerb);
    // "还有四十多笔没有提交": work not done yet, reported.
    if (work && !future && i >= s.start + 1 &&
        (doc.text[i - 1] == U'没' || doc.text[i - 1] == U'未' ||
         (i >= s.start + 2 && doc.text[i - 2] == U'没' && doc.text[i - 1] == U'有'))) {
      return true;
    }
    // A verb of work directly followed by 了 ("提交了报告") reports, unless a word of the future says otherwise.
    if (work && !future) {
      // "写完了", "弄好了": a result before 了 reports as well.
      std::size_t after = i + v.length;
      if (after + 1 < s.end && std::u32string_view(U"完好掉齐").find(doc.text[after]) != std::u32string_view::npos) {
        ++after;
      } else if (after + 2 < s.end &&
                 (starts_with_at(doc.text, after, U"出来") || starts_with_at(doc.text, after, U"出去") ||
                  starts_with_at(doc.text, after, U"上去") || starts_with_at(doc.text, after, U"下来"))) {
        after += 2;  // "发出来了"
      }
      if (after < s.end && doc.text[after] == U'了') return true;
    }
  }
  return false;
}

}  // namespace

bool is_done_or_cancelled(const Doc& doc, Span s) {
  if (const auto d = without_pauses(doc, s)) return done_or_cancelled(*d, Span{0, d->text.size()});
  return done_or_cancelled(doc, s);
}

bool is_hedged(const Doc& doc, Span s) { return static_cast<bool>(words::hedges().find(doc.lower, s)); }

PriorityFind find_priority(const Doc& doc, Span s) {
  PriorityFind found;
  bool high = false;
  bool low = false;
  const Lexicon& priorities = words::priorities();
  for (std::size_t i = s.start; i < s.end;) {
    LexHit h = priority_value_at(doc.lower, i, s.end);  // "优先级 high", "priority 高"
    if (!h) h = priorities.match_at(doc.lower, i);
    if (!h || i + h.length > s.end) {
      ++i;
      continue;
    }
    // "P0 故障", "P2 incident": the grade of an incident says nothing about the task's urgency.
    if (doc.lower[i] == 'p' && is_digit(doc.lower[i + 1])) {
      std::size_t after = i + h.length;
      while (after < s.end && is_space(doc.text[after])) ++after;
      if (words::incident_words().match_at(doc.lower, after)) {
        i += h.length;
        continue;
      }
    }
    if (h.tag != 0) {
      (h.tag == words::kHigh ? high : low) = true;
      found.words.push_back(Span{i, i + h.length});
    }
    i += h.length;
  }
  // 必须 is urgent when it is about a hazard or today ("必须今天处理", "安全隐患必须整改").
  if (!high) {
    if (const LexFound must = words::must_words().find(doc.lower, s)) {
      if (words::must_contexts().find(doc.lower, s)) high = true;
    }
  }
  // Spoken with pauses inside the words ("不能 再拖", "不 着急"): read again without them.
  if (!high && !low) {
    if (const auto d = without_pauses(doc, s)) {
      const PriorityFind again = find_priority(*d, Span{0, d->text.size()});
      high = again.priority == "high";
      low = again.priority == "low";
    }
  }
  // Urgency wins when both are said ("不急，但周五前务必给到").
  found.priority = high ? "high" : low ? "low" : "medium";
  return found;
}

}  // namespace tessaly::analysis

namespace tessaly::analysis {

bool is_opinion_or_rule(const Doc& doc, Span sentence) {
  if (const auto d = without_pauses(doc, sentence)) return opinion_or_rule(*d, Span{0, d->text.size()});
  return opinion_or_rule(doc, sentence);
}

bool is_opinion_or_hypothetical(const Doc& doc, Span s) {
  if (const auto d = without_pauses(doc, s)) return opinion_or_hypothetical(*d, Span{0, d->text.size()});
  return opinion_or_hypothetical(doc, s);
}

}  // namespace tessaly::analysis
