#include "analysis/names.hpp"

#include <algorithm>

#include "analysis/chars.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

constexpr std::u32string_view kSurnames =
    U"王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘蒋蔡余杜叶程苏魏吕丁任沈"
    U"姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔汤"
    U"常温康施文牛樊葛邢安齐易乔伍庞颜倪庄聂章鲁岳翟殷詹申欧耿关兰焦俞左柳甘祝包宁尚符舒阮柯纪梅童凌毕单";

constexpr std::u32string_view kCompoundSurnames[] = {U"欧阳", U"司马", U"上官", U"诸葛", U"东方",
                                                     U"皇甫", U"尉迟", U"公孙", U"慕容", U"令狐"};

constexpr std::u32string_view kTitles[] = {U"总监", U"经理", U"老师", U"主任", U"老板", U"总", U"工",
                                           U"姐", U"哥", U"老"};

// Characters that do not occur in given names but do in words that start with a surname character.
constexpr std::u32string_view kNotInGivenName =
    U"的了是在和与也都就不没这那个们吗呢吧啊把被让给对从到为以及而或但很还又再才已要会能可来去说想看前后上下"
    U"里内外中号日月年天点分时期末报会议案面便法向式何务围款费格重多谢经客问序度额油述金病落头列续事"
    U"负责跟进整理提交准备安排确认联系修复线输出完成推对接评审更新发布处测试写做改补约订一二三四五六七八九十两";

const Lexicon& common_words() {
  static const Lexicon lex{
      {U"马上", 1}, {U"高优", 1}, {U"高效", 1}, {U"高级", 1}, {U"高度", 1}, {U"高兴", 1}, {U"万一", 1},
      {U"方案", 1}, {U"方面", 1}, {U"方便", 1}, {U"方法", 1}, {U"方向", 1}, {U"方式", 1}, {U"任何", 1},
      {U"任务", 1}, {U"何时", 1}, {U"何况", 1}, {U"范围", 1}, {U"付款", 1}, {U"付费", 1}, {U"严格", 1},
      {U"严重", 1}, {U"许多", 1}, {U"谢谢", 1}, {U"曾经", 1}, {U"顾客", 1}, {U"程序", 1}, {U"金额", 1},
      {U"余额", 1}, {U"白天", 1}, {U"安全", 1}, {U"安装", 1}, {U"文档", 1}, {U"文件", 1}, {U"文案", 1},
      {U"关于", 1}, {U"关键", 1}, {U"单独", 1}, {U"包括", 1}, {U"齐全", 1}, {U"常规", 1}, {U"康复", 1},
      {U"施工", 1}, {U"易用", 1}, {U"章节", 1}, {U"左右", 1}, {U"甘特", 1}, {U"毕竟", 1}, {U"宁可", 1},
      {U"尚未", 1}, {U"符合", 1}, {U"纪要", 1}, {U"单元", 1}, {U"关注", 1}, {U"黄色", 1}, {U"龙头", 1},
      {U"周一", 1}, {U"周二", 1}, {U"周三", 1}, {U"周四", 1}, {U"周五", 1}, {U"周六", 1}, {U"周日", 1},
      {U"周天", 1}, {U"周末", 1}, {U"周内", 1}, {U"周报", 1}, {U"周会", 1}, {U"周期", 1}, {U"周边", 1},
      {U"周围", 1}, {U"周年", 1}, {U"江湖", 1}, {U"石头", 1}, {U"陆续", 1}, {U"董事", 1}, {U"段落", 1},
  };
  return lex;
}

bool is_surname_char(char32_t c) { return kSurnames.find(c) != std::u32string_view::npos; }

std::size_t surname_length(std::u32string_view name) {
  for (std::u32string_view compound : kCompoundSurnames) {
    if (name.substr(0, compound.size()) == compound) return compound.size();
  }
  return !name.empty() && is_surname_char(name[0]) ? 1 : 0;
}

bool all_han(std::u32string_view s) { return std::all_of(s.begin(), s.end(), is_han); }

// What may follow a subject: a verb or cue, a time word, punctuation, 你 (vocative), the end.
const Lexicon& after_name() {
  static const Lexicon lex{
      {U"负责", 1}, {U"牵头", 1}, {U"跟进", 1}, {U"来", 1}, {U"会", 1}, {U"这边", 1}, {U"那边", 1},
      {U"去", 1}, {U"把", 1}, {U"在", 1}, {U"将", 1}, {U"要", 1}, {U"需要", 1}, {U"今天", 1}, {U"今晚", 1},
      {U"明天", 1}, {U"后天", 1}, {U"下周", 1}, {U"本周", 1}, {U"这周", 1}, {U"周", 1}, {U"月底", 1},
      {U"你", 1}, {U"和", 1}, {U"与", 1}, {U"跟", 1}, {U"同", 1}, {U"也", 1}, {U"先", 1}, {U"再", 1},
      {U"继续", 1}, {U"尽快", 1}, {U"马上", 1}, {U"立刻", 1}, {U"务必", 1}, {U"帮忙", 1}, {U"协助", 1},
      {U"对接", 1}, {U"提交", 1}, {U"整理", 1}, {U"准备", 1}, {U"安排", 1}, {U"确认", 1}, {U"联系", 1},
      {U"修复", 1}, {U"输出", 1}, {U"完成", 1}, {U"推进", 1}, {U"评审", 1}, {U"更新", 1}, {U"发布", 1},
      {U"处理", 1}, {U"写", 1}, {U"做", 1}, {U"发", 1}, {U"改", 1}, {U"补", 1}, {U"出", 1}, {U"测", 1},
      {U"看", 1}, {U"查", 1}, {U"说", 1}, {U"的", 1}, {U"已", 1}, {U"还", 1}, {U"就", 1}, {U"都", 1},
      {U"可以", 1}, {U"能", 1}, {U"得", 1}, {U"必须", 1}, {U"记得", 1}, {U"抓紧", 1}, {U"一起", 1},
      {U"有空", 1}, {U"有时间", 1}, {U"抽空", 1}, {U"顺便", 1}, {U"优先", 1}, {U"可能", 1}, {U"也许", 1},
      {U"尽量", 1}, {U"争取", 1}, {U"主导", 1}, {U"单独", 1}, {U"亲自", 1}, {U"稍后", 1}, {U"晚点", 1},
  };
  return lex;
}

bool followed_like_subject(std::u32string_view text, std::size_t after) {
  if (after >= text.size()) return true;
  const char32_t c = text[after];
  if (is_space(c) || is_punct(c) || is_digit(c) || c == '@') return true;
  return static_cast<bool>(after_name().match_at(text, after));
}

}  // namespace

bool plausible_han_name(std::u32string_view name) {
  if (name.size() < 2 || name.size() > 5 || !all_han(name)) return false;
  if (common_words().match_at(name, 0) || words::heading_words().contains(name)) return false;
  // 小王, 老李
  if (name.size() == 2 && (name[0] == U'小' || name[0] == U'老') && is_surname_char(name[1])) return true;
  const std::size_t sur = surname_length(name);
  if (sur == 0) return false;
  const std::u32string_view rest = name.substr(sur);
  for (std::u32string_view title : kTitles) {
    if (rest == title) return true;  // 王总, 李经理
  }
  if (rest.empty() || rest.size() > 2 || name.size() > 4) return false;
  return std::none_of(rest.begin(), rest.end(),
                      [](char32_t c) { return kNotInGivenName.find(c) != std::u32string_view::npos; });
}

bool plausible_latin_name(std::u32string_view name) {
  if (name.empty() || name.size() > 20) return false;
  static const Lexicon not_names{
      {U"i", 1}, {U"we", 1}, {U"you", 1}, {U"he", 1}, {U"she", 1}, {U"they", 1}, {U"it", 1}, {U"the", 1},
      {U"this", 1}, {U"that", 1}, {U"these", 1}, {U"those", 1}, {U"someone", 1}, {U"everyone", 1},
      {U"team", 1}, {U"please", 1}, {U"also", 1}, {U"then", 1}, {U"and", 1}, {U"so", 1}, {U"ok", 1},
      {U"okay", 1}, {U"todo", 1}, {U"let", 1}, {U"let's", 1}, {U"maybe", 1}, {U"if", 1}, {U"all", 1},
      {U"next", 1}, {U"by", 1}, {U"on", 1}, {U"in", 1}, {U"for", 1}, {U"a", 1}, {U"an", 1}, {U"yes", 1},
      {U"no", 1}, {U"good", 1}, {U"great", 1}, {U"thanks", 1}, {U"sure", 1}, {U"what", 1}, {U"who", 1},
      {U"when", 1}, {U"why", 1}, {U"how", 1}, {U"can", 1}, {U"could", 1}, {U"would", 1}, {U"will", 1},
      {U"there", 1}, {U"here", 1}, {U"our", 1}, {U"my", 1}, {U"your", 1}, {U"its", 1}, {U"one", 1},
      {U"monday", 1}, {U"tuesday", 1}, {U"wednesday", 1}, {U"thursday", 1}, {U"friday", 1},
      {U"saturday", 1}, {U"sunday", 1}, {U"today", 1}, {U"tomorrow", 1}, {U"action", 1}, {U"owner", 1},
  };
  std::size_t i = 0;
  int word_count = 0;
  while (i < name.size()) {
    if (!is_upper(name[i])) return false;
    std::size_t j = i + 1;
    while (j < name.size() && (is_latin(name[j]) || name[j] == '-' || name[j] == '.')) ++j;
    std::u32string lower;
    for (std::size_t k = i; k < j; ++k) lower.push_back(to_lower(name[k]));
    if (word_count == 0 && not_names.contains(lower)) return false;
    ++word_count;
    if (j == name.size()) break;
    if (name[j] != ' ' || word_count == 3) return false;
    i = j + 1;
  }
  return word_count >= 1;
}

bool plausible_speaker(std::u32string_view name, bool seen_repeatedly) {
  if (name.empty() || name.size() > 20) return false;
  std::u32string lower(name);
  for (char32_t& c : lower) c = to_lower(c);
  if (words::heading_words().contains(lower) || words::list_headers().contains(lower)) return false;
  if (words::priorities().match_at(lower, 0).length == lower.size()) return false;  // "Urgent:", "紧急："
  if (words::speaker_roles().contains(lower)) return true;
  if (plausible_latin_name(name)) return true;
  if (plausible_han_name(name)) return true;
  // A short Han name that opens several turns is a speaker even with a rare surname or a nickname.
  return seen_repeatedly && name.size() >= 2 && name.size() <= 4 && all_han(name) &&
         !common_words().match_at(name, 0);
}

void NameBook::add(std::u32string_view name) {
  if (name.empty() || std::find(names_.begin(), names_.end(), name) != names_.end()) return;
  names_.emplace_back(name);
  std::stable_sort(names_.begin(), names_.end(),
                   [](const std::u32string& a, const std::u32string& b) { return a.size() > b.size(); });
}

std::size_t NameBook::known_at(std::u32string_view text, std::size_t i) const {
  for (const std::u32string& n : names_) {
    if (!starts_with_at(text, i, n)) continue;
    // A Latin name must end on a word boundary ("Tom" is not in "Tomorrow").
    const std::size_t after = i + n.size();
    if (is_latin(n.back()) && after < text.size() && is_word_char(text[after])) continue;
    if (is_latin(n.front()) && i > 0 && is_word_char(text[i - 1])) continue;
    return n.size();
  }
  return 0;
}

std::size_t name_at(std::u32string_view text, std::size_t i, const NameBook& book) {
  if (i >= text.size()) return 0;
  if (const std::size_t known = book.known_at(text, i)) return known;
  const char32_t c = text[i];
  if (is_han(c)) {
    for (std::size_t len : {std::size_t{2}, std::size_t{3}, std::size_t{4}}) {
      if (i + len > text.size()) break;
      const std::u32string_view cand = text.substr(i, len);
      if (plausible_han_name(cand) && followed_like_subject(text, i + len)) return len;
    }
    return 0;
  }
  if (is_upper(c) && (i == 0 || !is_word_char(text[i - 1]))) {
    // One capitalised word, or two when the second is capitalised too ("Mary Jane").
    std::size_t j = i + 1;
    while (j < text.size() && is_latin(text[j])) ++j;
    if (j + 1 < text.size() && text[j] == ' ' && is_upper(text[j + 1])) {
      std::size_t k = j + 2;
      while (k < text.size() && is_latin(text[k])) ++k;
      if (plausible_latin_name(text.substr(i, k - i))) return k - i;
    }
    if (j - i >= 2 && plausible_latin_name(text.substr(i, j - i))) return j - i;
  }
  return 0;
}

}  // namespace tessaly::analysis
