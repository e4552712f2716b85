#include "analysis/title_order.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "analysis/chars.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

struct Verb {
  std::size_t pos = 0;
  std::size_t length = 0;
};

std::u32string lowered(std::u32string_view s) {
  std::u32string out(s);
  for (char32_t& c : out) c = to_lower(c);
  return out;
}

// The first verb of work in s; nothing when a request or marker comes first ("系统需要优化" stays as said).
std::optional<Verb> first_verb(std::u32string_view low) {
  const Lexicon& cues = words::action_cues();
  for (std::size_t i = 0; i < low.size();) {
    const LexHit h = cues.match_at(low, i);
    if (!h) {
      ++i;
      continue;
    }
    const std::size_t after = i + h.length;
    // "上线前的检查清单": a verb before 前/后/时 tells when, not what.
    const auto when = [&](std::size_t p) {  // "上线前的", "发布后，" but not "负责前端"
      return p >= low.size() || low[p] == U'的' || is_punct(low[p]) || is_space(low[p]);
    };
    if ((h.tag == words::kStrongVerb || h.tag == words::kWeakVerb) && after < low.size() &&
        (((low[after] == U'前' || low[after] == U'后' || low[after] == U'时') && when(after + 1)) ||
         (starts_with_at(low, after, U"之前") && when(after + 2)))) {
      i = after;
      continue;
    }
    if (h.tag == words::kStrongVerb || h.tag == words::kWeakVerb) return Verb{i, h.length};
    // "接口文档需要整理": a request right before its verb does not stop the order.
    const LexHit next = words::action_cues().match_at(low, i + h.length);
    const bool verb_next = next && (next.tag == words::kStrongVerb || next.tag == words::kWeakVerb);
    if (h.tag != 0 && !(h.tag == words::kRequest && verb_next && i > 0)) return std::nullopt;
    i += h.length;
  }
  return std::nullopt;
}

bool ends_with(std::u32string_view s, std::u32string_view w) {
  return s.size() >= w.size() && s.substr(s.size() - w.size()) == w;
}

bool is_particle(char32_t c) {
  return c == U'了' || c == U'吧' || c == U'哈' || c == U'呢' || c == U'啊' || c == U'哦';
}

// "负责梳理" says what: the verb after 负责/牵头 is the task.
Verb past_responsibility(std::u32string_view low, Verb v) {
  if (!words::is_responsibility_verb(low.substr(v.pos, v.length))) return v;
  const LexHit next = words::action_cues().match_at(low, v.pos + v.length);
  if (next && (next.tag == words::kStrongVerb || next.tag == words::kWeakVerb))
    return Verb{v.pos + v.length, next.length};
  return v;
}

// One clause of a title: "[把]object [pronoun] [adverb] verb [complement]" -> "[adverb] verb object".
std::u32string order_clause(std::u32string s) {
  bool said_ba = false;
  if (!s.empty() && s.front() == U'把') {
    said_ba = true;
    s.erase(0, 1);
  }
  if (s.size() > 1 && s.front() == U'能' && first_verb(lowered(s)).value_or(Verb{0, 0}).pos == 1) {
    s.erase(0, 1);  // "能做完": the modal adds nothing to a to-do (but "能力建设" keeps it)
  }
  const std::u32string low = lowered(s);
  const auto found = first_verb(low);
  if (!found) return s;  // nothing to order; a 把 before no verb says nothing
  const Verb v = past_responsibility(low, *found);
  std::size_t verb_end = v.pos + v.length;
  const std::u32string_view rest = std::u32string_view(s).substr(verb_end);
  // Result complements belong to the verb ("补齐", "补上"); direction words add nothing once it moves.
  std::size_t drop = 0;
  for (std::u32string_view c : {U"出来", U"起来", U"下来", U"一下", U"一遍"}) {
    if (rest.substr(0, c.size()) == c && !(c == U"一下" && v.length == 1)) drop = c.size();
  }
  if (drop == 0 && v.length == 1 && rest.substr(0, 2) == U"一下") verb_end += 2;  // "做一下竞品分析"
  if (drop == 0 && !rest.empty() &&
      std::u32string_view(U"齐好完掉上全清").find(rest.front()) != std::u32string_view::npos) {
    ++verb_end;
  }
  std::size_t tail = verb_end + drop;
  while (tail < s.size() && (is_particle(s[tail]) || is_punct(s[tail]) || is_space(s[tail]))) ++tail;
  const std::size_t before_verb = found->pos;
  if (tail < s.size() || before_verb == 0) {
    if (tail == s.size()) s.resize(verb_end);                     // "整理一下" says 整理
    if (v.pos != found->pos) s.erase(found->pos, found->length);  // "负责梳理线上告警"
    return said_ba ? U"把" + s : s;
  }

  std::u32string object = s.substr(0, before_verb);
  std::u32string adverbs;
  for (int guard = 0; guard < 6 && !object.empty(); ++guard) {
    const char32_t last = object.back();
    const bool word_end = ends_with(object, U"其他");  // "其他问题" is an object, not a pronoun
    if ((!word_end && std::u32string_view(U"你您我他她也都就还").find(last) != std::u32string_view::npos) ||
        is_space(last)) {
      object.pop_back();
      continue;
    }
    if (object.size() >= 2 && (last == U'来' || last == U'去') &&
        std::u32string_view(U"你您我他她").find(object[object.size() - 2]) != std::u32string_view::npos) {
      object.resize(object.size() - 2);  // "竞品分析你来做"
      continue;
    }
    if (ends_with(object, U"需要") || ends_with(object, U"必须") || ends_with(object, U"务必") ||
        ends_with(object, U"可以")) {
      object.resize(object.size() - 2);
      continue;
    }
    bool moved = false;
    for (std::u32string_view a :
         {U"先", U"再", U"重新", U"提前", U"及时", U"继续", U"统一", U"抓紧", U"按时", U"每天", U"定期"}) {
      if (ends_with(object, a)) {
        adverbs.insert(0, a);
        object.resize(object.size() - a.size());
        moved = true;
        break;
      }
    }
    if (!moved) break;
  }
  // "...的" before the verb is not a whole object ("上线前的检查"), and a clause mark means two clauses.
  if (object.empty() || object.back() == U'的' ||
      std::any_of(object.begin(), object.end(), [](char32_t c) { return is_clause_sep(c); })) {
    return said_ba ? U"把" + s : s;
  }
  // "合同跟法务确认" -> "跟法务确认合同": a phrase with 跟/向/找/与/同/给 stays before the verb.
  const std::size_t coverb = object.find_last_of(U"跟向找与同给");
  if (coverb != std::u32string::npos && coverb > 0 && object.find(U'的', coverb) == std::u32string::npos) {
    adverbs.insert(0, object.substr(coverb));
    object.resize(coverb);
  }
  return adverbs + s.substr(v.pos, verb_end - v.pos) + object;
}

// The title's clauses and the mark after each (kept as written).
std::vector<std::u32string> split_at_commas(const std::u32string& t, std::u32string& marks) {
  std::vector<std::u32string> parts(1);
  for (char32_t c : t) {
    if (c == U'，' || c == ',') {
      marks.push_back(c);
      parts.emplace_back();
    } else {
      parts.back().push_back(c);
    }
  }
  return parts;
}

}  // namespace

bool has_work_verb(std::u32string_view low) { return first_verb(low).has_value(); }

void to_do_order(std::u32string& title) {
  if (std::none_of(title.begin(), title.end(), is_han)) return;
  std::u32string marks;
  std::vector<std::u32string> parts = split_at_commas(title, marks);
  for (std::u32string& p : parts) p = order_clause(std::move(p));
  // A topic, then only a verb: "代码评审的规范，整理" (not a statement: "登录页还差两个弹窗，做完").
  const auto stated = [](const std::u32string& p) {
    return std::any_of(p.begin(), p.end(), [](char32_t c) {
      return std::u32string_view(U"还差是有没在很太不能会").find(c) != std::u32string_view::npos;
    });
  };
  if (parts.size() == 2 && !parts[0].empty() && !has_work_verb(lowered(parts[0])) && !stated(parts[0])) {
    const std::u32string low = lowered(parts[1]);
    const auto v = first_verb(low);
    if (v && v->pos == 0 && v->length == parts[1].size()) {
      title = parts[1] + parts[0];
      return;
    }
  }
  std::u32string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined.push_back(marks[i - 1]);
    joined += parts[i];
  }
  title = std::move(joined);
}

}  // namespace tessaly::analysis
