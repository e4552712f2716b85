// How owners are written: the person without the unit, class or post before them, groups as nobody, units
// as written, short forms and lower-case speech resolved to the names the meeting gives, generic speaker
// labels named by whoever is spoken to.
#include "analysis/owner_forms.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

std::u32string u(const char* s) { return utf8::decode(s).value(); }

TEST(OwnerForms, PersonWithoutWhatIsWrittenBefore) {
  struct Case {
    const char* said;
    const char* person;
  };
  const std::vector<Case> table = {
      {"行政部 邹主管", "邹主管"},
      {"后勤部程亮", "程亮"},
      {"5班 林晓峰", "林晓峰"},
      {"质检员小解", "小解"},
      {"西餐主厨 宁师傅", "宁师傅"},
      {"物理组的陶老师", "陶老师"},
      // Nothing to take off: a unit's own name, two people, a supplier's contact, an English unit.
      {"区图书馆", "区图书馆"},
      {"张伟 李娜", "张伟 李娜"},
      {"供应商 TAM", "供应商 TAM"},
      {"QA 组", "QA 组"},
      {"设备科", "设备科"},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.said);
    EXPECT_EQ(utf8::encode(person_of(u(c.said))), c.person);
  }
}

TEST(OwnerForms, GroupsAndCapitals) {
  for (const char* g : {"各门店", "各班组", "全体教师", "channel", "Everyone", "all staff"}) {
    EXPECT_TRUE(names_group(u(g))) << g;
  }
  for (const char* n : {"设备科", "各", "钱晓东", "events team", "Channel 4 desk"}) {
    EXPECT_FALSE(names_group(u(n))) << n;
  }
  EXPECT_EQ(utf8::encode(capitalised_name(u("priya"))), "Priya");
  EXPECT_EQ(utf8::encode(capitalised_name(u("dr mensah"))), "Dr Mensah");
  EXPECT_EQ(utf8::encode(capitalised_name(u("events team"))), "events team");
  EXPECT_EQ(utf8::encode(capitalised_name(u("Ji-woo"))), "Ji-woo");
}

// Table cells, chat labels, mentions and subjects that put a unit, class or post before the person.
TEST(OwnerForms, UnitsClassesAndPostsBeforeAPerson) {
  const std::vector<OwnerCase> table = {
      {"| 事项 | 负责人 | 截止 |\n|---|---|---|\n| 年会场地确认 | 行政部 邹主管 | 周五 |", "邹主管"},
      {"| 事项 | 负责人 | 截止 |\n|---|---|---|\n| 网点排班表 | 各网点 | 月底 |", std::nullopt},
      {"[09:00] 年级主任 阮老师：@5班 林晓峰 周五前把名单交上来\n[09:02] 5班 林晓峰：好的", "林晓峰"},
      {"主任要求年度盘点由后勤部程亮牵头，各组配合，周五前完成。", "程亮"},
      {"宣传组葛玲起草年度简报，月底前完成。", "葛玲"},
      {"发言人1 00:00:01\n那个 体育组的万老师 跑道画线运动会前两天要弄好", "万老师"},
      {"马骁请在周二前把排班表发给保卫处。", "马骁"},
      // Other headings of an owner column; the lead of several named in one cell.
      {"| 事项 | 经办 | 时限 |\n|---|---|---|\n| 更换刮刀 | 机修组 卜师傅 | 本周内 |", "卜师傅"},
      {"| 事项 | 经办 | 时限 |\n|---|---|---|\n| 温湿度记录表换新版 | 仓管 小华 | 周五 |", "小华"},
      {"| 事项 | 负责人 | 时限 |\n|---|---|---|\n| 新员工培训 | 柏雯牵头，班组长配合 | 9月25日 |", "柏雯"},
      // Nobody in particular; a person before the post they hold; the person in a unit handed the work.
      {"| Item | Owner | Due |\n|---|---|---|\n| Tidy the printer cables | anyone | whenever |", std::nullopt},
      {"[09:00] 前厅-Doris：@阿Fay-礼宾 下午团队到了以后 帮我把这段发给领队", "阿Fay"},
      {"主任要求社区事务科易帆下周三前再召开一次居民协调会。", "易帆"},
      {"Actions\n- Bev (vendor) to send the change calendar by Friday.", "Bev"},
      // The one spoken to arranges it: what follows the pause is not handed the work.
      {"发言人1 00:00:01\n嗯 饲养组 阎凤你安排 防疫站来的前一天分好群", "阎凤"},
      {"[10:00] 邵敏：@质检员小解 明天开工前你把卡尺校准一下\n[10:02] 质检员小解：好", "小解"},
      {"[14:12] Rob: @channel please submit your timesheets before Friday", std::nullopt},
  };
  expect_last_owners(table);
}

// A unit keeps its whole name, without the word that introduces it, wherever it stands as subject.
TEST(OwnerForms, UnitsAsWritten) {
  const std::vector<OwnerCase> table = {
      {"库房的消防隐患必须马上整改，由后勤科负责，今天下班前完成。", "后勤科"},
      {"有时间的话，档案科可顺带把目录更新一下，不作硬性要求。", "档案科"},
      {"信贷部对存量客户的证件有效期进行排查，月底前完成。", "信贷部"},
      {"会议同意，请人事部下周三前拿出方案。", "人事部"},
      {"列席：区文化馆、张伟\n\n区文化馆负责暑期演出的排期。", "区文化馆"},
      {"参加：王强、QA 组\n\nQA 组周五前把回归用例过一遍。", "QA 组"},
      {"the logistics team needs to confirm the vans by Friday", "logistics team"},
      {"跟市教育局对接阅读活动，本周内拿出方案。", std::nullopt},
      // A department said without a unit word, acting; one that only reports owns nothing.
      {"办公楼的水龙头漏水，后勤有空时顺便修一下。", "后勤"},
      {"发言人1 00:00:01\n还有 客服那边反映 公众号要发个通知 这个欧阳你们组写一下文案 明天发", std::nullopt},
  };
  expect_last_owners(table);
}

// Short forms and nicknames resolve to the full name the meeting gives anywhere.
TEST(OwnerForms, ShortFormsOfNamesSaidElsewhere) {
  const std::vector<OwnerCase> table = {
      {"发言人1 00:00:01\n今天严佳琪第一天来我们组 欢迎\n发言人1 00:00:10\n小严你明天把周报整理一下", "严佳琪"},
      {"发言人1 00:00:01\n这学期新来的贺晓冉老师也在\n发言人1 00:00:10\n小贺 你周三前把签到表弄一下", "贺晓冉"},
      // Where someone works, said in brackets, names the unit, not the person.
      {"参与：卢思远（采购部）、付晴\n\n小卢周四前把比价单发我。", "卢思远"},
      {"参与：卢思远（采购部）、付晴\n\n采购部周五前把合同寄出。", "采购部"},
      {"出席：陈浩、李娜\n\n浩哥周五前把方案发我。", "陈浩"},
      // A full name in running text after a sentence's end, then the given name alone in a table.
      {"Store office, 14 April. Nora Castellani (manager), Sean Whelan\n\n| Item | Owner | Due |\n|---|---|---|\n"
       "| Staff briefing on the till layout | Nora | 23 Apr |",
       "Nora Castellani"},
      // Listed, a name with a surname that words share is someone; handed work with a title, it is them.
      {"参会：车间主任 项伟、设备组 于海涛\n\n麻烦于工顺便把应急照明也测一下，不着急。", "于海涛"},
      {"Sharon 让阿K 这周四前把竞品截图整理一份。", "阿K"},
      {"[09:20] 销售-Jerry：@市场-Coco Coco 有空的时候顺便把抖音的评论回复一下 不急", "Coco"},
      // A place is no name: the one spoken to after it owns the work.
      {"发言人1 00:00:01\n嗯 杭州的问题 老邱你 这周去一趟杭州 周四前给我一个说明", "老邱"},
  };
  expect_last_owners(table);
}

// Lower-case speech names people only by the request after them; a phrase before "could you" is no name.
TEST(OwnerForms, NamesInLowerCaseSpeech) {
  const std::vector<OwnerCase> table = {
      {"Speaker 1 00:00:01\nright so nadia can you book the van for monday", "Nadia"},
      {"Speaker 1 00:00:01\nright so nadia can you book the van for monday\nSpeaker 2 00:00:06\nyep\n"
       "Speaker 2 00:00:09\noh and i'll print the labels tomorrow",
       "Nadia"},
      {"Speaker 1 00:00:01\nokay and dr osei could you sign the forms by friday", "Dr Osei"},
      // A capitalised name before whoever wants the work done names the one who answers.
      {"Speaker 1 00:00:01\nnobody's signed off the cleaning log for line two Maeve Mr Novak wants that done\n"
       "Speaker 3 00:00:09\nthat's on me\nSpeaker 3 00:00:12\ni'll also send the swab results by friday",
       "Maeve"},
      {"Speaker 1 00:00:01\nthe shelf is a mess so if you get a minute could you tidy it by friday", std::nullopt},
      {"Speaker 1 00:00:01\ngood idea can you book the room before friday", std::nullopt},
      // A group that sets the scene, then the one asked.
      {"Speaker 1 00:00:01\nwe need everyone trained before launch Tom can you have the rota out by friday", "Tom"},
  };
  expect_last_owners(table);
}

// An honorific and a surname mark a person past spoken fillers, in a promise passed on, or after an item's colon.
TEST(OwnerForms, EnglishHonorificsAsOwners) {
  const std::vector<OwnerCase> table = {
      {"Speaker 1 00:00:01\nok last thing Mr Okoye from the council will send the permit by friday", "Mr Okoye"},
      {"Speaker 1 00:00:01\nMrs Walsh at the depot says she'll send the rota before monday", "Mrs Walsh"},
      {"Actions:\n1. Tenant letters for the lift outage on 12 March: Ms Dubois.", "Ms Dubois"},
      {"Actions:\n1. Tenant letters for the lift outage on 12 March: Friday.", std::nullopt},
  };
  expect_last_owners(table);
}

// A generic label is the one a turn speaks to, wherever in the turn and whatever the reply says.
TEST(OwnerForms, SpeakerLabelsSpokenToInsideTheTurn) {
  const std::vector<OwnerCase> table = {
      {"发言人1 00:00:01\n然后 那个模型 振华 你 月底前能更新完吗\n发言人3 00:00:06\n月底有点紧 下周一吧\n"
       "发言人3 00:00:12\n我顺便把报表也更新一下",
       "振华"},
      {"发言人1 00:00:01\n那申请材料 周五前要交 秦朗这个你来\n发言人2 00:00:06\n好 那我周四交\n"
       "发言人2 00:00:12\n我顺便把清单也核一遍",
       "秦朗"},
      // How often is no group: the one spoken to after it owns the duty.
      {"发言人1 00:00:01\n上级要求 每天要报一次 安全日志 这个 小祁 你来整理", "小祁"},
      // A turn that only introduces people names nobody: the reply says who it is itself.
      {"发言人1 00:00:01\n今天运输部的鲍立军也来了 还有新来的调度 车晓宇\n发言人2 00:00:14\n嗯 大家好 我是车晓宇\n"
       "发言人2 00:00:20\n我顺便把司机电话核对一遍",
       "车晓宇"},
      // Chat labels: any short name after a store or post, a teacher after the subject taught, a doubled
      // character said to the one called 小 and that character.
      {"[07:50] 站长-老鲍：三轮的刹车谁来修一下\n[07:58] 河西站-胖虎：我来，今天下午修", "胖虎"},
      {"[08:30] 数学宋老师：练习册周五前发到各班\n[08:31] 数学宋老师：我明天把答案也整理一份", "宋老师"},
      {"[15:20] 站长-老鲍：@客服-小菁 菁菁，这周的投诉每天晚上汇总一下发我\n[15:22] 客服-小菁：好的", "小菁"},
      // A chat label of 阿 and an English name; a stand-up line that opens with today's work.
      {"[09:00] 阿May：下周一的版本评审会我来组织", "阿May"},
      {"[09:00] 郑思远：今天下午去工地看幕墙样板，问题清单明天中午前发群里。", "郑思远"},
      {"[09:00] 鄢律师：代理词我自己来写 开庭前三天出初稿", "鄢律师"},
      {"发言人1 00:00:01\n主任让小简六一前把名单发出来\n发言人4 00:00:06\n没问题\n发言人4 00:00:10\n"
       "我顺便把海报也做一下",
       "小简"},
      {"参会：测试负责人佳佳、Ray\n\n发言人1 00:00:01\n好 佳佳 那边的用例 上线前你排一下\n发言人2 00:00:06\nok\n"
       "发言人2 00:00:09\n我明天把环境也搭好",
       "佳佳"},
      {"发言人1 00:00:01\n好 最后 Vicky 有空的话顺便把复盘找出来 不急\n发言人2 00:00:06\n好的\n"
       "发言人2 00:00:09\n我明天把数据也整理一下",
       "Vicky"},
  };
  expect_last_owners(table);
}

}  // namespace
}  // namespace tessaly::analysis::test
