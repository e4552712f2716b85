#include "analysis/owner_forms.hpp"

#include <algorithm>

#include "analysis/chars.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/name_words.hpp"
#include "analysis/names.hpp"
#include "analysis/roster.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

char32_t to_upper(char32_t c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

bool all_han(std::u32string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), is_han); }

// "3班", "高二3班", "初一(2)班", "五年级": a class or grade, as a school chat labels its teachers.
bool class_label(std::u32string_view s) {
  if (s.size() < 2 || s.size() > 8) return false;
  const bool ends = s.ends_with(U"班") || s.ends_with(U"年级");
  if (!ends) return false;
  static constexpr std::u32string_view kNumerals = U"一二三四五六七八九十";
  return std::any_of(s.begin(), s.end(),
                     [](char32_t c) { return is_digit(c) || kNumerals.find(c) != std::u32string_view::npos; });
}

// "数学宋老师", "语文组 王老师": the subject a teacher teaches.
bool school_subject(std::u32string_view p) {
  static const Lexicon kSubjects{{U"语文", 1}, {U"数学", 1}, {U"英语", 1}, {U"物理", 1}, {U"化学", 1},
                                 {U"生物", 1}, {U"历史", 1}, {U"地理", 1}, {U"政治", 1}, {U"体育", 1},
                                 {U"音乐", 1}, {U"美术", 1}, {U"科学", 1}, {U"道法", 1}};
  return kSubjects.match_at(p, 0).length == p.size();
}

// "班主任", "车间主任", "客户经理": a post of a few characters that ends in a title.
bool title_form_of_teacher(std::u32string_view rest) { return rest.size() == 3 && rest.ends_with(U"老师"); }

bool compound_post(std::u32string_view p) {
  if (p.size() < 3 || p.size() > 5 || !all_han(p)) return false;
  for (std::size_t k = 1; k + 2 <= p.size(); ++k) {
    if (name_words::title_words().match_at(p, k).length == p.size() - k) {
      return !person_form(p.substr(0, k + 1)) && unit_name_length(p, 0) == 0;
    }
  }
  return false;
}

// What may stand before a person as where they work or what they do.
bool post_or_unit(std::u32string_view p, bool set_apart) {
  if (p.size() < 2 || p.size() > 8) return false;
  if (class_label(p)) return true;
  if (unit_name_length(p, 0) == p.size()) return true;        // 人事部, 传播组, IT部
  if (title_before(p, 0, p.size()) == p.size()) return true;  // 技术员, 护士长, 年级主任
  if (compound_post(p)) return true;                          // 班主任, 客户经理
  if (school_subject(p)) return true;                         // 数学 宋老师
  if (words::speaker_roles().contains(p)) return true;        // 前端, 运营
  if (!set_apart || !all_han(p) || p.size() > 6) return false;
  // Set apart by a space, any Han words that are not themselves someone ("行政总厨 骆师傅").
  return !person_form(p) && !names_group(p);
}

}  // namespace

bool reduplicated_nickname(std::u32string_view s) {
  static constexpr std::u32string_view kDoubledWords =
      U"刚常慢好看试谢哈嗯呵人个说想渐往偏仅稍明早多大小点星宝妈爸哥姐弟妹爷奶叔姨婆公天年月日家处时事样种"
      U"次回步层片条件块张本位各每些久快轻静紧松满高深远近白红绿黄黑蓝紫草花";
  return s.size() == 2 && is_han(s[0]) && s[0] == s[1] && kDoubledWords.find(s[0]) == std::u32string_view::npos;
}

bool person_form(std::u32string_view s) {
  if (s.size() < 2 || s.size() > 20) return false;
  if (all_han(s)) return plausible_han_name(s) || name_shaped(s) || reduplicated_nickname(s);
  return plausible_latin_name(s) || mixed_name(s);
}

std::size_t post_before_person(std::u32string_view s) {
  if (s.size() < 3) return 0;
  // "【区域】邵蔓", "[江北店]大周": where they work in brackets.
  if (s[0] == U'【' || s[0] == U'[') {
    const std::size_t close = s.find_first_of(U"】]");
    if (close != std::u32string_view::npos && close >= 2 && close + 2 <= s.size() && close <= 10) {
      std::size_t k = close + 1;
      while (k < s.size() && s[k] == U' ') ++k;
      if (k + 2 <= s.size()) return k;
    }
  }
  // Set apart: "人事部 方主管", "体育组的万老师", "3班 钱晓东".
  for (std::size_t k = 2; k + 2 <= s.size() && k <= 8; ++k) {
    if (s[k] != U' ' && s[k] != U'的') continue;
    const std::u32string_view rest = s.substr(k + 1);
    // An English name after a Han word needs a unit or post to read as "where, then who" ("供应商 TAM" is one).
    const bool latin_rest = !rest.empty() && is_latin(rest[0]);
    // "仓管 小华": a short form after a post, whatever its character.
    const bool short_form = rest.size() == 2 && (rest[0] == U'小' || rest[0] == U'老' || rest[0] == U'阿');
    if ((person_form(rest) || short_form) && post_or_unit(s.substr(0, k), !latin_rest && s[k] == U' ')) return k + 1;
    break;
  }
  // Written together: "采购部佘宏", "技术员小解", "传播组关婷". The prefix must say unit or post by itself.
  if (!all_han(s)) return 0;
  for (std::size_t k = std::min<std::size_t>(6, s.size() - 2); k >= 2; --k) {
    const std::u32string_view rest = s.substr(k);
    // "小解", "阿May": a short form holds any character after 小/老/阿.
    const bool short_form = rest.size() == 2 && (rest[0] == U'小' || rest[0] == U'老' || rest[0] == U'阿');
    if (rest.size() > 4 || !(short_form || plausible_han_name(rest))) continue;
    const std::u32string_view p = s.substr(0, k);
    if (unit_name_length(p, 0) == k || title_before(p, 0, k) == k || class_label(p) || compound_post(p) ||
        (school_subject(p) && title_form_of_teacher(rest))) {
      return k;
    }
  }
  return 0;
}

const Lexicon& departments() {
  static const Lexicon lex{{U"后勤", 1}, {U"前台", 1}, {U"行政", 1}, {U"人事", 1}, {U"保卫", 1}, {U"客服", 1},
                           {U"物业", 1}, {U"门卫", 1}, {U"保安", 1}, {U"保洁", 1}, {U"礼宾", 1}, {U"安保", 1},
                           {U"后厨", 1}, {U"总务", 1}, {U"质检", 1}, {U"机电", 1}, {U"劳务", 1}, {U"教务", 1},
                           {U"医务", 1}, {U"网管", 1}, {U"运维", 1}, {U"仓管", 1}, {U"库管", 1}, {U"工程部门", 1},
                           {U"车队", 1}, {U"药房", 1}, {U"财务", 1}, {U"采购", 1}, {U"法务", 1}};
  return lex;
}

std::size_t person_before_post(std::u32string_view s) {
  const std::size_t dash = s.find_first_of(U"-－·—");
  if (dash == std::u32string_view::npos || dash < 2 || dash + 2 > s.size()) return 0;
  const std::u32string_view person = s.substr(0, dash);
  const std::u32string_view post = s.substr(dash + 1);
  const bool is_post = departments().match_at(post, 0).length == post.size() || post_or_unit(post, false) ||
                       words::speaker_roles().contains(post);
  const bool short_form = person.size() >= 2 && (person[0] == U'阿' || person[0] == U'小' || person[0] == U'老');
  return is_post && (person_form(person) || short_form) && !post_or_unit(person, false) ? dash : 0;
}

std::u32string person_of(std::u32string_view s) {
  s = lead_of(s);
  if (const std::size_t k = post_before_person(s)) return std::u32string(s.substr(k));
  return std::u32string(s);
}

std::u32string_view lead_of(std::u32string_view s) {
  if (s.size() < 4 || !is_han(s[0])) return s;
  for (std::size_t k = 2; k + 1 < s.size() && k <= 10; ++k) {
    const bool mark = s[k] == U'，' || s[k] == U'、' || s[k] == U'/' || s[k] == U'；' || s[k] == U'和';
    const bool leads =
        s.substr(k).starts_with(U"牵头") || s.substr(k).starts_with(U"负责") || s.substr(k).starts_with(U"主责");
    if (!mark && !leads) continue;
    const std::u32string_view head = s.substr(0, k);
    if (person_form(head) || unit_name_length(head, 0) == head.size()) return head;
    if (mark) return s;
  }
  return s;
}

std::size_t bare_department_at(std::u32string_view text, std::size_t i, std::size_t end) {
  const LexHit d = departments().match_at(text, i);
  if (!d || i + d.length >= end) return 0;
  if (i > 0 && is_han(text[i - 1]) && text[i - 1] != U'让' && text[i - 1] != U'请' && text[i - 1] != U'叫' &&
      text[i - 1] != U'给' && text[i - 1] != U'由') {
    return 0;  // inside a longer word ("物业费", "客服部" is a unit of its own)
  }
  std::size_t p = i + d.length;
  while (p < end && is_space(text[p])) ++p;
  static const Lexicon kActs{{U"有空", 1}, {U"有时间", 1}, {U"顺便", 1}, {U"顺手", 1}, {U"负责", 1}, {U"来", 1},
                             {U"去", 1},   {U"马上", 1},   {U"尽快", 1}, {U"今天", 1}, {U"明天", 1}, {U"统一", 1},
                             {U"帮忙", 1}, {U"先", 1},     {U"再", 1},   {U"抓紧", 1}, {U"务必", 1}, {U"把", 1},
                             {U"下午", 1}, {U"上午", 1},   {U"晚上", 1}, {U"周", 1}};
  return p < end && kActs.match_at(text, p) ? d.length : 0;
}

bool names_group(std::u32string_view s) {
  if (s.size() < 2) return false;
  // 各门店, 各班组, 全体教师, 所有班主任, 每位组长: everyone of a kind.
  if (is_han(s[0])) {
    if (!is_han(s[1])) return false;
    if (s[0] == U'各' || s.starts_with(U"全体") || s.starts_with(U"所有") || s.starts_with(U"每位") ||
        s.starts_with(U"每个")) {
      return true;
    }
    static constexpr std::u32string_view kGroupStarts = U"大咱我全团每";
    if (kGroupStarts.find(s[0]) == std::u32string_view::npos) return false;
  } else if (!is_latin(s[0]) || s.size() > 16) {
    return false;
  }
  std::u32string lower(s);
  for (char32_t& c : lower) c = to_lower(c);
  if (const LexHit g = words::group_subjects().match_at(lower, 0); g.length == lower.size() && g.tag == 1) return true;
  static constexpr std::u32string_view kEnglish[] = {U"channel",  U"here",      U"all staff", U"all",
                                                     U"everyone", U"everybody", U"all hands", U"whole team",
                                                     U"anyone",   U"anybody",   U"whoever",   U"any volunteer"};
  return std::find(std::begin(kEnglish), std::end(kEnglish), std::u32string_view(lower)) != std::end(kEnglish);
}

namespace {

// Lower-case words that stand before "can you" without naming anyone.
bool plain_word(std::u32string_view w) {
  static const Lexicon lex{
      {U"guys", 1},  {U"folks", 1},   {U"anyone", 1}, {U"someone", 1}, {U"somebody", 1},  {U"anybody", 1},
      {U"mate", 1},  {U"love", 1},    {U"sorry", 1},  {U"really", 1},  {U"yeah", 1},      {U"yep", 1},
      {U"oh", 1},    {U"hey", 1},     {U"but", 1},    {U"or", 1},      {U"er", 1},        {U"cool", 1},
      {U"fine", 1},  {U"alright", 1}, {U"sir", 1},    {U"boss", 1},    {U"also", 1},      {U"and", 1},
      {U"then", 1},  {U"now", 1},     {U"please", 1}, {U"who", 1},     {U"which", 1},     {U"why", 1},
      {U"where", 1}, {U"what", 1},    {U"how", 1},    {U"when", 1},    {U"team", 1},      {U"everyone", 1},
      {U"lads", 1},  {U"ladies", 1},  {U"doc", 1},    {U"nurse", 1},   {U"honestly", 1},  {U"seriously", 1},
      {U"wait", 1},  {U"look", 1},    {U"listen", 1}, {U"perfect", 1}, {U"brilliant", 1}, {U"lovely", 1},
      {U"nice", 1},  {U"agreed", 1},  {U"noted", 1},  {U"ok", 1},      {U"okay", 1},      {U"so", 1},
  };
  return lex.match_at(w, 0).length == w.size();
}

std::size_t lower_word_end(std::u32string_view lower, std::size_t i, std::size_t end) {
  std::size_t q = i;
  while (q < end && lower[q] >= 'a' && lower[q] <= 'z') ++q;
  return q;
}

}  // namespace

Span lower_case_name_asked(const Doc& doc, std::size_t from, std::size_t i, std::size_t end) {
  const std::u32string_view text = doc.text;
  if (i >= end || !(text[i] >= 'a' && text[i] <= 'z') || (i > from && text[i - 1] != ' ')) return {};
  std::size_t start = i;
  std::size_t q = lower_word_end(text, i, end);
  // "dr mensah": an honorific, then the name. Most words are neither followed by a request nor honorifics.
  const char32_t first = text[i];
  const bool short_word = q - i <= 6 && (first == 'm' || first == 'd' || first == 'p' || first == 's' || first == 'n');
  if (!short_word && !(q + 3 < end && text[q] == ' ' && (text[q + 1] == 'c' || text[q + 1] == 'w'))) return {};
  if (const std::size_t h =
          short_word ? english_honorific_length(text.substr(i, std::min(end - i, std::size_t{8}))) : 0;
      h && h == q - i + 1) {
    i += h;
    q = lower_word_end(text, i, end);
  }
  if (q - i < 3 || q >= end || text[q] != ' ') return {};
  // Every request below goes on with "c" or "w".
  if (q + 1 >= end || (doc.lower[q + 1] != 'c' && doc.lower[q + 1] != 'w')) return {};
  const std::u32string_view rest = std::u32string_view(doc.lower).substr(q, end - q);
  bool asked = false;
  for (std::u32string_view ask : {U" can you ", U" could you ", U" would you ", U" will you ", U" can u "}) {
    asked = asked || rest.starts_with(ask);
  }
  if (!asked) return {};
  const std::u32string_view word = text.substr(i, q - i);
  if (plain_word(word)) return {};
  std::u32string cap(word);
  cap[0] = to_upper(cap[0]);
  if (!plausible_latin_name(cap)) return {};
  // Said to someone at the start of what is asked: first, or after a filler ("right so priya…"), not inside
  // a phrase ("if you get a minute could you…").
  // The word before may lie before `from` when the unit was cut after it ("good | idea can you…").
  if (start > 0 && text[start - 1] == ' ') {
    std::size_t b = start - 1;
    while (b > 0 && text[b - 1] == ' ') --b;
    std::size_t a = b;
    while (a > 0 && doc.lower[a - 1] >= 'a' && doc.lower[a - 1] <= 'z') --a;
    static const Lexicon kBefore{{U"so", 1},  {U"and", 1},    {U"right", 1}, {U"okay", 1},   {U"ok", 1},
                                 {U"um", 1},  {U"uh", 1},     {U"then", 1},  {U"oh", 1},     {U"well", 1},
                                 {U"now", 1}, {U"also", 1},   {U"yeah", 1},  {U"thanks", 1}, {U"hey", 1},
                                 {U"but", 1}, {U"alright", 1}};
    if (a == b) {
      if (b == 0 || !is_punct(text[b - 1])) return {};  // after a label's colon or a comma it starts a phrase
    } else if (kBefore.match_at(std::u32string_view(doc.lower).substr(a, b - a), 0).length != b - a) {
      return {};
    }
  }
  // Lower-case speech only: in written text a name has its capital.
  for (std::size_t k = from; k < start; ++k) {
    if (is_upper(text[k])) return {};
  }
  return Span{start, q};
}

std::u32string capitalised_name(std::u32string_view s) {
  std::u32string out(s);
  if (s.empty() || s.size() > 30) return out;
  for (char32_t c : s) {
    if (!((c >= 'a' && c <= 'z') || c == ' ' || c == '.' || c == '\'' || c == '-')) return out;
  }
  for (std::u32string_view unit : {U"team", U"department", U"office", U"group", U"desk", U"unit"}) {
    if (s.find(unit) != std::u32string_view::npos) return out;
  }
  for (std::size_t k = 0; k < out.size(); ++k) {
    if (k == 0 || out[k - 1] == ' ' || out[k - 1] == '-') out[k] = to_upper(out[k]);
  }
  return out;
}

}  // namespace tessaly::analysis
