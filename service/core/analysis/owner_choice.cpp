#include "analysis/owner_choice.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "analysis/char_set.hpp"
#include "analysis/english_owners.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/name_words.hpp"
#include "analysis/names.hpp"
#include "analysis/owner_forms.hpp"
#include "analysis/owner_model.hpp"
#include "analysis/owner_words.hpp"
#include "analysis/owners.hpp"
#include "analysis/turns.hpp"
#include "analysis/words.hpp"
#include "common/utf8.hpp"

namespace tessaly::analysis {
namespace {

constexpr std::array<std::string_view, kOwnerFeatureCount> kNames = {
#define TESSALY_NAME(name) #name,
    TESSALY_OWNER_FEATURES(TESSALY_NAME)
#undef TESSALY_NAME
};

const std::array<double, kOwnerFeatureCount>& weights() {
  static const auto table = [] {
    std::array<double, kOwnerFeatureCount> w{};
    for (std::size_t k = 0; k < owner_model::kWeightCount; ++k) {
      const auto it = std::find(kNames.begin(), kNames.end(), owner_model::kWeights[k].feature);
      if (it != kNames.end()) w[static_cast<std::size_t>(it - kNames.begin())] = owner_model::kWeights[k].weight;
    }
    return w;
  }();
  return table;
}

// What may follow a name that makes it the one who does the work, helps, owns something or only speaks.
const Lexicon& leads() {
  static const Lexicon lex{{U"负责", 1},   {U"牵头", 1}, {U"主责", 1}, {U"主导", 1}, {U"跟进", 1},
                           {U"来", 1},     {U"去", 1},   {U"先", 1},   {U"盯", 1},   {U"对接", 1},
                           {U" will ", 1}, {U" to ", 1}, {U"'ll ", 1}, {U" can ", 1}};
  return lex;
}
const Lexicon& assists() {
  static const Lexicon lex{{U"配合", 1}, {U"协助", 1}, {U"帮忙", 1}, {U"支持", 1}, {U"协同", 1}};
  return lex;
}
const Lexicon& reporters() {
  static const Lexicon lex{{U"说", 1},     {U"要求", 1},    {U"提出", 1},   {U"表示", 1},       {U"同意", 1},
                           {U"希望", 1},   {U"让", 1},      {U"想", 1},     {U"讲", 1},         {U"反映", 1},
                           {U"问", 1},     {U"建议", 1},    {U"那边让", 1}, {U"强调", 1},       {U" asked ", 1},
                           {U" said ", 1}, {U" wants ", 1}, {U" says ", 1}, {U" suggested ", 1}};
  return lex;
}
const Lexicon& here_words() {
  static const Lexicon lex{{U"这边", 1}, {U"那边", 1}, {U"你们", 1}, {U"组", 1}, {U"班组", 1}};
  return lex;
}
// "Tom please…", "Raj if you get a chance…", "Fergus that's your team": said to the one named.
const Lexicon& pleas() {
  static const Lexicon lex{{U"please", 1}, {U"if you", 1}, {U"that's your", 1}, {U"your", 1}, {U"请", 1}};
  return lex;
}
// "技术部今天务必看一下", "人事部统一安排一下": when, or how, right before the work.
const Lexicon& whens() {
  static const Lexicon lex{{U"今天", 1},  {U"明天", 1},     {U"后天", 1},      {U"本周", 1}, {U"这周", 1}, {U"下周", 1},
                           {U"月底", 1},  {U"马上", 1},     {U"尽快", 1},      {U"统一", 1}, {U"务必", 1}, {U"抓紧", 1},
                           {U"today", 1}, {U"tomorrow", 1}, {U"this week", 1}, {U"by ", 1}};
  return lex;
}
const Lexicon& we_words() {
  static const Lexicon lex{{U"我们", 1}, {U"咱们", 1}, {U"we ", 1}, {U"we'll ", 1}, {U"let's ", 1}};
  return lex;
}

constexpr std::size_t kNextTurnWords = 48;  // how much of the next turn may hand the task on
constexpr std::size_t kSentenceReach = 24;  // how far either side of the task's words its sentence is read

constexpr std::u32string_view kAssignBefore = U"由让请派叫麻烦@＠";
constexpr std::u32string_view kObjectBefore = U"跟和与给找问向对同帮替等催把被";

std::size_t skip_spaces(const Doc& doc, std::size_t p, std::size_t end) {
  while (p < end && is_space(doc.text[p])) ++p;
  return p;
}

bool contains_any(const Doc& doc, Span s, std::u32string_view chars) {
  return std::u32string_view(doc.text).substr(s.start, s.size()).find_first_of(chars) != std::u32string_view::npos;
}

// 你/您, or "you" opening s or standing as a word in it, or "can you": one pass over s.
bool says_you(const Doc& doc, Span s) {
  const std::u32string_view l = std::u32string_view(doc.lower).substr(s.start, s.size());
  for (std::size_t k = 0; k < l.size(); ++k) {
    const char32_t c = doc.text[s.start + k];
    if (c == U'你' || c == U'您') return true;
    if (l[k] == 'y') {
      if (k == 0 ? l.starts_with(U"you ") : l.substr(k - 1, 5) == U" you ") return true;
    } else if (l[k] == 'c' && l.substr(k, 7) == U"can you") {
      return true;
    }
  }
  return false;
}

// 我 acting ("我来", "我明天…"), not 我们; or an English "I".
bool says_first_person(const Doc& doc, Span s) {
  for (std::size_t i = s.start; i < s.end; ++i) {
    if (doc.text[i] == U'我') {
      // "报给我", "发我", "交到我这里": the one the work goes to, not the one who does it.
      std::size_t q = i;
      while (q > s.start && is_space(doc.text[q - 1])) --q;
      const bool object = q > s.start && std::u32string_view(U"给发跟找问向和诉知让帮替").find(doc.text[q - 1]) !=
                                             std::u32string_view::npos;
      // "我们", "我的", "我觉得", "我被…卡住了": no one who acts.
      const bool not_acting = i + 1 < s.end && (std::u32string_view(U"们的觉认感想猜是也被说").find(doc.text[i + 1]) !=
                                                    std::u32string_view::npos ||
                                                starts_with_at(doc.text, i + 1, U"这里"));
      if (!object && !not_acting) return true;
      continue;
    }
    if (doc.lower[i] == 'i' && (i == s.start || !is_word_char(doc.lower[i - 1])) &&
        (starts_with_at(doc.lower, i, U"i ") || starts_with_at(doc.lower, i, U"i'll ") ||
         starts_with_at(doc.lower, i, U"ill ") || first_person_plan_length(doc.lower, i, s.end))) {
      return true;
    }
  }
  return false;
}

bool finds(const Doc& doc, const Lexicon& lex, Span s) {
  for (std::size_t i = s.start; i < s.end; ++i) {
    if (const LexHit h = lex.match_at(doc.lower, i); h && i + h.length <= s.end) return true;
  }
  return false;
}

bool promises(const Doc& doc, Span s) {
  const Lexicon& first_person = owner_words::first_person();
  for (std::size_t i = s.start; i < s.end; ++i) {
    if (const LexHit h = first_person.match_at(doc.lower, i); h && h.tag == 1 && !asks_to_be_told(doc.lower, i)) {
      return true;
    }
  }
  return false;
}

// A name said where a phrase may start: at the start, after a pause, a mark, 的 or 那个/这个.
bool set_off(const Doc& doc, std::size_t from, std::size_t i) {
  if (i == from) return true;
  const char32_t c = doc.text[i - 1];
  if (is_space(c) || is_punct(c) || c == U'的') return true;
  return i >= from + 2 && (starts_with_at(doc.text, i - 2, U"那个") || starts_with_at(doc.text, i - 2, U"这个"));
}

// What names_in reads at each position of a meeting (the length of the name there and how it was known), kept
// across its tasks: neighbouring tasks share their words, and every turn is read again as the answer to the task
// before it, so reading each position afresh made long meetings several times slower.
class NameSpots {
 public:
  struct Spot {
    std::size_t length = 0;
    bool known = false;
    bool unit = false;
    bool role = false;
  };

  Spot at(const Doc& doc, const NameBook& book, std::size_t i) {
    std::uint32_t& v = slot(doc, i);
    if (!(v & kRead)) v |= pack(read(doc, book, i));
    return Spot{(v >> 4) & 0x3fff, (v & 1) != 0, (v & 2) != 0, (v & 4) != 0};
  }

  // A name the book does not know at i, where at() found none; whether it counts depends on the words before
  // it, so it is read only where those words let a name start: most positions never need it.
  std::size_t guess(const Doc& doc, std::size_t i) {
    std::uint32_t& v = slot(doc, i);
    if (!(v & kGuessRead)) {
      // "由车队", "给设备科", "的牛科长": a word that hands over or links is no name's first character.
      const std::size_t g = links_.contains(doc.text[i]) ? 0 : unknown_name_at(doc.text, i);
      v |= kGuessRead | static_cast<std::uint32_t>(std::min<std::size_t>(g, 0x1fff)) << 18;
    }
    return (v >> 18) & 0x1fff;
  }

 private:
  static const CharSet& links() {
    static const CharSet kLinks{std::u32string(kAssignBefore) + std::u32string(kObjectBefore) + U"的是在"};
    return kLinks;
  }
  std::uint32_t& slot(const Doc& doc, std::size_t i) {
    if (spots_.empty()) spots_.assign(doc.text.size(), 0);
    return spots_[i];
  }
  Spot read(const Doc& doc, const NameBook& book, std::size_t i) const {
    const char32_t c = doc.text[i];
    Spot spot;
    spot.length = book.known_at(doc.text, i);
    spot.known = spot.length > 0;
    if (!spot.length && links_.contains(c)) return Spot{};
    if (!spot.length) {
      spot.length = unit_name_length(doc.text, i);
      spot.unit = spot.length > 0;
    }
    if (!spot.length && is_han(c)) {
      spot.length = roles_.match_at(doc.lower, i).length;
      spot.role = spot.length > 0;
    }
    return spot;
  }
  // Bits 0-2: how the name was known; bit 3: read; bits 4-17: its length; bits 18-30: the guess; bit 31: the
  // guess read. Names are far shorter than either field allows.
  static constexpr std::uint32_t kRead = 8;
  static constexpr std::uint32_t kGuessRead = std::uint32_t{1} << 31;
  static std::uint32_t pack(const Spot& s) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(s.length, 0x3fff)) << 4 | kRead | (s.known ? 1u : 0u) |
           (s.unit ? 2u : 0u) | (s.role ? 4u : 0u);
  }
  std::vector<std::uint32_t> spots_;
  const CharSet& links_ = links();
  const Lexicon& roles_ = words::speaker_roles();
};

// The roster's form of each name said and what each form looks like, kept across the meeting's tasks: the same
// few people are named in task after task, and resolving a name reads several of the roster's tables. Each
// form is kept once, so that candidates are told apart by its address. A Forms serves one set of speakers.
class Forms {
 public:
  struct Form {
    std::optional<std::bitset<kOwnerFeatureCount>> shape;  // describe_shape's features, once asked
  };
  using Entry = std::pair<const std::u32string, Form>;  // the form as the roster writes it ("" for a group)
  struct Said {
    Entry* form = nullptr;
    bool unit = false;   // the words said are a department's name in full
    bool title = false;  // a title form ("王总", "小乔")
  };

  explicit Forms(const Roster& roster) : roster_(roster) {}

  const Said& said(std::u32string_view name) {
    auto it = said_.find(name);
    if (it == said_.end()) {
      Said s;
      s.form = &*forms_.try_emplace(roster_.resolve(name)).first;
      s.unit = unit_name_length(name, 0) == name.size();
      s.title = title_form(name);
      it = said_.emplace(std::u32string(name), s).first;
    }
    return it->second;
  }
  const std::u32string& resolve(std::u32string_view name) { return said(name).form->first; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::u32string_view s) const { return std::hash<std::u32string_view>{}(s); }
  };
  const Roster& roster_;
  std::unordered_map<std::u32string, Form> forms_;  // node-based: the entries stay where they are
  std::unordered_map<std::u32string, Said, Hash, std::equal_to<>> said_;
};

struct Builder {
  const Doc& doc;
  Forms& forms;
  NameSpots& spots;
  std::vector<OwnerCandidate> out;
  std::vector<Forms::Entry*> keys;  // each candidate's form, nullptr for nobody

  // The candidate for a name said (nobody when empty or a group), added when new. An index, not a reference:
  // adding moves the others.
  std::size_t at(std::u32string_view name) { return at_form(name.empty() ? nullptr : forms.said(name).form); }
  std::size_t at_form(Forms::Entry* key) {
    if (key && key->first.empty()) key = nullptr;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (keys[k] == key) return k;
    }
    out.emplace_back().name = key ? std::optional<std::u32string>(key->first) : std::nullopt;
    keys.push_back(key);
    return out.size() - 1;
  }
  std::size_t at_owner(const std::optional<std::u32string>& name) { return name ? at(*name) : nobody(); }
  std::size_t nobody() { return at(std::u32string_view()); }

  struct How {
    bool known = false;
    bool unit = false;
    bool role = false;
  };

  // One name said at n inside s, with what stands around it.
  bool outside = false;  // the names being read stand in the task's sentence but outside its words

  // What reading a span adds for one name: its form, the features its words give it, and whether it was said
  // as a name (else it only stands right after its unit). Kept so that a span read again for the next task of
  // the same turn is replayed, not read again.
  struct NameOp {
    Forms::Entry* form = nullptr;  // nullptr: nobody
    std::bitset<kOwnerFeatureCount> features;
    bool named = true;
  };
  std::vector<NameOp>* recording = nullptr;  // where names_in writes down what it adds, when asked to

  void apply(const NameOp& op, const Found& f) {
    OwnerCandidate& cand = out[at_form(op.form)];
    if (op.named) {
      if (outside) {
        cand.set(OwnerFeature::named_outside);
      } else {
        if (cand.has(OwnerFeature::named)) cand.set(OwnerFeature::named_twice);
        cand.set(OwnerFeature::named);
      }
      if (f.asked) cand.set(OwnerFeature::named_asked);
      if (f.open) cand.set(OwnerFeature::named_open);
    }
    cand.features |= op.features;
    if (recording) recording->push_back(op);
  }

  void add_name(Span s, Span n, std::u32string_view said, How how, bool reply, bool first, const Found& f) {
    const Forms::Said& known = forms.said(said);
    NameOp op{said.empty() ? nullptr : known.form, {}, true};
    OwnerCandidate cand;  // the features the name's own words give it
    cand.set(how.known ? OwnerFeature::named_known : OwnerFeature::named_guess);
    if (how.unit || known.unit) cand.set(OwnerFeature::named_unit);
    if (how.role) cand.set(OwnerFeature::named_role);
    if (is_latin(doc.text[n.start])) cand.set(OwnerFeature::named_latin);
    if (known.title) cand.set(OwnerFeature::named_title_form);
    if (reply) cand.set(OwnerFeature::named_in_reply);
    cand.set(first ? OwnerFeature::named_first : OwnerFeature::named_later);
    if (n.start == skip_spaces(doc, s.start, s.end)) cand.set(OwnerFeature::named_at_start);
    if (set_off(doc, s.start, n.start)) cand.set(OwnerFeature::named_set_off);
    std::size_t p = skip_spaces(doc, n.end, s.end);
    // "项晴这个你来", "小俞 那这个你盯一下": a pointer to the matter between the name and 你.
    for (std::u32string_view w : {std::u32string_view(U"那这个"), std::u32string_view(U"这个"),
                                  std::u32string_view(U"那个"), std::u32string_view(U"这件事")}) {
      if (starts_with_at(doc.text, p, w)) {
        const std::size_t q = skip_spaces(doc, p + w.size(), s.end);
        if (q < s.end && (doc.text[q] == U'你' || doc.text[q] == U'您')) p = q;
        break;
      }
    }
    if (p < s.end) {
      const char32_t next = doc.text[p];
      if (next == U'你' || next == U'您' || starts_with_at(doc.lower, p, U"you ") ||
          starts_with_at(doc.lower, p, U"can you") || starts_with_at(doc.lower, p, U"could you") ||
          starts_with_at(doc.lower, p, U"would you")) {
        cand.set(OwnerFeature::then_you);
      }
      if (leads().match_at(doc.lower, p) || leads().match_at(doc.lower, n.end)) cand.set(OwnerFeature::then_lead);
      if (assists().match_at(doc.lower, p)) cand.set(OwnerFeature::then_assist);
      if (next == U'的') cand.set(OwnerFeature::then_de);
      if (reporters().match_at(doc.lower, p) || reporters().match_at(doc.lower, n.end)) {
        cand.set(OwnerFeature::then_said);
      }
      if (next == U'，' || next == ',' || next == U'、' || next == U'：' || next == ':') {
        cand.set(OwnerFeature::then_comma);
      }
      if (here_words().match_at(doc.lower, p)) cand.set(OwnerFeature::then_here);
      if (pleas().match_at(doc.lower, p)) cand.set(OwnerFeature::then_please);
      if (whens().match_at(doc.lower, p)) cand.set(OwnerFeature::then_when);
      if (const LexHit v = words::action_cues().match_at(doc.lower, p);
          v && (v.tag == words::kStrongVerb || v.tag == words::kWeakVerb)) {
        cand.set(OwnerFeature::then_verb);
      }
    }
    std::size_t q = n.start;
    while (q > s.start && is_space(doc.text[q - 1])) --q;
    if (q > s.start) {
      const char32_t prev = doc.text[q - 1];
      const bool assign = kAssignBefore.find(prev) != std::u32string_view::npos ||
                          (q >= s.start + 2 &&
                           (starts_with_at(doc.text, q - 2, U"交给") || starts_with_at(doc.text, q - 2, U"安排"))) ||
                          (q >= s.start + 4 && starts_with_at(doc.lower, q - 4, U"ask "));
      if (assign) cand.set(OwnerFeature::before_assign);
      if (!assign && kObjectBefore.find(prev) != std::u32string_view::npos) cand.set(OwnerFeature::before_object);
      if (prev == U'按' || prev == U'据' || prev == U'像') cand.set(OwnerFeature::before_said);
      // "各医疗组", "每个班组", "各个护理小组": everyone of a kind, no one owner.
      const bool each =
          prev == U'各' || prev == U'每' ||
          (q >= s.start + 2 && (starts_with_at(doc.text, q - 2, U"各个") || starts_with_at(doc.text, q - 2, U"每个")));
      if (each) cand.set(OwnerFeature::after_each);
    }
    op.features = cand.features;
    apply(op, f);
  }

  // Every person, post and department named in s; returns how many were found. A name inside another is
  // taken only as its end ("采购部佘宏" → 佘宏, "由车队" → 车队), never as its start.
  std::size_t names_in(Span s, const NameBook& book, bool reply, const Found& f) {
    std::size_t count = 0;
    std::size_t covered = s.start;
    std::size_t unit_end = static_cast<std::size_t>(-1);  // where the last unit name read ends
    // Where the passes after this one have anything to read: a 你/您, a lower-case word.
    std::size_t first_you = std::u32string_view::npos;
    std::size_t first_lower = std::u32string_view::npos;
    for (std::size_t i = s.start; i < s.end; ++i) {
      const char32_t c = doc.text[i];
      if (!(is_han(c) || is_upper(c)) || (is_latin(c) && i > s.start && is_word_char(doc.text[i - 1]))) {
        if (first_lower == std::u32string_view::npos && c >= 'a' && c <= 'z' &&
            (i == s.start || doc.text[i - 1] == ' ')) {
          first_lower = i;
        }
        continue;
      }
      if ((c == U'你' || c == U'您') && first_you == std::u32string_view::npos) first_you = i;
      const NameSpots::Spot spot = spots.at(doc, book, i);
      const How how{spot.known, spot.unit, spot.role};
      std::size_t len = spot.length;
      // Only a surname, 小 or 老 starts a Han name that the book does not know.
      // Inside running Han text a name the book does not know starts only after a word that leads to one
      // ("让滕悦", "传播组关婷", "那个小乔"), not in the middle of a word.
      if (!len && (!is_han(c) || may_start_name(c) || c == U'小' || c == U'老')) {
        const bool leads_in = !is_han(c) || i == s.start || !is_han(doc.text[i - 1]) || i == covered ||
                              kAssignBefore.find(doc.text[i - 1]) != std::u32string_view::npos ||
                              kObjectBefore.find(doc.text[i - 1]) != std::u32string_view::npos ||
                              set_off(doc, s.start, i);
        if (leads_in) len = spots.guess(doc, i);
      }
      if (!len || i + len > s.end || (i < covered && i + len < covered)) continue;
      add_name(s, Span{i, i + len}, std::u32string_view(doc.text).substr(i, len), how, reply, count == 0, f);
      // "市场部滕悦", "社区事务科易帆": a person right after their department.
      if (!how.unit && i == unit_end && is_han(c)) {
        NameOp op{forms.said(std::u32string_view(doc.text).substr(i, len)).form, {}, false};
        op.features.set(static_cast<std::size_t>(OwnerFeature::after_unit));
        apply(op, f);
      }
      if (how.unit) unit_end = std::max(unit_end, i + len);
      ++count;
      covered = std::max(covered, i + len);
    }
    // "项晴这个你来", "珊珊 QA 那边的测试计划…你排一下": a name-shaped word set off before the one spoken to.
    for (std::size_t y = first_you; y < s.end; ++y) {
      if (doc.text[y] != U'你' && doc.text[y] != U'您') continue;
      std::size_t q = y;
      while (q > s.start && is_space(doc.text[q - 1])) --q;
      for (std::u32string_view w : {std::u32string_view(U"这个"), std::u32string_view(U"那个")}) {
        if (q >= s.start + w.size() && starts_with_at(doc.text, q - w.size(), w)) q -= w.size();
      }
      while (q > s.start && is_space(doc.text[q - 1])) --q;
      for (std::size_t len = 3; len >= 2; --len) {
        if (q < s.start + len) continue;
        const std::u32string_view w = std::u32string_view(doc.text).substr(q - len, len);
        if (!std::all_of(w.begin(), w.end(), is_han) || !set_off(doc, s.start, q - len)) continue;
        // "明天 你…", "下午你…": a time said before 你 is no name.
        const bool time_word =
            std::u32string_view(U"天周月号年点晚早午前后内").find(w.back()) != std::u32string_view::npos;
        if (!time_word && !name_words::common_words().match_at(w, 0) &&
            (name_shaped(w) || title_form(w) || plausible_han_name(w))) {
          add_name(s, Span{q - len, q}, w, How{}, reply, count == 0, f);
          ++count;
          break;
        }
      }
    }
    // "priya can you call the supplier", "dr mensah could you…": a spoken name in lower case before a request.
    for (std::size_t i = first_lower; i < s.end; ++i) {
      if (doc.text[i] < 'a' || doc.text[i] > 'z' || (i > s.start && doc.text[i - 1] != ' ')) continue;
      const Span lower = lower_case_name_asked(doc, s.start, i, s.end);
      if (lower.empty()) continue;
      add_name(s, lower, capitalised_name(std::u32string_view(doc.text).substr(lower.start, lower.size())), How{},
               reply, count == 0, f);
      ++count;
      i = lower.end;
    }
    return count;
  }
};

// What the name itself looks like, for every candidate: a speaker of the meeting, a full Han name, a title
// form, a department, an English name, or something no person is called ("3班", "channel", "梁某劳").
std::bitset<kOwnerFeatureCount> shape_of(const std::u32string& n, const std::unordered_set<std::u32string>& speakers) {
  OwnerCandidate c;
  if (speakers.contains(n)) c.set(OwnerFeature::shape_speaker);
  if (full_han_name(n)) c.set(OwnerFeature::shape_full_han);
  if (title_form(n)) c.set(OwnerFeature::shape_title_form);
  if (unit_name_length(n, 0) == n.size()) c.set(OwnerFeature::shape_unit);
  if (is_upper(n.front())) c.set(OwnerFeature::shape_latin_cap);
  if (n.front() >= 'a' && n.front() <= 'z') c.set(OwnerFeature::shape_lower);
  if (std::any_of(n.begin(), n.end(), is_digit)) c.set(OwnerFeature::shape_digit);
  if (n.size() > 6) c.set(OwnerFeature::shape_long);
  if (is_generic_label(n)) c.set(OwnerFeature::shape_generic);
  if (n.size() >= 2 && std::all_of(n.begin(), n.end(), is_upper)) c.set(OwnerFeature::shape_acronym);
  return c.features;
}

// Each other candidate's kind against the kind of the rules' choice, so that the model can learn, say, that a
// speaker who says 我 beats an empty choice but not a person the speaker named.
void describe_against_cascade(Builder& b, std::size_t cascade, const std::unordered_set<std::u32string>& speakers) {
  using F = OwnerFeature;
  std::vector<OwnerCandidate>& out = b.out;
  const OwnerCandidate& c = out[cascade];
  const bool flags[] = {!c.name.has_value(), c.has(F::cascade_speaker), c.has(F::cascade_reply_speaker),
                        c.has(F::named),     c.has(F::item_owner),      c.has(F::cascade_only)};
  constexpr std::size_t kFlags = sizeof(flags) / sizeof(flags[0]);
  static constexpr F kinds[] = {F::speaker, F::reply_speaker, F::named,       F::item_owner,
                                F::nobody,  F::prev_speaker,  F::next_speaker};
  static constexpr F first = F::speaker_vs_nobody;  // the kind-against-flag block, kinds by flags
  static_assert(static_cast<std::size_t>(F::next_speaker_vs_only) ==
                static_cast<std::size_t>(first) + std::size(kinds) * kFlags - 1);
  for (std::size_t k = 0; k < out.size(); ++k) {
    OwnerCandidate& o = out[k];
    if (Forms::Entry* form = b.keys[k]) {
      if (!form->second.shape) form->second.shape = shape_of(form->first, speakers);
      o.features |= *form->second.shape;
    }
    if (k == cascade) continue;
    for (std::size_t ki = 0; ki < std::size(kinds); ++ki) {
      if (!o.has(kinds[ki])) continue;
      for (std::size_t fi = 0; fi < kFlags; ++fi) {
        if (flags[fi]) o.features.set(static_cast<std::size_t>(first) + ki * kFlags + fi);
      }
    }
    // "技术员小解" and "小解", "文化馆" and "区文化馆": the same one written shorter or longer.
    if (o.name && c.name && o.name->size() < c.name->size() && c.name->find(*o.name) != std::u32string::npos) {
      o.set(F::part_of_cascade);
    }
    if (o.name && c.name && o.name->size() > c.name->size() && o.name->find(*c.name) != std::u32string::npos) {
      o.set(F::holds_cascade);
    }
    if (o.has(F::then_you) && (flags[1] || flags[2])) o.set(F::you_named_vs_speaker);
    if ((o.has(F::speaker_first_person) || o.has(F::reply_first_person)) && flags[0]) o.set(F::first_person_vs_none);
  }
}

Span part_of(const Block& b, Span ev, std::size_t until) {
  const std::size_t start = std::max(std::min(b.body, b.span.end), ev.start);
  const std::size_t end = std::min({b.span.end, ev.end, until});
  return start < end ? Span{start, end} : Span{start, start};
}

}  // namespace

std::string_view owner_feature_name(std::size_t i) { return i < kNames.size() ? kNames[i] : std::string_view(); }

namespace {

// The names of the next turn's first sentence as last read: the tasks of one turn all read the same one.
struct NextTurnNames {
  std::optional<Span> span;
  std::vector<Builder::NameOp> ops;
};

std::vector<OwnerCandidate> candidates_of(const Doc& doc, const Segmentation& seg,
                                          const std::unordered_set<std::u32string>& speakers, const Found& f,
                                          std::size_t until, NameSpots& spots, Forms& forms,
                                          NextTurnNames& next_names) {
  Builder b{doc, forms, spots, {}, {}};
  // A task has a handful of candidates: room for them at once, not a move of all of them each time it grows.
  b.out.reserve(12);
  b.keys.reserve(12);
  const Span ev{static_cast<std::size_t>(std::max<std::int64_t>(0, f.task.evidence_start)),
                std::min(doc.text.size(), static_cast<std::size_t>(std::max<std::int64_t>(0, f.task.evidence_end)))};
  const bool in_block = f.block < seg.blocks.size();
  const Block* own = in_block ? &seg.blocks[f.block] : nullptr;
  const Span own_part = own ? part_of(*own, ev, until) : ev;
  const bool own_says_you = says_you(doc, own_part);  // asked for the speaker and for either neighbour

  const std::size_t cascade = b.at_owner(f.owner);
  b.out[cascade].set(OwnerFeature::cascade);
  if (!b.out[cascade].name) b.out[cascade].set(OwnerFeature::cascade_nobody);

  const std::size_t nobody = b.nobody();
  b.out[nobody].set(OwnerFeature::nobody);
  if (finds(doc, words::group_subjects(), own_part) || contains_any(doc, own_part, U"各每")) {
    b.out[nobody].set(OwnerFeature::nobody_group);
  }
  if (f.asked) b.out[nobody].set(OwnerFeature::nobody_asked);
  if (f.open) b.out[nobody].set(OwnerFeature::nobody_open);

  const std::size_t own_names = b.names_in(own_part, seg.names, false, f);

  // "…必须马上整改，由综合科负责，今天下班前完成": the rest of the sentence, when the task's words stop short of it.
  if (own) {
    const std::size_t body = std::min(own->body, own->span.end);
    std::size_t before = own_part.start;
    const std::size_t reach = own_part.start > body + kSentenceReach ? own_part.start - kSentenceReach : body;
    while (before > reach && !is_sentence_end(doc.text[before - 1]) && !is_line_break(doc.text[before - 1])) {
      --before;
    }
    std::size_t after = own_part.end;
    const std::size_t stop = std::min({own->span.end, until, own_part.end + kSentenceReach});
    while (after < stop && !is_sentence_end(doc.text[after]) && !is_line_break(doc.text[after])) ++after;
    b.outside = true;
    if (before < own_part.start) b.names_in(Span{before, own_part.start}, seg.names, false, f);
    if (after > own_part.end) b.names_in(Span{own_part.end, after}, seg.names, false, f);
    b.outside = false;
  }

  if (own && own->speaker) {
    const std::size_t si = b.at(*own->speaker);
    b.out[si].set(OwnerFeature::speaker);
    if (is_generic_label(*own->speaker)) b.out[si].set(OwnerFeature::speaker_generic);
    if (says_first_person(doc, own_part)) b.out[si].set(OwnerFeature::speaker_first_person);
    if (promises(doc, own_part)) b.out[si].set(OwnerFeature::speaker_promise);
    if (own_says_you) b.out[si].set(OwnerFeature::speaker_you);
    if (finds(doc, we_words(), own_part)) b.out[si].set(OwnerFeature::speaker_we);
    if (f.block > 0 && seg.blocks[f.block - 1].speaker && seg.blocks[f.block - 1].speaker != own->speaker &&
        opens_with_acceptance(doc, Span{std::min(own->body, own->span.end), own->span.end})) {
      b.out[si].set(OwnerFeature::speaker_reply_turn);
    }
    if (own_names == 0) b.out[si].set(OwnerFeature::speaker_no_names);
    if (f.asked) b.out[si].set(OwnerFeature::speaker_asked);
    if (f.open) b.out[si].set(OwnerFeature::speaker_open);
    if (own->speaker_owns || own->list_item) b.out[si].set(OwnerFeature::speaker_list);
    if (f.owner && forms.said(*f.owner).form == forms.said(*own->speaker).form) {
      b.out[cascade].set(OwnerFeature::cascade_speaker);
    }
  }
  if (own_names == 0) b.out[nobody].set(OwnerFeature::nobody_no_names);

  if (own && own->item_owner) {
    const Span io = *own->item_owner;
    b.out[b.at(std::u32string_view(doc.text).substr(io.start, io.size()))].set(OwnerFeature::item_owner);
  }

  // The turns the evidence reaches into: the answers that settle it.
  bool first_reply = true;
  for (std::size_t bi = f.block + 1; in_block && bi < seg.blocks.size(); ++bi) {
    const Block& r = seg.blocks[bi];
    if (r.span.start >= ev.end || r.span.start >= until) break;
    const Span part = part_of(r, ev, until);
    const std::size_t named = b.names_in(part, seg.names, true, f);
    if (!r.speaker || (own && r.speaker == own->speaker)) continue;
    const std::size_t si = b.at(*r.speaker);
    b.out[si].set(OwnerFeature::reply_speaker);
    if (first_reply) b.out[si].set(OwnerFeature::reply_first);
    first_reply = false;
    const Span body{std::min(r.body, r.span.end), std::min(r.span.end, until)};
    if (opens_with_acceptance(doc, body)) b.out[si].set(OwnerFeature::reply_accepts);
    if (says_first_person(doc, part)) b.out[si].set(OwnerFeature::reply_first_person);
    if (promises(doc, part)) b.out[si].set(OwnerFeature::reply_promise);
    if (named > 0) b.out[si].set(OwnerFeature::reply_names);
    if (says_you(doc, part)) b.out[si].set(OwnerFeature::reply_you);
    if (f.asked) b.out[si].set(OwnerFeature::reply_asked);
    if (f.open) b.out[si].set(OwnerFeature::reply_open);
    if (f.owner && forms.said(*f.owner).form == forms.said(*r.speaker).form) {
      b.out[cascade].set(OwnerFeature::cascade_reply_speaker);
    }
  }

  // Whoever spoke just before (the one a 你 may answer) and just after (the one asked may answer next).
  if (own && own->speaker && f.block > 0) {
    const Block& prev = seg.blocks[f.block - 1];
    if (prev.speaker && prev.speaker != own->speaker) {
      const std::size_t pi = b.at(*prev.speaker);
      b.out[pi].set(OwnerFeature::prev_speaker);
      if (own_says_you) b.out[pi].set(OwnerFeature::prev_you);
    }
  }
  if (own && own->speaker && f.block + 1 < seg.blocks.size()) {
    const Block& next = seg.blocks[f.block + 1];
    if (next.speaker && next.speaker != own->speaker && next.span.start < until) {
      const std::size_t ni = b.at(*next.speaker);
      const Span body{std::min(next.body, next.span.end), std::min(next.span.end, until)};
      b.out[ni].set(OwnerFeature::next_speaker);
      if (opens_with_acceptance(doc, body)) b.out[ni].set(OwnerFeature::next_accepts);
      if (says_first_person(doc, body)) b.out[ni].set(OwnerFeature::next_first_person);
      if (own_says_you) b.out[ni].set(OwnerFeature::next_you);
    }
  }

  // "闫立强：那 那这个 小俞你盯一下": the next turn may hand the task on though the task's words end before it.
  if (own && f.block + 1 < seg.blocks.size()) {
    const Block& next = seg.blocks[f.block + 1];
    if (next.speaker && next.speaker != own->speaker && next.span.start >= ev.end && next.span.start < until) {
      b.outside = true;
      // Its first sentence: a hand-over comes first ("那这个，小俞你盯一下"), and a long turn stays cheap.
      const std::size_t from = std::min(next.body, next.span.end);
      std::size_t to = std::min({next.span.end, until, from + kNextTurnWords});
      for (std::size_t j = from; j < to; ++j) {
        if (is_sentence_end(doc.text[j])) to = j;
      }
      if (next_names.span && next_names.span->start == from && next_names.span->end == to) {
        for (const Builder::NameOp& op : next_names.ops) b.apply(op, f);
      } else {
        next_names.ops.clear();
        b.recording = &next_names.ops;
        b.names_in(Span{from, to}, seg.names, true, f);
        b.recording = nullptr;
        next_names.span = Span{from, to};
      }
      b.outside = false;
    }
  }

  // Nothing but the rules names the cascade's owner (an owner field, a hand-over in the turns).
  OwnerCandidate& chosen = b.out[cascade];
  std::bitset<kOwnerFeatureCount> own_kinds = chosen.features;
  own_kinds.reset(static_cast<std::size_t>(OwnerFeature::cascade));
  own_kinds.reset(static_cast<std::size_t>(OwnerFeature::cascade_nobody));
  own_kinds.reset(static_cast<std::size_t>(OwnerFeature::cascade_speaker));
  own_kinds.reset(static_cast<std::size_t>(OwnerFeature::cascade_reply_speaker));
  if (own_kinds.none()) chosen.set(OwnerFeature::cascade_only);
  describe_against_cascade(b, cascade, speakers);
  return std::move(b.out);
}

}  // namespace

std::vector<OwnerCandidate> owner_candidates(const Doc& doc, const Segmentation& seg, const Roster& roster,
                                             const std::unordered_set<std::u32string>& speakers, const Found& f,
                                             std::size_t until) {
  NameSpots spots;
  Forms forms(roster);
  NextTurnNames next_names;
  return candidates_of(doc, seg, speakers, f, until, spots, forms, next_names);
}

std::size_t choose_owner(std::vector<OwnerCandidate>& candidates) {
  const auto& w = weights();
  std::size_t rules = 0;
  std::size_t best = 0;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    OwnerCandidate& c = candidates[k];
    c.score = 0;
    // Only the few features a candidate has, in the same order as a loop over all of them would add them.
    for (std::size_t i = c.features._Find_first(); i < kOwnerFeatureCount; i = c.features._Find_next(i)) {
      c.score += w[i];
    }
    if (c.has(OwnerFeature::cascade)) rules = k;
    if (c.score > candidates[best].score) best = k;
  }
  // Another candidate wins only by the margin the training chose: where the meetings show no clear gain, the
  // rules' choice stands.
  return candidates.empty() || candidates[best].score > candidates[rules].score + owner_model::kMargin ? best : rules;
}

void choose_owners(const Doc& doc, const Segmentation& seg, const Roster& roster, std::size_t until,
                   std::vector<Found>& found, std::vector<OwnerChoiceTrace>* trace) {
  if (found.empty()) return;
  Forms forms(roster);
  std::unordered_set<std::u32string> speakers;
  for (const Block& b : seg.blocks) {
    if (b.speaker) speakers.insert(forms.resolve(*b.speaker));
  }
  NameSpots spots;
  NextTurnNames next_names;
  for (Found& f : found) {
    std::vector<OwnerCandidate> candidates = candidates_of(doc, seg, speakers, f, until, spots, forms, next_names);
    const std::size_t best = choose_owner(candidates);
    const std::optional<std::u32string>& name = candidates[best].name;
    if (name != f.owner) {
      f.owner = name;
      f.task.assignee_name = name ? std::optional<std::string>(utf8::encode(*name)) : std::nullopt;
    }
    if (trace) {
      trace->push_back(OwnerChoiceTrace{
          Span{static_cast<std::size_t>(f.task.evidence_start), static_cast<std::size_t>(f.task.evidence_end)},
          std::move(candidates), best});
    }
  }
}

}  // namespace tessaly::analysis
