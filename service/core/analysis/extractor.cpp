#include "analysis/extractor.hpp"

#include <algorithm>

#include "analysis/candidate_values.hpp"
#include "analysis/due_dates.hpp"
#include "analysis/item_tails.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/owners.hpp"
#include "analysis/record_fields.hpp"
#include "analysis/roster.hpp"
#include "analysis/standup.hpp"
#include "analysis/task_rules.hpp"
#include "analysis/task_shapes.hpp"
#include "analysis/titles.hpp"
#include "analysis/turns.hpp"
#include "analysis/unit_title.hpp"
#include "analysis/volunteers.hpp"
#include "analysis/words.hpp"
#include "common/utf8.hpp"

namespace tessaly::analysis {
namespace {

std::string slice(const Doc& doc, Span s) {
  return utf8::encode(std::u32string_view(doc.text).substr(s.start, s.size()));
}

}  // namespace

Span evidence_span(const Doc& doc, Span s) {
  auto edge = [&](char32_t c) {
    return is_space(c) || is_clause_sep(c) || is_sentence_end(c) || c == '.' || c == U'、';
  };
  auto symbol = [&](char32_t c) {
    return !is_han(c) && !is_word_char(c) && c != '@' && c != U'＠' && c != '(' && c != U'（';
  };
  while (s.start < s.end && edge(doc.text[s.start])) ++s.start;
  while (s.end > s.start && edge(doc.text[s.end - 1])) --s.end;
  for (int guard = 0; guard < 4; ++guard) {
    LexHit h = words::fillers().match_at(doc.lower, s.start);
    if (!h) h = words::connectors().match_at(doc.lower, s.start);
    if (!h) h = words::replies().match_at(doc.lower, s.start);
    const std::size_t after = s.start + h.length;
    if (!h || after >= s.end || !symbol(doc.text[after])) break;
    std::size_t next = after;
    while (next < s.end && symbol(doc.text[next])) ++next;
    if (next >= s.end) break;
    s.start = next;
  }
  return s;
}

namespace {

// "Alex will clean up the wiki": after an English promise any word but an auxiliary is the verb.
bool english_promise_has_verb(const Doc& doc, const OwnerFind& owner, Span unit) {
  if (!owner.commitment || owner.phrase.empty() || !is_latin(doc.lower[owner.phrase.end - 1])) return false;
  std::size_t p = owner.phrase.end;
  while (p < unit.end && doc.lower[p] == ' ') ++p;
  std::size_t q = p;
  while (q < unit.end && is_latin(doc.lower[q])) ++q;
  if (q == p) return false;
  // clang-format off
  static const Lexicon auxiliaries{
      {U"be", 1}, {U"been", 1}, {U"have", 1}, {U"not", 1}, {U"probably", 1}, {U"maybe", 1}, {U"see", 1},
      {U"think", 1}, {U"let", 1}, {U"get back", 1},
  };
  // clang-format on
  return !auxiliaries.match_at(doc.lower, p);
}

bool english_imperative(const Doc& doc, Span unit) {
  std::size_t p = unit.start;
  while (p < unit.end && (is_space(doc.text[p]) || is_punct(doc.text[p]))) ++p;
  if (p >= unit.end || !is_latin(doc.text[p])) return false;
  const LexHit h = words::action_cues().match_at(doc.lower, p);
  return h && (h.tag == words::kStrongVerb || h.tag == words::kWeakVerb);
}

// "本月工作安排", "二、下一步计划": a short line without marks that ends in a word naming a part of the minutes.
bool is_heading_line(const Doc& doc, const Block& b, bool addressed) {
  if (addressed || b.in_todo_list || b.speaker || b.span.size() > 14) return false;
  for (std::size_t i = b.body; i < b.span.end; ++i) {
    if (is_clause_sep(doc.text[i]) || is_sentence_end(doc.text[i])) return false;
  }
  // clang-format off
  static const Lexicon endings{
      {U"安排", 1}, {U"计划", 1}, {U"事项", 1}, {U"进展", 1}, {U"情况", 1}, {U"总结", 1}, {U"纪要", 1}, {U"周会", 1},
      {U"例会", 1}, {U"会议", 1}, {U"汇报", 1}, {U"工作", 1}, {U"部署", 1}, {U"要点", 1}, {U"议程", 1}, {U"复盘", 1},
      {U"决议", 1}, {U"决定", 1}, {U"清单", 1},
  };
  // clang-format on
  for (std::size_t len = 2; len <= 2 && len <= b.span.size(); ++len) {
    if (endings.match_at(doc.lower, b.span.end - len).length == len) return true;
  }
  return false;
}

bool has_pauses(const Doc& doc, Span s) {
  for (std::size_t i = s.start + 1; i + 1 < s.end; ++i) {
    if (is_space(doc.text[i]) && is_han(doc.text[i - 1]) && is_han(doc.text[i + 1])) return true;
  }
  return false;
}

bool spoken_flow(const Doc& doc, Span sentence, const std::vector<Span>& clauses, const NameBook& names) {
  if (clauses.size() < 2) return false;
  bool pauses = false;
  for (std::size_t i = sentence.start + 1; i + 1 < sentence.end && !pauses; ++i) {
    pauses = is_space(doc.text[i]) && is_han(doc.text[i - 1]) && is_han(doc.text[i + 1]);
  }
  if (!pauses) return false;
  bool flow = false;
  for (std::size_t k = 0; k < clauses.size() && k < 3; ++k) flow = flow || is_meeting_flow(doc, clauses[k]);
  if (!flow) return false;
  for (const Span& c : clauses) {
    const OwnerFind s = subject_at(doc, c.start, c.end, names);
    if (s.kind == OwnerKind::kPerson || (s.kind == OwnerKind::kSpeaker && s.commitment)) return false;
  }
  return true;
}

bool says_hypothetical(const Doc& doc, Span sentence) {
  for (std::size_t i = sentence.start; i < sentence.end; ++i) {
    const LexHit h = words::blockers().match_at(doc.lower, i);
    if (h && h.tag == 0) i += h.length - 1;  // words that hold a blocker but are none
    if (h && h.tag == words::kHypothetical) return true;
  }
  return false;
}

bool all_labels(const Doc& doc, const Unit& u) {
  for (std::size_t k = 0; k < u.clause_starts.size(); ++k) {
    const std::size_t end = k + 1 < u.clause_starts.size() ? u.clause_starts[k + 1] : u.span.end;
    const Span c = trim_punct(doc.text, Span{u.clause_starts[k], end});
    if (c.empty()) continue;
    const LexHit h = words::heading_words().match_at(doc.lower, c.start);
    if (!h || h.length != c.size()) return false;
  }
  return true;
}

}  // namespace

Extractor::Extractor(const Doc& doc, const Segmentation& seg, Date base, std::vector<Found>& out,
                     std::vector<OpenAsk>& asks)
    : doc_(doc), seg_(seg), base_(base), out_(out), asks_(asks) {}

void Extractor::block(std::size_t bi, Span range) {
  const Block& b = seg_.blocks[bi];
  if (b.checked || b.label_only || range.empty() || is_attendee_line(doc_, b.span)) return;
  if (b.row.laid_out && !b.row.work.empty() && range.start <= b.row.content.start && range.end >= b.row.content.end) {
    table_row(bi);
    return;
  }
  const std::size_t first_found = out_.size();
  bool first_unit = true;
  for (const Span& sentence : split_sentences(doc_.text, range)) {
    SentenceFacts facts;
    // Opinions and standing rules stay candidates, for the model to weigh; what is said of a case that may
    // never come ("如果…", "if …") is no task.
    if (is_opinion_or_rule(doc_, sentence)) {
      facts.opinion = is_opinion_or_hypothetical(doc_, sentence);
      if (facts.opinion && says_hypothetical(doc_, sentence)) {
        // "如果有时间的话 我顺手…", "if anyone has time …, no rush": a low-key task, not a case that may never come.
        const bool polite = polite_if(doc_, sentence);
        if (find_priority(doc_, sentence).priority != "low" && !low_key_condition(doc_, sentence) && !polite) {
          first_unit = false;
          continue;
        }
        facts.opinion = false;
        facts.low_key = !polite;
      }
      facts.standing_rule = !facts.opinion && !says_hypothetical(doc_, sentence);
    } else if (is_question(doc_, sentence)) {
      // "吕婷，招标文件周二前能发我吗？", "Ana, can you send the deck?": a request to the one named.
      // "哪位来跟进？": an open ask that the next turn may answer.
      if (asks_volunteer(doc_, sentence) || asks_anyone(doc_, sentence)) {
        asks_.push_back(OpenAsk{bi, sentence, true});
        first_unit = false;
        continue;
      }
      if (!asks_named_person(doc_, sentence, seg_.names)) {
        if (b.speaker && (asks_for_work(doc_, sentence) || read_shapes(doc_, sentence).asks_you))
          asks_.push_back(OpenAsk{bi, sentence, false});
        first_unit = false;
        continue;
      }
      facts.question = true;
    } else if (b.speaker && asks_volunteer(doc_, sentence) && sentence.size() <= 80) {
      asks_.push_back(OpenAsk{bi, sentence, true});  // spoken "谁来跟一下" carries no question mark
      first_unit = false;
      continue;
    } else if (b.speaker && asks_anyone(doc_, sentence) && sentence.size() <= 80) {
      // "有时间的话谁顺手把旧标签清一下": a low-key task of nobody's until someone takes it on.
      asks_.push_back(OpenAsk{bi, sentence, true});
    }
    auto clauses = split_clauses(doc_, sentence, seg_.names);
    // Spoken, a sentence that opens the meeting ("我们开始 今天主要 review 一下…") is flow talk all through,
    // unless someone is named or takes something on in it.
    if (spoken_flow(doc_, sentence, clauses, seg_.names)) {
      first_unit = false;
      continue;
    }
    const std::size_t said = clauses.size();
    std::erase_if(clauses, [&](const Span& c) { return is_meeting_flow(doc_, c); });
    facts.flow_nearby = clauses.size() < said;
    for (const Unit& unit : group_units(doc_, clauses, seg_.names)) {
      facts.first_unit = first_unit;
      this->unit(bi, unit, first_unit && b.item_owner && range.start <= b.body + 1, facts);
      first_unit = false;
    }
  }
  join_item_tails(doc_, out_, first_found);
}

void Extractor::table_row(std::size_t bi) {
  const TableRowCells& row = seg_.blocks[bi].row;
  Unit u;
  u.span = row.work;
  u.clause_starts = {row.work.start};
  u.action_clause = row.action;
  SentenceFacts facts;
  facts.first_unit = true;
  facts.standing_rule = row.state == RowState::kStanding;
  unit(bi, u, seg_.blocks[bi].item_owner.has_value(), facts, true);
}

void Extractor::unit(std::size_t bi, const Unit& u, bool item_owner_applies, const SentenceFacts& sentence,
                     bool by_columns) {
  const Block& b = seg_.blocks[bi];
  const TableRowCells* row = by_columns ? &b.row : nullptr;
  CandidateFacts facts;
  facts.unit = u.span;
  facts.cues = u.cues ? *u.cues : scan_cues(doc_, u.span);
  const CueScan& cues = facts.cues;
  const bool marker = cues.marker || b.in_todo_list;
  Span action = u.action_clause.empty() ? u.span : u.action_clause;
  // "我在做迁移，今天迁完剩下的三台": reported work, then the plan, which is the task.
  if (b.own_report) {
    if (const std::size_t plan = plan_after_status(doc_, u.span); plan != std::u32string::npos) {
      action = Span{plan, u.span.end};
    } else {
      facts.status_report = reports_status(doc_, u.span);
    }
  }
  facts.done = facts.status_report || is_done_or_cancelled(doc_, Span{action.start, u.span.end}) ||
               // Spoken with pauses, "方案 文档 我 上周 已经 发 出来 了" splits into many clauses: read the unit whole.
               (action.start > u.span.start && has_pauses(doc_, u.span) && is_done_or_cancelled(doc_, u.span));
  if (row) {
    facts.done = row->state == RowState::kDone || row->state == RowState::kCancelled ||
                 row->state == RowState::kUndecided || is_done_or_cancelled(doc_, u.span);
  }

  OwnerFind owner = find_owner(doc_, u.span, u.clause_starts, seg_.names, u.last_subject ? &*u.last_subject : nullptr);
  // "鑫达那家我亲自去催": the object first, then the speaker who takes it on.
  bool taken_on = false;
  if (owner.kind == OwnerKind::kNone && b.speaker) {
    if (const std::size_t me = speaker_takes_on(doc_, u.span); me != kNowhere) {
      owner = OwnerFind{OwnerKind::kSpeaker, {}, Span{me, me + 1}, false, false};
      taken_on = true;
    }
  }
  // One's own report says what one does next with no subject ("今天做登录页适配，明天提测").
  if (b.own_report && owner.kind == OwnerKind::kNone && !cues.request && !sentence.question && own_plan(doc_, u.span)) {
    owner.kind = OwnerKind::kSpeaker;
  }
  if (row && row->has_owner_column) {
    // The owner column has the last word: a name in the work cell ("回复宁德客户") owns nothing.
    owner = OwnerFind{};
    if (!row->owner.empty()) {
      owner.kind = OwnerKind::kPerson;
      owner.name = *b.item_owner;
    } else if (row->owner_group) {
      owner.kind = OwnerKind::kGroup;
    }
  }
  std::optional<std::u32string> said;
  if (item_owner_applies && (owner.kind != OwnerKind::kPerson || b.table_row)) {
    said = std::u32string(std::u32string_view(doc_.text).substr(b.item_owner->start, b.item_owner->size()));
    facts.item_owner = true;
  }
  if (!said && b.speaker_owns && owner.kind != OwnerKind::kPerson && owner.kind != OwnerKind::kGroup) {
    said = *b.speaker;
    facts.speaker_owns = true;
  }
  if (!said && owner.kind == OwnerKind::kPerson) {
    said = std::u32string(std::u32string_view(doc_.text).substr(owner.name.start, owner.name.size()));
  } else if (!said && owner.kind == OwnerKind::kSpeaker && b.speaker) {
    said = *b.speaker;
  }
  // "Reconcile the euro account. Owner: Pete Sorensen. Due: Thursday": a field later in the item names it.
  if (!said && owner.kind != OwnerKind::kGroup) {
    if (const Span field = owner_field_in(doc_, Span{std::min(b.body, b.span.end), b.span.end}, seg_.names);
        !field.empty()) {
      said = std::u32string(std::u32string_view(doc_.text).substr(field.start, field.size()));
    }
  }
  if (said) {
    *said = without_controls(*said);
    if (said->empty()) said.reset();
  }
  std::optional<std::string> assignee;
  if (said) assignee = utf8::encode(*said);

  // A table's due column gives the date; without one any cell may.
  const Span date_span = !row ? u.span : row->has_due_column ? row->due : row->content;
  const auto dates = date_span.empty() ? std::vector<DuePhrase>{}
                                       : find_due_dates(doc_.text, doc_.lower, date_span, base_, &seg_.events);
  // A date said with or after the action is its date; one said before it only when nothing follows
  // ("测试环境周五维护，下周的测试计划我晚点发群里").
  std::vector<DuePhrase> from_action;
  for (const DuePhrase& d : dates) {
    if (d.span.start >= action.start) from_action.push_back(d);
  }
  // "开幕前三天完成调试，务必保证开幕当天能用": a limit said before the action beats a mere day after it.
  const auto limit = [](const DuePhrase& d) { return d.deadline && d.usable && !d.start; };
  if (!from_action.empty() &&
      std::all_of(from_action.begin(), from_action.end(), [](const DuePhrase& d) { return d.on_event; }) &&
      std::any_of(dates.begin(), dates.end(), limit))
    from_action.clear();
  auto due = pick_due_date(from_action.empty() ? dates : from_action);
  if (due) due = day_within_week(dates, limit_of_consequence(doc_.lower, dates, *due));
  if (!row || !row->has_due_column) {
    if (const Span line{std::min(b.body, b.span.end), b.span.end};
        std::u32string_view(doc_.text).substr(line.start, line.size()).find(U'|') != std::u32string_view::npos) {
      // A table read without a due column: the day that fills a cell of its own is the row's.
      if (auto cell = own_cell_date(doc_.text, find_due_dates(doc_.text, doc_.lower, line, base_, &seg_.events))) {
        cell->deadline = true;
        due = cell;
      }
    }
  }
  PriorityFind priority = find_priority(doc_, row ? row->content : u.span);
  if (row && priority.priority == "medium" && row->priority != 0)
    priority.priority = row->priority > 0 ? "high" : "low";
  facts.shapes = read_shapes(doc_, u.span);
  facts.low_key = sentence.low_key || facts.shapes.low_key;
  if (facts.low_key && priority.priority == "medium") priority.priority = "low";
  // A day said counts as a sign of a task even when it gives no due date ("每天下班前", a year past 9999).
  facts.said_day = std::any_of(dates.begin(), dates.end(), [](const DuePhrase& d) { return !d.vague && !d.start; });

  facts.promise_verb = english_promise_has_verb(doc_, owner, u.span);
  facts.imperative = english_imperative(doc_, u.span);
  const bool verb = cues.strong_verb || cues.weak_verb || facts.promise_verb;
  const bool owner_signal = owner.kind == OwnerKind::kPerson || owner.kind == OwnerKind::kSpeaker ||
                            owner.kind == OwnerKind::kGroup || assignee.has_value();
  // A promise needs a verb of work too: "我来说两句" and "Mike will be out" are not tasks.
  // A low-key task counts too ("有时间的话顺手把打印机驱动也更新一下").
  const bool cued = marker || cues.request || facts.imperative ||
                    (verb && (owner_signal || owner.commitment || facts.said_day || priority.priority != "medium"));
  // Candidates are proposed generously; the model decides which are tasks.
  const bool shaped = facts.shapes.disposal || facts.shapes.measured || facts.shapes.to_verb ||
                      facts.shapes.will_verb || facts.shapes.asks_you;
  if (!cued && !verb && !shaped && !owner.commitment && !(facts.said_day && owner_signal) && priority.priority != "low")
    return;

  // A table's header row under a to-do heading ("| 事项 | 负责人 | 截止 |") is all labels.
  facts.all_labels = !cues.any() && all_labels(doc_, u);
  // "华东区销售周会 行动项": a heading that names the list to come, with no work in it.
  facts.list_heading =
      cues.marker && !cues.strong_verb && !cues.weak_verb && !cues.request && !b.in_todo_list && !owner_signal;
  facts.heading_line = is_heading_line(doc_, b, owner_signal || owner.commitment || cues.request);
  facts.rules_task = cued && !facts.done && !facts.all_labels && !facts.list_heading && !facts.heading_line &&
                     !sentence.opinion && !sentence.standing_rule;
  facts.todo_list = b.in_todo_list;
  facts.owner = owner;
  facts.assignee = assignee.has_value();
  facts.asked = said && b.speaker && *said != *b.speaker && owner.kind != OwnerKind::kSpeaker;
  facts.open_ask = !said && b.speaker && (owner.kind == OwnerKind::kAddressee || owner.kind == OwnerKind::kNone);
  if (due) {
    facts.due_granularity = granularity_of(due->granularity);
    facts.due_deadline = due->deadline;
    const auto ahead = std::chrono::sys_days(due->date) - std::chrono::sys_days(base_);
    facts.due_far = ahead >= std::chrono::days(300);
    facts.due_past = ahead < std::chrono::days(0);
  }
  facts.due_vague = std::any_of(dates.begin(), dates.end(), [](const DuePhrase& d) { return d.vague; });
  facts.due_start_only =
      !dates.empty() && std::all_of(dates.begin(), dates.end(), [](const DuePhrase& d) { return d.start; });
  facts.priority = priority_of(priority.priority);
  facts.hedged = is_hedged(doc_, u.span);
  facts.question = sentence.question;
  facts.opinion = sentence.opinion;
  facts.standing_rule = sentence.standing_rule;
  facts.flow_nearby = sentence.flow_nearby;
  facts.list_item = b.list_item;
  facts.table_row = b.table_row;
  facts.speaker = b.speaker.has_value();
  facts.first_unit = sentence.first_unit;
  facts.spoken = has_pauses(doc_, u.span);
  facts.first_line = b.span.start == 0;
  facts.dated_field = opens_with_dated_field(doc_, u.span, dates);
  facts.title_line = is_title_line(doc_, b);
  if (bi + 1 < seg_.blocks.size() && b.speaker) {
    const Block& next = seg_.blocks[bi + 1];
    facts.reply_accepts = next.span.start < until_ && next.speaker && *next.speaker != *b.speaker &&
                          opens_with_acceptance(doc_, Span{std::min(next.body, next.span.end), next.span.end});
  }
  const TaskFeatures features = describe_candidate(doc_, facts);
  const double probability = task_probability(features);
  const bool keep = is_kept(features, probability);
  if (!keep && !trace_) return;

  std::vector<Span> cut;
  cut.push_back(owner.phrase);
  for (std::size_t i = u.span.start; i < u.span.end; ++i) {  // field labels: "完成时间：", "Owner:"
    if (doc_.text[i] != U'：' && doc_.text[i] != ':') continue;
    if (const auto label = label_before(doc_, u.span.start, i)) cut.push_back(Span{label->start, i + 1});
  }
  for (const DuePhrase& d : dates) cut.push_back(d.span);
  cut.insert(cut.end(), priority.words.begin(), priority.words.end());
  std::string title = task_title(doc_, u, action, owner.phrase, cut);
  if (title.empty()) return;

  const Span ev = evidence_span(doc_, row ? row->content : u.span);
  if (ev.empty()) return;
  if (trace_) trace_->push_back(CandidateTrace{ev, features, probability});
  if (!keep) return;

  TaskCandidate t;
  t.title = std::move(title);
  t.assignee_name = std::move(assignee);
  if (due) {
    t.due_date = due->date;
    t.due_granularity = granularity_of(due->granularity);
    t.due_is_limit = due->deadline;
  }
  t.priority = priority_of(priority.priority);
  t.confidence = task_confidence(probability, facts.hedged);
  t.evidence_start = static_cast<std::int64_t>(ev.start);
  t.evidence_end = static_cast<std::int64_t>(ev.end);
  t.evidence_quote = slice(doc_, ev);
  Found f;
  f.task = std::move(t);
  f.block = bi;
  f.owner = std::move(said);
  f.asked = facts.asked;
  f.open = facts.open_ask;
  f.raises = features.has(TaskFeature::no_work);
  f.taken_on = taken_on;
  out_.push_back(std::move(f));
}

}  // namespace tessaly::analysis
