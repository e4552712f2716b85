#pragma once
// Chinese titles in to-do order, verb first, using only the title's own words:
//   an object before its verb moves behind it ("接口文档整理出来" -> "整理接口文档", "bug你修复" -> "修复bug",
//   "积分规则我来补充" -> "补充积分规则"); stray pronouns and 也/都 before the verb go, adverbs such as 先/重新
//   stay in front of it; 一下/出来/起来 after a moved verb go ("看一下" keeps its 一下: "看一下bug");
//   a verb with more after it keeps its place, and a 把 that was said stays ("把报告发给客户");
//   "负责梳理" says 梳理; a topic before a bare verb joins it ("代码评审的规范，整理" -> "整理代码评审的规范").
#include <string>

namespace tessaly::analysis {

void to_do_order(std::u32string& title);

// True when s holds a verb of work (not only a noun such as 测试环境).
bool has_work_verb(std::u32string_view lowered);

}  // namespace tessaly::analysis
