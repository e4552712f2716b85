#include "analysis/unit_title.hpp"

#include "analysis/task_rules.hpp"
#include "analysis/title_order.hpp"
#include "analysis/titles.hpp"
#include "analysis/words.hpp"
#include "common/utf8.hpp"

namespace tessaly::analysis {
namespace {

bool is_responsibility_word(std::u32string_view w) { return words::is_responsibility_verb(w); }

// "登录页的改版我来负责" / "性能测试交给赵敏": the clause hands a topic over and names no work of its own.
// The words 负责/牵头/... it says outside the owner phrase go to resp.
bool hands_over_topic(const Doc& doc, Span clause, Span phrase, std::vector<Span>& resp) {
  const Lexicon& cues = words::action_cues();
  for (std::size_t i = clause.start; i < clause.end;) {
    const LexHit h = cues.match_at(doc.lower, i);
    const bool in_phrase = i >= phrase.start && i < phrase.end;
    if (!h || i + h.length > clause.end) {
      ++i;
      continue;
    }
    if (!in_phrase && h.tag == words::kMarker) return false;
    if (!in_phrase && (h.tag == words::kStrongVerb || h.tag == words::kWeakVerb)) {
      if (!is_responsibility_word(std::u32string_view(doc.text).substr(i, h.length))) return false;
      resp.push_back(Span{i, i + h.length});
    }
    i += h.length;
  }
  return true;
}

std::size_t clause_end(const Unit& u, std::size_t k) {
  return k + 1 < u.clause_starts.size() ? u.clause_starts[k + 1] : u.span.end;
}

// The title of a unit, in to-do order. A topic handed over and then worked on in a later clause reads
// "topic：work" ("登录页的改版：提交设计稿", "性能测试：输出报告"); handed over alone it reads "负责登录模块".
}  // namespace

std::string task_title(const Doc& doc, const Unit& u, Span action, Span phrase, const std::vector<Span>& cut) {
  std::vector<Span> resp;
  if (hands_over_topic(doc, action, phrase, resp)) {
    std::vector<Span> topic_cut = cut;
    topic_cut.insert(topic_cut.end(), resp.begin(), resp.end());
    const std::string topic = make_title(doc, action, topic_cut, TitleForm::kTopic);
    for (std::size_t k = 0; k < u.clause_starts.size() && !topic.empty(); ++k) {
      const Span c{u.clause_starts[k], clause_end(u, k)};
      if (c.start <= action.start) continue;
      const CueScan cues = scan_cues(doc, c);
      if (!cues.strong_verb && !cues.weak_verb) continue;
      const std::string work = make_title(doc, c, cut);
      if (utf8::length(work) < 3) continue;
      if (utf8::length(topic) + 1 + utf8::length(work) <= kTitleMax) return topic + "：" + work;
      break;
    }
    const std::string plain = make_title(doc, action, cut);
    std::u32string low = utf8::decode(plain).value_or(U"");
    for (char32_t& c : low) c = to_lower(c);
    if (!plain.empty() && !has_work_verb(low)) {
      // "登录模块由刘洋负责": the word of responsibility may sit inside the owner phrase.
      for (std::size_t i = action.start; i + 2 <= action.end; ++i) {
        const std::u32string_view w = std::u32string_view(doc.text).substr(i, 2);
        if (is_responsibility_word(w)) return utf8::encode(w) + plain;
      }
    }
    if (utf8::length(plain) >= 4) return plain;
  } else if (std::string title = make_title(doc, action, cut); utf8::length(title) >= 4) {
    return title;
  }
  // "我来整理，顺便更新README": a bare verb says too little; take the whole unit then.
  return make_title(doc, u.span, cut);
}

}  // namespace tessaly::analysis
