/*
 * Finds the English spelling of a surname character in a table that is written the other way
 * round, each spelling with the characters that share it. The first call turns the table into a
 * map keyed by character, and later calls only look that map up.
 */
#include "analysis/pinyin_surnames.hpp"

#include <unordered_map>
#include <utility>

namespace tessaly::analysis {

// The view returned points at a string literal, so it stays valid for the whole run and callers
// may keep it. An empty view means the character is not in the table, which covers both rare
// surnames and those left out on purpose.
std::u32string_view spelled_surname(char32_t han) {
  // The common surnames; spellings shared with everyday English words that open sentences ("He", "Long",
  // "Fan") are left out, so that only a name said to or of someone is read as one.
  // clang-format off
  static constexpr std::pair<std::u32string_view, std::u32string_view> kSpellings[] = {
      {U"Bai", U"白"}, {U"Cai", U"蔡"}, {U"Cao", U"曹"}, {U"Chang", U"常"}, {U"Chen", U"陈"}, {U"Cheng", U"程"},
      {U"Cui", U"崔"}, {U"Dai", U"戴"}, {U"Deng", U"邓"}, {U"Ding", U"丁"}, {U"Dong", U"董"}, {U"Du", U"杜"},
      {U"Duan", U"段"}, {U"Fang", U"方"}, {U"Feng", U"冯"}, {U"Fu", U"傅付"}, {U"Gao", U"高"}, {U"Gong", U"龚"},
      {U"Gu", U"顾"}, {U"Guo", U"郭"}, {U"Han", U"韩"}, {U"Hao", U"郝"}, {U"Hou", U"侯"}, {U"Hu", U"胡"},
      {U"Huang", U"黄"}, {U"Jia", U"贾"}, {U"Jiang", U"蒋江姜"}, {U"Jin", U"金"}, {U"Kang", U"康"}, {U"Kong", U"孔"},
      {U"Lai", U"赖"}, {U"Lei", U"雷"}, {U"Li", U"李黎"}, {U"Liang", U"梁"}, {U"Liao", U"廖"}, {U"Lin", U"林"},
      {U"Liu", U"刘"}, {U"Lu", U"卢陆鲁吕"}, {U"Luo", U"罗"}, {U"Ma", U"马"}, {U"Mao", U"毛"}, {U"Meng", U"孟"},
      {U"Pan", U"潘"}, {U"Peng", U"彭"}, {U"Qi", U"齐"}, {U"Qian", U"钱"}, {U"Qiao", U"乔"}, {U"Qin", U"秦"},
      {U"Qiu", U"邱"}, {U"Ren", U"任"}, {U"Shao", U"邵"}, {U"Shen", U"沈"}, {U"Shi", U"石史"}, {U"Song", U"宋"},
      {U"Su", U"苏"}, {U"Sun", U"孙"}, {U"Tan", U"谭"}, {U"Tang", U"唐"}, {U"Tian", U"田"}, {U"Wan", U"万"},
      {U"Wang", U"王汪"}, {U"Wei", U"魏韦"}, {U"Wen", U"文"}, {U"Wu", U"吴武"}, {U"Xia", U"夏"}, {U"Xiao", U"肖萧"},
      {U"Xie", U"谢"}, {U"Xiong", U"熊"}, {U"Xu", U"徐许"}, {U"Xue", U"薛"}, {U"Yan", U"严颜阎"}, {U"Yang", U"杨"},
      {U"Yao", U"姚"}, {U"Ye", U"叶"}, {U"Yin", U"尹"}, {U"Yu", U"于余"}, {U"Yuan", U"袁"}, {U"Zeng", U"曾"},
      {U"Zhang", U"张章"}, {U"Zhao", U"赵"}, {U"Zheng", U"郑"}, {U"Zhong", U"钟"}, {U"Zhou", U"周"}, {U"Zhu", U"朱"},
      {U"Zou", U"邹"},
  };
  // clang-format on
  static const std::unordered_map<char32_t, std::u32string_view> by_character = [] {
    std::unordered_map<char32_t, std::u32string_view> m;
    for (const auto& [spelling, characters] : kSpellings) {
      // One entry for each character: the "Wang" row gives 王 → "Wang" and 汪 → "Wang". emplace
      // keeps the first entry, so a character added to a second row would still get the spelling
      // of the earlier one.
      for (char32_t c : characters) m.emplace(c, spelling);
    }
    return m;
  }();
  const auto it = by_character.find(han);
  return it == by_character.end() ? std::u32string_view() : it->second;
}

}  // namespace tessaly::analysis
