#include "analysis/names.hpp"

#include <algorithm>
#include <bitset>

#include "analysis/char_set.hpp"
#include "analysis/chars.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/mixed_script.hpp"
#include "analysis/name_words.hpp"
#include "analysis/owner_forms.hpp"
#include "analysis/parent_forms.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

using name_words::after_name;
using name_words::common_words;
using name_words::kCompoundSurnames;
using name_words::kNotInGivenName;
using name_words::kSurnames;
using name_words::title_words;
using name_words::unit_suffixes;

// Looked up for every character of a meeting, so a table rather than a search.
bool is_surname_char(char32_t c) {
  static const std::bitset<0x10000> table = [] {
    std::bitset<0x10000> t;
    for (char32_t s : kSurnames) t.set(s);
    return t;
  }();
  return c < 0x10000 && table.test(c);
}

// Asked of every given-name character of every candidate name: a table rather than a search of the list.
bool not_in_given_name(char32_t c) {
  static const std::bitset<0x10000> table = [] {
    std::bitset<0x10000> t;
    for (char32_t n : kNotInGivenName) {
      if (n < 0x10000) t.set(n);
    }
    return t;
  }();
  return c < 0x10000 ? table.test(c) : kNotInGivenName.find(c) != std::u32string_view::npos;
}

// The first characters of the compound surnames.
bool starts_compound(char32_t c) {
  static const CharSet starts{U"欧司上诸东皇尉公慕令"};
  return starts.contains(c);
}

std::size_t surname_length(std::u32string_view name) {
  if (name.empty()) return 0;
  if (!starts_compound(name[0])) return is_surname_char(name[0]) ? 1 : 0;
  for (std::u32string_view compound : kCompoundSurnames) {
    if (name.substr(0, compound.size()) == compound) return compound.size();
  }
  return !name.empty() && is_surname_char(name[0]) ? 1 : 0;
}

bool all_han(std::u32string_view s) { return std::all_of(s.begin(), s.end(), is_han); }

bool followed_like_subject(std::u32string_view text, std::size_t after) {
  if (after >= text.size()) return true;
  const char32_t c = text[after];
  if (is_space(c) || is_punct(c) || is_digit(c) || c == '@') return true;
  if (after_name().match_at(text, after)) return true;
  const LexHit v = words::action_cues().match_at(text, after);
  return v && (v.tag == words::kStrongVerb || v.tag == words::kWeakVerb);
}

// "信息科可顺带…", "个贷部对存量客户…", "财务部下个月初…": what a unit, as subject, is followed by beyond what
// follows a person.
bool followed_like_unit_subject(std::u32string_view text, std::size_t after) {
  static constexpr std::u32string_view kAfterUnit = U"可对于向从本下这今明每";
  if (after < text.size() && kAfterUnit.find(text[after]) != std::u32string_view::npos) return true;
  // "办公室排一下", "工程部换一下": a verb of one character asked of the unit.
  return after + 2 < text.size() && is_han(text[after]) && starts_with_at(text, after + 1, U"一下");
}

}  // namespace

std::bitset<0x10000> detail::name_start_table() {
  std::bitset<0x10000> t;
  for (char32_t s : kSurnames) t.set(s);
  for (std::u32string_view compound : kCompoundSurnames) t.set(compound[0]);
  return t;
}

// A unit word that goes on into another word ("处理", "组织", "部署", "队列") ends no unit's name.
bool suffix_continues(std::u32string_view text, std::size_t at) {
  // clang-format off
  static const Lexicon words{
      {U"处理", 1}, {U"处置", 1}, {U"处罚", 1}, {U"处于", 1}, {U"组织", 1}, {U"组建", 1}, {U"组合", 1}, {U"组成", 1},
      {U"部署", 1}, {U"部分", 1}, {U"办理", 1}, {U"办法", 1}, {U"科学", 1}, {U"队列", 1}, {U"队伍", 1}, {U"院子", 1},
      {U"局面", 1}, {U"局部", 1}, {U"站点", 1}, {U"站会", 1}, {U"馆藏", 1}, {U"班长", 1}, {U"班级", 1}, {U"班车", 1},
      {U"班会", 1}, {U"班子", 1}, {U"班主任", 1}, {U"班前", 1}, {U"班后", 1}, {U"室内", 1}, {U"室外", 1}, {U"室温", 1},
  };
  // clang-format on
  return static_cast<bool>(words.match_at(text, at));
}

// "会议室", "休息室" are rooms and "加班", "下班", "夜班" shifts; "调度室", "化验室", "架子班", "钢筋班" are the
// people who work there.
bool room_or_shift(std::u32string_view text, std::size_t i, std::size_t len, const LexHit& suffix) {
  if (suffix.length != 1) return false;
  const char32_t unit_word = text[i + len];
  if (unit_word == U'班') {
    static const CharSet kShift{
        U"加值上下早晚夜白中小大轮跟换倒接交排领搭调代顶坐补开分插同按一二三四五六七八九十两年"};
    return kShift.contains(text[i + len - 1]) || is_digit(text[i + len - 1]);
  }
  if (unit_word == U'室') {
    static const Lexicon kRooms{{U"会议", 1}, {U"休息", 1}, {U"更衣", 1}, {U"储藏", 1}, {U"储物", 1}, {U"地下", 1},
                                {U"阅览", 1}, {U"候诊", 1}, {U"等候", 1}, {U"接待", 1}, {U"茶水", 1}, {U"活动", 1},
                                {U"卫生", 1}, {U"教", 1},   {U"浴", 1},   {U"卧", 1}};
    return kRooms.match_at(text, i + len - 2).length == 2 || kRooms.match_at(text, i + len - 1).length == 1;
  }
  return false;
}

// "周三质监站来…", "明天化验室…": a day said before a unit is none of its name.
bool starts_with_day(std::u32string_view text, std::size_t i) {
  static const Lexicon kDays{{U"今天", 1}, {U"明天", 1}, {U"后天", 1}, {U"昨天", 1}, {U"下周", 1}, {U"上周", 1},
                             {U"本周", 1}, {U"这周", 1}, {U"每周", 1}, {U"月底", 1}, {U"周一", 1}, {U"周二", 1},
                             {U"周三", 1}, {U"周四", 1}, {U"周五", 1}, {U"周六", 1}, {U"周日", 1}, {U"周末", 1}};
  return static_cast<bool>(kDays.match_at(text, i));
}

std::size_t unit_name_length(std::u32string_view text, std::size_t i) {
  // 设备科, 人事部, 数学组, 信息中心, IT部: two to four characters before a unit word, none of them a function
  // word; or the unit word alone when it is a name in itself (办公室, 委员会).
  static const CharSet kNotInUnit{U"的了和与是在这那各每全内外本该一个们把被给让请由将也都就还要好用难到此会排跟去"};
  static const Lexicon& suffixes = unit_suffixes();
  if (i >= text.size()) return 0;
  const char32_t first = text[i];
  if ((first == U'办' && starts_with_at(text, i, U"办公室")) ||
      (first == U'委' && starts_with_at(text, i, U"委员会"))) {
    return 3;
  }
  std::size_t latin = 0;  // "IT部", "HR部", "QA 组": capitals before the unit word
  if (is_upper(first)) {
    while (i + latin < text.size() && latin < 4 && is_upper(text[i + latin])) ++latin;
  }
  if (latin >= 2 && (i == 0 || !is_latin(text[i - 1]))) {
    const std::size_t gap = i + latin < text.size() && text[i + latin] == ' ' ? 1 : 0;
    if (const LexHit s = suffixes.match_at(text, i + latin + gap); s && !suffix_continues(text, i + latin + gap)) {
      return latin + gap + s.length;
    }
  }
  if (i >= text.size()) return 0;
  // "由综合科负责", "与区教育局对接": a function word before the unit is none of its name.
  static const CharSet kNotFirstInUnit{
      U"的了和与跟同替为是在这那各每全本该把被给让请由将也都就还要对向从到们我你他她去来"};
  // Most positions start no unit: a Han character at least comes second, and a unit word two to four on.
  if (i + 2 >= text.size() || !is_han(text[i + 1])) return 0;
  if (!suffixes.may_start(text[i + 2]) && (i + 3 >= text.size() || !suffixes.may_start(text[i + 3])) &&
      (i + 4 >= text.size() || !suffixes.may_start(text[i + 4]))) {
    return 0;
  }
  const LexHit common = common_words().match_at(text, i);
  if (kNotFirstInUnit.contains(text[i]) && !common) return 0;
  if (starts_with_day(text, i)) return 0;
  for (std::size_t len = 2; len <= 4 && i + len < text.size(); ++len) {
    const char32_t c = text[i + len - 1];
    // "安全组": a known word before the unit word may end in a character that function words use.
    const bool word = common.length == len;
    if (!is_han(c) || (kNotInUnit.contains(c) && !word)) break;
    if (len == 2 && std::u32string_view(U"小本全各").find(text[i]) != std::u32string_view::npos) break;
    if (const LexHit s = suffixes.match_at(text, i + len);
        s && !suffix_continues(text, i + len) && !room_or_shift(text, i, len, s)) {
      // "周五组会" is a meeting, "区文化馆" a unit.
      if (!common || !may_start_name(text[i]) || len > 2) return len + s.length;
      if (!words::heading_words().contains(text.substr(i, len))) return len + s.length;
    }
  }
  return 0;
}

std::size_t title_before(std::u32string_view text, std::size_t from, std::size_t i) {
  std::size_t end = i;
  if (end > from && text[end - 1] == ' ') --end;  // "前端 姜一凡"
  // "VP 邱振宇", "PM 夏雯": a post in capitals before a space.
  if (end < i && end >= from + 2) {
    std::size_t p = end;
    while (p > from && end - p < 4 && is_upper(text[p - 1])) --p;
    if (end - p >= 2 && (p == from || !is_latin(text[p - 1]))) return end - p;
  }
  for (std::size_t len = std::min<std::size_t>(4, end - from); len >= 2; --len) {
    const std::u32string_view w = text.substr(end - len, len);
    if (!std::all_of(w.begin(), w.end(), is_han)) continue;
    if (title_words().match_at(w, 0).length == len || words::speaker_roles().contains(w)) return len;
    // "安全员", "资料员", "质检员": a post named by what its holder does.
    // "合伙人", "负责人": a post ending in 人.
    if (len == 3 && (w.back() == U'员' || w.back() == U'人') && !common_words().match_at(w, 0)) return len;
  }
  return 0;
}

// Surnames that are also the first character of everyday words (于是, 项目, 管理): read as one only where the
// context says a name stands there (a speaker's label, an attendee list, after a title).
constexpr std::u32string_view kWordSurnames =
    U"于项管支宣索党劳连习越须丰游权水云元平明成谈计强路经干解应家封曲富全仰秋能双通边农别向古易都国广东利师空后红相查"
    U"公羊井乌束米皮麻";

bool may_be_surname(char32_t c) { return may_start_name(c) || kWordSurnames.find(c) != std::u32string_view::npos; }

// Characters common in given names, so that a two-character label with such a surname reads as a name
// ("项伟", "管红") while "明天" or "管理" do not.
constexpr std::u32string_view kGivenNameChars =
    U"伟芳娜敏静丽强磊军洋勇艳杰娟涛超秀霞刚桂英华玉兰红林波斌宇浩凯健俊帆帅旭龙欣佳雪琳晨婷倩颖慧莉萍鹏辉"
    U"飞峰亮晶博海燕梅琴蕾薇瑶璐悦晓毅坤彬淼鑫磊瑞琪萱菲";

// "储老游", "芮辛苦", "鞠配合": a surname character before a word is no name.
bool given_name_shaped(std::u32string_view given) {
  if (given.empty() || given[0] == U'老') return false;
  if (given.size() == 2 &&
      (common_words().match_at(given, 0).length == 2 || after_name().match_at(given, 0).length == 2)) {
    return false;
  }
  const LexHit v = words::action_cues().match_at(given, 0);
  return !(v && v.length == given.size());
}

bool name_shaped(std::u32string_view name) {
  static constexpr std::u32string_view kFunctionWords = U"的了是在和与也都就不没这那个们吗呢吧啊把被让给对从到你您他她";
  if (name.size() < 2 || name.size() > 4 || !all_han(name) || common_words().match_at(name, 0)) return false;
  std::size_t sur = surname_length(name);
  if (sur == 0 && kWordSurnames.find(name[0]) != std::u32string_view::npos) sur = 1;
  if (sur == 0 || name.size() - sur < 1 || name.size() - sur > 2) return false;
  const std::u32string_view rest = name.substr(sur);
  return title_words().match_at(rest, 0).length != rest.size() && given_name_shaped(rest) &&
         std::none_of(rest.begin(), rest.end(),
                      [](char32_t c) { return kFunctionWords.find(c) != std::u32string_view::npos; });
}

bool plausible_han_name(std::u32string_view name) {
  if (name.size() < 2 || name.size() > 5) return false;
  // Cheap tests first: every name starts with a surname, 小, 老 or a compound surname.
  const char32_t first = name[0];
  if (!is_surname_char(first) && first != U'小' && first != U'老' && first != U'阿' && first != U'大' &&
      surname_length(name) == 0) {
    return false;
  }
  if (!all_han(name)) return false;
  if (common_words().match_at(name, 0) || words::heading_words().contains(name)) return false;
  // 小王, 老李, 大刘
  if (name.size() == 2 && (name[0] == U'小' || name[0] == U'老' || name[0] == U'大') && is_surname_char(name[1])) {
    return true;
  }
  // 阿杰, 阿强: 阿 and a given name's character.
  if (name.size() == 2 && name[0] == U'阿') return kNotInGivenName.find(name[1]) == std::u32string_view::npos;
  if (first == U'阿' || first == U'大') return false;  // longer names start with a surname
  const std::size_t sur = surname_length(name);
  if (sur == 0) return false;
  const std::u32string_view rest = name.substr(sur);
  if (!rest.empty() && title_words().match_at(rest, 0).length == rest.size()) return true;  // 王总, 李经理
  if (rest.empty() || rest.size() > 2 || name.size() > 4) return false;
  if (!given_name_shaped(rest)) return false;
  // 张三, 李四, 王五: the stand-in names of templates and examples (周五 and 周三 are common words above).
  if (rest.size() == 1 && std::u32string_view(U"三四五六七").find(rest[0]) != std::u32string_view::npos) return true;
  return std::none_of(rest.begin(), rest.end(), not_in_given_name);
}

bool plausible_latin_name(std::u32string_view name) {
  if (name.empty() || name.size() > 20) return false;
  // clang-format off
  static const Lexicon not_names{
      {U"i", 1}, {U"we", 1}, {U"you", 1}, {U"he", 1}, {U"she", 1}, {U"they", 1}, {U"it", 1}, {U"the", 1},
      {U"this", 1}, {U"that", 1}, {U"these", 1}, {U"those", 1}, {U"someone", 1}, {U"everyone", 1}, {U"team", 1},
      {U"please", 1}, {U"also", 1}, {U"then", 1}, {U"and", 1}, {U"so", 1}, {U"ok", 1}, {U"okay", 1}, {U"todo", 1},
      {U"let", 1}, {U"let's", 1}, {U"maybe", 1}, {U"if", 1}, {U"all", 1}, {U"next", 1}, {U"by", 1}, {U"on", 1},
      {U"in", 1}, {U"for", 1}, {U"a", 1}, {U"an", 1}, {U"yes", 1}, {U"no", 1}, {U"good", 1}, {U"great", 1},
      {U"thanks", 1}, {U"sure", 1}, {U"what", 1}, {U"who", 1}, {U"when", 1}, {U"why", 1}, {U"how", 1}, {U"can", 1},
      {U"could", 1}, {U"would", 1}, {U"will", 1}, {U"there", 1}, {U"here", 1}, {U"our", 1}, {U"my", 1}, {U"your", 1},
      {U"its", 1}, {U"one", 1}, {U"monday", 1}, {U"tuesday", 1}, {U"wednesday", 1}, {U"thursday", 1}, {U"friday", 1},
      {U"saturday", 1}, {U"january", 1}, {U"february", 1}, {U"march", 1}, {U"april", 1}, {U"may", 1}, {U"june", 1},
      {U"july", 1}, {U"august", 1}, {U"september", 1}, {U"october", 1}, {U"november", 1}, {U"december", 1}, {U"sunday", 1}, {U"today", 1}, {U"tomorrow", 1}, {U"action", 1}, {U"owner", 1}, {U"project", 1},
      {U"anyway", 1}, {U"overall", 1}, {U"otherwise", 1}, {U"meanwhile", 1}, {U"now", 1}, {U"first", 1}, {U"second", 1},
      {U"finally", 1}, {U"basically", 1}, {U"actually", 1}, {U"honestly", 1}, {U"generally", 1}, {U"currently", 1},
      {U"obviously", 1}, {U"apparently", 1}, {U"unfortunately", 1}, {U"hopefully", 1}, {U"right", 1}, {U"well", 1},
      {U"last", 1}, {U"just", 1}, {U"um", 1}, {U"uh", 1}, {U"hi", 1}, {U"hello", 1}, {U"morning", 1},
  };
  // clang-format on
  std::size_t i = 0;
  int word_count = 0;
  while (i < name.size()) {
    if (!is_upper(name[i])) return false;
    std::size_t j = i + 1;
    while (j < name.size() && (is_latin(name[j]) || name[j] == '-' || name[j] == '.' || name[j] == '\'')) ++j;
    std::u32string lower;
    for (std::size_t k = i; k < j; ++k) lower.push_back(to_lower(name[k]));
    if (word_count == 0 && not_names.contains(lower)) return false;
    if (lower.starts_with(U"i'")) return false;  // "I'll", "I'm"
    ++word_count;
    if (j == name.size()) break;
    if (name[j] != ' ' || word_count == 3) return false;
    i = j + 1;
  }
  return word_count >= 1;
}

bool mixed_name(std::u32string_view name) {
  const std::size_t space = name.find(U' ');
  if (space == std::u32string_view::npos || space < 2 || name.size() - space - 1 > 2 || name.size() - space - 1 < 1) {
    return false;
  }
  return plausible_latin_name(name.substr(0, space)) && is_surname_char(name[space + 1]) && is_han(name.back());
}

bool plausible_speaker(std::u32string_view name, bool seen_repeatedly) {
  if (name.empty() || name.size() > 20) return false;
  std::u32string lower(name);
  for (char32_t& c : lower) c = to_lower(c);
  if (words::heading_words().contains(lower) || words::list_headers().contains(lower)) return false;
  if (words::priorities().match_at(lower, 0).length == lower.size()) return false;  // "Urgent:", "紧急："
  if (words::speaker_roles().contains(lower)) return true;
  // "发言人3", "说话人 2", "Speaker 1": a role numbered by the transcript.
  std::size_t cut = lower.size();
  while (cut > 0 && (is_digit(lower[cut - 1]) || lower[cut - 1] == ' ')) --cut;
  // "发言人E", "Speaker B": a role lettered instead of numbered.
  if (cut == lower.size() && cut >= 2 && is_upper(name.back()) && !is_latin(name[cut - 2])) {
    --cut;
    while (cut > 0 && lower[cut - 1] == ' ') --cut;
  }
  if (cut < lower.size() && cut > 0 && words::speaker_roles().contains(std::u32string_view(lower).substr(0, cut))) {
    return true;
  }
  if (plausible_latin_name(name)) return true;
  if (plausible_han_name(name)) return true;
  if (parent_form(name)) return true;  // "乐乐妈妈：", "陈浩然爸爸："
  if (mixed_name(name)) return true;   // "Anna 黄", "Ray 刘"
  // "阿May", "阿K": 阿 and an English name or letter.
  if (name.size() >= 2 && name.size() <= 8 && name[0] == U'阿' && is_upper(name[1]) &&
      std::all_of(name.begin() + 1, name.end(), is_latin)) {
    return true;
  }
  if (mixed_name(name) || mixed_name_length(name, 0) == name.size()) return true;  // "Anna 黄", "阿May"
  // "于海涛：", "项伟：": a surname that words share, with a given name that reads as one.
  if (all_han(name) && (name.size() == 2 || name.size() == 3) &&
      kWordSurnames.find(name[0]) != std::u32string_view::npos && !common_words().match_at(name, 0) &&
      !words::heading_words().contains(name)) {
    const std::u32string_view given = name.substr(1);
    const bool reads_as_given =
        given.size() == 2
            ? std::none_of(given.begin(), given.end(),
                           [](char32_t c) { return kNotInGivenName.find(c) != std::u32string_view::npos; })
            : kGivenNameChars.find(given[0]) != std::u32string_view::npos;
    if (reads_as_given) return true;
  }
  // A short Han name that opens several turns is a speaker even with a rare surname or a nickname.
  return seen_repeatedly && name.size() >= 2 && name.size() <= 4 && all_han(name) && !common_words().match_at(name, 0);
}

void NameBook::add(std::u32string_view name) {
  if (name.empty() || name.size() > 20) return;
  names_.emplace(name);
  longest_ = std::max(longest_, name.size());
  lengths_by_first_[name.front() % kFilterBits] |= std::uint32_t{1} << name.size();
  lasts_[(name.back() % kFilterBits) / 64] |= std::uint64_t{1} << (name.back() % 64);
  lengths_ |= std::uint32_t{1} << name.size();
}

std::size_t NameBook::known_at(std::u32string_view text, std::size_t i) const {
  if (i >= text.size()) return 0;
  const std::uint32_t lengths = lengths_by_first_[text[i] % kFilterBits];
  if (!lengths) return 0;
  for (std::size_t len = std::min(longest_, text.size() - i); len > 0; --len) {
    if (!((lengths >> len) & 1)) continue;
    const std::u32string_view n = text.substr(i, len);
    if (!names_.contains(n)) continue;
    // A Latin name must end on a word boundary ("Tom" is not in "Tomorrow").
    const std::size_t after = i + len;
    if (is_latin(n.back()) && after < text.size() && is_word_char(text[after])) continue;
    if (is_latin(n.front()) && i > 0 && is_word_char(text[i - 1])) continue;
    return len;
  }
  return 0;
}

std::size_t NameBook::known_ending_at(std::u32string_view text, std::size_t start, std::size_t end) const {
  if (end == 0 || end > text.size() || !in(lasts_, text[end - 1])) return 0;
  for (std::size_t len = std::min(longest_, end - std::min(start, end)); len > 0; --len) {
    if (((lengths_ >> len) & 1) && names_.contains(text.substr(end - len, len))) return len;
  }
  return 0;
}

bool surname_ends_word(std::u32string_view text, std::size_t i) {
  // clang-format off
  static const Lexicon kWords{
      {U"下周", 1}, {U"上周", 1}, {U"本周", 1}, {U"这周", 1}, {U"每周", 1}, {U"一周", 1}, {U"两周", 1}, {U"几周", 1},
      {U"主任", 1}, {U"责任", 1}, {U"信任", 1}, {U"担任", 1}, {U"前任", 1}, {U"上任", 1}, {U"几何", 1}, {U"如何", 1},
      {U"为何", 1}, {U"比如", 1}, {U"中国", 1}, {U"全国", 1}, {U"提高", 1}, {U"对方", 1}, {U"双方", 1}, {U"地方", 1},
      {U"甲方", 1}, {U"乙方", 1}, {U"官方", 1}, {U"各方", 1}, {U"紧张", 1}, {U"主张", 1}, {U"中文", 1}, {U"英文", 1},
      {U"语文", 1}, {U"公文", 1}, {U"正文", 1}, {U"说明", 1}, {U"证明", 1}, {U"资金", 1}, {U"现金", 1}, {U"押金", 1},
      {U"保安", 1}, {U"公安", 1}, {U"工程", 1}, {U"流程", 1}, {U"课程", 1}, {U"过程", 1}, {U"日程", 1}, {U"正常", 1},
      {U"异常", 1}, {U"日常", 1}, {U"经常", 1}, {U"同时", 1}, {U"及时", 1}, {U"临时", 1}, {U"按时", 1}, {U"准时", 1},
      {U"随时", 1}, {U"暂时", 1}, {U"到时", 1}, {U"当时", 1}, {U"平时", 1}, {U"小时", 1}, {U"有时", 1}, {U"空时", 1},
      {U"行李", 1}, {U"明白", 1}, {U"空白", 1}, {U"补齐", 1}, {U"备齐", 1}, {U"整齐", 1}, {U"高温", 1}, {U"气温", 1},
      {U"体温", 1}, {U"常温", 1}, {U"病房", 1}, {U"机房", 1}, {U"库房", 1}, {U"厨房", 1}, {U"打包", 1}, {U"红包", 1},
      {U"一张", 1}, {U"两张", 1}, {U"几张", 1}, {U"这张", 1}, {U"那张", 1}, {U"每张", 1}, {U"多张", 1}, {U"三张", 1},
  };
  // clang-format on
  return i > 0 && kWords.match_at(text, i - 1).length == 2;
}

namespace {

// name_at once the book has been asked (known: its answer); units: whether a unit's name may still start here.
std::size_t name_at_known(std::u32string_view text, std::size_t i, std::size_t known, bool units) {
  if (const std::size_t mixed = mixed_name_length(text, i); mixed > known) return mixed;  // "Jenny 谭", "阿May"
  if (known) return known;
  const char32_t c = text[i];
  if (is_han(c)) {
    // Asked at every Han character: where no name can start (plausible_han_name's first test), skip the lengths.
    // "芳芳老师": a doubled given name with a title.
    if (i + 2 < text.size() && reduplicated_nickname(text.substr(i, 2))) {
      if (const LexHit t = title_words().match_at(text, i + 2); t && followed_like_subject(text, i + 2 + t.length)) {
        return 2 + t.length;
      }
    }
    const bool may_begin =
        (may_start_name(c) || c == U'小' || c == U'老' || c == U'阿' || c == U'大') && !surname_ends_word(text, i);
    for (std::size_t len : {std::size_t{2}, std::size_t{3}, std::size_t{4}}) {
      if (!may_begin) break;
      if (i + len > text.size()) break;
      const std::u32string_view cand = text.substr(i, len);
      if (!plausible_han_name(cand)) continue;
      // "胡雅琴老师", "邹经理": the title belongs to the name as said.
      if (const LexHit t = title_words().match_at(text, i + len);
          t && followed_like_subject(text, i + len + t.length)) {
        return len + t.length;
      }
      if (followed_like_subject(text, i + len)) return len;
    }
    if (const std::size_t unit = units ? unit_name_length(text, i) : 0;
        unit && (followed_like_subject(text, i + unit) || followed_like_unit_subject(text, i + unit))) {
      return unit;
    }
    return 0;
  }
  // "IT部", "QA 组": a unit named with capitals.
  if (is_upper(c) && (i == 0 || !is_latin(text[i - 1]))) {
    if (const std::size_t unit = units ? unit_name_length(text, i) : 0; unit && followed_like_subject(text, i + unit))
      return unit;
  }
  // "M. Ortiz": an initial with a surname is one name.
  if (is_upper(c) && i + 3 < text.size() && text[i + 1] == '.' && text[i + 2] == ' ' && is_upper(text[i + 3]) &&
      (i == 0 || !is_word_char(text[i - 1]))) {
    std::size_t k = i + 4;
    while (k < text.size() && is_latin(text[k])) ++k;
    if (k - i >= 5) return k - i;
  }
  if (is_upper(c) && (i == 0 || !is_word_char(text[i - 1]))) {
    // One capitalised word, or two when the second is capitalised too ("Mary Jane").
    std::size_t j = i + 1;
    while (j < text.size() && is_latin(text[j])) ++j;
    // "Dan I need…": the pronoun I is no second name.
    if (j + 2 < text.size() && text[j] == ' ' && is_upper(text[j + 1]) && is_latin(text[j + 2])) {
      std::size_t k = j + 2;
      while (k < text.size() && is_latin(text[k])) ++k;
      if (plausible_latin_name(text.substr(i, k - i))) return k - i;
    }
    if (j - i >= 2 && plausible_latin_name(text.substr(i, j - i))) return j - i;
  }
  return 0;
}

}  // namespace

std::size_t name_at(std::u32string_view text, std::size_t i, const NameBook& book) {
  if (i >= text.size()) return 0;
  return name_at_known(text, i, book.known_at(text, i), true);
}

std::size_t unknown_name_at(std::u32string_view text, std::size_t i) {
  if (i >= text.size()) return 0;
  return name_at_known(text, i, 0, false);
}

}  // namespace tessaly::analysis
