#include "analysis/pinyin_surnames.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tessaly::analysis {

std::u32string_view han_surnames_spelled(std::u32string_view word) {
  // The common surnames; spellings shared with everyday English words that open sentences ("he", "long",
  // "fan") are left out, so that only a name said to or of someone is read as one.
  // clang-format off
  static constexpr std::pair<std::u32string_view, std::u32string_view> kSpellings[] = {
      {U"bai", U"白"}, {U"cai", U"蔡"}, {U"cao", U"曹"}, {U"chang", U"常"}, {U"chen", U"陈"}, {U"cheng", U"程"},
      {U"cui", U"崔"}, {U"dai", U"戴"}, {U"deng", U"邓"}, {U"ding", U"丁"}, {U"dong", U"董"}, {U"du", U"杜"},
      {U"duan", U"段"}, {U"fang", U"方"}, {U"feng", U"冯"}, {U"fu", U"傅付"}, {U"gao", U"高"}, {U"gong", U"龚"},
      {U"gu", U"顾"}, {U"guo", U"郭"}, {U"han", U"韩"}, {U"hao", U"郝"}, {U"hou", U"侯"}, {U"hu", U"胡"},
      {U"huang", U"黄"}, {U"jia", U"贾"}, {U"jiang", U"蒋江姜"}, {U"jin", U"金"}, {U"kang", U"康"}, {U"kong", U"孔"},
      {U"lai", U"赖"}, {U"lei", U"雷"}, {U"li", U"李黎"}, {U"liang", U"梁"}, {U"liao", U"廖"}, {U"lin", U"林"},
      {U"liu", U"刘"}, {U"lu", U"卢陆鲁吕"}, {U"luo", U"罗"}, {U"ma", U"马"}, {U"mao", U"毛"}, {U"meng", U"孟"},
      {U"pan", U"潘"}, {U"peng", U"彭"}, {U"qian", U"钱"}, {U"qiao", U"乔"}, {U"qin", U"秦"}, {U"qiu", U"邱"},
      {U"ren", U"任"}, {U"shao", U"邵"}, {U"shen", U"沈"}, {U"shi", U"石史"}, {U"song", U"宋"}, {U"su", U"苏"},
      {U"sun", U"孙"}, {U"tan", U"谭"}, {U"tang", U"唐"}, {U"tian", U"田"}, {U"wan", U"万"}, {U"wang", U"王汪"},
      {U"wei", U"魏韦"}, {U"wen", U"文"}, {U"wu", U"吴武"}, {U"xia", U"夏"}, {U"xiao", U"肖萧"}, {U"xie", U"谢"},
      {U"xiong", U"熊"}, {U"xu", U"徐许"}, {U"xue", U"薛"}, {U"yan", U"严颜阎"}, {U"yang", U"杨"}, {U"yao", U"姚"},
      {U"ye", U"叶"}, {U"yin", U"尹"}, {U"yu", U"于余"}, {U"yuan", U"袁"}, {U"zeng", U"曾"}, {U"zhang", U"张章"},
      {U"zhao", U"赵"}, {U"zheng", U"郑"}, {U"zhong", U"钟"}, {U"zhou", U"周"}, {U"zhu", U"朱"}, {U"zou", U"邹"},
      {U"lü", U"吕"}, {U"qi", U"齐"},
  };
  // clang-format on
  const auto it =
      std::find_if(std::begin(kSpellings), std::end(kSpellings), [&](const auto& e) { return e.first == word; });
  return it == std::end(kSpellings) ? std::u32string_view() : it->second;
}

}  // namespace tessaly::analysis
