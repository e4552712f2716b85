#include "analysis/owner_forms.hpp"

#include <algorithm>

#include "analysis/chars.hpp"
#include "analysis/names.hpp"
#include "analysis/roster.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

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

// What may stand before a person as where they work or what they do.
bool post_or_unit(std::u32string_view p, bool set_apart) {
  if (p.size() < 2 || p.size() > 8) return false;
  if (class_label(p)) return true;
  if (unit_name_length(p, 0) == p.size()) return true;        // 人事部, 传播组, IT部
  if (title_before(p, 0, p.size()) == p.size()) return true;  // 技术员, 护士长, 年级主任
  if (words::speaker_roles().contains(p)) return true;        // 前端, 运营
  if (!set_apart || !all_han(p) || p.size() > 6) return false;
  // Set apart by a space, any Han words that are not themselves someone ("行政总厨 骆师傅").
  return !person_form(p) && !names_group(p);
}

}  // namespace

bool person_form(std::u32string_view s) {
  if (s.size() < 2 || s.size() > 20) return false;
  if (all_han(s)) return plausible_han_name(s) || name_shaped(s);
  return plausible_latin_name(s) || mixed_name(s);
}

std::size_t post_before_person(std::u32string_view s) {
  if (s.size() < 3) return 0;
  // Set apart: "人事部 方主管", "体育组的万老师", "3班 钱晓东".
  for (std::size_t k = 2; k + 2 <= s.size() && k <= 8; ++k) {
    if (s[k] != U' ' && s[k] != U'的') continue;
    const std::u32string_view rest = s.substr(k + 1);
    // An English name after a Han word needs a unit or post to read as "where, then who" ("供应商 TAM" is one).
    const bool latin_rest = !rest.empty() && is_latin(rest[0]);
    if (person_form(rest) && post_or_unit(s.substr(0, k), !latin_rest && s[k] == U' ')) return k + 1;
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
    if (unit_name_length(p, 0) == k || title_before(p, 0, k) == k || class_label(p)) return k;
  }
  return 0;
}

std::u32string person_of(std::u32string_view s) {
  if (const std::size_t k = post_before_person(s)) return std::u32string(s.substr(k));
  return std::u32string(s);
}

bool names_group(std::u32string_view s) {
  if (s.size() < 2) return false;
  // 各门店, 各班组, 全体教师, 所有班主任, 每位组长: everyone of a kind.
  if (is_han(s[0]) && is_han(s[1])) {
    if (s[0] == U'各' || s.starts_with(U"全体") || s.starts_with(U"所有") || s.starts_with(U"每位") ||
        s.starts_with(U"每个")) {
      return true;
    }
  }
  std::u32string lower(s);
  for (char32_t& c : lower) c = to_lower(c);
  if (words::group_subjects().match_at(lower, 0).length == lower.size() &&
      words::group_subjects().match_at(lower, 0).tag == 1) {
    return true;
  }
  static constexpr std::u32string_view kEnglish[] = {U"channel",  U"here",      U"all staff", U"all",
                                                     U"everyone", U"everybody", U"all hands", U"whole team"};
  return std::find(std::begin(kEnglish), std::end(kEnglish), std::u32string_view(lower)) != std::end(kEnglish);
}

}  // namespace tessaly::analysis
