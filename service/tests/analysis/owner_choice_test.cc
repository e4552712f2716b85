// The owner candidates each task offers the owner model: everyone who could own it, written as the roster
// writes them, with the features that tell them apart; and the model's weights all naming a feature.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/candidate_trace.hpp"
#include "analysis/owner_choice.hpp"
#include "analysis/owner_model.hpp"
#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

bool has_feature(const OwnerCandidate& c, std::string_view name) {
  for (std::size_t i = 0; i < kOwnerFeatureCount; ++i) {
    if (c.features.test(i) && owner_feature_name(i) == name) return true;
  }
  return false;
}

// The candidates of the task whose evidence holds `inside`.
std::vector<OwnerCandidate> candidates_of(const std::string& minutes, const std::string& inside) {
  const std::u32string text = utf8::decode(minutes).value();
  const std::u32string needle = utf8::decode(inside).value();
  const std::size_t at = text.find(needle);
  EXPECT_NE(at, std::u32string::npos) << inside;
  for (const OwnerChoiceTrace& t : trace_owner_choices(minutes, day("2026-05-06"))) {
    if (t.evidence.start <= at && at < t.evidence.end) return t.candidates;
  }
  ADD_FAILURE() << "no task holds " << inside;
  return {};
}

const OwnerCandidate* named(const std::vector<OwnerCandidate>& cands, const std::optional<std::string>& name) {
  for (const OwnerCandidate& c : cands) {
    const std::optional<std::string> written = c.name ? std::optional(utf8::encode(*c.name)) : std::nullopt;
    if (written == name) return &c;
  }
  return nullptr;
}

TEST(OwnerChoice, ProposesEveryoneWhoCouldOwnTheTask) {
  struct Case {
    const char* minutes;
    const char* task;                 // words inside the task's evidence
    const char* candidate;            // a name that must be offered
    const char* feature;              // a feature it must carry
    std::vector<const char*> absent;  // names that must not be offered
  };
  const std::vector<Case> table = {
      // A department handed the work: the department, without the word that hands it over.
      {"会议决定，由后勤组先做预算，下周五前报上来。", "预算", "后勤组", "before_assign", {"由后勤组"}},
      // A person after their department: the person too, never a name that starts with 的.
      {"郑总要求人事部韦丽娟牵头做招聘计划，月底前交。", "招聘计划", "韦丽娟", "then_lead", {}},
      {"财务部的吴科长要求本周内把报销单据补齐。", "报销单据", "吴科长", "named", {"的吴科"}},
      // The one spoken to, with a pointer to the matter between the name and 你.
      {"王建国：仓库那批货 那这个 邹凯你跟一下 周四前", "仓库那批货", "邹凯", "then_you", {}},
      // A spoken name in lower case before a request, written as a name.
      {"Speaker 1: ok dana can you update the rota by friday", "rota", "Dana", "then_you", {}},
      {"Speaker 1: dr okafor could you review the protocol by friday", "protocol", "Dr Okafor", "then_you", {}},
      // The speaker, who says what they will do themselves.
      {"李娜：周报我周五前发出来。", "周报", "李娜", "speaker_first_person", {}},
      // Nobody, with the group the work is asked of.
      {"李娜：大家周五前把周报发出来。", "周报", nullptr, "nobody_group", {}},
      // The one who answers.
      {"李娜：周报周五前能发出来吗？\n赵刚：好的，我周五前发。", "周报", "赵刚", "reply_speaker", {}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.minutes);
    const auto cands = candidates_of(c.minutes, c.task);
    const std::optional<std::string> want = c.candidate ? std::optional<std::string>(c.candidate) : std::nullopt;
    const OwnerCandidate* found = named(cands, want);
    ASSERT_NE(found, nullptr) << (c.candidate ? c.candidate : "nobody");
    EXPECT_TRUE(has_feature(*found, c.feature)) << c.feature;
    for (const char* no : c.absent) EXPECT_EQ(named(cands, std::string(no)), nullptr) << no;
    // Exactly one candidate is the rules' choice, and nobody is always among them.
    int rules = 0;
    for (const OwnerCandidate& o : cands) rules += o.has(OwnerFeature::cascade);
    EXPECT_EQ(rules, 1);
    EXPECT_NE(named(cands, std::nullopt), nullptr);
  }
}

TEST(OwnerChoice, WhatTheWorkGoesToIsNoFirstPersonActing) {
  // "报给我", "交到我这里": the speaker receives the work; "我这边…发出去" does it.
  struct Case {
    const char* minutes;
    const char* task;
    bool acting;
  };
  const std::vector<Case> table = {
      {"李娜：请各组月底前把质控结果整理好报给我。", "质控结果", false},
      {"李娜：各班三天内把申请表交到我这里。", "申请表", false},
      {"李娜：五一的安排我这边这周内发出去。", "五一", true},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.minutes);
    const OwnerCandidate* speaker = nullptr;
    const auto cands = candidates_of(c.minutes, c.task);
    speaker = named(cands, std::string("李娜"));
    ASSERT_NE(speaker, nullptr);
    EXPECT_EQ(speaker->has(OwnerFeature::speaker_first_person), c.acting);
  }
}

TEST(OwnerChoice, TheNextTurnThatHandsTheTaskOnIsRead) {
  // The request's own words end with its turn; the answer names who does it.
  const std::string minutes =
      "俞婷：上周那批退货，客户说三个工作日内要把赔付单给他们，验收是这周三。\n"
      "闫立强：那这个，小俞你盯一下，按客户说的时间给。\n";
  const auto cands = candidates_of(minutes, "退货");
  const OwnerCandidate* yu = named(cands, std::string("俞婷"));  // 小俞 as the roster writes her
  ASSERT_NE(yu, nullptr);
  EXPECT_TRUE(has_feature(*yu, "speaker"));
  EXPECT_TRUE(has_feature(*yu, "named_in_reply"));
  EXPECT_TRUE(has_feature(*yu, "then_you"));
}

TEST(OwnerChoice, EveryTrainedWeightNamesAFeature) {
  // A feature renamed or removed without training again would silently weigh nothing.
  for (std::size_t k = 0; k < owner_model::kWeightCount; ++k) {
    bool known = false;
    for (std::size_t i = 0; i < kOwnerFeatureCount; ++i) {
      known = known || owner_feature_name(i) == owner_model::kWeights[k].feature;
    }
    EXPECT_TRUE(known) << owner_model::kWeights[k].feature;
  }
}

}  // namespace
}  // namespace tessaly::analysis::test
