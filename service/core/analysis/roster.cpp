#include "analysis/roster.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "analysis/lexicon.hpp"
#include "analysis/name_words.hpp"
#include "analysis/names.hpp"
#include "analysis/owner_forms.hpp"
#include "analysis/parent_forms.hpp"
#include "analysis/pinyin_surnames.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

using name_words::title_words;

bool all_han(std::u32string_view s) {
  for (char32_t c : s) {
    if (!is_han(c)) return false;
  }
  return !s.empty();
}

// Length of the surname of a Han name: a compound one (欧阳) or one character.
std::size_t surname_length(std::u32string_view name) {
  for (std::u32string_view compound : name_words::kCompoundSurnames) {
    if (!name.empty() && name[0] == compound[0] && name.substr(0, compound.size()) == compound) return compound.size();
  }
  return 1;
}

const std::u32string_view kHonorifics[] = {U"Mr ",  U"Mrs ", U"Ms ",   U"Miss ",  U"Dr ",     U"Mr. ",  U"Mrs. ",
                                           U"Ms. ", U"Dr. ", U"Prof ", U"Prof. ", U"Sister ", U"Nurse "};

bool multi_word_latin(std::u32string_view n) {
  return n.size() >= 3 && is_latin(n.front()) && n.find(U' ') != std::u32string_view::npos;
}

const Lexicon& attendee_labels() {
  // clang-format off
  static const Lexicon lex{
      {U"出席", 1}, {U"出席人", 1}, {U"出席人员", 1}, {U"参会", 1}, {U"参会人", 1}, {U"参会人员", 1}, {U"与会", 1},
      {U"与会人", 1}, {U"与会人员", 1}, {U"参加", 1}, {U"参加人员", 1}, {U"列席", 1}, {U"缺席", 1}, {U"请假", 1},
      {U"主持", 1}, {U"主持人", 1}, {U"记录", 1}, {U"记录人", 1}, {U"抄送", 1}, {U"参与人", 1}, {U"参与", 1}, {U"参与人员", 1}, {U"参会者", 1},
      {U"到会", 1}, {U"到场", 1}, {U"与会者", 1}, {U"出席者", 1}, {U"成员", 1}, {U"人员", 1},
      {U"present", 1}, {U"attendees", 1}, {U"attendee", 1}, {U"participants", 1}, {U"attending", 1}, {U"absent", 1},
      {U"apologies", 1}, {U"chair", 1}, {U"minutes", 1}, {U"note taker", 1}, {U"notes", 1}, {U"cc", 1},
      {U"in attendance", 1}, {U"facilitator", 1}, {U"host", 1},
  };
  // clang-format on
  return lex;
}

bool is_list_separator(char32_t c) {
  return c == U'、' || c == U'，' || c == ',' || c == U'；' || c == ';' || c == '/' || c == U'／' || is_space(c);
}

// After the label's colon: the names, split at separators; "张伟（产品）" names a role too.
// "出纳", "PM", "安全员": a post written before its holder's name in an attendee list.
bool post_cell(std::u32string_view cell) {
  if (cell.size() < 2 || cell.size() > 6) return false;
  // A department before a name ("设备科 唐振华") is where the person works: the department stays itself.
  if (std::all_of(cell.begin(), cell.end(), is_han)) {
    return !plausible_han_name(cell) && unit_name_length(cell, 0) != cell.size();
  }
  return cell.size() <= 4 && std::all_of(cell.begin(), cell.end(), is_upper);
}

void read_attendees(const Doc& doc, std::size_t from, std::size_t end, Roster& roster) {
  std::u32string post;  // the post cell just before, waiting for its name
  std::size_t p = from;
  while (p < end) {
    while (p < end && is_list_separator(doc.text[p])) ++p;
    std::size_t q = p;
    int depth = 0;
    while (
        q < end &&
        (depth > 0 || !is_list_separator(doc.text[q]) ||
         (doc.text[q] == ' ' && q + 1 < end && is_upper(doc.text[q + 1]) && q > p &&
          (is_latin(doc.text[q - 1]) || (doc.text[q - 1] == '.' && q == p + 2 && is_upper(doc.text[p])))) ||
         // "Paddy Moran (Treasurer)": the post in brackets stays with the name.
         (doc.text[q] == ' ' && q > p && q + 1 < end && (doc.text[q + 1] == '(' || doc.text[q + 1] == U'（')) ||
         // "Ray 吴", "Ada 庞": an English given name with a Chinese surname.
         (doc.text[q] == ' ' && q > p && is_latin(doc.text[q - 1]) && q + 1 < end && may_start_name(doc.text[q + 1]) &&
          (q + 2 >= end || is_list_separator(doc.text[q + 2]) || doc.text[q + 2] == U'（' ||
           doc.text[q + 2] == '(')))) {
      if (doc.text[q] == U'（' || doc.text[q] == '(') ++depth;
      if ((doc.text[q] == U'）' || doc.text[q] == ')') && depth > 0) --depth;
      ++q;
    }
    std::u32string cell(std::u32string_view(doc.text).substr(p, q - p));
    // "家委会：朵朵妈妈": a group named inside the list before its first member.
    if (const std::size_t colon = cell.find_first_of(U"：:");
        colon != std::u32string::npos && colon > 0 && colon + 1 < cell.size() &&
        std::all_of(cell.begin(), cell.begin() + static_cast<std::ptrdiff_t>(colon), is_han)) {
      cell.erase(0, colon + 1);
    }
    const bool after_post = !post.empty() && p > 0 && doc.text[p - 1] == ' ';
    std::u32string role = after_post ? post : std::u32string();
    post = post_cell(cell) ? cell : std::u32string();
    // "Dr Nkechi Adeyemi": the name without the honorific when a full name follows it.
    for (std::u32string_view h : kHonorifics) {
      if (cell.starts_with(h) && multi_word_latin(std::u32string_view(cell).substr(h.size()))) {
        cell.erase(0, h.size());
        break;
      }
    }
    const std::size_t open = cell.find_first_of(U"（(");
    if (open != std::u32string::npos && open > 0) {
      const std::size_t close = cell.find_first_of(U"）)", open);
      std::u32string name = cell.substr(0, open);
      while (!name.empty() && is_space(name.back())) name.pop_back();  // "J. Tran (JT)"
      if (close != std::u32string::npos && close > open + 1) {
        const std::u32string inner = cell.substr(open + 1, close - open - 1);
        // "小韦（韦佳）": the full name in brackets, the short form it goes by outside.
        if (full_han_name(inner) && !full_han_name(name)) {
          roster.add_role(name, inner);
          if (!role.empty()) roster.add_role(role, inner);  // "出纳 小白（白雪）"
          cell.clear();
        } else {
          // "鲁佳禾（展览部）" says where she works: the department keeps its own name.
          if (unit_name_length(inner, 0) != inner.size()) roster.add_role(inner, name);
          cell = name;
        }
      } else {
        cell = name;
      }
    }
    while (!cell.empty() && is_punct(cell.back())) cell.pop_back();
    // "应付房立", "税务尹芳": a two-character post written together with its holder's name.
    if (cell.size() >= 4 && cell.size() <= 5 && std::all_of(cell.begin(), cell.end(), is_han) &&
        !full_han_name(cell.substr(0, 2)) && unit_name_length(cell, 0) == 0) {
      const std::u32string holder = cell.substr(2);
      if (plausible_han_name(holder) && !plausible_han_name(cell.substr(0, 3))) {
        // The post stays out of the name book: "应收" or "总账" open sentences about the work itself.
        roster.add(holder, true);
        cell.clear();
      }
    }
    if (!cell.empty() && cell.size() <= 20) roster.add(cell, true);  // an attendee list says each cell is someone
    // "PM 夏雯"; "QA 组" is one unit, not a post and its holder.
    if (!role.empty() && !cell.empty() && !post_cell(cell) && person_form(cell)) roster.add_role(role, cell);
    p = q;
  }
}

// "Hughes", "O'Neill": a capital and then lower-case letters (an apostrophe or hyphen inside).
std::size_t name_word_at(std::u32string_view text, std::size_t i) {
  if (i >= text.size() || !is_upper(text[i])) return 0;
  std::size_t j = i + 1;
  while (j < text.size() &&
         (is_latin(text[j]) || ((text[j] == '\'' || text[j] == '-') && j + 1 < text.size() && is_latin(text[j + 1])))) {
    if (is_upper(text[j]) && text[j - 1] != '\'' && text[j - 1] != '-') return 0;  // "FX", "McKinsey" stay out
    ++j;
  }
  return j - i >= 2 ? j - i : 0;
}

// Exactly two name words in running text, neither a common word, with no capitalised word on either side
// (which would make it a title: "Warehouse Operations Review").
std::size_t latin_full_name_at(std::u32string_view text, std::size_t i) {
  if (i >= text.size() || !is_upper(text[i])) return 0;  // asked at every position: a name starts with a capital
  if (i > 0 && (is_latin(text[i - 1]) || text[i - 1] == '\'')) return 0;
  if (i > 1 && text[i - 1] == ' ' && (is_latin(text[i - 2]) || text[i - 2] == '.')) {
    std::size_t k = i - 1;
    while (k > 0 && (is_latin(text[k - 1]) || text[k - 1] == '.')) --k;
    // "Sister Grace Mbeki", "Dr Alan Firth": an honorific is no part of a title. "…14 April. Livia Benedetti":
    // a word that ends a sentence is none either.
    const bool sentence_end = text[i - 2] == '.' && i - 2 - k >= 3;
    if (is_upper(text[k]) && !sentence_end && english_honorific_length(text.substr(k, i - k)) != i - k) return 0;
  }
  const std::size_t first = name_word_at(text, i);
  if (!first || i + first + 1 >= text.size() || text[i + first] != ' ') return 0;
  const std::size_t second = name_word_at(text, i + first + 1);
  if (!second) return 0;
  const std::size_t end = i + first + 1 + second;
  if (text.substr(i, first) == text.substr(i + first + 1, second)) return 0;  // "Coco Coco": a name said twice
  if (end + 1 < text.size() && text[end] == ' ' && is_upper(text[end + 1])) return 0;
  if (end < text.size() && (is_latin(text[end]) || is_digit(text[end]))) return 0;
  if (!plausible_latin_name(text.substr(i, first)) || !plausible_latin_name(text.substr(i + first + 1, second))) {
    return 0;
  }
  if (text.substr(i, first) == text.substr(i + first + 1, second)) return 0;  // "@Coco Coco 有空…": said twice
  return end - i;
}

bool verb_after_name(std::u32string_view text, std::size_t p) {
  const LexHit v = words::action_cues().match_at(text, p);
  return name_words::after_name().match_at(text, p) ||
         (v && (v.tag == words::kStrongVerb || v.tag == words::kWeakVerb));
}

// "住院总是邱俊", "DBA 是老纪", "培训那边是老尹": a role of two to four characters set off before 是, and the
// person after it (a full name, or a short form that the roster may resolve later).
void read_role_of(const Doc& doc, std::size_t is, Roster& roster) {
  const std::u32string_view text = doc.text;
  std::size_t r = is;
  while (r > 0 && text[r - 1] == ' ') --r;
  if (r >= 2 && (text.substr(r - 2, 2) == U"这边" || text.substr(r - 2, 2) == U"那边")) r -= 2;
  while (r > 0 && text[r - 1] == ' ') --r;
  std::size_t l = r;
  const bool latin = l > 0 && is_latin(text[l - 1]);
  while (l > 0 && r - l < 8 && (latin ? is_latin(text[l - 1]) : is_han(text[l - 1]))) --l;
  if (l > 0 && (is_latin(text[l - 1]) || is_han(text[l - 1]))) {
    if (latin) return;
    l = r - std::min<std::size_t>(r - l, 3);  // "今天的住院总": the last few characters only
    if (l > 0 && text[l - 1] != U'的' && !is_han(text[l - 1])) return;
  }
  const std::size_t role_len = r - l;
  if (role_len < 2 || role_len > 4 || (!latin && !is_han(text[l]))) return;
  const std::u32string_view role = text.substr(l, role_len);
  if (plausible_han_name(role) || role.find_first_of(U"我你他她这那") != std::u32string_view::npos) return;
  std::size_t p = is + 1;
  while (p < text.size() && text[p] == ' ') ++p;
  for (std::size_t len = 3; len >= 2; --len) {
    if (p + len > text.size()) continue;
    const std::u32string_view cand = text.substr(p, len);
    const bool ends = p + len == text.size() || !is_han(text[p + len]) || text[p + len] == U'还' ||
                      text[p + len] == U'和' || text[p + len] == U'也';
    if (ends && (full_han_name(cand) || ((cand[0] == U'老' || cand[0] == U'小') && len == 2))) {
      roster.add_role(role, cand);
      return;
    }
  }
  std::size_t q = p;
  while (q < text.size() && is_latin(text[q])) ++q;
  if (q - p >= 2 && is_upper(text[p]) && plausible_latin_name(text.substr(p, q - p))) {
    roster.add_role(role, text.substr(p, q - p));
  }
}

// "小葛你现在就打电话…" and, earlier, "今天葛欣然轮转到我们科了": a 小/老 form whose surname the roster does
// not know yet, and the one full name with that surname said anywhere in the text, which then names them.
void add_full_names_of_short_forms(std::u32string_view text, Roster& roster) {
  // surname → the one full name found so far ("" while none, "\n" once two differ).
  std::unordered_map<char32_t, std::u32string> wanted;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if ((text[i] != U'小' && text[i] != U'老') || !may_start_name(text[i + 1])) continue;
    if (i + 2 < text.size() && is_han(text[i + 2]) && full_han_name(text.substr(i + 1, 2))) continue;  // 小王琳
    if (!roster.knows_surname(text.substr(i + 1, 1))) wanted.try_emplace(text[i + 1]);
  }
  if (wanted.empty()) return;
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    const auto it = wanted.find(text[i]);
    if (it == wanted.end() || it->second == U"\n") continue;
    if (i > 0 && (text[i - 1] == U'小' || text[i - 1] == U'老' || text[i - 1] == U'阿')) continue;
    if (surname_ends_word(text, i)) continue;  // "下周换服务器" names no 周
    const std::u32string_view cand = text.substr(i, 3);
    if (!full_han_name(cand) || title_words().match_at(text, i + 1)) continue;
    if (it->second.empty()) {
      it->second = cand;
    } else if (it->second != cand) {
      it->second = U"\n";
    }
  }
  for (const auto& [surname, full] : wanted) {
    if (!full.empty() && full != U"\n") roster.add(full);
  }
}

}  // namespace

std::size_t english_honorific_length(std::u32string_view name) {
  // Asked of every subject and every lower-case word: most start with a letter no honorific starts with.
  if (name.empty()) return 0;
  if (const char32_t first = to_lower(name[0]);
      first != 'm' && first != 'd' && first != 'p' && first != 's' && first != 'n') {
    return 0;
  }
  // Each honorific ends at its one space: only those as long as the text's first word can match.
  const std::size_t space = name.substr(0, 7).find(U' ');
  if (space == std::u32string_view::npos) return 0;
  for (std::u32string_view h : kHonorifics) {
    if (h.size() != space + 1) continue;
    bool same = true;  // "Mr " in minutes, "mr " in a transcript
    for (std::size_t k = 0; k < h.size() && same; ++k) same = to_lower(name[k]) == to_lower(h[k]);
    if (same) return h.size();
  }
  return 0;
}

bool full_han_name(std::u32string_view n) {
  if (n.size() < 2 || n.size() > 4 || !all_han(n) || !plausible_han_name(n)) return false;
  if (n.size() == 2 && (n[0] == U'小' || n[0] == U'老')) return false;
  const std::u32string_view rest = n.substr(surname_length(n));
  return !rest.empty() && title_words().match_at(rest, 0).length != rest.size();
}

bool is_generic_label(std::u32string_view s) {
  if (s.empty()) return false;
  if (is_digit(s.back()) || s.find(U"发言人") != std::u32string_view::npos) return true;
  // "说话人B", "Speaker C": a role lettered instead of numbered.
  if (s.size() < 3 || !is_upper(s.back()) || is_latin(s[s.size() - 2])) return false;
  std::u32string role(s.substr(0, s.size() - 1));
  while (!role.empty() && role.back() == U' ') role.pop_back();
  for (char32_t& c : role) c = to_lower(c);
  return words::speaker_roles().contains(role);
}

std::u32string without_title(std::u32string_view name) {
  // "Dr K. Osei", "Sister Grace Mbeki": an English honorific goes when more than a surname follows.
  if (const std::size_t h = english_honorific_length(name); h && h < name.size()) {
    const std::u32string_view rest = name.substr(h);
    if (rest.find_first_of(U" .") != std::u32string_view::npos) return std::u32string(rest);
    return std::u32string(name);
  }
  for (std::size_t cut = 2; cut + 1 <= name.size(); ++cut) {
    const std::u32string_view head = name.substr(0, cut);
    const std::u32string_view tail = name.substr(cut);
    if (title_words().match_at(tail, 0).length == tail.size() && full_han_name(head)) return std::u32string(head);
  }
  return std::u32string(name);
}

void Roster::add_short_form(std::u32string key, const std::u32string& full) {
  forget_resolved();
  if (key == full || full_.contains(key)) return;
  // Most short forms (小王, 王总) are shared by many people: try_emplace builds no node for those.
  auto [it, inserted] = short_.try_emplace(std::move(key), full);
  if (!inserted && it->second != full) it->second.clear();  // two people: say no more than the text does
}

void Roster::add(std::u32string_view said, bool marked) {
  forget_resolved();
  if (names_group(said)) return;
  const std::u32string name = without_title(person_of(said));
  if (name.empty() || name.size() > 20) return;
  if (marked && name.size() == 2 && (name[0] == U'小' || name[0] == U'老' || name[0] == U'阿')) labels_.insert(name);
  if (full_.contains(name)) return;  // its short forms are in already
  // "文军" after "邵文军": the given name of someone already known, not a second person.
  if (const auto it = short_.find(name); it != short_.end() && !it->second.empty()) return;
  if (marked && parent_form(name)) {  // "一诺妈妈", "浩然奶奶"
    full_.emplace(name, name);
    parents_.push_back(name);
    const std::u32string_view child = child_of(name);
    // "浩然爸爸" for 陈浩然爸爸: the child's given name with the same word.
    if (full_han_name(child) && child.size() - surname_length(child) == 2) {
      add_short_form(std::u32string(child.substr(child.size() - 2)) + name.substr(child.size()), name);
    }
    return;
  }
  if (marked && reduplicated_nickname(name)) {  // "QA 负责人珊珊"
    full_.emplace(name, name);
    return;
  }
  if (full_han_name(name) || (marked && name_shaped(name))) {
    full_.emplace(name, name);
    short_.erase(name);
    const std::size_t sur = surname_length(name);
    const std::u32string surname = name.substr(0, sur);
    const std::u32string given = name.substr(sur);
    const auto [sur_it, sur_new] = surnames_.try_emplace(surname, name);
    // Once two people share a surname, its forms (小王, 王总...) name nobody and never will again: a third
    // one need not try them, which keeps a meeting with thousands of speakers linear.
    const bool surname_shared = !sur_new && sur_it->second.empty();
    if (!sur_new && sur_it->second != name) sur_it->second.clear();
    if (const std::u32string_view spelled = sur == 1 ? spelled_surname(surname[0]) : std::u32string_view();
        !spelled.empty()) {
      auto [it, inserted] = spelled_surnames_.try_emplace(std::u32string(spelled), name);
      if (!inserted && it->second != name) it->second.clear();
    }
    const auto joined = [](std::u32string_view a, std::u32string_view b) {
      std::u32string s;
      s.reserve(a.size() + b.size());
      s.append(a);
      s.append(b);
      return s;
    };
    static const std::u32string_view kTitles[] = {
        U"总",   U"经理", U"老师", U"主任", U"工", U"总监", U"医生",   U"律师", U"主管", U"组长", U"科长", U"部长",
        U"院长", U"校长", U"老板", U"姐",   U"哥", U"处长", U"护士长", U"师傅", U"大夫", U"书记", U"教授"};
    if (!surname_shared) {
      for (std::u32string_view prefix : {U"小", U"老"}) add_short_form(joined(prefix, surname), name);
      for (std::u32string_view t : kTitles) add_short_form(joined(surname, t), name);
    }
    if (given.size() == 2) add_short_form(given, name);
    if (sur == 2) add_short_form(surname, name);  // "欧阳" for 欧阳倩
    const std::u32string_view last = std::u32string_view(given).substr(given.size() - 1);
    add_short_form(joined(U"小", last), name);
    add_short_form(joined(U"阿", last), name);
    add_short_form(joined(last, U"哥"), name);  // "浩哥" for 王浩
    add_short_form(joined(last, U"姐"), name);
    return;
  }
  if (mixed_name(name)) {  // "Ray 刘": "Ray" is him
    full_.emplace(name, name);
    add_short_form(name.substr(0, name.find(U' ')), name);
    return;
  }
  // "J. Tran": an initial and a surname go by "JT" and the surname.
  if (name.size() >= 5 && is_upper(name[0]) && name[1] == U'.' && name[2] == U' ' && is_upper(name[3]) &&
      name.find(U' ', 3) == std::u32string::npos) {
    full_.emplace(name, name);
    add_short_form(std::u32string{name[0], name[3]}, name);
    add_short_form(name.substr(3), name);
    return;
  }
  // "HR Jenny", "QA Tom": a post in capitals, then the person.
  if (const std::size_t space = name.find(U' ');
      space != std::u32string::npos && space >= 2 && space <= 4 &&
      std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(space), is_upper) &&
      space + 1 < name.size()) {
    add(name.substr(space + 1), marked);
    return;
  }
  if (multi_word_latin(name) && name.find(U'.') == std::u32string::npos && !english_honorific_length(name)) {
    full_.emplace(name, name);
    const std::u32string first = name.substr(0, name.find(U' '));
    const std::u32string last = name.substr(name.rfind(U' ') + 1);
    add_short_form(first, name);
    add_short_form(last, name);
    for (std::size_t n = 2; n <= 5 && n < first.size(); ++n) {
      auto [it, inserted] = given_starts_.try_emplace(first.substr(0, n), name);
      if (!inserted && it->second != name) it->second.clear();
    }
    // "Mr Price", "Dr Firth": a surname with any honorific; "F. Haddad": the initial of the first name.
    for (std::u32string_view h : kHonorifics) add_short_form(std::u32string(h) + last, name);
    add_short_form(first.substr(0, 1) + U". " + last, name);
    add_short_form(first.substr(0, 1) + last.substr(0, 1), name);  // "JT" for Jenny Tran
    // "Android Ryan Xu": a role word before a first name and a surname.
    if (const std::size_t second = name.find(U' '); second != name.rfind(U' ')) add(name.substr(second + 1));
  }
}

void Roster::add_spoken(std::u32string_view said) {
  forget_resolved();
  const std::u32string written = capitalised_name(said);
  if (written == said) return;
  if (!full_.contains(written) && !short_.contains(written)) full_.emplace(written, written);
  add_short_form(std::u32string(said), full_.contains(written) ? written : short_.at(written));
}

void Roster::add_role(std::u32string_view role, std::u32string_view name) {
  forget_resolved();
  const std::u32string n = without_title(name);
  if (role.empty() || role.size() > (is_latin(role[0]) ? 20u : 8u) || n.empty()) return;
  add(n, true);
  add_short_form(std::u32string(role), n);
}

void Roster::name_speaker(std::u32string_view label, std::u32string_view name) {
  forget_resolved();
  if (label.empty() || name.empty() || label == name) return;
  auto [it, inserted] = speakers_.emplace(std::u32string(label), std::u32string(name));
  if (inserted || it->second.empty()) return;
  // "Blake" and "Sister Blake" said of one label are one person, written with the title that goes with a
  // surname alone.
  const auto untitled = [](std::u32string_view n) { return n.substr(english_honorific_length(n)); };
  if (untitled(it->second) == untitled(name)) {
    if (english_honorific_length(name)) it->second = std::u32string(name);
    return;
  }
  // "小谭" and "谭思远" said of one label are one person.
  if (resolve_name(it->second) != resolve_name(name)) it->second.clear();
}

std::u32string Roster::resolve(std::u32string_view said) const { return resolved(said); }

const std::u32string& Roster::resolved(std::u32string_view said) const {
  if (const auto it = resolved_.find(said); it != resolved_.end()) return it->second;
  return resolved_.emplace(said, resolve_uncached(said)).first->second;
}

std::u32string Roster::resolve_uncached(std::u32string_view said) const {
  if (speakers_.empty()) return resolve_name(said);
  if (const auto it = speakers_.find(std::u32string(said)); it != speakers_.end() && !it->second.empty()) {
    return resolve_name(it->second);
  }
  return resolve_name(said);
}

std::u32string Roster::resolve_name(std::u32string_view said) const {
  if (names_group(said)) return {};  // "各门店", "@channel": the whole group, no one owner
  const std::u32string name = without_title(person_of(said));
  if (full_.contains(name)) return name;
  // "菁菁" for 小菁: a doubled character said to someone known by 小 and that character.
  if (reduplicated_nickname(name)) {
    const std::u32string small = std::u32string(U"小") + name[0];
    if (const auto it = short_.find(small); it != short_.end() && !it->second.empty()) return it->second;
    if (full_.contains(small) || labels_.contains(small)) return small;
  }
  if (const auto it = short_.find(name); it != short_.end()) {
    return it->second.empty() ? name : it->second;  // two people: as said
  }
  if (const auto it = given_starts_.find(name); it != given_starts_.end() && !it->second.empty()) return it->second;
  // "Wang I'd like the schedule" answered by 王浩: a surname spelled in English, when one person in the meeting
  // has it.
  if (!spelled_surnames_.empty()) {
    if (const auto it = spelled_surnames_.find(name); it != spelled_surnames_.end() && !it->second.empty()) {
      return it->second;
    }
  }
  // "马店长": a surname and any title, when one person in the meeting has that surname.
  if (name.size() >= 2 && all_han(name)) {
    const std::size_t sur = surname_length(name);
    const std::u32string_view rest = std::u32string_view(name).substr(sur);
    if (!rest.empty() && title_words().match_at(rest, 0).length == rest.size()) {
      if (const auto it = surnames_.find(name.substr(0, sur)); it != surnames_.end() && !it->second.empty()) {
        return it->second;
      }
    }
  }
  return name;
}

void Roster::link_parents(const std::unordered_set<std::u32string>& speakers) {
  forget_resolved();
  for (const std::u32string& parent : parents_) {
    const std::u32string child(child_of(parent));
    if (!speakers.contains(parent) || speakers.contains(child)) continue;
    full_.erase(child);
    add_short_form(child, parent);
  }
}

void Roster::add_to(NameBook& book) const {
  for (const auto& [name, full] : full_) book.add(name);
  for (const auto& [form, full] : short_) {
    if (!full.empty() && form.size() >= 2) book.add(form);
  }
}

bool is_attendee_line(const Doc& doc, Span line) {
  std::size_t p = line.start;
  while (p < line.end && (is_space(doc.text[p]) || doc.text[p] == '#' || doc.text[p] == '*')) ++p;
  if (p < line.end && (doc.text[p] == U'【' || doc.text[p] == '[')) ++p;
  const LexHit h = attendee_labels().match_at(doc.lower, p);
  if (!h) return false;
  std::size_t q = p + h.length;
  if (q < line.end && (doc.text[q] == U'】' || doc.text[q] == ']')) ++q;
  while (q < line.end && doc.text[q] == ' ') ++q;
  return q < line.end && (doc.text[q] == U'：' || doc.text[q] == ':');
}

Roster build_roster(const Doc& doc, const Segmentation& seg) {
  Roster roster;
  const std::u32string_view text = doc.text;
  // Attendee lines, line by line over the whole text.
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !is_line_break(text[i])) continue;
    const Span line = trim(text, Span{start, i});
    if (!line.empty() && is_attendee_line(doc, line)) {
      std::size_t colon = line.start;
      while (colon < line.end && text[colon] != U'：' && text[colon] != ':') ++colon;
      read_attendees(doc, colon + 1, line.end, roster);
    }
    start = i + 1;
  }
  // Speakers ("张伟（前端）：" was read as 张伟) and the owners of items and table rows.
  for (const Block& b : seg.blocks) {
    if (b.speaker) roster.add(*b.speaker, true);
    if (b.item_owner) roster.add(text.substr(b.item_owner->start, b.item_owner->size()), true);
  }
  // @mentions and full names said with a title ("胡雅琴老师").
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '@' || text[i] == U'＠') {
      std::size_t j = i + 1;
      while (j < text.size() && j - i <= 12 && !is_space(text[j]) && !is_punct(text[j]) && text[j] != '@') ++j;
      if (j > i + 1) roster.add(text.substr(i + 1, j - i - 1));
      continue;
    }
    if (text[i] == U'是') read_role_of(doc, i, roster);
    // "we have Daniel Hughes from treasury": two capitalised words said in running text.
    if (const std::size_t len = latin_full_name_at(text, i)) {
      roster.add(text.substr(i, len));
      i += len - 1;
      continue;
    }
    // "QA 负责人珊珊", "主播甜甜": a doubled nickname after a post.
    if (i + 2 <= text.size() && text[i + 1] == text[i] && reduplicated_nickname(text.substr(i, 2)) &&
        title_before(text, 0, i) && (i + 2 == text.size() || !is_han(text[i + 2]) || verb_after_name(text, i + 2))) {
      roster.add(text.substr(i, 2), true);
      continue;
    }
    // A name starts the text, follows a non-Han character or a word that introduces a person.
    static constexpr std::u32string_view kBeforeName = U"请由让和与跟找给问叫求的";
    if (!is_han(text[i]) || !may_start_name(text[i]) || surname_ends_word(text, i)) continue;
    const bool after_break =
        i == 0 || !is_han(text[i - 1]) || kBeforeName.find(text[i - 1]) != std::u32string_view::npos;
    // Whether a title or post ends just before i: the same for both lengths, read at most once.
    std::optional<std::size_t> title_here;
    const auto title_ending_here = [&] {
      if (!title_here) title_here = title_before(text, 0, i);
      return *title_here;
    };
    const bool paused = i == 0 || is_space(text[i - 1]);
    for (std::size_t len = 3; len >= 2; --len) {
      if (i + len > text.size()) continue;
      const std::u32string_view cand = text.substr(i, len);
      const char32_t next = i + len < text.size() ? text[i + len] : U'\n';
      // "护士长罗雪梅在…", "合伙人孙立新主持": a full name after a title or post, which then names them. Said
      // so, any given name counts ("立新" holds a character that words share).
      static constexpr std::u32string_view kAfterName = U"你您在还和也的说要来负会把跟与";
      const bool ends = i + len == text.size() || !is_han(next) || kAfterName.find(next) != std::u32string_view::npos ||
                        verb_after_name(text, i + len);
      if (const std::size_t title = ends && title_ending_here() && name_shaped(cand) ? title_ending_here() : 0) {
        roster.add(cand, true);
        const std::size_t gap = text[i - 1] == ' ' ? 1 : 0;
        roster.add_role(text.substr(i - gap - title, title), cand);
        break;
      }
      if (i + len == text.size()) continue;
      // Listed: a three-character name before a pause or a list mark ("孟凡宇 苏雅静都在", "张伟、李娜").
      const bool listed = len == 3 && (is_space(next) || next == U'、' || next == U'和' || next == U'与' ||
                                       next == U'都' || next == U'也' || next == U'，' || next == ',');
      // A name is taken below only set off, listed, or followed by its own surname: most positions are none.
      if (!after_break && !listed && !paused && next != text[i]) continue;
      if (!full_han_name(cand)) continue;
      // "由曹蕾汇总": the third character starts the work.
      if (len == 3 && name_words::after_name().match_at(text, i + 2).length >= 2) continue;
      // "容慧副局长": the third character starts a title.
      if (len == 3 && title_words().match_at(text, i + 2).length >= 2) continue;
      // "胡护士长": a surname and a title, not a three-character name.
      if (const LexHit t = title_words().match_at(text, i + 1); t && t.length >= 2) continue;
      // "钱振东钱工": the full name and then its own surname with a title.
      const std::size_t sur = surname_length(cand);
      const bool self_titled =
          text.substr(i + len, sur) == cand.substr(0, sur) && title_words().match_at(text, i + len + sur).length > 0;
      // Set off by a pause or a word that introduces a person: with a title, or any three-character name
      // ("段佳琪明白" after a space).
      const auto verb_at = [&](std::size_t p) { return verb_after_name(text, p); };
      // "费晓东这就去", "何静这就发": a name before words that follow a subject.
      const bool bare = paused && ((len == 3 && !verb_at(i + 2)) ||
                                   (len == 2 && i + 2 < text.size() && verb_at(i + 2) && !verb_at(i + 1)));
      if ((after_break && title_words().match_at(text, i + len)) || listed || bare || self_titled) {
        roster.add(cand);
        break;
      }
    }
  }
  add_full_names_of_short_forms(text, roster);
  std::unordered_set<std::u32string> speakers;
  for (const Block& b : seg.blocks) {
    if (b.speaker) speakers.insert(*b.speaker);
  }
  roster.link_parents(speakers);
  // "priya can you…": a name of lower-case speech, written with its capital wherever it owns something.
  for (const Block& b : seg.blocks) {
    const std::size_t from = std::min(b.body, b.span.end);
    for (std::size_t i = from; i < b.span.end; ++i) {
      if (text[i] < 'a' || text[i] > 'z' || (i > from && text[i - 1] != ' ')) continue;  // no word starts here
      if (const Span s = lower_case_name_asked(doc, from, i, b.span.end); !s.empty()) {
        roster.add_spoken(text.substr(s.start, s.size()));
      }
    }
  }
  return roster;
}

}  // namespace tessaly::analysis
