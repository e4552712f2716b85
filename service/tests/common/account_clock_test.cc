// Account rules that depend on time, driven with an explicit clock against a real SQLite file: code
// lifetime and resend interval, the sign-in lock-out window, session lifetime. Run on both dialects.
#include <gtest/gtest.h>

#include "auth/accounts.hpp"
#include "auth/sessions.hpp"
#include "common/date.hpp"
#include "test_database.hpp"

namespace tessaly::auth {
namespace {

using namespace std::chrono_literals;
using tessaly::testing::TestDatabase;

// The test parameter is the dialect name, handed to TestDatabase. Each test gets a fresh fixture
// and passes its own instants to the calls, so nothing sleeps.
class AccountClock : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // A failed database setup must fail the test, so it is checked before availability, which only
    // skips.
    ASSERT_TRUE(target_.failure().empty()) << target_.failure();
    if (!target_.available()) GTEST_SKIP() << "TESSALY_TEST_POSTGRES_URL is not set";
    // The fixture configures no mail server, and without this flag send_code answers
    // mail_unavailable, as the last test shows.
    config_.dev_codes = true;
    auto db = store::open_database(target_.url());
    ASSERT_TRUE(db) << db.error().message;
    db_ = std::move(*db);
    accounts_ = std::make_unique<Accounts>(*db_, config_);
  }

  // The result can hold an error or an empty optional, and both come back as an empty string.
  // EXPECT lets the test go on, so callers that need a real code check for emptiness themselves.
  std::string code(const std::string& email, CodePurpose purpose, TimePoint at) {
    auto sent = accounts_->send_code(email, purpose, at);
    EXPECT_TRUE(sent) << (sent ? "" : to_string(sent.error().code));
    return sent && *sent ? **sent : std::string();
  }

  // Spends a registration code issued at the same instant and sets the password "secret123", which
  // the later logins rely on. Returns 0 when registration fails.
  std::int64_t registered(const std::string& email, TimePoint at) {
    auto r =
        accounts_->register_account(email, code(email, CodePurpose::registration, at), "secret123", std::nullopt, at);
    EXPECT_TRUE(r) << (r ? "" : to_string(r.error().code));
    return r ? r->user.id : 0;
  }

  // Members are destroyed in reverse order: accounts_ goes before the database it was built on,
  // and the database is closed before target_ goes.
  TestDatabase target_{GetParam()};
  Config config_;
  std::unique_ptr<store::Database> db_;
  std::unique_ptr<Accounts> accounts_;
  const TimePoint t0_ = TimePoint(std::chrono::seconds(1'800'000'000));
};

TEST_P(AccountClock, CodesLiveTenMinutes) {
  registered("a@example.com", t0_);
  const std::string early = code("a@example.com", CodePurpose::login, t0_);
  // A code still works at 9 min 59 s, while the one below is refused at exactly 10 min, so the end
  // of the lifetime is exclusive.
  EXPECT_TRUE(accounts_->login_with_code("a@example.com", early, t0_ + 9min + 59s));
  const std::string late = code("a@example.com", CodePurpose::login, t0_ + 1h);
  auto expired = accounts_->login_with_code("a@example.com", late, t0_ + 1h + 10min);
  ASSERT_FALSE(expired);
  EXPECT_EQ(expired.error().code, ErrorCode::invalid_code);
}

TEST_P(AccountClock, ResendWaitsSixtySecondsAndTheNewCodeReplacesTheOld) {
  registered("b@example.com", t0_);
  const std::string first = code("b@example.com", CodePurpose::login, t0_);
  // Refused at 59 s but allowed at exactly 60 s, which pins the edge of the interval.
  auto soon = accounts_->send_code("b@example.com", CodePurpose::login, t0_ + 59s);
  ASSERT_FALSE(soon);
  EXPECT_EQ(soon.error().code, ErrorCode::too_many_requests);
  std::string second = code("b@example.com", CodePurpose::login, t0_ + 60s);
  ASSERT_FALSE(second.empty());
  // With equal codes the old one would rightly be accepted, and the check below would fail by
  // chance.
  if (second == first) GTEST_SKIP() << "the two random codes happen to be equal";
  EXPECT_FALSE(accounts_->login_with_code("b@example.com", first, t0_ + 61s));
  EXPECT_TRUE(accounts_->login_with_code("b@example.com", second, t0_ + 62s));
}

TEST_P(AccountClock, LockOutLastsFifteenMinutesAndOldFailuresFadeOut) {
  registered("c@example.com", t0_);
  // Nine failures, then the window passes: they no longer count.
  for (int i = 0; i < 9; ++i)
    EXPECT_FALSE(accounts_->login("c@example.com", "wrong1234", t0_ + std::chrono::seconds(i)));
  // The last of the nine failures was at 8 s, so it is now 15 min 52 s old and outside the window.
  const TimePoint later = t0_ + 16min;
  EXPECT_EQ(accounts_->login("c@example.com", "wrong1234", later).error().code, ErrorCode::invalid_credentials);
  // If the nine old failures still counted, the one above would be the tenth and the right
  // password would be refused here.
  EXPECT_TRUE(accounts_->login("c@example.com", "secret123", later + 1s)) << "only one failure in the window";

  for (int i = 0; i < 10; ++i) EXPECT_FALSE(accounts_->login("c@example.com", "wrong1234", later + 2s));
  auto locked = accounts_->login("c@example.com", "secret123", later + 3s);
  ASSERT_FALSE(locked);
  EXPECT_EQ(locked.error().code, ErrorCode::too_many_requests);
  // The lock is measured from the ten failures at later + 2s: still shut after 14 min 59 s, open
  // after 15 min 1 s.
  EXPECT_EQ(accounts_->login("c@example.com", "secret123", later + 2s + 14min + 59s).error().code,
            ErrorCode::too_many_requests);
  EXPECT_TRUE(accounts_->login("c@example.com", "secret123", later + 2s + 15min + 1s));
}

TEST_P(AccountClock, SessionsEndAfterThirtyDays) {
  registered("d@example.com", t0_);
  auto login = accounts_->login("d@example.com", "secret123", t0_);
  ASSERT_TRUE(login);
  const auto at = [&](TimePoint t) { return verify_session(*db_, login->token, unix_millis(t)); };
  // Valid one second before 720 hours have passed, refused at exactly 720.
  EXPECT_TRUE(at(t0_ + std::chrono::hours(24 * 30) - 1s));
  auto expired = at(t0_ + std::chrono::hours(24 * 30));
  ASSERT_FALSE(expired);
  EXPECT_EQ(expired.error().code, ErrorCode::unauthorized);
}

TEST_P(AccountClock, WithoutMailServerOrDevCodesNothingIsIssued) {
  Config plain;
  // Shares the fixture's database, so a code stored by the refused request would be visible to
  // accounts_ below.
  Accounts no_mail(*db_, plain);
  auto sent = no_mail.send_code("e@example.com", CodePurpose::registration, t0_);
  ASSERT_FALSE(sent);
  EXPECT_EQ(sent.error().code, ErrorCode::mail_unavailable);
  // The refused request left no code behind that would hold back the next one.
  EXPECT_FALSE(code("e@example.com", CodePurpose::registration, t0_ + 1s).empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, AccountClock, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tessaly::auth
